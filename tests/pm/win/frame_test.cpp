// Frames: the controls their creation flags give, the system menu and its
// commands, minimising and restoring with the restore words, frame
// tracking, icons.
#include "pm/pm.h"
#include "pm/test/message_recorder.h"
#include "support/row_name.h"
#include "test_dialogs.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace testdlg;
using pm::test::MessageRecorder;

// Checks frame windows from the outside, through PM calls and the pm::test helpers. The
// parameterised test creates bare WC_FRAME windows from sets of creation flags and reads back
// their children. The FrameTest fixture loads a recorded dialog for each test, whose system menu,
// buttons, title bar and restore words the other tests work. Tests that need user input hand
// lambdas to step() in the order they must happen, then enter the dialog's modal loop, and compare
// the captured results once it returns.
struct ControlsRow {
    const char* name;
    std::vector<USHORT> expectedIds;
    ULONG flags;
};

// WithParamInterface adds the rows to a fixture that is already a test class; TestWithParam would
// bring in a second testing::Test base.
class FrameControlsTest : public DialogTest, public testing::WithParamInterface<ControlsRow> {};

TEST_P(FrameControlsTest, CreationFlagsGiveTheFrameControls) {
    const ControlsRow& row = GetParam();
    // The FCF_ flags go in through the control data pointer, while the style argument carries only
    // FS_DLGBORDER. That pointer is not const, hence the cast on the row's flags.
    const HWND frame =
        WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Title", FS_DLGBORDER, 0, 0, 200, 100, NULLHANDLE,
                        HWND_TOP, 1, const_cast<ULONG*>(&row.flags), nullptr);
    ASSERT_NE(NULLHANDLE, frame);
    std::vector<USHORT> ids;
    // Walks the children from the top of the z-order downwards, so expectedIds states their
    // stacking order as well as which ones exist.
    for (HWND child = WinQueryWindow(frame, QW_TOP); child != NULLHANDLE;
         child = WinQueryWindow(child, QW_NEXT)) {
        ids.push_back(WinQueryWindowUShort(child, QWS_ID));
    }
    EXPECT_EQ(row.expectedIds, ids);
}

// FCF_NOBYTEALIGN adds no control, alone or combined. FCF_MINBUTTON by itself is enough to give
// the FID_MINMAX control. The last row also fixes the order: system menu, title bar, buttons.
INSTANTIATE_TEST_SUITE_P(
    Flags, FrameControlsTest,
    testing::Values(ControlsRow{"NoByteAlignAloneGivesNone", {}, FCF_NOBYTEALIGN},
                    ControlsRow{"TitleBarOnly", {FID_TITLEBAR}, FCF_TITLEBAR},
                    ControlsRow{"SystemMenuOnly", {FID_SYSMENU}, FCF_SYSMENU},
                    ControlsRow{"MainDialogFlags",
                                {FID_SYSMENU, FID_TITLEBAR, FID_MINMAX},
                                FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_NOBYTEALIGN}),
    testsupport::RowName());

class FrameTest : public DialogTest {
protected:
    void SetUp() override {
        // The override replaces the base version, so the base has to be called explicitly before
        // the dialog is loaded.
        DialogTest::SetUp();
        m_dialog = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, MessageRecorder::dialogProc, NULLHANDLE,
                              IDD_TEST_MAIN, nullptr);
        // A fatal failure in SetUp keeps the test body from running, so the tests use m_dialog
        // without checking it again.
        ASSERT_NE(NULLHANDLE, m_dialog);
    }
    HWND pulldown() const { return pm::test::systemMenuPulldownOf(m_dialog); }
    std::vector<USHORT> pulldownIds() const {
        std::vector<USHORT> ids;
        for (const auto& item : pm::test::menuItems(pulldown())) {
            ids.push_back(item.id);
        }
        return ids;
    }
    // Reads the menu afresh on each call, so it reflects the state at that moment. A missing id is
    // recorded as a failure, because the plain false returned for it would satisfy an
    // EXPECT_FALSE.
    bool disabled(USHORT id) const {
        for (const auto& item : pm::test::menuItems(pulldown())) {
            if (item.id == id) {
                return item.disabled();
            }
        }
        ADD_FAILURE() << "no item " << id;
        return false;
    }
    // Blocks until the dialog is dismissed. Dismissing does not destroy the window, which is why
    // tests can still query its position and menu afterwards.
    void run() { WinProcessDlg(m_dialog); }

    // As a member it is constructed before SetUp, so it already exists when loading the dialog
    // sends the first messages.
    MessageRecorder m_recorder;
    HWND m_dialog = NULLHANDLE;
};

TEST_F(FrameTest, SystemMenuHoldsTheCommandsDisabledWhereTheyCannotApply) {
    MENUITEM item{};
    const HWND systemMenu = WinWindowFromID(m_dialog, FID_SYSMENU);
    // The system menu control holds the single item SC_SYSMENU, and the commands sit in that
    // item's submenu. FALSE keeps the query to the control's own items.
    ASSERT_EQ(TRUE, LONGFROMMR(WinSendMsg(systemMenu, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE),
                                          MPFROMP(&item))));
    EXPECT_EQ(pulldown(), item.hwndSubMenu);
    // Seven counts the separator too: the six commands checked below plus one.
    EXPECT_EQ(7, LONGFROMMR(WinSendMsg(item.hwndSubMenu, MM_QUERYITEMCOUNT, nullptr, nullptr)));
    EXPECT_TRUE(disabled(SC_RESTORE));
    EXPECT_FALSE(disabled(SC_MOVE));
    EXPECT_TRUE(disabled(SC_SIZE));
    EXPECT_FALSE(disabled(SC_MINIMIZE));
    EXPECT_TRUE(disabled(SC_MAXIMIZE));
    EXPECT_FALSE(disabled(SC_CLOSE));
}

TEST_F(FrameTest, DisabledItemsInARowAreAllRemovedAndAnAppendedCommandSendsCommand) {
    // The scan an application makes to tidy the menu, through messages only.
    MENUITEM item{};
    WinSendMsg(WinWindowFromID(m_dialog, FID_SYSMENU), MM_QUERYITEM,
               MPFROM2SHORT(SC_SYSMENU, FALSE), MPFROMP(&item));
    const HWND menu = item.hwndSubMenu;
    // Taken once, before anything is deleted. Rereading the shrinking count in the loop condition
    // could end the scan before the last items were examined.
    const SHORT count =
        static_cast<SHORT>(LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, nullptr, nullptr)));
    SHORT position = 0;
    for (SHORT examined = 0; examined < count; ++examined) {
        const USHORT id =
            SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(position), nullptr));
        MENUITEM queried{};
        WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), MPFROMP(&queried));
        if ((queried.afAttribute & MIA_DISABLED) != 0) {
            WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(id, TRUE), nullptr);
        } else {
            // Advances only past an item that stays. A deletion moves the next item into the same
            // position, so advancing then would skip it and leave the second of two disabled
            // neighbours in the menu.
            ++position;
        }
    }
    MENUITEM separator{MIT_END, MIS_SEPARATOR, 0, 0, NULLHANDLE, 0};
    WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&separator), nullptr);
    // 50000 is above 0x7FFF, so it has the high bit set just as the system command ids do. It must
    // still arrive as WM_COMMAND, and the message loop below rejects any WM_SYSCOMMAND.
    MENUITEM command{MIT_END, MIS_TEXT, 0, 50000, NULLHANDLE, 0};
    char text[] = "~Product information";
    WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&command), MPFROMP(text));

    const auto items = pm::test::menuItems(menu);
    // Seven items less the three disabled ones, plus the separator and the command just appended:
    // 7 - 3 + 2 = 6.
    ASSERT_EQ(6u, items.size());
    EXPECT_EQ(SC_MOVE, items[0].id);
    EXPECT_EQ(SC_MINIMIZE, items[1].id);
    EXPECT_EQ(MIS_SEPARATOR, items[2].style & MIS_SEPARATOR);
    EXPECT_EQ(SC_CLOSE, items[3].id);
    EXPECT_EQ(MIS_SEPARATOR, items[4].style & MIS_SEPARATOR);
    EXPECT_EQ(50000, items[5].id);
    EXPECT_EQ("~Product information", items[5].text);

    step([this] { EXPECT_TRUE(pm::test::chooseSystemCommand(m_dialog, 50000)); });
    run(); // the command dismisses the dialog through the default processing
    bool sawCommand = false;
    for (const auto& m : m_recorder.messages(m_dialog)) {
        if (m.msg == WM_COMMAND) {
            EXPECT_EQ(50000u, m.mp1);
            // The low word names a menu as the source and the high word says that the pointer was
            // used.
            EXPECT_EQ(MAKEULONG(CMDSRC_MENU, TRUE), m.mp2);
            sawCommand = true;
        }
        EXPECT_NE(WM_SYSCOMMAND, m.msg);
    }
    EXPECT_TRUE(sawCommand);
    EXPECT_FALSE(pm::test::view(menu)->visible); // the pull-down closed
}

TEST_F(FrameTest, MinimiseAndRestoreKeepTheRestoreWordsTrue) {
    // SWP_MOVE alone, so the zero width and height are ignored. The negative x is deliberate input
    // for the unsigned restore words checked below.
    ASSERT_EQ(TRUE, WinSetWindowPos(m_dialog, HWND_TOP, -8, 30, 0, 0, SWP_MOVE));
    SWP before{};
    WinQueryWindowPos(m_dialog, &before);
    // State is copied inside the steps and compared after run(). The two menu defaults are the
    // opposite of what the minimised frame must show, so a capture that did not happen fails
    // there. For the restored frame they equal the expected values, and the position and size
    // checks catch a missing capture.
    struct Seen {
        ULONG style = 0;
        USHORT x = 0, y = 0, cx = 0, cy = 0;
        SWP swp{};
        bool restoreDisabled = true;
        bool minimizeDisabled = false;
    } minimized, restored;
    auto capture = [this](Seen& seen) {
        seen.style = WinQueryWindowULong(m_dialog, QWL_STYLE);
        seen.x = WinQueryWindowUShort(m_dialog, QWS_XRESTORE);
        seen.y = WinQueryWindowUShort(m_dialog, QWS_YRESTORE);
        seen.cx = WinQueryWindowUShort(m_dialog, QWS_CXRESTORE);
        seen.cy = WinQueryWindowUShort(m_dialog, QWS_CYRESTORE);
        WinQueryWindowPos(m_dialog, &seen.swp);
        seen.restoreDisabled = disabled(SC_RESTORE);
        seen.minimizeDisabled = disabled(SC_MINIMIZE);
    };
    step([this] { EXPECT_TRUE(pm::test::chooseSystemCommand(m_dialog, SC_MINIMIZE)); });
    // Captures first and then restores; the other way round, the minimised state would be gone
    // before it was read.
    step([&] {
        capture(minimized);
        EXPECT_TRUE(pm::test::chooseSystemCommand(m_dialog, SC_RESTORE));
    });
    step([&] { capture(restored); });
    run();

    EXPECT_EQ(WS_MINIMIZED, minimized.style & WS_MINIMIZED);
    // The restore words are unsigned 16-bit values, so x = -8 is stored as 65536 - 8 = 65528.
    EXPECT_EQ(65528, minimized.x);
    EXPECT_EQ(30, minimized.y);
    EXPECT_EQ(before.cx, minimized.cx);
    EXPECT_EQ(before.cy, minimized.cy);
    EXPECT_EQ(0u, minimized.swp.fl & (SWP_MINIMIZE | SWP_RESTORE | SWP_MAXIMIZE));
    EXPECT_FALSE(minimized.restoreDisabled);
    EXPECT_TRUE(minimized.minimizeDisabled);

    EXPECT_EQ(0u, restored.style & WS_MINIMIZED);
    EXPECT_EQ(-8, restored.swp.x);
    EXPECT_EQ(30, restored.swp.y);
    EXPECT_EQ(before.cx, restored.swp.cx);
    EXPECT_EQ(before.cy, restored.swp.cy);
    // Restoring leaves the word as it was, still the 16-bit form of -8, while the window position
    // above reads as a signed -8.
    EXPECT_EQ(65528, restored.x);
    EXPECT_TRUE(restored.restoreDisabled);
    EXPECT_FALSE(restored.minimizeDisabled);
}

TEST_F(FrameTest, MinimiseButtonAndWindowManagerMinimise) {
    const HWND buttons = WinWindowFromID(m_dialog, FID_MINMAX);
    ASSERT_NE(NULLHANDLE, buttons);
    std::vector<USHORT> idsWhileMinimized;
    step([buttons] { EXPECT_TRUE(pm::test::chooseMenuItem(buttons, SC_MINIMIZE)); });
    // Captures locals by reference, which holds because run() is called before this scope ends.
    step([&] {
        EXPECT_TRUE(pm::test::view(m_dialog)->minimized);
        for (const auto& item : pm::test::menuItems(buttons)) {
            idsWhileMinimized.push_back(item.id);
        }
        EXPECT_TRUE(pm::test::restore(m_dialog));
    });
    step([&] {
        EXPECT_FALSE(pm::test::view(m_dialog)->minimized);
        EXPECT_TRUE(pm::test::minimize(m_dialog));
    });
    step([&] { EXPECT_TRUE(pm::test::view(m_dialog)->minimized); });
    run();
    // The braces make a vector with one element: while minimised, the button control offers
    // nothing but SC_RESTORE.
    EXPECT_EQ(std::vector<USHORT>{SC_RESTORE}, idsWhileMinimized);
}

TEST_F(FrameTest, RestoredRecordOfAMinimisedFrameReopensRestored) {
    WinSetWindowPos(m_dialog, HWND_TOP, 100, 50, 0, 0, SWP_MOVE | SWP_SHOW);
    WinSetWindowPos(m_dialog, HWND_TOP, 0, 0, 0, 0, SWP_MINIMIZE);
    ASSERT_TRUE(pm::test::view(m_dialog)->minimized);
    SWP swp{};
    WinQueryWindowPos(m_dialog, &swp);
    // What an application stores and hands back later: the flags as queried.
    const ULONG flags = (swp.fl | SWP_ACTIVATE) & ~SWP_SHOW;
    // SWP_SIZE is masked out because width and height are passed as 0 here; left in, the flag
    // would ask for an empty frame.
    WinSetWindowPos(m_dialog, HWND_TOP, 100, 50, 0, 0, flags & ~SWP_SIZE);
    EXPECT_TRUE(pm::test::view(m_dialog)->minimized); // nothing in the flags restores it
    WinSetWindowPos(m_dialog, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE);
    EXPECT_FALSE(pm::test::view(m_dialog)->minimized);
    EXPECT_EQ(100, pm::test::view(m_dialog)->x);
}

TEST_F(FrameTest, TitleBarDragMovesTheFrameByThePointer) {
    const HWND titleBar = WinWindowFromID(m_dialog, FID_TITLEBAR);
    SWP before{};
    WinQueryWindowPos(m_dialog, &before);
    // PM's y axis points upwards, so -10 drags the frame down the screen.
    step([titleBar] { EXPECT_TRUE(pm::test::dragWithButton1(titleBar, 30, -10)); });
    run();
    SWP after{};
    WinQueryWindowPos(m_dialog, &after);
    EXPECT_EQ(before.x + 30, after.x);
    EXPECT_EQ(before.y - 10, after.y);
    EXPECT_EQ(before.cx, after.cx);
    EXPECT_EQ(before.cy, after.cy);
    // The whole drag reaches the host as one tracking request, with TF_MOVE as its only flag.
    ASSERT_EQ(1u, host().trackCalls().size());
    EXPECT_EQ(TF_MOVE, host().trackCalls()[0].flags);
}

// Turns a press on the dialog body into a frame move. The low word of mp2 is the hit-test code,
// and TF_MOVE is added to it; with code 0 the flags are just TF_MOVE. The press is answered with
// the tracking result and does not reach WinDefDlgProc, which handles the other messages.
MRESULT dragByBodyProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_BUTTON1DOWN) {
        return WinSendMsg(hwnd, WM_TRACKFRAME, MPFROMLONG((LONGFROMMP(mp2) & 0xFFFF) | TF_MOVE),
                          nullptr);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

TEST_F(FrameTest, BodyDragThroughAStaticTracksTheDialog) {
    const HWND dialog =
        WinLoadDlg(HWND_DESKTOP, NULLHANDLE, dragByBodyProc, NULLHANDLE, IDD_TEST_PLAIN, nullptr);
    ASSERT_NE(NULLHANDLE, dialog);
    SWP before{};
    WinQueryWindowPos(dialog, &before);
    const HWND text = WinWindowFromID(dialog, IDC_PLAIN_TEXT);
    step([text] { EXPECT_TRUE(pm::test::dragWithButton1(text, -5, 12)); });
    // This dialog is separate from m_dialog, so run() would not serve it. The TRUE given here is
    // what WinProcessDlg returns below.
    step([dialog] { WinDismissDlg(dialog, TRUE); });
    EXPECT_EQ(TRUE, WinProcessDlg(dialog));
    SWP after{};
    WinQueryWindowPos(dialog, &after);
    EXPECT_EQ(before.x - 5, after.x);
    EXPECT_EQ(before.y + 12, after.y);
    EXPECT_EQ(before.cx, after.cx);
    ASSERT_EQ(1u, host().trackCalls().size());
    // The tracked frame must be the dialog, although the pointer was pressed on its static child.
    EXPECT_EQ(dialog, host().trackCalls()[0].frame);
}

TEST_F(FrameTest, IconIsSetQueriedAndReportedToTheHost) {
    // Drops what was reported while the dialog was set up, so that only the icon change can
    // satisfy the search below.
    host().clearEvents();
    EXPECT_EQ(TRUE, LONGFROMMR(WinSendMsg(m_dialog, WM_SETICON, MPFROMLONG(0x4242), nullptr)));
    EXPECT_EQ(0x4242u, LONGFROMMR(WinSendMsg(m_dialog, WM_QUERYICON, nullptr, nullptr)));
    EXPECT_EQ(0x4242u, pm::test::view(m_dialog)->icon);
    bool reported = false;
    for (const auto& event : host().events()) {
        // One event can carry several changes, so this tests for the icon bit and not for
        // equality.
        reported = reported || (event.hwnd == m_dialog && pm::has(event.what, pm::Change::Icon));
    }
    EXPECT_TRUE(reported);
}

TEST_F(FrameTest, FrameTextIsTheTitleBarText) {
    WinSetWindowText(m_dialog, "New title");
    EXPECT_EQ("New title", pm::test::textOf(WinWindowFromID(m_dialog, FID_TITLEBAR)));
    char buffer[32];
    // The length excludes the terminating null: "New title" has nine characters.
    EXPECT_EQ(9, WinQueryWindowText(m_dialog, sizeof buffer, buffer));
    EXPECT_STREQ("New title", buffer);
}

// The expected values use a border of 3 and a title bar height of 20, with y counted from the
// bottom. In a frame of 200 by 100 the system menu would be at x 3, y 77, the title bar would
// start at 23, the buttons at 177, and the title bar would fill the 154 between them.
TEST_F(FrameTest, TitleBarRowIsLaidOutFromTheFrameMetrics) {
    const auto frame = pm::test::view(m_dialog);
    const auto systemMenu = pm::test::itemView(m_dialog, FID_SYSMENU);
    const auto titleBar = pm::test::itemView(m_dialog, FID_TITLEBAR);
    const auto buttons = pm::test::itemView(m_dialog, FID_MINMAX);
    // Stops here if a view is missing, since the lines below dereference all four.
    ASSERT_TRUE(frame && systemMenu && titleBar && buttons);
    EXPECT_EQ(3, systemMenu->x);
    EXPECT_EQ(frame->cy - 3 - 20, systemMenu->y);
    EXPECT_EQ(20, systemMenu->cx);
    EXPECT_EQ(23, titleBar->x);
    EXPECT_EQ(frame->cx - 3 - 20, buttons->x);
    EXPECT_EQ(buttons->x - titleBar->x, titleBar->cx);
}

} // namespace
