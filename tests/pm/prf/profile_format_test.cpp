// The profile text: name and value encoding, the exact text of a file, the
// texts that are not profiles, and round trips of arbitrary contents.
#include "pm/prf/profile_format.h"
#include "profile_test_support.h"
#include "support/row_name.h"

#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace pm {
namespace {

using profile_test::bytes;

// Pins the profile text down from both sides. Parameterized rows run an encoder and its decoder
// against the same expected string, and further rows hold names and whole texts that must be
// refused with nullopt. The plain tests fill a ProfileData through set and compare the output of
// formatProfile byte for byte, or parse a literal text and look inside the result. The last test
// draws random profiles and requires parseProfile to give back what formatProfile was handed.
struct NameRow {
    const char* rowName;
    std::string expected;
    std::string name;

    // Names the row when a test of it fails.
    friend void PrintTo(const NameRow& row, std::ostream* out) { *out << row.rowName; }
};

class ProfileNameEncoding : public ::testing::TestWithParam<NameRow> {};

TEST_P(ProfileNameEncoding, EncodesAndDecodesBack) {
    const NameRow& row = GetParam();
    EXPECT_EQ(row.expected, encodeProfileName(row.name));
    EXPECT_EQ(std::optional<std::string>(row.name), decodeProfileName(row.expected));
}

// An escape is a percent sign and the byte in two upper-case hex digits: the equals sign is 0x3D,
// so a=b becomes a%3Db. The rows escape the space, the percent sign, brackets, =, # and ;, control
// bytes, 0x7F and high bytes, while the other punctuation shown stays raw.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProfileNameEncoding,
    ::testing::Values(NameRow{"Plain", "LETTERSUM", "LETTERSUM"}, NameRow{"Empty", "", ""},
                      NameRow{"Space", "A%20B", "A B"}, NameRow{"Percent", "100%25", "100%"},
                      NameRow{"Brackets", "%5Bx%5D", "[x]"}, NameRow{"Equals", "a%3Db", "a=b"},
                      NameRow{"Hash", "%23x", "#x"}, NameRow{"Semicolon", "%3Bx", ";x"},
                      NameRow{"ControlBytes", "%01%09%0A%0D%1F", "\x01\t\n\r\x1f"},
                      NameRow{"Delete", "%7F", "\x7f"},
                      NameRow{"HighBytes", "%80%E9%FF", "\x80\xe9\xff"},
                      NameRow{"EdgesOfPrintableStay", "!~", "!~"},
                      NameRow{"OtherPunctuationStays", "a.b-c_d/e\\f\"g'h(i)j{k}l:m<n>o?p@q",
                              "a.b-c_d/e\\f\"g'h(i)j{k}l:m<n>o?p@q"}),
    testsupport::RowName());

struct BadNameRow {
    const char* rowName;
    std::string encoded;

    // Names the row when a test of it fails.
    friend void PrintTo(const BadNameRow& row, std::ostream* out) { *out << row.rowName; }
};

class ProfileNameRejected : public ::testing::TestWithParam<BadNameRow> {};

TEST_P(ProfileNameRejected, IsNotAName) {
    EXPECT_EQ(std::nullopt, decodeProfileName(GetParam().encoded));
}

// A name has one accepted spelling: %41 is refused because A needs no escape, and a%3db because
// its hex digits are in lower case. %00 is refused although it is well formed, so a name cannot
// hold a zero byte.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProfileNameRejected,
    ::testing::Values(BadNameRow{"RawSpace", "A B"}, BadNameRow{"RawEquals", "a=b"},
                      BadNameRow{"RawBracket", "a]"}, BadNameRow{"RawHash", "#"},
                      BadNameRow{"RawSemicolon", ";"}, BadNameRow{"RawHighByte", "\xe9"},
                      BadNameRow{"RawTab", "a\tb"}, BadNameRow{"LowerCaseEscape", "a%3db"},
                      BadNameRow{"NeedlessEscape", "%41"}, BadNameRow{"EscapedZeroByte", "%00"},
                      BadNameRow{"TruncatedEscape", "%2"}, BadNameRow{"LoneEscapeSign", "a%"},
                      BadNameRow{"NonHexEscape", "%G0"}),
    testsupport::RowName());

struct ValueRow {
    const char* rowName;
    std::string expected;
    std::vector<std::uint8_t> value;

    // Names the row when a test of it fails.
    friend void PrintTo(const ValueRow& row, std::ostream* out) { *out << row.rowName; }
};

class ProfileValueEncoding : public ::testing::TestWithParam<ValueRow> {};

TEST_P(ProfileValueEncoding, EncodesAndDecodesBack) {
    const ValueRow& row = GetParam();
    EXPECT_EQ(row.expected, encodeProfileValue(row.value));
    EXPECT_EQ(std::optional<ProfileValue>(row.value), decodeProfileValue(row.expected));
}

// Two lower-case hex digits stand for a byte, and a space separates groups of four bytes, with
// none at the end. Five bytes give one full group and a short one, deadbeef 01.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProfileValueEncoding,
    ::testing::Values(ValueRow{"Empty", "", {}}, ValueRow{"OneByte", "0a", {0x0a}},
                      ValueRow{"ThreeBytes", "00ff10", {0x00, 0xff, 0x10}},
                      ValueRow{"OneGroup", "deadbeef", {0xde, 0xad, 0xbe, 0xef}},
                      ValueRow{"GroupAndOneByte", "deadbeef 01", {0xde, 0xad, 0xbe, 0xef, 0x01}},
                      ValueRow{"TwoGroups",
                               "01020304 05060708",
                               {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}},
                      ValueRow{"TwoGroupsAndThreeBytes",
                               "00000000 ffffffff abcdef",
                               {0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xab, 0xcd, 0xef}}),
    testsupport::RowName());

std::vector<std::uint8_t> littleEndianWords(std::initializer_list<std::uint32_t> words) {
    std::vector<std::uint8_t> result;
    for (std::uint32_t word : words) {
        for (int shift = 0; shift < 32; shift += 8) {
            // The cast keeps the low eight bits: 0x15e gives 5e at shift 0, 01 at shift 8, then
            // two zeros. Shifting makes the result independent of the host's byte order.
            result.push_back(static_cast<std::uint8_t>(word >> shift));
        }
    }
    return result;
}

TEST(ProfileText, IsExactlyTheDocumentedText) {
    ProfileData profile;
    profile.set("LETTERSUM", "SETTINGS", littleEndianWords({0}));
    profile.set("LETTERSUM", "WINDOW",
                littleEndianWords({0x8a, 0xba, 0x15e, 0xf4, 0x138, 3, 0x80000001, 0, 0}));

    // The nine words of WINDOW make 36 bytes and stay on one line, since the last two literals
    // join without a newline between them; 0x80000001 shows up as 01000080.
    EXPECT_EQ("# profile v1\n"
              "[LETTERSUM]\n"
              "SETTINGS = 00000000\n"
              "WINDOW = 8a000000 ba000000 5e010000 f4000000 38010000 03000000 01000080 00000000 "
              "00000000\n",
              formatProfile(profile));
}

TEST(ProfileText, KeepsTheOrderOfFirstWrites) {
    ProfileData profile;
    profile.set("B", "y", bytes({1}));
    profile.set("A", "x", bytes({2}));
    profile.set("B", "a", bytes({3}));
    // Writing y again replaces its value where it stands, so y = 04 stays ahead of a, and B stays
    // ahead of A.
    profile.set("B", "y", bytes({4}));

    EXPECT_EQ("# profile v1\n[B]\ny = 04\na = 03\n[A]\nx = 02\n", formatProfile(profile));
}

TEST(ProfileText, WritesAnEmptyValueAsNothingAfterTheSeparator) {
    ProfileData profile;
    profile.set("A B", "=", {});

    // The separator's trailing space is written even when no value follows, and the key = has to
    // be escaped to keep it apart from the separator.
    EXPECT_EQ("# profile v1\n[A%20B]\n%3D = \n", formatProfile(profile));
}

TEST(ProfileText, EmptyTextIsAnEmptyProfile) {
    EXPECT_EQ(std::optional<ProfileData>(ProfileData{}), parseProfile(""));
}

TEST(ProfileText, SignatureAloneIsAnEmptyProfile) {
    EXPECT_EQ(std::optional<ProfileData>(ProfileData{}), parseProfile("# profile v1\n"));
}

TEST(ProfileText, SectionWithoutKeysIsKept) {
    auto profile = parseProfile("# profile v1\n[A]\n[B]\nk = 01\n");
    ASSERT_TRUE(profile);
    ASSERT_EQ(2u, profile->applications().size());
    EXPECT_EQ("A", profile->applications()[0].name);
    EXPECT_TRUE(profile->applications()[0].entries.empty());
    EXPECT_EQ("# profile v1\n[A]\n[B]\nk = 01\n", formatProfile(*profile));
}

TEST(ProfileText, ParsesEscapedNamesAndValues) {
    auto profile = parseProfile("# profile v1\n[%5BA%5D]\n%20 = 01020304 05\nempty = \n");
    ASSERT_TRUE(profile);
    ASSERT_NE(nullptr, profile->find("[A]", " "));
    EXPECT_EQ(bytes({1, 2, 3, 4, 5}), *profile->find("[A]", " "));
    // A key with an empty value is present, so find gives a pointer to an empty value; null is the
    // answer for keys and applications that are not there.
    ASSERT_NE(nullptr, profile->find("[A]", "empty"));
    EXPECT_TRUE(profile->find("[A]", "empty")->empty());
    EXPECT_EQ(nullptr, profile->find("[A]", "other"));
    EXPECT_EQ(nullptr, profile->find("A", " "));
}

class ProfileTextRejected : public ::testing::TestWithParam<profile_test::NotProfileText> {};

TEST_P(ProfileTextRejected, IsNotAProfile) {
    EXPECT_EQ(std::nullopt, parseProfile(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Rows, ProfileTextRejected,
                         ::testing::ValuesIn(profile_test::notProfileTexts()),
                         testsupport::RowName());

// Names of any bytes but zero, values of any bytes, in random order.
ProfileData randomProfile(std::mt19937& random) {
    std::uniform_int_distribution<int> count(0, 6);
    std::uniform_int_distribution<int> length(0, 12);
    // Starts at 1 because the decoder refuses %00, so a name with a zero byte could not come back.
    std::uniform_int_distribution<int> nameByte(1, 255);
    std::uniform_int_distribution<int> valueByte(0, 255);
    auto name = [&] {
        std::string result(static_cast<std::size_t>(length(random)), '\0');
        for (char& c : result) {
            c = static_cast<char>(nameByte(random));
        }
        return result;
    };
    ProfileData profile;
    for (int a = count(random); a > 0; --a) {
        std::string app = name();
        // Adding one gives each drawn application 1 to 7 writes; a key drawn twice replaces the
        // earlier value rather than adding an entry.
        for (int k = count(random) + 1; k > 0; --k) {
            // Lengths are multiples of 3 up to 36, so the last group of four gets every possible
            // fill: 3, 6, 9 and 12 bytes leave 3, 2, 1 and 0 over.
            ProfileValue value(static_cast<std::size_t>(length(random) * 3));
            for (auto& byte : value) {
                byte = static_cast<std::uint8_t>(valueByte(random));
            }
            profile.set(app, name(), value);
        }
    }
    return profile;
}

TEST(ProfileText, ArbitraryContentsSurviveTheRoundTrip) {
    // The fixed seed makes a failing run repeatable with the same standard library.
    std::mt19937 random(20261218);
    for (int i = 0; i < 500; ++i) {
        ProfileData profile = randomProfile(random);
        std::string text = formatProfile(profile);
        ASSERT_EQ(std::optional<ProfileData>(profile), parseProfile(text)) << text;
    }
}

} // namespace
} // namespace pm
