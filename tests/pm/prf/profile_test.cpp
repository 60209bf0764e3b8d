// The profile calls on real files: opening and creating, what is not a
// profile, handles, queries, writes, round trips of arbitrary names and
// values, the file's exact text, symbolic links and missing rights.
#include "pm/pm.h"
#include "pm/prf/profile.h"
#include "pm/prf/profile_store.h"
#include "profile_test_support.h"
#include "support/row_name.h"

#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pm {
namespace {

using profile_test::bytes;
using profile_test::readFile;
using profile_test::TempFolder;
using profile_test::writeFile;

// Runs the profile calls against files in temporary folders, then compares both what the calls
// return and the bytes left on disk. The query and write helpers wrap the two data calls for tests
// that deal in whole values, while tests of lengths and null arguments call the API directly. The
// state that matters lies in the file: several tests change it outside the handle or through a
// second handle, and expect the next call to notice. Tests that depend on permissions run their
// calls through runUnprivileged and learn the outcome from its return value.
constexpr HAB kHab = 1;

// Gives the entry's bytes, or nullopt when the call fails, so a missing entry stays distinct from
// an empty one, which comes back as an empty vector. A value longer than size arrives cut to size
// bytes and then compares unequal, so size must be at least the expected length.
std::optional<std::vector<std::uint8_t>> query(HINI hini, const char* app, const char* key,
                                               ULONG size = 256) {
    std::vector<std::uint8_t> buffer(size);
    // The length goes both ways: in as the room in the buffer, out as the number of bytes
    // delivered, which the resize below relies on.
    ULONG length = size;
    if (!PrfQueryProfileData(hini, app, key, buffer.data(), &length)) {
        return std::nullopt;
    }
    buffer.resize(length);
    return buffer;
}

// An empty vector may pass a null data pointer with length 0, which the call accepts as an empty
// value; see EmptyValueIsAnEntry.
BOOL write(HINI hini, const char* app, const char* key, const std::vector<std::uint8_t>& value) {
    return PrfWriteProfileData(hini, app, key, value.data(), static_cast<ULONG>(value.size()));
}

mode_t modeOf(const std::string& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits, so a
    // regular file with mode 0640 compares equal to 0640.
    return status.st_mode & 07777;
}

TEST(ProfileOpen, CreatesAMissingFileAsAnEmptyProfile) {
    TempFolder dir;
    HINI hini = PrfOpenProfile(kHab, dir.file("LETTERSUM.INI").c_str());

    ASSERT_NE(NULLHANDLE, hini);
    // The new file holds no bytes at all. The signature line appears only with the first write, as
    // the expected texts in the ProfileCalls tests show.
    EXPECT_EQ(std::optional<std::string>(""), readFile(dir.file("LETTERSUM.INI")));
    EXPECT_EQ(std::nullopt, query(hini, "LETTERSUM", "SETTINGS"));
    EXPECT_EQ(TRUE, PrfCloseProfile(hini));
}

TEST(ProfileOpen, OpensAnEmptyExistingFileAsAnEmptyProfile) {
    TempFolder dir;
    writeFile(dir.file("p.INI"), "");
    HINI hini = PrfOpenProfile(kHab, dir.file("p.INI").c_str());

    ASSERT_NE(NULLHANDLE, hini);
    EXPECT_EQ(std::nullopt, query(hini, "A", "K"));
    // Opening and querying must not add a signature to the empty file.
    EXPECT_EQ(std::optional<std::string>(""), readFile(dir.file("p.INI")));
    PrfCloseProfile(hini);
}

TEST(ProfileOpen, FailsInAMissingDirectoryAndCreatesNothing) {
    TempFolder dir;
    EXPECT_EQ(NULLHANDLE, PrfOpenProfile(kHab, dir.file("absent/p.INI").c_str()));
    // An empty listing shows that neither the file nor the absent folder was created on the way to
    // the failure.
    EXPECT_TRUE(dir.entries().empty());
}

TEST(ProfileOpen, FailsOnADirectory) {
    TempFolder dir;
    ASSERT_EQ(0, ::mkdir(dir.file("p.INI").c_str(), 0755));
    EXPECT_EQ(NULLHANDLE, PrfOpenProfile(kHab, dir.file("p.INI").c_str()));
    EXPECT_EQ(NULLHANDLE, PrfOpenProfile(kHab, dir.path().c_str()));
}

// Opening a pipe for reading normally blocks until some process opens it for writing. No writer
// exists here, so a blocking open would hang the test run instead of failing an expectation.
TEST(ProfileOpen, FailsOnAPipeWithoutWaitingForAWriter) {
    TempFolder dir;
    ASSERT_EQ(0, ::mkfifo(dir.file("p.INI").c_str(), 0644));
    EXPECT_EQ(NULLHANDLE, PrfOpenProfile(kHab, dir.file("p.INI").c_str()));
}

TEST(ProfileOpen, FailsWithoutAName) {
    EXPECT_EQ(NULLHANDLE, PrfOpenProfile(kHab, nullptr));
    EXPECT_EQ(NULLHANDLE, PrfOpenProfile(kHab, ""));
}

// Both tests below run once for each text in notProfileTexts, so a new row there is checked at
// opening and also under a handle that is already open.
class ProfileNotAProfile : public ::testing::TestWithParam<profile_test::NotProfileText> {};

TEST_P(ProfileNotAProfile, IsNotOpenedAndStaysByteForByte) {
    TempFolder dir;
    const std::string path = dir.file("p.INI");
    writeFile(path, GetParam().text);

    EXPECT_EQ(NULLHANDLE, PrfOpenProfile(kHab, path.c_str()));
    EXPECT_EQ(std::optional<std::string>(GetParam().text), readFile(path));
    // The listing is compared as well as the content, so a backup or temporary file beside p.INI
    // would fail the test.
    EXPECT_EQ(std::vector<std::string>{"p.INI"}, dir.entries());
}

TEST_P(ProfileNotAProfile, ReplacingAnOpenProfileStopsQueriesAndWrites) {
    TempFolder dir;
    const std::string path = dir.file("p.INI");
    HINI hini = PrfOpenProfile(kHab, path.c_str());
    ASSERT_NE(NULLHANDLE, hini);
    // This write proves that the handle works before the file is replaced; the failures below can
    // then only come from the new text.
    ASSERT_EQ(TRUE, write(hini, "A", "K", bytes({1, 2})));
    writeFile(path, GetParam().text);

    EXPECT_EQ(std::nullopt, query(hini, "A", "K"));
    // The write must be refused and not start afresh from an empty profile, since that would
    // destroy a file the profile code cannot parse.
    EXPECT_EQ(FALSE, write(hini, "A", "K", bytes({3})));
    EXPECT_EQ(std::optional<std::string>(GetParam().text), readFile(path));
    EXPECT_EQ(std::vector<std::string>{"p.INI"}, dir.entries());
    PrfCloseProfile(hini);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProfileNotAProfile,
                         ::testing::ValuesIn(profile_test::notProfileTexts()),
                         testsupport::RowName());

TEST(ProfileHandles, AreDistinctNonZeroAndCloseOnce) {
    TempFolder dir;
    HINI first = PrfOpenProfile(kHab, dir.file("p.INI").c_str());
    HINI second = PrfOpenProfile(kHab, dir.file("p.INI").c_str());

    EXPECT_NE(NULLHANDLE, first);
    EXPECT_NE(NULLHANDLE, second);
    // Two opens of one path give two handles, and closing the first must leave the second usable,
    // as the write through it below shows.
    EXPECT_NE(first, second);
    EXPECT_EQ(TRUE, PrfCloseProfile(first));
    EXPECT_EQ(FALSE, PrfCloseProfile(first));
    EXPECT_EQ(FALSE, write(first, "A", "K", bytes({1})));
    EXPECT_EQ(std::nullopt, query(first, "A", "K"));
    EXPECT_EQ(TRUE, write(second, "A", "K", bytes({1})));
    EXPECT_EQ(TRUE, PrfCloseProfile(second));
}

TEST(ProfileHandles, UnknownHandlesAreRefused) {
    EXPECT_EQ(FALSE, PrfCloseProfile(NULLHANDLE));
    // No open in this test returned this value, so it stands for a handle that is not in use.
    EXPECT_EQ(FALSE, PrfCloseProfile(0xDEADBEEF));
    EXPECT_EQ(FALSE, write(0xDEADBEEF, "A", "K", bytes({1})));
    EXPECT_EQ(std::nullopt, query(0xDEADBEEF, "A", "K"));
}

// Gives a test an open, empty profile in a folder of its own. The handle stays open for the whole
// test, so what text reads is what the calls have already put on disk before any close.
class ProfileCalls : public ::testing::Test {
protected:
    void SetUp() override {
        m_hini = PrfOpenProfile(kHab, m_dir.file("p.INI").c_str());
        ASSERT_NE(NULLHANDLE, m_hini);
    }
    // GoogleTest runs this even after a fatal failure in SetUp. The handle is then still
    // NULLHANDLE, which PrfCloseProfile refuses by returning FALSE.
    void TearDown() override { PrfCloseProfile(m_hini); }

    // The fallback text matches no expected profile, so an unreadable file shows up as an ordinary
    // mismatch.
    std::string text() const { return readFile(m_dir.file("p.INI")).value_or("<unreadable>"); }

    TempFolder m_dir;
    HINI m_hini = NULLHANDLE;
};

// Each call leaves out exactly one argument while the others would find the entry. The length must
// still be 4 afterwards, so a failed call does not report a size.
TEST_F(ProfileCalls, QueryWithoutNamesLengthOrBufferFails) {
    ASSERT_EQ(TRUE, write(m_hini, "A", "K", bytes({1, 2, 3, 4})));
    std::uint8_t buffer[4] = {};
    ULONG length = sizeof buffer;

    EXPECT_EQ(FALSE, PrfQueryProfileData(m_hini, nullptr, "K", buffer, &length));
    EXPECT_EQ(FALSE, PrfQueryProfileData(m_hini, "A", nullptr, buffer, &length));
    EXPECT_EQ(FALSE, PrfQueryProfileData(m_hini, "A", "K", nullptr, &length));
    EXPECT_EQ(FALSE, PrfQueryProfileData(m_hini, "A", "K", buffer, nullptr));
    EXPECT_EQ(4u, length);
}

TEST_F(ProfileCalls, QueryOfAMissingEntryFailsAndLeavesTheBuffer) {
    ASSERT_EQ(TRUE, write(m_hini, "A", "K", bytes({1})));
    std::uint8_t buffer[4] = {9, 9, 9, 9};
    ULONG length = sizeof buffer;

    EXPECT_EQ(FALSE, PrfQueryProfileData(m_hini, "A", "other", buffer, &length));
    EXPECT_EQ(FALSE, PrfQueryProfileData(m_hini, "other", "K", buffer, &length));
    // Names are case sensitive: "a" does not find the application "A".
    EXPECT_EQ(FALSE, PrfQueryProfileData(m_hini, "a", "K", buffer, &length));
    EXPECT_EQ(4u, length);
    EXPECT_EQ(bytes({9, 9, 9, 9}), std::vector<std::uint8_t>(buffer, buffer + 4));
}

// A short buffer is no error. Of the six stored bytes four are copied, the length stays 4, and the
// 9s behind them show that nothing was written past the given length. The caller gets no sign that
// the value was cut.
TEST_F(ProfileCalls, QueryCopiesAtMostTheGivenLength) {
    ASSERT_EQ(TRUE, write(m_hini, "A", "K", bytes({1, 2, 3, 4, 5, 6})));
    std::uint8_t buffer[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    ULONG length = 4;

    EXPECT_EQ(TRUE, PrfQueryProfileData(m_hini, "A", "K", buffer, &length));
    EXPECT_EQ(4u, length);
    EXPECT_EQ(bytes({1, 2, 3, 4, 9, 9, 9, 9}), std::vector<std::uint8_t>(buffer, buffer + 8));
}

TEST_F(ProfileCalls, QueryReportsTheLengthOfAShorterEntry) {
    ASSERT_EQ(TRUE, write(m_hini, "LETTERSUM", "SETTINGS", bytes({5, 1})));
    std::uint8_t buffer[4] = {0, 0, 0, 0};
    ULONG length = sizeof buffer;

    EXPECT_EQ(TRUE, PrfQueryProfileData(m_hini, "LETTERSUM", "SETTINGS", buffer, &length));
    EXPECT_EQ(2u, length);
    EXPECT_EQ(bytes({5, 1, 0, 0}), std::vector<std::uint8_t>(buffer, buffer + 4));
}

// A length of 0 succeeds for an existing entry and returns 0, not the entry's size of 1, so this
// call cannot be used to ask how large a buffer must be.
TEST_F(ProfileCalls, QueryWithZeroLengthDeliversNothing) {
    ASSERT_EQ(TRUE, write(m_hini, "A", "K", bytes({1})));
    std::uint8_t buffer[1] = {9};
    ULONG length = 0;

    EXPECT_EQ(TRUE, PrfQueryProfileData(m_hini, "A", "K", buffer, &length));
    EXPECT_EQ(0u, length);
    EXPECT_EQ(9, buffer[0]);
}

TEST_F(ProfileCalls, EmptyValueIsAnEntry) {
    EXPECT_EQ(TRUE, PrfWriteProfileData(m_hini, "A", "K", nullptr, 0));
    EXPECT_EQ(std::optional(std::vector<std::uint8_t>{}), query(m_hini, "A", "K"));
    // The space after the equals sign stays even without a value; the same line without it is
    // refused, as the row SeparatorWithoutTrailingSpace has it.
    EXPECT_EQ("# profile v1\n[A]\nK = \n", text());
}

TEST_F(ProfileCalls, WriteWithoutNamesOrDataFailsAndChangesNothing) {
    ASSERT_EQ(TRUE, write(m_hini, "A", "K", bytes({1})));
    const std::string before = text();

    EXPECT_EQ(FALSE, PrfWriteProfileData(m_hini, nullptr, "K", "x", 1));
    EXPECT_EQ(FALSE, PrfWriteProfileData(m_hini, "A", nullptr, "x", 1));
    // Null data is refused only together with a length above 0; with length 0 it writes an empty
    // value.
    EXPECT_EQ(FALSE, PrfWriteProfileData(m_hini, "A", "K", nullptr, 1));
    EXPECT_EQ(before, text());
}

// The first value shrinks from nine bytes to one. No remainder of the old value may survive, and
// the key must keep its place before "second" instead of moving to the end.
TEST_F(ProfileCalls, WriteReplacesWithExactlyTheGivenBytesInPlace) {
    ASSERT_EQ(TRUE, write(m_hini, "A", "first", bytes({1, 2, 3, 4, 5, 6, 7, 8, 9})));
    ASSERT_EQ(TRUE, write(m_hini, "A", "second", bytes({2})));
    ASSERT_EQ(TRUE, write(m_hini, "A", "first", bytes({7})));

    EXPECT_EQ(std::optional(bytes({7})), query(m_hini, "A", "first"));
    EXPECT_EQ("# profile v1\n[A]\nfirst = 07\nsecond = 02\n", text());
}

// Bytes are written in memory order as lower-case hex, in groups of four bytes parted by one
// space: 0x5e, 1, 0, 0 becomes 5e010000. The 36 bytes of window therefore make nine groups, all on
// one line.
TEST_F(ProfileCalls, FileHoldsTheDocumentedText) {
    const std::vector<std::uint8_t> window{0x8a, 0, 0, 0,    0xba, 0, 0, 0, 0x5e, 1, 0, 0,
                                           0xf4, 0, 0, 0,    0x38, 1, 0, 0, 3,    0, 0, 0,
                                           1,    0, 0, 0x80, 0,    0, 0, 0, 0,    0, 0, 0};
    ASSERT_EQ(TRUE, write(m_hini, "LETTERSUM", "SETTINGS", bytes({0, 0, 0, 0})));
    ASSERT_EQ(TRUE, write(m_hini, "LETTERSUM", "WINDOW", window));

    EXPECT_EQ("# profile v1\n"
              "[LETTERSUM]\n"
              "SETTINGS = 00000000\n"
              "WINDOW = 8a000000 ba000000 5e010000 f4000000 38010000 03000000 01000080 00000000 "
              "00000000\n",
              text());
    EXPECT_EQ(std::optional(window), query(m_hini, "LETTERSUM", "WINDOW", 36));
}

TEST_F(ProfileCalls, KeepsThePermissionsOfTheFile) {
    // The mode is set after opening and differs from the common default of 0644, so a write that
    // recreated the file with default rights would be caught.
    ASSERT_EQ(0, ::chmod(m_dir.file("p.INI").c_str(), 0640));
    ASSERT_EQ(TRUE, write(m_hini, "A", "K", bytes({1})));
    EXPECT_EQ(0640u, modeOf(m_dir.file("p.INI")));
}

TEST_F(ProfileCalls, KeepsTheOwnerOfTheFile) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the super-user can give a file to another user";
    }
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(0, ::chown(m_dir.file("p.INI").c_str(), kNobody, kNobody));
    ASSERT_EQ(TRUE, write(m_hini, "A", "K", bytes({1})));

    struct stat status {};
    ASSERT_EQ(0, ::stat(m_dir.file("p.INI").c_str(), &status));
    EXPECT_EQ(kNobody, status.st_uid);
    EXPECT_EQ(kNobody, status.st_gid);
}

TEST_F(ProfileCalls, LeavesNoOtherFileBehind) {
    for (std::uint8_t i = 0; i < 5; ++i) {
        ASSERT_EQ(TRUE, write(m_hini, "A", "K", bytes({i})));
    }
    EXPECT_EQ(std::vector<std::string>{"p.INI"}, m_dir.entries());
}

// The last write goes through the handle that was opened first, after the other handle has added
// "theirs". It must build on the file's present content; working from what this handle last wrote
// would lose that entry.
TEST_F(ProfileCalls, HandlesOfOneFileSeeAndKeepEachOthersEntries) {
    HINI other = PrfOpenProfile(kHab, m_dir.file("p.INI").c_str());
    ASSERT_NE(NULLHANDLE, other);

    ASSERT_EQ(TRUE, write(m_hini, "A", "mine", bytes({1})));
    EXPECT_EQ(std::optional(bytes({1})), query(other, "A", "mine"));
    ASSERT_EQ(TRUE, write(other, "A", "theirs", bytes({2})));
    ASSERT_EQ(TRUE, write(m_hini, "A", "mine", bytes({3})));

    EXPECT_EQ(std::optional(bytes({2})), query(m_hini, "A", "theirs"));
    EXPECT_EQ("# profile v1\n[A]\nmine = 03\ntheirs = 02\n", text());
    PrfCloseProfile(other);
}

// The handle has already seen K as 01, so an answer from remembered content would fail here. The
// text 0203 must come back as the two bytes 2 and 3.
TEST_F(ProfileCalls, SeesAChangeMadeBehindItsBack) {
    ASSERT_EQ(TRUE, write(m_hini, "A", "K", bytes({1})));
    writeFile(m_dir.file("p.INI"), "# profile v1\n[A]\nK = 0203\n");
    EXPECT_EQ(std::optional(bytes({2, 3})), query(m_hini, "A", "K"));
}

// The names reach the profile calls through c_str, so they must not contain a zero byte; the value
// may, because it travels with its length.
struct NameRow {
    const char* rowName;
    std::string application;
    std::string key;
    std::vector<std::uint8_t> value;

    // Names the row when a test of it fails.
    friend void PrintTo(const NameRow& row, std::ostream* out) { *out << row.rowName; }
};

class ProfileRoundTrip : public ::testing::TestWithParam<NameRow> {};

TEST_P(ProfileRoundTrip, EntrySurvivesClosingAndReopening) {
    const NameRow& row = GetParam();
    TempFolder dir;
    HINI hini = PrfOpenProfile(kHab, dir.file("p.INI").c_str());
    ASSERT_NE(NULLHANDLE, hini);
    // A second entry shows that unusual characters in the row's names do not damage or hide its
    // neighbour when the file is parsed again.
    ASSERT_EQ(TRUE, write(hini, "neighbour", "entry", bytes({0xaa})));
    ASSERT_EQ(TRUE, write(hini, row.application.c_str(), row.key.c_str(), row.value));
    ASSERT_EQ(TRUE, PrfCloseProfile(hini));

    hini = PrfOpenProfile(kHab, dir.file("p.INI").c_str());
    ASSERT_NE(NULLHANDLE, hini);
    EXPECT_EQ(std::optional(row.value), query(hini, row.application.c_str(), row.key.c_str()));
    EXPECT_EQ(std::optional(bytes({0xaa})), query(hini, "neighbour", "entry"));
    PrfCloseProfile(hini);
}

// The names contain characters that have a meaning in the file format, such as brackets, equals
// signs, percent signs and line ends, so they survive only if they are escaped on writing and
// restored on reading. Empty names are valid here, unlike null ones.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProfileRoundTrip,
    ::testing::Values(NameRow{"Spaces", "my app", "a key with spaces", bytes({1, 2, 3})},
                      NameRow{"Percent", "100%", "%41", bytes({4})},
                      NameRow{"Brackets", "[section]", "]key[", bytes({5})},
                      NameRow{"Equals", "a=b", " = ", bytes({6})},
                      NameRow{"CommentSigns", "#app", ";key", bytes({7})},
                      NameRow{"HighBytes", "\x80\xe9\xff", "caf\xe9", bytes({0x80, 0xff})},
                      NameRow{"ControlBytes", "\t\n", "\r\x01", bytes({0})},
                      NameRow{"EmptyNames", "", "", bytes({8})},
                      NameRow{"EmptyValue", "LETTERSUM", "EMPTY", {}},
                      NameRow{"AllByteValues", "LETTERSUM", "BYTES",
                              [] {
                                  // Holds 0 to 255 once each. The 256 bytes just fill the default
                                  // buffer of query; a longer value would need an explicit size.
                                  std::vector<std::uint8_t> all(256);
                                  for (std::size_t i = 0; i < all.size(); ++i) {
                                      all[i] = static_cast<std::uint8_t>(i);
                                  }
                                  return all;
                              }()}),
    testsupport::RowName());

TEST(ProfileRoundTrip, ArbitraryNamesAndValues) {
    TempFolder dir;
    HINI hini = PrfOpenProfile(kHab, dir.file("p.INI").c_str());
    ASSERT_NE(NULLHANDLE, hini);
    // The fixed seed makes the sequence repeatable, so a failure can be reproduced with the same
    // standard library.
    std::mt19937 random(4);
    // Zero is left out of names because c_str would end the name there, and the row would no
    // longer describe the entry that was written.
    std::uniform_int_distribution<int> nameByte(1, 255);
    std::uniform_int_distribution<int> valueByte(0, 255);
    std::uniform_int_distribution<int> length(0, 40);
    auto randomName = [&] {
        // Lengths run from 0 / 4 + 1 = 1 to 40 / 4 + 1 = 11 bytes, so a name is never empty. Short
        // names also make repeated ones possible.
        std::string name(static_cast<std::size_t>(length(random) / 4 + 1), '\0');
        for (char& c : name) {
            c = static_cast<char>(nameByte(random));
        }
        return name;
    };
    std::vector<NameRow> written;
    for (int i = 0; i < 40; ++i) {
        NameRow row{"", randomName(), randomName(), {}};
        row.value.resize(static_cast<std::size_t>(length(random)));
        for (auto& byte : row.value) {
            byte = static_cast<std::uint8_t>(valueByte(random));
        }
        ASSERT_EQ(TRUE, write(hini, row.application.c_str(), row.key.c_str(), row.value));
        // Writing the same pair of names again replaces the value, so only the latest row may stay
        // in the list that is checked after reopening.
        std::erase_if(written, [&](const NameRow& old) {
            return old.application == row.application && old.key == row.key;
        });
        written.push_back(row);
    }
    PrfCloseProfile(hini);

    hini = PrfOpenProfile(kHab, dir.file("p.INI").c_str());
    ASSERT_NE(NULLHANDLE, hini);
    // The buffer size of 64 exceeds the longest value of 40 bytes, so no value is cut.
    for (const auto& row : written) {
        EXPECT_EQ(std::optional(row.value),
                  query(hini, row.application.c_str(), row.key.c_str(), 64));
    }
    PrfCloseProfile(hini);
}

TEST(ProfileLink, UpdatesTheTargetAndKeepsTheLink) {
    // Link and target lie in separate folders, so the listings at the end can tell in which one a
    // stray file was left.
    TempFolder linkDir;
    TempFolder targetDir;
    const std::string target = targetDir.file("real.INI");
    const std::string link = linkDir.file("LETTERSUM.INI");
    writeFile(target, "# profile v1\n[A]\nold = 01\n");
    ASSERT_EQ(0, ::symlink(target.c_str(), link.c_str()));

    HINI hini = PrfOpenProfile(kHab, link.c_str());
    ASSERT_NE(NULLHANDLE, hini);
    // The handle refers to the resolved target and not to the link's own path.
    EXPECT_EQ(std::optional(target), profilePath(hini));
    ASSERT_EQ(TRUE, write(hini, "A", "new", bytes({2})));
    PrfCloseProfile(hini);

    struct stat status {};
    // lstat describes the link itself; stat would follow it and could not tell whether the link
    // had been replaced by a regular file.
    ASSERT_EQ(0, ::lstat(link.c_str(), &status));
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(std::optional<std::string>("# profile v1\n[A]\nold = 01\nnew = 02\n"),
              readFile(target));
    EXPECT_EQ(std::vector<std::string>{"LETTERSUM.INI"}, linkDir.entries());
    EXPECT_EQ(std::vector<std::string>{"real.INI"}, targetDir.entries());
}

TEST(ProfileLink, LinkToAMissingFileCreatesTheTarget) {
    TempFolder dir;
    // A relative target is resolved from the folder that holds the link, not from the working
    // directory, so real.INI must appear beside link.INI.
    ASSERT_EQ(0, ::symlink("real.INI", dir.file("link.INI").c_str()));

    HINI hini = PrfOpenProfile(kHab, dir.file("link.INI").c_str());
    ASSERT_NE(NULLHANDLE, hini);
    ASSERT_EQ(TRUE, write(hini, "A", "K", bytes({1})));
    PrfCloseProfile(hini);

    EXPECT_EQ(std::optional<std::string>("# profile v1\n[A]\nK = 01\n"),
              readFile(dir.file("real.INI")));
}

// The checks run without super-user rights, in a child process when the
// tests run as root; their results come back as exit codes.
class ProfileRights : public ::testing::Test {
protected:
    // Lets other users enter and list the folder. Without this an unprivileged child could be
    // stopped at the folder, and a test would see a refusal for the wrong reason.
    void SetUp() override { ASSERT_EQ(0, ::chmod(m_dir.path().c_str(), 0755)); }

    TempFolder m_dir;
};

TEST_F(ProfileRights, NoRightToCreateFailsToOpen) {
    // Mode 0555 takes the right to write from the owner too, so the test also holds when an
    // ordinary user who owns the folder runs it.
    ASSERT_EQ(0, ::chmod(m_dir.path().c_str(), 0555));
    const std::string path = m_dir.file("p.INI");
    int result = profile_test::runUnprivileged(
        [&] { return PrfOpenProfile(kHab, path.c_str()) == NULLHANDLE ? 0 : 1; });
    EXPECT_EQ(0, result);
    EXPECT_TRUE(m_dir.entries().empty());
}

// The file itself is writable by everyone, yet the write must fail because the folder is not. The
// codes tell the steps apart: 1 for a failed open, 2 for a wrong or missing value, 3 for a write
// that was accepted.
TEST_F(ProfileRights, ReadOnlyDirectoryReadsButRefusesWrites) {
    const std::string path = m_dir.file("p.INI");
    const std::string before = "# profile v1\n[A]\nK = 01\n";
    writeFile(path, before);
    ASSERT_EQ(0, ::chmod(path.c_str(), 0666));
    ASSERT_EQ(0, ::chmod(m_dir.path().c_str(), 0555));

    int result = profile_test::runUnprivileged([&] {
        HINI hini = PrfOpenProfile(kHab, path.c_str());
        if (hini == NULLHANDLE) {
            return 1;
        }
        if (query(hini, "A", "K") != bytes({1})) {
            return 2;
        }
        return write(hini, "A", "K", bytes({2})) == FALSE ? 0 : 3;
    });
    EXPECT_EQ(0, result);
    EXPECT_EQ(std::optional(before), readFile(path));
    EXPECT_EQ(std::vector<std::string>{"p.INI"}, m_dir.entries());
}

// The reverse case: the folder allows creating and renaming files, so the refusal has to come from
// the file's own mode. Code 3 again means that the write was accepted.
TEST_F(ProfileRights, ReadOnlyFileRefusesWrites) {
    const std::string path = m_dir.file("p.INI");
    const std::string before = "# profile v1\n[A]\nK = 01\n";
    writeFile(path, before);
    ASSERT_EQ(0, ::chmod(path.c_str(), 0444));
    ASSERT_EQ(0, ::chmod(m_dir.path().c_str(), 0777));

    int result = profile_test::runUnprivileged([&] {
        HINI hini = PrfOpenProfile(kHab, path.c_str());
        if (hini == NULLHANDLE) {
            return 1;
        }
        return write(hini, "A", "K", bytes({2})) == FALSE ? 0 : 3;
    });
    EXPECT_EQ(0, result);
    EXPECT_EQ(std::optional(before), readFile(path));
    EXPECT_EQ(std::vector<std::string>{"p.INI"}, m_dir.entries());
}

TEST_F(ProfileRights, UnreadableFileFailsToOpen) {
    const std::string path = m_dir.file("p.INI");
    writeFile(path, "# profile v1\n");
    // Mode 0200 lets the owner write but not read, so the open must fail on the missing right to
    // read even when the owner runs the test.
    ASSERT_EQ(0, ::chmod(path.c_str(), 0200));

    int result = profile_test::runUnprivileged(
        [&] { return PrfOpenProfile(kHab, path.c_str()) == NULLHANDLE ? 0 : 1; });
    EXPECT_EQ(0, result);
}

} // namespace
} // namespace pm
