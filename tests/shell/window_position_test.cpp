// The two profile records: where the main dialog opens (the default place,
// or the stored one, on screens of several sizes), what is stored when it
// closes (minimised included), the settings word read and written, and the
// profile file's exact text after runs.
#include "pm/test/scripted_host.h"
#include "pm/test/user_actions.h"
#include "pm/win/window.h"
#include "shell/startup.h"
#include "shell/window_position.h"
#include "shell_run.h"
#include "support/row_name.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using shelltest::Bytes;
using shelltest::ShellRun;

// Frame metrics of the scripted host: a border of 3 pels on every side and
// a title bar of 20.
constexpr LONG border = 3;
constexpr LONG titleBar = 20;

// Host settings under which the main dialog (175 x 93 dialog units, with a
// title bar) is exactly cx x cy pels on a screen of the given size.
pm::test::HostSettings settingsFor(pm::Size screen, LONG cx, LONG cy) {
    pm::test::HostSettings settings;
    settings.screen = screen;
    settings.metrics = {border, titleBar};
    settings.scale = {static_cast<double>(cx - 2 * border) / 175.0,
                      static_cast<double>(cy - 2 * border - titleBar) / 93.0};
    return settings;
}

// The size the main dialog has under the default scale of 2 pels a unit.
constexpr LONG defaultCx = 175 * 2 + 2 * border;
constexpr LONG defaultCy = 93 * 2 + 2 * border + titleBar;

struct Placement {
    LONG x;
    LONG y;
    LONG cx;
    LONG cy;
    friend bool operator==(const Placement&, const Placement&) = default;
};

// The main dialog at its default size with its lower-left corner at (x, y).
constexpr Placement at(LONG x, LONG y) {
    return {x, y, defaultCx, defaultCy};
}

// The screen most rows are on.
constexpr pm::Size xga{1024, 768};

std::ostream& operator<<(std::ostream& out, const Placement& p) {
    return out << "(" << p.x << ", " << p.y << ") " << p.cx << " x " << p.cy;
}

Placement placementOf(HWND hwnd) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return {swp.x, swp.y, swp.cx, swp.cy};
}

// Runs the program once; returns where the main dialog stood when the user
// first saw it.
Placement firstPlacement(ShellRun& run) {
    Placement seen{};
    run.addStep([&] {
        seen = placementOf(shelltest::mainDialog());
        pm::test::pressKey(VK_ESC);
    });
    EXPECT_EQ(0, run.run());
    return seen;
}

// Runs the program once under the host settings, with the window record
// stored beforehand.
Placement firstPlacement(const pm::test::HostSettings& settings, const Bytes& stored) {
    ShellRun run;
    run.settings() = settings;
    run.writeEntry("WINDOW", stored);
    return firstPlacement(run);
}

SWP record(LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
    SWP swp{};
    swp.fl = fl;
    swp.x = x;
    swp.y = y;
    swp.cx = cx;
    swp.cy = cy;
    return swp;
}

// A record without its flags word: the flags are the state that the
// position query reports while the dialog is being destroyed, which is the
// platform's to describe.
Bytes withoutFlags(const Bytes& swp) {
    return Bytes(swp.begin() + 4, swp.end());
}

struct DefaultRow {
    const char* name;
    Placement expected;
    pm::Size screen;
};

// Shows a row by its name in test listings.
void PrintTo(const DefaultRow& row, std::ostream* out) {
    *out << row.name;
}

class DefaultPlacementTest : public testing::TestWithParam<DefaultRow> {};

TEST_P(DefaultPlacementTest, CentredTenPelsAboveTheMiddle) {
    const DefaultRow& row = GetParam();
    ShellRun run;
    run.settings() = settingsFor(row.screen, row.expected.cx, row.expected.cy);
    EXPECT_EQ(row.expected, firstPlacement(run));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DefaultPlacementTest,
    testing::Values(DefaultRow{"Xga400x300", {312, 244, 400, 300}, {1024, 768}},
                    DefaultRow{"Xga401x301OddPelsGoLeftAndDown", {312, 244, 401, 301}, {1024, 768}},
                    DefaultRow{"Svga", at(222, 204), {800, 600}},
                    DefaultRow{"ThreePelsWiderThanScreen", {-1, 100, 643, 300}, {640, 480}},
                    DefaultRow{"FourPelsWiderThanScreenTruncates", {-1, 100, 644, 300}, {640, 480}},
                    DefaultRow{"TallerThanScreen", {142, -9, defaultCx, 520}, {640, 480}},
                    DefaultRow{"ScreenWidthCutTo16Bits", at(2054, 288), {70000, 768}}),
    testsupport::RowName());

struct StoredRow {
    const char* name;
    Placement expected;
    pm::Size screen;
    SWP stored;
    // How many bytes of the record the profile holds.
    std::size_t storedLength = 36;
};

// Shows a row by its name in test listings.
void PrintTo(const StoredRow& row, std::ostream* out) {
    *out << row.name;
}

class StoredPlacementTest : public testing::TestWithParam<StoredRow> {};

TEST_P(StoredPlacementTest, OpensWhereTheRecordSaysAtTemplateSize) {
    const StoredRow& row = GetParam();
    Bytes bytes = shelltest::bytesOf(row.stored);
    bytes.resize(row.storedLength);
    EXPECT_EQ(row.expected, firstPlacement(settingsFor(row.screen, defaultCx, defaultCy), bytes));
}

constexpr ULONG storedFlags = SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE;

// A whole record of the main dialog at its default size, stored by a run
// that closed it at (x, y).
SWP storedAt(LONG x, LONG y) {
    return record(x, y, defaultCx, defaultCy, storedFlags);
}

INSTANTIATE_TEST_SUITE_P(
    Records, StoredPlacementTest,
    testing::Values(
        StoredRow{"PositionUsedSizeIgnored", at(100, 50), xga,
                  record(100, 50, 999, 999, storedFlags)},
        StoredRow{"RecordWithoutMoveFlagOnlyActivates", at(0, 0), xga,
                  record(100, 50, defaultCx, defaultCy, 0)},
        StoredRow{"SameRecordOnSmallerScreen",
                  at(100, 50),
                  {640, 480},
                  record(100, 50, 999, 999, storedFlags)},
        // The title bar between the system-menu and minimise buttons runs
        // from x + 23 to x + 333 and from y + 189 to y + 209; a piece of it
        // 24 x 8 pels on the screen keeps the stored place.
        StoredRow{"LessThanHalfLeftOfScreenUsedAsStored", at(-100, 50), xga, storedAt(-100, 50)},
        StoredRow{"MostlyLeftOfScreenTitleBarReachableUsedAsStored", at(-300, 50), xga,
                  storedAt(-300, 50)},
        StoredRow{"TwentyFourPelsOfTitleBarAtTheLeftUsedAsStored", at(-309, 50), xga,
                  storedAt(-309, 50)},
        StoredRow{"TwentyThreePelsOfTitleBarAtTheLeftMovedOnAtTheLeftEdge", at(0, 50), xga,
                  storedAt(-310, 50)},
        StoredRow{"OnlyTheSystemMenuButtonOnScreenMovedOn", at(0, 50), xga, storedAt(-330, 50)},
        StoredRow{"SixtyFivePercentPastTheRightEdgeUsedAsStored", at(793, 100), xga,
                  storedAt(793, 100)},
        StoredRow{"TwentyFourPelsOfTitleBarAtTheRightUsedAsStored", at(977, 100), xga,
                  storedAt(977, 100)},
        StoredRow{"TwentyThreePelsOfTitleBarAtTheRightMovedOnAtTheRightEdge",
                  at(1024 - defaultCx, 100), xga, storedAt(978, 100)},
        StoredRow{"EightPelsOfTitleBarBelowTheTopUsedAsStored", at(100, 571), xga,
                  storedAt(100, 571)},
        StoredRow{"SevenPelsOfTitleBarBelowTheTopMovedDown", at(100, 768 - defaultCy), xga,
                  storedAt(100, 572)},
        StoredRow{"PartlyAboveScreenMovedDown", at(100, 768 - defaultCy), xga, storedAt(100, 700)},
        StoredRow{"TopAtTheTopEdgeUsedAsStored", at(100, 768 - defaultCy), xga,
                  storedAt(100, 768 - defaultCy)},
        StoredRow{"MostlyBelowTheBottomEightPelsOfTitleBarUsedAsStored", at(100, -201), xga,
                  storedAt(100, -201)},
        StoredRow{"SevenPelsOfTitleBarAboveTheBottomMovedUp", at(100, 0), xga, storedAt(100, -202)},
        StoredRow{"TitleBarInTheCornerTwentyFourByEightUsedAsStored", at(977, -201), xga,
                  storedAt(977, -201)},
        StoredRow{"TitleBarInTheCornerTwentyFourBySevenMovedIntoTheCorner", at(1024 - defaultCx, 0),
                  xga, storedAt(977, -202)},
        StoredRow{"OnePelOnScreenAtTheLeftMovedOn", at(0, 50), xga, storedAt(1 - defaultCx, 50)},
        StoredRow{"ExactlyHalfPastTheRightEdgeUsedAsStored", at(1024 - defaultCx / 2, 100), xga,
                  storedAt(1024 - defaultCx / 2, 100)},
        StoredRow{"OnlyTheBorderAboveTheTopUsedAsStored", at(100, 768 + border - defaultCy), xga,
                  storedAt(100, 768 + border - defaultCy)},
        StoredRow{"LessThanHalfBelowTheBottomUsedAsStored", at(100, -100), xga,
                  storedAt(100, -100)},
        StoredRow{"OnePelOnScreenAtTheBottomMovedUp", at(100, 0), xga,
                  storedAt(100, 1 - defaultCy)},
        StoredRow{"TallerThanScreenMovedOnWithItsTopAtTheTop",
                  at(100, 200 - defaultCy),
                  {640, 200},
                  storedAt(100, 50)},
        StoredRow{"WiderThanScreenTitleBarReachableUsedAsStored",
                  at(-200, 100),
                  {300, 768},
                  storedAt(-200, 100)},
        StoredRow{"WiderThanScreenMovedOnWithItsLeftEdgeAtTheLeft",
                  at(0, 100),
                  {300, 768},
                  storedAt(-320, 100)},
        StoredRow{"SavedAtScaleOneRestoredAtScaleTwoMovedIntoTheCorner",
                  at(512 - defaultCx, 384 - defaultCy),
                  {512, 384},
                  storedAt(300, 300)},
        StoredRow{"WhollyRightOfScreenGetsDefault", at(334, 288), xga, storedAt(1024, 50)},
        StoredRow{"WhollyLeftOfScreenGetsDefault", at(334, 288), xga, storedAt(-defaultCx, 50)},
        StoredRow{"WhollyBelowScreenGetsDefault", at(334, 288), xga, storedAt(100, -defaultCy)},
        StoredRow{"WhollyAboveScreenGetsDefault", at(334, 288), xga, storedAt(100, 768)},
        StoredRow{"MinimisedSaveOf65528GetsDefault", at(334, 288), xga, storedAt(65528, 100)},
        StoredRow{
            "SavedOnLargerScreenNowOffGetsDefault", at(222, 204), {800, 600}, storedAt(1500, 900)},
        StoredRow{"ShortRecordGetsDefault", at(334, 288), xga, storedAt(100, 50), 35},
        StoredRow{"EmptyRecordGetsDefault", at(334, 288), xga, storedAt(100, 50), 0}),
    testsupport::RowName());

struct WorkAreaRow {
    const char* name;
    Placement expected;
    RECTL workArea;
    SWP stored;
};

// Shows a row by its name in test listings.
void PrintTo(const WorkAreaRow& row, std::ostream* out) {
    *out << row.name;
}

class WorkAreaPlacementTest : public testing::TestWithParam<WorkAreaRow> {};

// Panels of the desktop take part of the 1024 x 768 screen.
TEST_P(WorkAreaPlacementTest, ReachableMeansOnTheWorkArea) {
    const WorkAreaRow& row = GetParam();
    pm::test::HostSettings settings = settingsFor(xga, defaultCx, defaultCy);
    settings.workArea = row.workArea;
    EXPECT_EQ(row.expected, firstPlacement(settings, shelltest::bytesOf(row.stored)));
}

INSTANTIATE_TEST_SUITE_P(
    Panels, WorkAreaPlacementTest,
    testing::Values(WorkAreaRow{"EightPelsOfTitleBarBelowATopPanelUsedAsStored",
                                at(100, 541),
                                {0, 0, 1024, 738},
                                storedAt(100, 541)},
                    WorkAreaRow{"TitleBarUnderATopPanelMovedBelowIt",
                                at(100, 738 - defaultCy),
                                {0, 0, 1024, 738},
                                storedAt(100, 545)},
                    WorkAreaRow{"LessThanHalfBehindABottomPanelUsedAsStored",
                                at(100, 0),
                                {0, 30, 1024, 768},
                                storedAt(100, 0)},
                    WorkAreaRow{"OnTheScreenButOnlyBehindABottomPanelMovedAboveIt",
                                at(100, 30),
                                {0, 30, 1024, 768},
                                storedAt(100, -190)},
                    WorkAreaRow{"MostlyBehindALeftPanelTitleBarReachableUsedAsStored",
                                at(-200, 50),
                                {60, 0, 1024, 768},
                                storedAt(-200, 50)},
                    WorkAreaRow{"TitleBarBehindALeftPanelMovedBesideIt",
                                at(60, 50),
                                {60, 0, 1024, 768},
                                storedAt(-260, 50)}),
    testsupport::RowName());

// Two screens side by side, as the desktop's 2560 x 1024 pels: the left one
// 1280 x 1024 with a panel along its bottom (work area from y = 30), the
// right one 1280 x 768 at the bottom of the desktop.
const std::vector<pm::ScreenArea> twoScreens = {
    {{0, 0, 1280, 1024}, {0, 30, 1280, 1024}},
    {{1280, 0, 2560, 768}, {1280, 0, 2560, 768}},
};

struct ScreensRow {
    const char* name;
    Placement expected;
    SWP stored;
};

// Shows a row by its name in test listings.
void PrintTo(const ScreensRow& row, std::ostream* out) {
    *out << row.name;
}

class TwoScreensPlacementTest : public testing::TestWithParam<ScreensRow> {};

TEST_P(TwoScreensPlacementTest, EveryScreenCounts) {
    const ScreensRow& row = GetParam();
    pm::test::HostSettings settings = settingsFor({2560, 1024}, defaultCx, defaultCy);
    settings.screens = twoScreens;
    EXPECT_EQ(row.expected, firstPlacement(settings, shelltest::bytesOf(row.stored)));
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, TwoScreensPlacementTest,
    testing::Values(
        ScreensRow{"OnTheRightScreenUsedAsStored", at(1634, 400), storedAt(1634, 400)},
        ScreensRow{"AcrossBothScreensUsedAsStored", at(1100, 400), storedAt(1100, 400)},
        ScreensRow{"HighOnTheLeftScreenUsedAsStored", at(100, 800), storedAt(100, 800)},
        ScreensRow{"TitleBarAboveTheRightScreenMovedDownOnIt", at(1634, 768 - defaultCy),
                   storedAt(1634, 700)},
        ScreensRow{"PastTheRightScreensEdgeMovedBackOnIt", at(2560 - defaultCx, 400),
                   storedAt(2550, 400)},
        ScreensRow{"MostlyOnTheLeftScreenTitleBarAboveBothMovedOnTheLeft",
                   at(1280 - defaultCx, 1024 - defaultCy), storedAt(1000, 1020)},
        ScreensRow{"BelowTheLeftScreenMovedUpOntoItsWorkArea", at(100, 30), storedAt(100, -205)},
        ScreensRow{"AboveTheShorterRightScreenOffEveryScreenGetsDefault", at(1102, 416),
                   storedAt(1634, 800)},
        ScreensRow{"RightOfBothScreensGetsDefault", at(1102, 416), storedAt(2560, 400)}),
    testsupport::RowName());

// RestoreWindowPos on a frame of the test's own, with the profile open as
// the program holds it, so that the flags it applies can be seen one by one.
class RestoreFlagsTest : public testing::Test {
protected:
    void SetUp() override {
        shelltest::resetShellGlobals();
        const std::string path = (m_dir.path() / "flags.INI").string();
        hini = PrfOpenProfile(m_platform.hab(), path.c_str());
        ASSERT_NE(NULLHANDLE, hini);
        ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON;
        m_other = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "other", WS_VISIBLE, 500, 500, 100, 100,
                                  NULLHANDLE, HWND_TOP, 1, &flags, nullptr);
        m_frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "frame", 0, 0, 0, 300, 200, NULLHANDLE,
                                  HWND_TOP, 2, &flags, nullptr);
        WinSetWindowPos(m_other, HWND_TOP, 0, 0, 0, 0, SWP_ACTIVATE);
    }
    void TearDown() override {
        PrfCloseProfile(hini);
        hini = NULLHANDLE;
    }
    void store(const SWP& swp) {
        PrfWriteProfileData(hini, "LETTERSUM", "WINDOW", &swp, sizeof swp);
    }

    testsupport::TempFolder m_dir;
    pm::test::ScopedPlatform m_platform;
    HWND m_other = NULLHANDLE;
    HWND m_frame = NULLHANDLE;
};

TEST_F(RestoreFlagsTest, ShowClearedActivateAddedSizeRemoved) {
    store(record(40, 30, 999, 888, SWP_MOVE | SWP_SIZE | SWP_SHOW));
    ASSERT_FALSE(pm::test::view(m_frame)->active);
    RestoreWindowPos(m_frame);
    const pm::test::WindowView view = *pm::test::view(m_frame);
    EXPECT_EQ((Placement{40, 30, 300, 200}), (Placement{view.x, view.y, view.cx, view.cy}));
    EXPECT_FALSE(view.visible) << "SWP_SHOW was applied";
    EXPECT_TRUE(view.active) << "SWP_ACTIVATE was not added";
}

TEST_F(RestoreFlagsTest, OtherStoredBitsAreHandedBack) {
    store(record(40, 30, 300, 200, SWP_MOVE | SWP_MINIMIZE));
    RestoreWindowPos(m_frame);
    EXPECT_TRUE(pm::test::view(m_frame)->minimized);
}

TEST_F(RestoreFlagsTest, DefaultRequestsOnlyMoveAndActivation) {
    RestoreWindowPos(m_frame);
    const pm::test::WindowView view = *pm::test::view(m_frame);
    // 1024 x 768: ((1024 - 300 + 1) / 2, (768 - 200 + 1) / 2 + 10).
    EXPECT_EQ((Placement{362, 294, 300, 200}), (Placement{view.x, view.y, view.cx, view.cy}));
    EXPECT_FALSE(view.visible);
    EXPECT_TRUE(view.active);
}

TEST_F(RestoreFlagsTest, SaveWithFailingQueryWritesNothing) {
    const SWP before = record(1, 2, 3, 4, SWP_MOVE);
    store(before);
    SaveWindowPos(0x7FFF0000); // no such window
    SWP after{};
    ULONG cb = sizeof after;
    ASSERT_TRUE(PrfQueryProfileData(hini, "LETTERSUM", "WINDOW", &after, &cb));
    EXPECT_EQ(shelltest::bytesOf(before), shelltest::bytesOf(after));
}

TEST(SaveWindowPosTest, RecordHoldsThePlacementAtClose) {
    ShellRun run;
    SWP atClose{};
    run.addStep([&] {
        const HWND dialog = shelltest::mainDialog();
        WinSetWindowPos(dialog, HWND_TOP, 123, 45, 0, 0, SWP_MOVE);
        WinQueryWindowPos(dialog, &atClose);
        pm::test::pressKey(VK_ESC);
    });
    EXPECT_EQ(0, run.run());
    EXPECT_EQ(123, atClose.x);
    const std::optional<Bytes> stored = run.readEntry("WINDOW");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(withoutFlags(shelltest::bytesOf(atClose)), withoutFlags(*stored));

    // The next start opens there.
    ShellRun again;
    again.writeEntry("WINDOW", *run.readEntry("WINDOW"));
    EXPECT_EQ(at(123, 45), firstPlacement(again));
}

TEST(SaveWindowPosTest, ClosedWhileMinimisedStoresTheRestorePlacement) {
    ShellRun run;
    run.writeEntry("WINDOW", shelltest::bytesOf(record(-8, 100, defaultCx, defaultCy, SWP_MOVE)));
    SWP minimised{};
    bool wasMinimised = false;
    run.addStep([&] { pm::test::minimize(shelltest::mainDialog()); });
    run.addStep([&] {
        const HWND dialog = shelltest::mainDialog();
        wasMinimised = pm::test::view(dialog)->minimized;
        WinQueryWindowPos(dialog, &minimised);
        pm::test::chooseSystemCommand(dialog, SC_CLOSE);
    });
    EXPECT_EQ(0, run.run());
    ASSERT_TRUE(wasMinimised);

    const std::optional<Bytes> stored = run.readEntry("WINDOW");
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(36u, stored->size());
    SWP expected = minimised;
    expected.x = 65528; // the restore x of -8, widened without sign
    expected.y = 100;
    expected.cx = defaultCx;
    expected.cy = defaultCy;
    EXPECT_EQ(withoutFlags(shelltest::bytesOf(expected)), withoutFlags(*stored));

    // Such a record would put the dialog off the screen: the next start
    // uses the default place.
    ShellRun again;
    again.writeEntry("WINDOW", *stored);
    EXPECT_EQ(at(334, 288), firstPlacement(again));
}

struct SettingsRow {
    const char* name;
    Bytes expectedWritten;
    ULONG expectedWord;
    std::optional<Bytes> stored;
};

// Shows a row by its name in test listings.
void PrintTo(const SettingsRow& row, std::ostream* out) {
    *out << row.name;
}

class SettingsWordTest : public testing::TestWithParam<SettingsRow> {};

TEST_P(SettingsWordTest, ReadBeforeTheDialogWrittenBackAfterIt) {
    const SettingsRow& row = GetParam();
    ShellRun run;
    if (row.stored) {
        run.writeEntry("SETTINGS", *row.stored);
    }
    ULONG duringDialog = 0xDEADBEEF;
    std::optional<Bytes> storedDuringDialog;
    run.addStep([&] {
        duringDialog = ulSettings;
        storedDuringDialog = run.readEntry("SETTINGS");
        pm::test::pressKey(VK_ESC);
    });
    EXPECT_EQ(0, run.run());
    EXPECT_EQ(row.expectedWord, duringDialog);
    EXPECT_EQ(row.stored, storedDuringDialog) << "written before the dialog ended";
    EXPECT_EQ(row.expectedWritten, run.readEntry("SETTINGS"));
}

INSTANTIATE_TEST_SUITE_P(Entries, SettingsWordTest,
                         testing::Values(SettingsRow{"NoEntry", {0, 0, 0, 0}, 0, std::nullopt},
                                         SettingsRow{"EmptyEntry", {0, 0, 0, 0}, 0, Bytes{}},
                                         SettingsRow{"TwoBytes", {5, 1, 0, 0}, 261, Bytes{5, 1}},
                                         SettingsRow{"FourBytesLittleEndian",
                                                     {0x78, 0x56, 0x34, 0x12},
                                                     0x12345678,
                                                     Bytes{0x78, 0x56, 0x34, 0x12}},
                                         SettingsRow{"SixBytesFirstFourCount",
                                                     {1, 2, 3, 4},
                                                     0x04030201,
                                                     Bytes{1, 2, 3, 4, 5, 6}}),
                         testsupport::RowName());

std::string hexGroups(const Bytes& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0 && i % 4 == 0) {
            text += ' ';
        }
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        text += pair;
    }
    return text;
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ProfileFileTest, ExactTextAfterTheFirstAndASecondRun) {
    ShellRun run;
    SWP first{};
    run.addStep([&] {
        WinQueryWindowPos(shelltest::mainDialog(), &first);
        pm::test::pressKey(VK_ESC);
    });
    EXPECT_EQ(0, run.run());
    // The window record is written when the dialog is destroyed, the
    // settings word after it: that is the order they first appear in.
    SWP firstStored = shelltest::swpFrom(*run.readEntry("WINDOW"));
    first.fl = firstStored.fl;
    EXPECT_EQ("# profile v1\n[LETTERSUM]\nWINDOW = " + hexGroups(shelltest::bytesOf(first)) +
                  "\nSETTINGS = 00000000\n",
              fileText(run.profilePath()));
    EXPECT_EQ(334, first.x);
    EXPECT_EQ(288, first.y);

    // A second run in the same place moves the dialog and keeps the order.
    SWP second{};
    run.addStep([&] {
        const HWND dialog = shelltest::mainDialog();
        WinSetWindowPos(dialog, HWND_TOP, 7, 9, 0, 0, SWP_MOVE);
        WinQueryWindowPos(dialog, &second);
        pm::test::pressKey(VK_ESC);
    });
    EXPECT_EQ(0, run.run());
    second.fl = shelltest::swpFrom(*run.readEntry("WINDOW")).fl;
    EXPECT_EQ("# profile v1\n[LETTERSUM]\nWINDOW = " + hexGroups(shelltest::bytesOf(second)) +
                  "\nSETTINGS = 00000000\n",
              fileText(run.profilePath()));
}

} // namespace
