// What lies at the temporary file's name when a write begins: a file left
// by a crashed writer, or one planted by someone who can write the program
// folder (a hard link or a symbolic link to another file of the user, a
// folder). The write may only ever fill a file it has just created: the
// other file keeps its bytes, and the profile gets the new text.
#include "pm/pm.h"
#include "pm/prf/profile_store.h"
#include "profile_test_support.h"
#include "support/row_name.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {
namespace {

using profile_test::readFile;
using profile_test::TempFolder;
using profile_test::writeFile;

constexpr HAB kHab = 1;
const std::string kOldText = "# profile v1\n[LETTERSUM]\nSETTINGS = 01000000\n";
const std::string kNewText = "# profile v1\n[LETTERSUM]\nSETTINGS = 02000000\n";
const std::string kThesis = "The user's own file, which no profile write may touch.\n";

struct PlantedRow {
    const char* rowName;
    // Puts something at temporary; other is a file of the user's beside it.
    std::function<void(const std::string& temporary, const std::string& other)> plant;
    // Whether other must still be there with its bytes afterwards.
    bool otherKept;

    // Names the row when a test of it fails.
    friend void PrintTo(const PlantedRow& row, std::ostream* out) { *out << row.rowName; }
};

class ProfileTemporaryPlanted : public ::testing::TestWithParam<PlantedRow> {};

TEST_P(ProfileTemporaryPlanted, WritesOnlyAFreshFile) {
    TempFolder dir;
    const std::string profile = dir.file("lettersum.INI");
    const std::string other = dir.file("thesis.txt");
    writeFile(profile, kOldText);
    writeFile(other, kThesis);
    HINI hini = PrfOpenProfile(kHab, profile.c_str());
    ASSERT_NE(NULLHANDLE, hini);
    GetParam().plant(profileTemporaryPath(profile), other);

    const std::uint8_t settings[] = {2, 0, 0, 0};
    EXPECT_EQ(TRUE, PrfWriteProfileData(hini, "LETTERSUM", "SETTINGS", settings, sizeof settings));
    PrfCloseProfile(hini);

    EXPECT_EQ(std::optional(kNewText), readFile(profile));
    if (GetParam().otherKept) {
        EXPECT_EQ(std::optional(kThesis), readFile(other)) << "the other file was written";
        struct stat status {};
        ASSERT_EQ(0, ::stat(other.c_str(), &status));
        EXPECT_EQ(1u, status.st_nlink) << "the other file is still linked into the profile";
    }
    struct stat profileStatus {};
    ASSERT_EQ(0, ::stat(profile.c_str(), &profileStatus));
    EXPECT_EQ(1u, profileStatus.st_nlink);
    std::vector<std::string> expected{"lettersum.INI", "thesis.txt"};
    EXPECT_EQ(expected, dir.entries());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ProfileTemporaryPlanted,
    ::testing::Values(PlantedRow{"HardLinkToAnotherFile",
                                 [](const std::string& temporary, const std::string& other) {
                                     ASSERT_EQ(0, ::link(other.c_str(), temporary.c_str()));
                                 },
                                 true},
                      PlantedRow{"SymbolicLinkToAnotherFile",
                                 [](const std::string& temporary, const std::string& other) {
                                     ASSERT_EQ(0, ::symlink(other.c_str(), temporary.c_str()));
                                 },
                                 true},
                      // Creating through it would make a file nobody asked for; the
                      // folder's list at the end shows it was not made.
                      PlantedRow{"SymbolicLinkToAMissingFile",
                                 [](const std::string& temporary, const std::string& other) {
                                     const std::string missing = other + ".missing";
                                     ASSERT_EQ(0, ::symlink(missing.c_str(), temporary.c_str()));
                                 },
                                 true},
                      PlantedRow{"LeftByACrashedWriter",
                                 [](const std::string& temporary, const std::string&) {
                                     writeFile(temporary, "# profile v1\n[LETTERSUM]\nSETT");
                                 },
                                 true},
                      PlantedRow{"LeftByACrashedWriterWithoutRights",
                                 [](const std::string& temporary, const std::string&) {
                                     writeFile(temporary, "# profile v1\n");
                                     ASSERT_EQ(0, ::chmod(temporary.c_str(), 0));
                                 },
                                 true}),
    testsupport::RowName());

// A folder at the temporary name cannot be removed as a file: the write
// fails, and the profile and the folder stay as they were.
TEST(ProfileTemporaryPlanted, FolderInTheWayFailsTheWriteAndChangesNothing) {
    TempFolder dir;
    const std::string profile = dir.file("lettersum.INI");
    writeFile(profile, kOldText);
    HINI hini = PrfOpenProfile(kHab, profile.c_str());
    ASSERT_NE(NULLHANDLE, hini);
    const std::string temporary = profileTemporaryPath(profile);
    ASSERT_EQ(0, ::mkdir(temporary.c_str(), 0700));
    writeFile(temporary + "/inside", kThesis);

    const std::uint8_t settings[] = {2, 0, 0, 0};
    EXPECT_EQ(FALSE, PrfWriteProfileData(hini, "LETTERSUM", "SETTINGS", settings, sizeof settings));
    PrfCloseProfile(hini);

    EXPECT_EQ(std::optional(kOldText), readFile(profile));
    EXPECT_EQ(std::optional(kThesis), readFile(temporary + "/inside"));
}

} // namespace
} // namespace pm
