// The profile's name beside the executable: the extension of the file name
// replaced by ".INI", or ".INI" appended when the file name has none; and
// the executable's own path as the system reports it.
#include "shell/profile_name.h"
#include "support/row_name.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// A path and the profile name it must give. The expected name comes before the path, so take care
// with the order when adding a row.
struct NameRow {
    const char* name;
    const char* expected;
    const char* exePath;
};

// Shows a row by its name in test listings.
void PrintTo(const NameRow& row, std::ostream* out) {
    *out << row.name;
}

class ProfileNameTest : public testing::TestWithParam<NameRow> {};

TEST_P(ProfileNameTest, FromExecutablePath) {
    // One side is a std::string, so the characters are compared and not the pointers.
    EXPECT_EQ(GetParam().expected, ProfileNameFromPath(GetParam().exePath));
}

// A dot counts just in the last part of the path, after the last slash or backslash, and not as
// that part's first character: ".hidden" gets ".INI" appended, while ".hidden.bin" becomes
// ".hidden.INI". A name that already ends in ".INI" gets a second one, because replacing it would
// give the executable's own name; ".ini" differs in case and is replaced.
INSTANTIATE_TEST_SUITE_P(
    Rule, ProfileNameTest,
    testing::Values(
        NameRow{"DriveAndDirectories", "C:\\APPS\\LETTERSUM.INI", "C:\\APPS\\LETTERSUM.EXE"},
        NameRow{"DotInDirectoryWithExtension", "D:\\MY.TOOLS\\LETTERSUM.INI",
                "D:\\MY.TOOLS\\LETTERSUM.EXE"},
        NameRow{"OnlyLastDotCounts", "C:\\APPS\\A.B.INI", "C:\\APPS\\A.B.EXE"},
        NameRow{"OneLetterExtension", "C:\\APPS\\LETTERSUM.INI", "C:\\APPS\\LETTERSUM.E"},
        NameRow{"FourLetterExtension", "C:\\APPS\\LETTERSUM.INI", "C:\\APPS\\LETTERSUM.EXEC"},
        NameRow{"RestKeepsItsCase", "c:\\apps\\lettersum.INI", "c:\\apps\\lettersum.exe"},
        NameRow{"NoExtensionAppends", "/opt/app/lettersum.INI", "/opt/app/lettersum"},
        NameRow{"DotInDirectoryOnly", "/a/b.c/prog.INI", "/a/b.c/prog"},
        NameRow{"DotInBackslashDirectoryOnly", "D:\\MY.TOOLS\\LETTERSUM.INI",
                "D:\\MY.TOOLS\\LETTERSUM"},
        NameRow{"HiddenFileHasNoExtension", "/x/.hidden.INI", "/x/.hidden"},
        NameRow{"HiddenFileWithExtension", "/x/.hidden.INI", "/x/.hidden.bin"},
        NameRow{"UnixExtension", "/usr/local/bin/lettersum.INI", "/usr/local/bin/lettersum.bin"},
        NameRow{"TrailingDot", "/opt/app/lettersum.INI", "/opt/app/lettersum."},
        NameRow{"BareName", "lettersum.INI", "lettersum"},
        NameRow{"RelativeWithDotDirectory", "./lettersum.INI", "./lettersum"},
        NameRow{"ParentDirectory", "../bin/lettersum.INI", "../bin/lettersum"},
        NameRow{"ExtensionAlreadyIni", "/opt/app/lettersum.INI.INI", "/opt/app/lettersum.INI"},
        NameRow{"LowerCaseIniDiffers", "/opt/app/lettersum.INI", "/opt/app/lettersum.ini"}),
    testsupport::RowName());

// The profile is a file that gets written, so its name must never equal the executable's and must
// stay in the same directory. The paths include the ones where a careless rule fails: an ".INI"
// ending, a leading dot, and dots in directories.
TEST(ProfileNameTest, NeverTheExecutableOrADirectory) {
    for (const char* path : {"/opt/app/lettersum", "/opt/app/lettersum.INI", "/a/b.c/prog",
                             "/x/.hidden", "prog", "/opt/app.d/x.y/lettersum"}) {
        const std::string name = ProfileNameFromPath(path);
        EXPECT_NE(path, name) << path;
        // For the bare name "prog" both parents are empty and therefore equal.
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        EXPECT_EQ(parent, std::filesystem::path(name).parent_path()) << path;
    }
}

// The argument may be a bare name, a relative path to somewhere else or empty; the answer must
// still be the running program.
TEST(ExecutablePathTest, IsTheRunningProgramWhateverArgumentZeroSays) {
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
    for (const char* arg0 : {"lettersum", "./lettersum", "../somewhere/else", ""}) {
        const std::filesystem::path reported = ExecutablePath(arg0);
        EXPECT_TRUE(reported.is_absolute()) << arg0;
        // equivalent() compares the files themselves and not the spelling, so a path through a
        // link would pass as well.
        EXPECT_TRUE(std::filesystem::equivalent(self, reported)) << arg0;
    }
    // A null argument must be accepted too and lead to the same file.
    EXPECT_TRUE(std::filesystem::equivalent(self, ExecutablePath(nullptr)));
}

} // namespace
