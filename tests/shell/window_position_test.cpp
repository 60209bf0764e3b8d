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
                    DefaultRow{"Svga", {222, 204, defaultCx, defaultCy}, {800, 600}},
                    DefaultRow{"ThreePelsWiderThanScreen", {-1, 100, 643, 300}, {640, 480}},
                    DefaultRow{"FourPelsWiderThanScreenTruncates", {-1, 100, 644, 300}, {640, 480}},
                    DefaultRow{"TallerThanScreen", {142, -9, defaultCx, 520}, {640, 480}},
                    DefaultRow{
                        "ScreenWidthCutTo16Bits", {2054, 288, defaultCx, defaultCy}, {70000, 768}}),
    testsupport::RowName());

struct StoredRow {
    const char* name;
    Placement expected;
    pm::Size screen;
    SWP stored;
    std::size_t storedLength;
};

// Shows a row by its name in test listings.
void PrintTo(const StoredRow& row, std::ostream* out) {
    *out << row.name;
}

class StoredPlacementTest : public testing::TestWithParam<StoredRow> {};

TEST_P(StoredPlacementTest, OpensWhereTheRecordSaysAtTemplateSize) {
    const StoredRow& row = GetParam();
    ShellRun run;
    run.settings() = settingsFor(row.screen, defaultCx, defaultCy);
    Bytes bytes = shelltest::bytesOf(row.stored);
    bytes.resize(row.storedLength);
    run.writeEntry("WINDOW", bytes);
    EXPECT_EQ(row.expected, firstPlacement(run));
}

constexpr ULONG storedFlags = SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE;

INSTANTIATE_TEST_SUITE_P(
    Records, StoredPlacementTest,
    testing::Values(StoredRow{"PositionUsedSizeIgnored",
                              {100, 50, defaultCx, defaultCy},
                              {1024, 768},
                              record(100, 50, 999, 999, storedFlags),
                              36},
                    StoredRow{"RecordWithoutMoveFlagOnlyActivates",
                              {0, 0, defaultCx, defaultCy},
                              {1024, 768},
                              record(100, 50, defaultCx, defaultCy, 0),
                              36},
                    StoredRow{"SameRecordOnSmallerScreen",
                              {100, 50, defaultCx, defaultCy},
                              {640, 480},
                              record(100, 50, 999, 999, storedFlags),
                              36},
                    // The title bar between the system-menu and minimise buttons runs
                    // from x + 23 to x + 333 and from y + 189 to y + 209; a piece of it
                    // 24 x 8 pels on the screen keeps the stored place.
                    StoredRow{"LessThanHalfLeftOfScreenUsedAsStored",
                              {-100, 50, defaultCx, defaultCy},
                              {1024, 768},
                              record(-100, 50, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"MostlyLeftOfScreenTitleBarReachableUsedAsStored",
                              {-300, 50, defaultCx, defaultCy},
                              {1024, 768},
                              record(-300, 50, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"TwentyFourPelsOfTitleBarAtTheLeftUsedAsStored",
                              {-309, 50, defaultCx, defaultCy},
                              {1024, 768},
                              record(-309, 50, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"TwentyThreePelsOfTitleBarAtTheLeftMovedOnAtTheLeftEdge",
                              {0, 50, defaultCx, defaultCy},
                              {1024, 768},
                              record(-310, 50, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"OnlyTheSystemMenuButtonOnScreenMovedOn",
                              {0, 50, defaultCx, defaultCy},
                              {1024, 768},
                              record(-330, 50, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"SixtyFivePercentPastTheRightEdgeUsedAsStored",
                              {793, 100, defaultCx, defaultCy},
                              {1024, 768},
                              record(793, 100, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"TwentyFourPelsOfTitleBarAtTheRightUsedAsStored",
                              {977, 100, defaultCx, defaultCy},
                              {1024, 768},
                              record(977, 100, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"TwentyThreePelsOfTitleBarAtTheRightMovedOnAtTheRightEdge",
                              {1024 - defaultCx, 100, defaultCx, defaultCy},
                              {1024, 768},
                              record(978, 100, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"EightPelsOfTitleBarBelowTheTopUsedAsStored",
                              {100, 571, defaultCx, defaultCy},
                              {1024, 768},
                              record(100, 571, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"SevenPelsOfTitleBarBelowTheTopMovedDown",
                              {100, 768 - defaultCy, defaultCx, defaultCy},
                              {1024, 768},
                              record(100, 572, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"PartlyAboveScreenMovedDown",
                              {100, 768 - defaultCy, defaultCx, defaultCy},
                              {1024, 768},
                              record(100, 700, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"TopAtTheTopEdgeUsedAsStored",
                              {100, 768 - defaultCy, defaultCx, defaultCy},
                              {1024, 768},
                              record(100, 768 - defaultCy, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"MostlyBelowTheBottomEightPelsOfTitleBarUsedAsStored",
                              {100, -201, defaultCx, defaultCy},
                              {1024, 768},
                              record(100, -201, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"SevenPelsOfTitleBarAboveTheBottomMovedUp",
                              {100, 0, defaultCx, defaultCy},
                              {1024, 768},
                              record(100, -202, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"TitleBarInTheCornerTwentyFourByEightUsedAsStored",
                              {977, -201, defaultCx, defaultCy},
                              {1024, 768},
                              record(977, -201, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"TitleBarInTheCornerTwentyFourBySevenMovedIntoTheCorner",
                              {1024 - defaultCx, 0, defaultCx, defaultCy},
                              {1024, 768},
                              record(977, -202, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"OnePelOnScreenAtTheLeftMovedOn",
                              {0, 50, defaultCx, defaultCy},
                              {1024, 768},
                              record(1 - defaultCx, 50, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"ExactlyHalfPastTheRightEdgeUsedAsStored",
                              {1024 - defaultCx / 2, 100, defaultCx, defaultCy},
                              {1024, 768},
                              record(1024 - defaultCx / 2, 100, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{
                        "OnlyTheBorderAboveTheTopUsedAsStored",
                        {100, 768 + border - defaultCy, defaultCx, defaultCy},
                        {1024, 768},
                        record(100, 768 + border - defaultCy, defaultCx, defaultCy, storedFlags),
                        36},
                    StoredRow{"LessThanHalfBelowTheBottomUsedAsStored",
                              {100, -100, defaultCx, defaultCy},
                              {1024, 768},
                              record(100, -100, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"OnePelOnScreenAtTheBottomMovedUp",
                              {100, 0, defaultCx, defaultCy},
                              {1024, 768},
                              record(100, 1 - defaultCy, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"TallerThanScreenMovedOnWithItsTopAtTheTop",
                              {100, 200 - defaultCy, defaultCx, defaultCy},
                              {640, 200},
                              record(100, 50, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"WiderThanScreenTitleBarReachableUsedAsStored",
                              {-200, 100, defaultCx, defaultCy},
                              {300, 768},
                              record(-200, 100, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"WiderThanScreenMovedOnWithItsLeftEdgeAtTheLeft",
                              {0, 100, defaultCx, defaultCy},
                              {300, 768},
                              record(-320, 100, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"SavedAtScaleOneRestoredAtScaleTwoMovedIntoTheCorner",
                              {512 - defaultCx, 384 - defaultCy, defaultCx, defaultCy},
                              {512, 384},
                              record(300, 300, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"WhollyRightOfScreenGetsDefault",
                              {334, 288, defaultCx, defaultCy},
                              {1024, 768},
                              record(1024, 50, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"WhollyLeftOfScreenGetsDefault",
                              {334, 288, defaultCx, defaultCy},
                              {1024, 768},
                              record(-defaultCx, 50, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"WhollyBelowScreenGetsDefault",
                              {334, 288, defaultCx, defaultCy},
                              {1024, 768},
                              record(100, -defaultCy, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"WhollyAboveScreenGetsDefault",
                              {334, 288, defaultCx, defaultCy},
                              {1024, 768},
                              record(100, 768, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"MinimisedSaveOf65528GetsDefault",
                              {334, 288, defaultCx, defaultCy},
                              {1024, 768},
                              record(65528, 100, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"SavedOnLargerScreenNowOffGetsDefault",
                              {222, 204, defaultCx, defaultCy},
                              {800, 600},
                              record(1500, 900, defaultCx, defaultCy, storedFlags),
                              36},
                    StoredRow{"ShortRecordGetsDefault",
                              {334, 288, defaultCx, defaultCy},
                              {1024, 768},
                              record(100, 50, defaultCx, defaultCy, storedFlags),
                              35},
                    StoredRow{"EmptyRecordGetsDefault",
                              {334, 288, defaultCx, defaultCy},
                              {1024, 768},
                              record(100, 50, defaultCx, defaultCy, storedFlags),
                              0}),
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
    ShellRun run;
    run.settings() = settingsFor({1024, 768}, defaultCx, defaultCy);
    run.settings().workArea = row.workArea;
    run.writeEntry("WINDOW", shelltest::bytesOf(row.stored));
    EXPECT_EQ(row.expected, firstPlacement(run));
}

INSTANTIATE_TEST_SUITE_P(
    Panels, WorkAreaPlacementTest,
    testing::Values(WorkAreaRow{"EightPelsOfTitleBarBelowATopPanelUsedAsStored",
                                {100, 541, defaultCx, defaultCy},
                                {0, 0, 1024, 738},
                                record(100, 541, defaultCx, defaultCy, storedFlags)},
                    WorkAreaRow{"TitleBarUnderATopPanelMovedBelowIt",
                                {100, 738 - defaultCy, defaultCx, defaultCy},
                                {0, 0, 1024, 738},
                                record(100, 545, defaultCx, defaultCy, storedFlags)},
                    WorkAreaRow{"LessThanHalfBehindABottomPanelUsedAsStored",
                                {100, 0, defaultCx, defaultCy},
                                {0, 30, 1024, 768},
                                record(100, 0, defaultCx, defaultCy, storedFlags)},
                    WorkAreaRow{"OnTheScreenButOnlyBehindABottomPanelMovedAboveIt",
                                {100, 30, defaultCx, defaultCy},
                                {0, 30, 1024, 768},
                                record(100, -190, defaultCx, defaultCy, storedFlags)},
                    WorkAreaRow{"MostlyBehindALeftPanelTitleBarReachableUsedAsStored",
                                {-200, 50, defaultCx, defaultCy},
                                {60, 0, 1024, 768},
                                record(-200, 50, defaultCx, defaultCy, storedFlags)},
                    WorkAreaRow{"TitleBarBehindALeftPanelMovedBesideIt",
                                {60, 50, defaultCx, defaultCy},
                                {60, 0, 1024, 768},
                                record(-260, 50, defaultCx, defaultCy, storedFlags)}),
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
    ShellRun run;
    run.settings() = settingsFor({2560, 1024}, defaultCx, defaultCy);
    run.settings().screens = twoScreens;
    run.writeEntry("WINDOW", shelltest::bytesOf(row.stored));
    EXPECT_EQ(row.expected, firstPlacement(run));
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, TwoScreensPlacementTest,
    testing::Values(ScreensRow{"OnTheRightScreenUsedAsStored",
                               {1634, 400, defaultCx, defaultCy},
                               record(1634, 400, defaultCx, defaultCy, storedFlags)},
                    ScreensRow{"AcrossBothScreensUsedAsStored",
                               {1100, 400, defaultCx, defaultCy},
                               record(1100, 400, defaultCx, defaultCy, storedFlags)},
                    ScreensRow{"HighOnTheLeftScreenUsedAsStored",
                               {100, 800, defaultCx, defaultCy},
                               record(100, 800, defaultCx, defaultCy, storedFlags)},
                    ScreensRow{"TitleBarAboveTheRightScreenMovedDownOnIt",
                               {1634, 768 - defaultCy, defaultCx, defaultCy},
                               record(1634, 700, defaultCx, defaultCy, storedFlags)},
                    ScreensRow{"PastTheRightScreensEdgeMovedBackOnIt",
                               {2560 - defaultCx, 400, defaultCx, defaultCy},
                               record(2550, 400, defaultCx, defaultCy, storedFlags)},
                    ScreensRow{"MostlyOnTheLeftScreenTitleBarAboveBothMovedOnTheLeft",
                               {1280 - defaultCx, 1024 - defaultCy, defaultCx, defaultCy},
                               record(1000, 1020, defaultCx, defaultCy, storedFlags)},
                    ScreensRow{"BelowTheLeftScreenMovedUpOntoItsWorkArea",
                               {100, 30, defaultCx, defaultCy},
                               record(100, -205, defaultCx, defaultCy, storedFlags)},
                    ScreensRow{"AboveTheShorterRightScreenOffEveryScreenGetsDefault",
                               {1102, 416, defaultCx, defaultCy},
                               record(1634, 800, defaultCx, defaultCy, storedFlags)},
                    ScreensRow{"RightOfBothScreensGetsDefault",
                               {1102, 416, defaultCx, defaultCy},
                               record(2560, 400, defaultCx, defaultCy, storedFlags)}),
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
    EXPECT_EQ((Placement{123, 45, defaultCx, defaultCy}), firstPlacement(again));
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
    EXPECT_EQ((Placement{334, 288, defaultCx, defaultCy}), firstPlacement(again));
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
