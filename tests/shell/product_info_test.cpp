// The product-information dialog: its texts once open, its place centred
// over the main dialog and inside the screen (CenterOverOwner on windows
// the test places, and in a run), dragging it by its body, and every
// command closing it while the program goes on.
#include "pm/test/scripted_host.h"
#include "pm/test/user_actions.h"
#include "pm/win/window.h"
#include "resources/dlg.h"
#include "resources/resources.h"
#include "shell/product_info.h"
#include "shell_run.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

namespace {

using shelltest::ShellRun;

// A window's lower left corner in pels; Presentation Manager counts y upwards from the bottom of
// the screen.
struct Position {
    LONG x;
    LONG y;
    friend bool operator==(const Position&, const Position&) = default;
};

std::ostream& operator<<(std::ostream& out, const Position& p) {
    return out << "(" << p.x << ", " << p.y << ")";
}

struct Rect {
    LONG x;
    LONG y;
    LONG cx;
    LONG cy;
};

// One placement: the screen's size, the owner's rectangle, the dialog's size and the corner the
// dialog must end up at.
struct CenterRow {
    const char* name;
    Position expected;
    // Limits the result at the right and the top with a margin of 10 pels. An owner at 700 would
    // put the dialog at 775, and 775 + 250 passes 800, so it goes to 800 - 250 - 10 = 540. For a
    // dialog nearly as large as the screen this can use up the other margin: 640 - 630 - 10 = 0,
    // and the 0 is not raised to 10 again.
    pm::Size screen;
    // The owner's x may lie beyond the 16-bit range: 40000 cut to a signed 16-bit number is
    // -25536, so the centred position falls far left of the screen and is raised to 10.
    Rect owner;
    pm::Size dialog;
};

// Shows a row by its name in test listings.
void PrintTo(const CenterRow& row, std::ostream* out) {
    *out << row.name;
}

class CenterOverOwnerTest : public testing::TestWithParam<CenterRow> {};

// Builds just an owner and a dialog on a screen of the row's size, without the program, and calls
// CenterOverOwner directly. That allows sizes and places a real run wouldn't produce.
TEST_P(CenterOverOwnerTest, PlacesTheDialog) {
    const CenterRow& row = GetParam();
    pm::test::HostSettings settings;
    // The screen's size has to be set before the platform is constructed from the settings.
    settings.screen = row.screen;
    pm::test::ScopedPlatform platform(settings);
    ULONG ownerFlags = FCF_TITLEBAR | FCF_SYSMENU;
    const HWND owner = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "owner", WS_VISIBLE, row.owner.x,
                                       row.owner.y, row.owner.cx, row.owner.cy, NULLHANDLE,
                                       HWND_TOP, IDD_MAIN, &ownerFlags, nullptr);
    // FCF_NOBYTEALIGN keeps the frame from being shifted to a byte boundary, so the exact pel can
    // be compared.
    ULONG dialogFlags = FCF_NOBYTEALIGN;
    // The desktop is the parent and the other frame the owner, so both positions are in screen
    // coordinates. The dialog starts at 0, 0, away from the place it should get.
    const HWND dialog =
        WinCreateWindow(HWND_DESKTOP, WC_FRAME, "dialog", WS_VISIBLE, 0, 0, row.dialog.cx,
                        row.dialog.cy, owner, HWND_TOP, IDD_PRODUCTINFO, &dialogFlags, nullptr);
    ASSERT_NE(NULLHANDLE, dialog);

    EXPECT_EQ(TRUE, CenterOverOwner(dialog));
    SWP swp{};
    WinQueryWindowPos(dialog, &swp);
    EXPECT_EQ(row.expected, (Position{swp.x, swp.y}));
    // Centring must move the dialog without resizing it.
    EXPECT_EQ(row.dialog.cx, swp.cx);
    EXPECT_EQ(row.dialog.cy, swp.cy);
}

// Half the difference in size is added to the owner's corner, and the dialog sits one pel higher:
// 100 + (400 - 250) / 2 = 175 and 200 + (300 - 150) / 2 + 1 = 276. Halves are cut toward zero, so
// -51 gives -25 and x = 500 - 25 = 475. The one-pel case fits adding 2 before halving: (300 - 301
// + 2) / 2 = 0 leaves y at 200, and (100 - 151 + 2) / 2 = -24 gives 176.
INSTANTIATE_TEST_SUITE_P(
    Placements, CenterOverOwnerTest,
    testing::Values(
        CenterRow{"CentredOnePelHigh", {175, 276}, {800, 600}, {100, 200, 400, 300}, {250, 150}},
        CenterRow{"OddDifferencesLoseTheirHalfPel",
                  {175, 276},
                  {800, 600},
                  {100, 200, 401, 301},
                  {250, 150}},
        CenterRow{"NegativeDifferencesHalveTowardZero",
                  {475, 176},
                  {800, 600},
                  {500, 200, 200, 100},
                  {251, 151}},
        CenterRow{"SameSizeOnePelHigher", {300, 101}, {800, 600}, {300, 100, 250, 100}, {250, 100}},
        CenterRow{"OnePelTallerThanOwnerNotLifted",
                  {175, 200},
                  {800, 600},
                  {100, 200, 400, 300},
                  {250, 301}},
        CenterRow{"BothBelowTenRaisedToTen", {10, 10}, {800, 600}, {0, 0, 100, 100}, {250, 150}},
        CenterRow{
            "PulledBackFromTheRightEdge", {540, 276}, {800, 600}, {700, 200, 400, 300}, {250, 150}},
        CenterRow{
            "PulledDownFromTheTopEdge", {175, 440}, {800, 600}, {100, 450, 400, 300}, {250, 150}},
        CenterRow{"WideDialogPulledPastTheLeftMargin",
                  {0, 176},
                  {640, 480},
                  {300, 100, 400, 300},
                  {630, 150}},
        CenterRow{"WideDialogRaisedToTenOverhangsRight",
                  {10, 176},
                  {640, 480},
                  {100, 100, 400, 300},
                  {630, 150}},
        CenterRow{"TallDialogPulledPastTheBottomMargin",
                  {175, 0},
                  {640, 480},
                  {100, 100, 400, 300},
                  {250, 470}},
        CenterRow{"CoordinateCutTo16BitsThenRaised",
                  {10, 276},
                  {800, 600},
                  {40000, 200, 400, 300},
                  {250, 150}}),
    testsupport::RowName());

// Finds a control in the product-information dialog, so it is of use just in steps that run while
// that dialog is open.
HWND infoItem(USHORT id) {
    return WinWindowFromID(shelltest::productInfoDialog(), id);
}

Position positionOf(HWND hwnd) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return {swp.x, swp.y};
}

TEST(ProductInfoTest, ShowsVersionAndNoticeAndNoDate) {
    ShellRun run;
    std::vector<std::string> texts;
    std::string version;
    std::string notice;
    // The three flags start with the opposite of what is expected, so a step that never got to
    // read them makes the test fail.
    bool mainEnabled = true;
    bool hasTitleBar = true;
    bool hasSystemMenu = true;
    // Opening the dialog is a step of its own; the next step finds it open and inspects it.
    run.addStep([] { pm::test::chooseSystemCommand(shelltest::mainDialog(), IDM_PRODUCTINFO); });
    run.addStep([&] {
        const HWND dialog = shelltest::productInfoDialog();
        ASSERT_NE(NULLHANDLE, dialog);
        for (HWND child : pm::findWindow(dialog)->children) {
            // Hidden children are left out, so the list holds what the user can read, in the order
            // of the children.
            if (pm::test::view(child)->visible) {
                texts.push_back(pm::test::textOf(child));
            }
        }
        version = pm::test::textOf(infoItem(IDC_VERSION));
        notice = pm::test::textOf(infoItem(IDC_NOTICE));
        // Read while the dialog is still open, because the owner is enabled again once it closes.
        mainEnabled = pm::test::view(shelltest::mainDialog())->enabled;
        hasTitleBar = WinWindowFromID(dialog, FID_TITLEBAR) != NULLHANDLE;
        hasSystemMenu = WinWindowFromID(dialog, FID_SYSMENU) != NULLHANDLE;
        pm::test::pressKey(VK_ESC);
    });
    // The first Escape closed the product information; this second one closes the main dialog and
    // ends the run.
    run.addStep([] { pm::test::pressKey(VK_ESC); });
    EXPECT_EQ(0, run.run());

    // The template supplies the text of its third item, so the expected list follows that text
    // instead of repeating it.
    const pm::DialogTemplate dialog = lettersum::productInfoTemplate();
    const std::vector<std::string> expected = {"Lettersum for OS/2",
                                               dialog.items[2].text,
                                               "Version 1.0",
                                               "OK",
                                               "Copyright 1999 the Lettersum authors",
                                               "All rights reserved."};
    EXPECT_EQ(expected, texts);
    EXPECT_EQ("Version 1.0", version);
    EXPECT_EQ("Copyright 1999 the Lettersum authors", notice);
    for (const std::string& text : texts) {
        EXPECT_EQ(std::string::npos, text.find("September")) << text;
    }
    EXPECT_FALSE(mainEnabled) << "the owner stays enabled while the dialog runs";
    EXPECT_FALSE(hasTitleBar);
    EXPECT_FALSE(hasSystemMenu);
}

TEST(ProductInfoTest, CentredOverTheMainDialogWhereverItIs) {
    ShellRun run;
    std::vector<Position> positions;
    pm::Size dialogSize;
    pm::Size mainSize;
    // Queues two steps for one position: move the main dialog and open the information, then
    // measure both and close it. It must be called before run(), and the two calls must leave the
    // dialog closed in between.
    const auto openAt = [&](LONG x, LONG y) {
        // The coordinates are copied because the step runs after openAt has returned and its
        // parameters are gone.
        run.addStep([x, y] {
            // With SWP_MOVE alone the two zeros for the size are ignored, and the main dialog
            // keeps its size.
            WinSetWindowPos(shelltest::mainDialog(), HWND_TOP, x, y, 0, 0, SWP_MOVE);
            pm::test::chooseSystemCommand(shelltest::mainDialog(), IDM_PRODUCTINFO);
        });
        run.addStep([&] {
            SWP swp{};
            WinQueryWindowPos(shelltest::productInfoDialog(), &swp);
            dialogSize = {swp.cx, swp.cy};
            WinQueryWindowPos(shelltest::mainDialog(), &swp);
            mainSize = {swp.cx, swp.cy};
            positions.push_back(positionOf(shelltest::productInfoDialog()));
            // Closes the dialog, so that the next move and command reach a main dialog that is
            // enabled.
            pm::test::clickButton(shelltest::productInfoDialog(), DID_OK);
        });
    };
    openAt(100, 200);
    openAt(600, 50);
    run.addStep([] { pm::test::pressKey(VK_ESC); });
    EXPECT_EQ(0, run.run());
    // 162 x 94 units at 2 pels, with a border of 3 and no title bar; the
    // main dialog is 175 x 93 units with a title bar of 20.
    ASSERT_EQ(330, dialogSize.cx);
    ASSERT_EQ(194, dialogSize.cy);
    ASSERT_EQ(356, mainSize.cx);
    ASSERT_EQ(212, mainSize.cy);
    // x is 100 + (356 - 330) / 2 = 113 and y is 200 + (212 - 194) / 2 + 1 = 210. The second place
    // follows in the same way: 600 + 13 and 50 + 10.
    const std::vector<Position> expected = {{113, 210}, {613, 60}};
    EXPECT_EQ(expected, positions);
}

TEST(ProductInfoTest, DraggedByItsBodyAndCentredAgainNextTime) {
    ShellRun run;
    Position opened{};
    Position dragged{};
    Position reopened{};
    pm::Size sizeAfterDrag;
    std::vector<pm::test::TrackCall> tracks;
    run.addStep([] { pm::test::chooseSystemCommand(shelltest::mainDialog(), IDM_PRODUCTINFO); });
    run.addStep([&] {
        opened = positionOf(shelltest::productInfoDialog());
        // Drags from the dialog's body, as it has no title bar to hold: 40 pels to the right and,
        // since y counts upwards, 25 down.
        pm::test::dragWithButton1(shelltest::productInfoDialog(), 40, -25);
    });
    run.addStep([&] {
        const HWND dialog = shelltest::productInfoDialog();
        dragged = positionOf(dialog);
        sizeAfterDrag = {pm::test::view(dialog)->cx, pm::test::view(dialog)->cy};
        // The host's record is copied during the run and shows whether the move went through
        // window tracking.
        tracks = pm::test::scriptedHost()->trackCalls();
        // Closes the dialog, so that the next step opens it afresh.
        pm::test::pressKey(VK_ENTER);
    });
    run.addStep([] { pm::test::chooseSystemCommand(shelltest::mainDialog(), IDM_PRODUCTINFO); });
    run.addStep([&] {
        reopened = positionOf(shelltest::productInfoDialog());
        pm::test::pressKey(VK_ESC);
    });
    run.addStep([] { pm::test::pressKey(VK_ESC); });
    EXPECT_EQ(0, run.run());

    // The dialog follows the mouse by exactly the dragged distance; the size checks below make
    // sure that it was moved and not stretched.
    EXPECT_EQ((Position{opened.x + 40, opened.y - 25}), dragged);
    EXPECT_EQ(330, sizeAfterDrag.cx);
    EXPECT_EQ(194, sizeAfterDrag.cy);
    // One drag must start tracking once, and TF_MOVE alone means that no edge was being sized.
    ASSERT_EQ(1u, tracks.size());
    EXPECT_EQ(TF_MOVE, tracks[0].flags);
    // The main dialog hasn't moved, so opening again must give the first position; the dragged
    // place is not remembered.
    EXPECT_EQ(opened, reopened);
}

// The ways of closing under test, one by button and three by key.
enum class Command { OkClicked, Enter, Escape, ShiftEscape };

struct CommandRow {
    const char* name;
    Command command;
};

// Shows a row by its name in test listings.
void PrintTo(const CommandRow& row, std::ostream* out) {
    *out << row.name;
}

class ProductInfoCommandTest : public testing::TestWithParam<CommandRow> {};

TEST_P(ProductInfoCommandTest, ClosesTheDialogAndTheProgramGoesOn) {
    ShellRun run;
    bool open = false;
    bool closed = false;
    bool mainEnabled = false;
    run.addStep([] { pm::test::chooseSystemCommand(shelltest::mainDialog(), IDM_PRODUCTINFO); });
    run.addStep([&] {
        open = shelltest::productInfoDialog() != NULLHANDLE;
        // The command is chosen inside the step, because it has to be given while the dialog is
        // open.
        switch (GetParam().command) {
        case Command::OkClicked:
            pm::test::clickButton(shelltest::productInfoDialog(), DID_OK);
            break;
        case Command::Enter:
            pm::test::pressKey(VK_ENTER);
            break;
        case Command::Escape:
            pm::test::pressKey(VK_ESC);
            break;
        case Command::ShiftEscape: // no system menu here for it to open
            pm::test::pressKey(VK_ESC, KC_SHIFT);
            break;
        }
    });
    run.addStep([&] {
        // Both halves are needed: the information dialog must be gone and the main dialog still
        // there, as an ended program would also leave no information dialog.
        closed =
            shelltest::productInfoDialog() == NULLHANDLE && shelltest::mainDialog() != NULLHANDLE;
        // The owner was disabled while the dialog was open; if it stayed so, the user couldn't go
        // on working.
        mainEnabled = pm::test::view(shelltest::mainDialog())->enabled;
        // If the command had ended the whole program, this step would have no main dialog to
        // close; here it ends the run normally.
        pm::test::pressKey(VK_ESC);
    });
    EXPECT_EQ(0, run.run());
    EXPECT_TRUE(open);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(mainEnabled);
}

INSTANTIATE_TEST_SUITE_P(Commands, ProductInfoCommandTest,
                         testing::Values(CommandRow{"OkClicked", Command::OkClicked},
                                         CommandRow{"Enter", Command::Enter},
                                         CommandRow{"Escape", Command::Escape},
                                         CommandRow{"ShiftEscape", Command::ShiftEscape}),
                         testsupport::RowName());

} // namespace
