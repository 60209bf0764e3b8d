/*
 * Checks the conversions between code page 850, Unicode code points and UTF-8. Known pairs anchor
 * the table in both directions, and exhaustive loops show that it is one to one and survives a
 * trip through UTF-8. The remaining tests fix what happens to input the page cannot hold or that
 * is not valid UTF-8: the conversion leaves it out, and separate predicates report it.
 */
#include "pm/dos/codepage.h"
#include "support/row_name.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct KnownCode {
    const char* name;
    char32_t expected;
    unsigned char code;
};

class KnownCodeTest : public testing::TestWithParam<KnownCode> {};

TEST_P(KnownCodeTest, MapsBothWays) {
    const KnownCode& row = GetParam();
    EXPECT_EQ(row.expected, pm::unicodeFromProcessCp(row.code));
    unsigned char back = 0;
    // Success is asserted before back is compared. back starts at 0, which is also the expected
    // code of the first row, so a failed conversion could otherwise pass there.
    ASSERT_TRUE(pm::processCpFromUnicode(row.expected, back));
    EXPECT_EQ(row.code, back);
}

// The codes 0xD5, 0xF0 and 0xF2 tell page 850 from page 437, which has a box-drawing character and
// two mathematical signs there.
INSTANTIATE_TEST_SUITE_P(
    Codepage850, KnownCodeTest,
    testing::Values(KnownCode{"NulIsAscii", U'\0', 0x00}, KnownCode{"LetterA", U'A', 0x41},
                    KnownCode{"Delete", U'\x7F', 0x7F}, KnownCode{"CCedilla", U'\u00C7', 0x80},
                    KnownCode{"UUmlaut", U'\u00FC', 0x81}, KnownCode{"EAcute", U'\u00E9', 0x82},
                    KnownCode{"CapitalAUmlaut", U'\u00C4', 0x8E},
                    KnownCode{"FHook", U'\u0192', 0x9F}, KnownCode{"LightShade", U'\u2591', 0xB0},
                    KnownCode{"DotlessI", U'\u0131', 0xD5}, KnownCode{"SharpS", U'\u00DF', 0xE1},
                    KnownCode{"SoftHyphen", U'\u00AD', 0xF0},
                    KnownCode{"DoubleLowLine", U'\u2017', 0xF2},
                    KnownCode{"BlackSquare", U'\u25A0', 0xFE},
                    KnownCode{"NoBreakSpace", U'\u00A0', 0xFF}),
    testsupport::RowName());

// The way back from a character to its code is only unambiguous if no two codes share a character.
// All 32640 pairs are compared.
TEST(Codepage850, EveryCodeHasItsOwnCharacter) {
    for (int a = 0; a < 256; ++a) {
        for (int b = a + 1; b < 256; ++b) {
            ASSERT_NE(pm::unicodeFromProcessCp(static_cast<unsigned char>(a)),
                      pm::unicodeFromProcessCp(static_cast<unsigned char>(b)))
                << "codes " << a << " and " << b;
        }
    }
}

TEST(Codepage850, AllCodesRoundTripThroughUtf8) {
    std::string all;
    // The first byte is zero, so the conversions must go by the string's length and not stop at a
    // terminator.
    for (int code = 0; code < 256; ++code)
        all.push_back(static_cast<char>(code));
    const std::string utf8 = pm::utf8FromProcessCp(all);
    EXPECT_EQ(all, pm::processCpFromUtf8(utf8));
}

TEST(Codepage850, Utf8ToCodePageKnownText) {
    // The literals are split before the "e" because a hex escape takes in every hex digit that
    // follows: "\xE1e" would be read as one oversized escape.
    EXPECT_EQ("Gr\x81\xE1"
              "e",
              pm::processCpFromUtf8("Gr\xC3\xBC\xC3\x9F"
                                    "e"));
    EXPECT_EQ("Gr\xC3\xBC\xC3\x9F"
              "e",
              pm::utf8FromProcessCp("Gr\x81\xE1"
                                    "e"));
}

struct DroppedInput {
    const char* name;
    const char* expected;
    const char* utf8;
};

class DroppedInputTest : public testing::TestWithParam<DroppedInput> {};

TEST_P(DroppedInputTest, IsLeftOut) {
    EXPECT_EQ(std::string(GetParam().expected), pm::processCpFromUtf8(GetParam().utf8));
}

// The first three rows are well-formed characters without a code in the page; the others are
// malformed. C0 AF would decode to '/' in too many bytes, ED A0 80 to the surrogate U+D800, and F4
// 90 80 80 to U+110000, one past the last code point. Where a "b" follows, it shows that decoding
// resumes after the dropped bytes.
INSTANTIATE_TEST_SUITE_P(Codepage850, DroppedInputTest,
                         testing::Values(DroppedInput{"EuroSign", "ab",
                                                      "a\xE2\x82\xAC"
                                                      "b"},
                                         DroppedInput{"Emoji", "ab",
                                                      "a\xF0\x9F\x98\x80"
                                                      "b"},
                                         DroppedInput{"Cyrillic", "", "\xD0\x96"},
                                         DroppedInput{"LoneContinuationByte", "ab",
                                                      "a\x80"
                                                      "b"},
                                         DroppedInput{"TruncatedSequence", "a", "a\xC3"},
                                         DroppedInput{"OverlongSlash", "ab",
                                                      "a\xC0\xAF"
                                                      "b"},
                                         DroppedInput{"EncodedSurrogate", "ab",
                                                      "a\xED\xA0\x80"
                                                      "b"},
                                         DroppedInput{"BeyondUnicode", "ab",
                                                      "a\xF4\x90\x80\x80"
                                                      "b"}),
                         testsupport::RowName());

TEST(Utf8, ValidityCheck) {
    EXPECT_TRUE(pm::isValidUtf8(""));
    EXPECT_TRUE(pm::isValidUtf8("plain"));
    // Validity concerns the encoding alone: the euro sign and the emoji pass here although the
    // page has no code for them.
    EXPECT_TRUE(pm::isValidUtf8("Gr\xC3\xBC\xC3\x9F"
                                "e \xE2\x82\xAC \xF0\x9F\x98\x80"));
    EXPECT_FALSE(pm::isValidUtf8("a\x80"));
    EXPECT_FALSE(pm::isValidUtf8("a\xC3"));
    EXPECT_FALSE(pm::isValidUtf8("\xC0\xAF"));
    EXPECT_FALSE(pm::isValidUtf8("\xED\xA0\x80"));
    EXPECT_FALSE(pm::isValidUtf8("\xFF"));
}

TEST(Codepage850, RepresentableCharacters) {
    EXPECT_TRUE(pm::isRepresentable(U'z'));
    EXPECT_TRUE(pm::isRepresentable(U'\u00E9'));
    EXPECT_TRUE(pm::isRepresentable(U'\u2588'));
    // The euro sign belongs to page 858, which has it at 0xD5 in place of the dotless i.
    EXPECT_FALSE(pm::isRepresentable(U'\u20AC'));
    // The low byte of U+0100 is 0, so a lookup that narrowed the character to eight bits would
    // find it in the page.
    EXPECT_FALSE(pm::isRepresentable(U'\u0100'));
    EXPECT_FALSE(pm::isRepresentable(U'\U0001F600'));
}

} // namespace
