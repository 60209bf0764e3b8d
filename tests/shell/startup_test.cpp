// Start-up and shutdown as the process sees them: the three failing steps
// with their tones, clean-up and exit codes (each in a forked child, since
// they end the process), the tone signal itself, and normal runs that end
// with exit code 0 and release everything, whichever way they end.
#include "pm/dos/kernel.h"
#include "pm/prf/profile.h"
#include "pm/res/resource.h"
#include "pm/test/user_actions.h"
#include "pm/win/anchor.h"
#include "pm/win/message_queue.h"
#include "pm/win/window.h"
#include "resources/dlg.h"
#include "resources/resources.h"
#include "shell/startup.h"
#include "shell/window_position.h"
#include "shell_run.h"
#include "support/row_name.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using shelltest::Bytes;
using shelltest::ChildReport;
using shelltest::ShellRun;
using shelltest::Tone;

// Called inside the child at the moment of a tone or exit, so it gives the state at that instant.
// It returns a single note, such as "anchor=1 queue=0 windows=0".
std::vector<std::string> platformState() {
    return {"anchor=" + std::to_string(pm::currentAnchorBlock() != NULLHANDLE ? 1 : 0) +
            " queue=" + std::to_string(pm::hasMessageQueue() ? 1 : 0) +
            " windows=" + std::to_string(pm::topLevelWindows().size())};
}

// Reads in binary so the comparison is byte for byte; a file that cannot be opened gives an empty
// string.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first three follow the order of the start-up steps. The last two are different ways to make
// the same step, opening the profile, fail, and so share exit code 3.
enum class Failure { AnchorBlock, MessageQueue, ProfileDirectoryMissing, FileIsNoProfile };

struct FailureRow {
    const char* name;
    int expectedExitCode;
    // The complete report in order, notes included; an additional or missing line fails the row.
    std::vector<std::string> expectedEvents;
    Failure failure;
};

// Shows a row by its name in test listings.
void PrintTo(const FailureRow& row, std::ostream* out) {
    *out << row.name;
}

class StartupFailureTest : public testing::TestWithParam<FailureRow> {};

// Forces one start-up step to fail in a child, then compares the exit code and the whole event
// list. After that it checks on disk that the failed start left no files behind and changed none.
TEST_P(StartupFailureTest, TonesCleanUpAndExitCode) {
    const FailureRow& row = GetParam();
    ShellRun run;
    fs::path exePath = run.exePath();
    const std::string notAProfile = "this is not a profile\n";
    if (row.failure == Failure::ProfileDirectoryMissing) {
        // This directory is never created, so no profile can be opened or created in it.
        exePath = run.dir() / "missing" / "lettersum";
    }
    if (row.failure == Failure::FileIsNoProfile) {
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before the child is forked.
        std::ofstream(run.profilePath(), std::ios::binary) << notAProfile;
    }

    const ChildReport report = shelltest::runInChild(
        [&] {
            // The failure switches are set inside the child, so they vanish with it and cannot
            // affect later tests in the parent.
            if (row.failure == Failure::AnchorBlock) {
                pm::test::setConnectFails(true);
            }
            if (row.failure == Failure::MessageQueue) {
                pm::test::setQueueCreationFails(true);
            }
            // ShellRun::run() is not used here: it would install its own sinks over the ones that
            // report to the parent.
            shelltest::resetShellGlobals();
            // Were the dialog shown, this step would add a tone of its own.
            pm::test::setInitialScript({[] { DosBeep(1, 1); }});
            const std::string path = exePath.string();
            return RunLettersum(path.c_str());
        },
        {platformState, platformState});

    EXPECT_EQ(row.expectedExitCode, report.exitCode);
    // This also shows that the process ended inside RunLettersum, since a normal return would add
    // a "returned" line, and that the dialog never ran its step, which would add "tone 1 1".
    EXPECT_EQ(row.expectedEvents, report.events);
    if (row.failure == Failure::ProfileDirectoryMissing) {
        EXPECT_FALSE(fs::exists(exePath.parent_path()));
    }
    if (row.failure == Failure::FileIsNoProfile) {
        // The foreign file must be neither overwritten nor turned into a profile.
        EXPECT_EQ(notAProfile, fileText(run.profilePath()));
    }
    // Both steps come before the profile is opened, so no file may appear yet.
    if (row.failure == Failure::AnchorBlock || row.failure == Failure::MessageQueue) {
        EXPECT_FALSE(fs::exists(run.profilePath()));
    }
}

// Exit code n goes with n tones, rising by 100 to end at 2000: code 3 gives 1800, 1900, 2000. The
// note before each tone shows what was held while signalling, and the last note, from the exit
// hook, what was left. In the MessageQueue row the anchor is 1 during both tones and 0 at exit, so
// clean-up comes after the signal and before the process ends.
INSTANTIATE_TEST_SUITE_P(
    Steps, StartupFailureTest,
    testing::Values(FailureRow{"AnchorBlock",
                               1,
                               {"note anchor=0 queue=0 windows=0", "tone 2000 100", "sleep 50",
                                "note anchor=0 queue=0 windows=0"},
                               Failure::AnchorBlock},
                    FailureRow{"MessageQueue",
                               2,
                               {"note anchor=1 queue=0 windows=0", "tone 1900 100", "sleep 50",
                                "note anchor=1 queue=0 windows=0", "tone 2000 100", "sleep 50",
                                "note anchor=0 queue=0 windows=0"},
                               Failure::MessageQueue},
                    FailureRow{"ProfileDirectoryMissing",
                               3,
                               {"note anchor=1 queue=1 windows=0", "tone 1800 100", "sleep 50",
                                "note anchor=1 queue=1 windows=0", "tone 1900 100", "sleep 50",
                                "note anchor=1 queue=1 windows=0", "tone 2000 100", "sleep 50",
                                "note anchor=0 queue=0 windows=0"},
                               Failure::ProfileDirectoryMissing},
                    FailureRow{"FileIsNoProfile",
                               3,
                               {"note anchor=1 queue=1 windows=0", "tone 1800 100", "sleep 50",
                                "note anchor=1 queue=1 windows=0", "tone 1900 100", "sleep 50",
                                "note anchor=1 queue=1 windows=0", "tone 2000 100", "sleep 50",
                                "note anchor=0 queue=0 windows=0"},
                               Failure::FileIsNoProfile}),
    testsupport::RowName());

struct BeepRow {
    const char* name;
    std::vector<std::string> expectedEvents;
    // The argument for BeepErrorCode, which is also the number of tones expected.
    int n;
};

// Shows a row by its name in test listings.
void PrintTo(const BeepRow& row, std::ostream* out) {
    *out << row.name;
}

class BeepErrorCodeTest : public testing::TestWithParam<BeepRow> {};

// Runs in this process, as BeepErrorCode returns to its caller. Tones and sleeps go into one list
// so that their alternation is checked, not just their counts.
TEST_P(BeepErrorCodeTest, RisingTonesEachFollowedByAPause) {
    std::vector<std::string> events;
    pm::setToneSink([&](ULONG frequency, ULONG duration) {
        events.push_back("tone " + std::to_string(frequency) + " " + std::to_string(duration));
    });
    pm::setSleepSink([&](ULONG msec) { events.push_back("sleep " + std::to_string(msec)); });
    BeepErrorCode(GetParam().n);
    // The sinks refer to the local events vector and must be removed before it goes out of scope.
    pm::setToneSink({});
    pm::setSleepSink({});
    EXPECT_EQ(GetParam().expectedEvents, events);
}

// Zero gives no tone and no pause; for the others the pause also follows the last tone.
INSTANTIATE_TEST_SUITE_P(
    Signals, BeepErrorCodeTest,
    testing::Values(BeepRow{"None", {}, 0}, BeepRow{"One", {"tone 2000 100", "sleep 50"}, 1},
                    BeepRow{"Two", {"tone 1900 100", "sleep 50", "tone 2000 100", "sleep 50"}, 2},
                    BeepRow{"Three",
                            {"tone 1800 100", "sleep 50", "tone 1900 100", "sleep 50",
                             "tone 2000 100", "sleep 50"},
                            3}),
    testsupport::RowName());

// ScriptEnds takes no closing action: the dialog ends by itself once it waits for input and no
// step is left.
enum class Ending { Escape, SystemMenuClose, ScriptEnds, AfterProductInfo };

struct EndingRow {
    const char* name;
    Ending ending;
};

// Shows a row by its name in test listings.
void PrintTo(const EndingRow& row, std::ostream* out) {
    *out << row.name;
}

class NormalRunTest : public testing::TestWithParam<EndingRow> {};

// The first step runs while the main dialog is open and triggers the chosen ending; the checks
// after run() then look for anything still held.
TEST_P(NormalRunTest, EndsWithExitCodeZeroAndReleasesEverything) {
    ShellRun run;
    bool shown = false;
    bool ranOn = false;
    run.addStep([&] {
        const HWND dialog = shelltest::mainDialog();
        // A failed assertion here leaves only the step, not the test; shown then stays false and
        // is reported below.
        ASSERT_NE(NULLHANDLE, dialog);
        shown = pm::test::view(dialog)->visible;
        switch (GetParam().ending) {
        case Ending::Escape:
            pm::test::pressKey(VK_ESC);
            break;
        case Ending::SystemMenuClose:
            pm::test::chooseSystemCommand(dialog, SC_CLOSE);
            break;
        case Ending::ScriptEnds:
            break;
        case Ending::AfterProductInfo:
            // Opens a second dialog, so the steps added below are needed to close both.
            pm::test::chooseSystemCommand(dialog, IDM_PRODUCTINFO);
            break;
        }
    });
    if (GetParam().ending == Ending::AfterProductInfo) {
        run.addStep([] {
            ASSERT_NE(NULLHANDLE, shelltest::productInfoDialog());
            pm::test::pressKey(VK_ESC); // closes the product information
        });
        run.addStep([] { pm::test::pressKey(VK_ESC); }); // ends the program
    }
    // A spare step that is reached only if the program still waits for input after its ending.
    // ScriptEnds gets none, because there the program rightly keeps taking steps until they run
    // out.
    if (GetParam().ending != Ending::ScriptEnds) {
        run.addStep([&] { ranOn = true; });
    }

    EXPECT_EQ(0, run.run());
    EXPECT_TRUE(shown);
    EXPECT_FALSE(ranOn) << "the program did not end";
    EXPECT_EQ(NULLHANDLE, pm::currentAnchorBlock());
    EXPECT_FALSE(pm::hasMessageQueue());
    // The handle must no longer name an open profile.
    EXPECT_FALSE(pm::profilePath(hini).has_value());
    EXPECT_TRUE(run.tones().empty());
    // Read by opening the profile afresh after the run, so the entries must have reached the file
    // rather than just the shell's memory.
    EXPECT_TRUE(run.readEntry("SETTINGS").has_value());
    EXPECT_TRUE(run.readEntry("WINDOW").has_value());
}

INSTANTIATE_TEST_SUITE_P(Endings, NormalRunTest,
                         testing::Values(EndingRow{"Escape", Ending::Escape},
                                         EndingRow{"SystemMenuClose", Ending::SystemMenuClose},
                                         EndingRow{"NoMoreInput", Ending::ScriptEnds},
                                         EndingRow{"AfterProductInfo", Ending::AfterProductInfo}),
                         testsupport::RowName());

TEST(StartupTest, FirstRunCreatesTheProfileBesideTheProgram) {
    ShellRun run;
    ASSERT_FALSE(fs::exists(run.profilePath()));
    bool profileExisted = false;
    // Looks while the dialog is open, which shows that the profile is made during start-up and not
    // first at shutdown.
    run.addStep([&] { profileExisted = fs::exists(run.profilePath()); });
    EXPECT_EQ(0, run.run());
    EXPECT_TRUE(profileExisted);
    EXPECT_TRUE(fs::exists(run.profilePath()));
}

TEST(StartupTest, MissingMainDialogStillWritesSettingsAndEndsWithZero) {
    // The program's resources without its dialogs: WinDlgBox fails at once.
    pm::ResourceTable withoutDialogs = lettersum::lettersumResources();
    // Changes a copy, leaving the program's own table whole for other tests. The run keeps just a
    // pointer to it, so it is declared before the run and outlives it.
    withoutDialogs.dialogs = {};

    ShellRun run;
    run.setResources(&withoutDialogs);
    bool stepRan = false;
    // Would run only if some dialog waited for input.
    run.addStep([&] { stepRan = true; });
    const int result = run.run();

    EXPECT_EQ(0, result);
    EXPECT_FALSE(stepRan);
    EXPECT_TRUE(run.tones().empty());
    // Compares length and content together; a missing entry is an empty optional and fails too.
    EXPECT_EQ(Bytes({0, 0, 0, 0}), run.readEntry("SETTINGS"));
    // No main dialog existed, so no position was stored, unlike in the normal runs above, where
    // both entries are required.
    EXPECT_FALSE(run.readEntry("WINDOW").has_value());
}

} // namespace
