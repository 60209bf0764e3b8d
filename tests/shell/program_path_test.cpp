// The profile lies beside the executable however the program was started:
// by a bare name (as found through PATH) or a relative path, from another
// current directory, or through a symbolic link elsewhere (as an install's
// ~/.local/bin/lettersum). Runs the scripted program as a real process.
#include "shell_run.h"
#include "support/child_process.h"
#include "support/row_name.h"

#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path scriptedProgram = LETTERSUM_SCRIPTED_PROGRAM;

struct StartRow {
    const char* name;
    const char* argumentZero; // how the program names itself; nullptr: the link's path
    bool throughLink;         // started through a symbolic link in another folder
};

// Shows a row by its name in test listings.
void PrintTo(const StartRow& row, std::ostream* out) {
    *out << row.name;
}

class ProgramPathTest : public testing::TestWithParam<StartRow> {};

TEST_P(ProgramPathTest, ProfileBesideTheExecutable) {
    testsupport::TempFolder installed;
    testsupport::TempFolder workDir;
    const fs::path program = installed.path() / "bin" / "lettersum";
    fs::create_directories(program.parent_path());
    fs::copy_file(scriptedProgram, program);
    fs::create_directories(workDir.path() / "cwd");
    testsupport::TempFolder linkDir;
    const fs::path link = linkDir.path() / "lettersum";
    fs::create_symlink(program, link);
    const fs::path started = GetParam().throughLink ? link : program;

    const testsupport::ChildEnd child = testsupport::runInChild([&] {
        if (chdir((workDir.path() / "cwd").c_str()) != 0) {
            return 100;
        }
        const std::string arg0 =
            GetParam().argumentZero != nullptr ? GetParam().argumentZero : link.string();
        char* argv[] = {const_cast<char*>(arg0.c_str()), nullptr};
        execv(started.c_str(), argv);
        return 101;
    });
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(0, child.code);

    EXPECT_TRUE(fs::exists(installed.path() / "bin" / "lettersum.INI"));
    EXPECT_FALSE(fs::exists(linkDir.path() / "lettersum.INI")) << "a profile beside the link";
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(workDir.path())) {
        EXPECT_TRUE(entry.is_directory()) << "left in the current directory: " << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, ProgramPathTest,
                         testing::Values(StartRow{"BareNameFromPath", "lettersum", false},
                                         StartRow{"RelativePath", "../bin/lettersum", false},
                                         StartRow{"DotSlash", "./lettersum", false},
                                         StartRow{"SomeOtherName", "/usr/bin/elsewhere.exe", false},
                                         StartRow{"ThroughASymbolicLink", nullptr, true}),
                         testsupport::RowName());

} // namespace
