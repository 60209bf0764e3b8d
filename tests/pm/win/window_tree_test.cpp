// The window tree: creation and destruction, relations, window words,
// texts, placement and its flags word, system values, and what the host
// hears of it all.
#include "pm/pm.h"
#include "pm/test/message_recorder.h"
#include "pm/win/switch_list.h"
#include "pm/win/window.h"
#include "support/row_name.h"
#include "test_dialogs.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace testdlg;
using pm::test::MessageRecorder;

// Adds a fixed screen size and a frame builder to the dialog fixture. Tests that need children or
// a dialog procedure load one of the templates instead.
class WindowTreeTest : public DialogTest {
protected:
    pm::test::HostSettings settings() const override {
        pm::test::HostSettings s;
        // SystemValuesComeFromTheHostsScreen expects exactly these numbers before it changes them.
        s.screen = {800, 600};
        return s;
    }

    // Makes a top-level frame without an owner, with ID 7, at (10, 20) and 300 x 200 pels in size.
    // Several tests have these numbers in their expected values, so a change here has to be
    // carried over to them.
    static HWND createFrame(ULONG style = WS_VISIBLE, ULONG flags = FCF_TITLEBAR) {
        // The flags are passed by address. Being static, the variable still exists after this
        // function returns; each call overwrites the value the call before left in it.
        static ULONG createFlags;
        createFlags = flags;
        return WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Frame", style, 10, 20, 300, 200, NULLHANDLE,
                               HWND_TOP, 7, &createFlags, nullptr);
    }
};

// Tries an unknown class name, a parent handle that belongs to no window, and a null class name.
// The empty top-level list at the end shows that no half-made window is left behind.
TEST_F(WindowTreeTest, UnknownClassOrParentCreatesNothing) {
    EXPECT_EQ(NULLHANDLE, WinCreateWindow(HWND_DESKTOP, "#no class", "", 0, 0, 0, 1, 1, NULLHANDLE,
                                          HWND_TOP, 1, nullptr, nullptr));
    EXPECT_EQ(NULLHANDLE, WinCreateWindow(0x7777, WC_STATIC, "", 0, 0, 0, 1, 1, NULLHANDLE,
                                          HWND_TOP, 1, nullptr, nullptr));
    EXPECT_EQ(NULLHANDLE, WinCreateWindow(HWND_DESKTOP, nullptr, "", 0, 0, 0, 1, 1, NULLHANDLE,
                                          HWND_TOP, 1, nullptr, nullptr));
    EXPECT_TRUE(pm::topLevelWindows().empty());
}

// The child names the frame as both parent and owner, while the frame has the desktop as parent
// and no owner. This tells the two relations apart: QW_OWNER of the frame is null although
// QW_PARENT is not.
TEST_F(WindowTreeTest, RelationsAndIds) {
    const HWND frame = createFrame();
    const HWND child = WinCreateWindow(frame, WC_STATIC, "x", WS_VISIBLE, 1, 2, 3, 4, frame,
                                       HWND_TOP, 42, nullptr, nullptr);
    ASSERT_NE(NULLHANDLE, child);
    EXPECT_EQ(frame, WinQueryWindow(child, QW_PARENT));
    EXPECT_EQ(frame, WinQueryWindow(child, QW_OWNER));
    EXPECT_EQ(HWND_DESKTOP, WinQueryWindow(frame, QW_PARENT));
    EXPECT_EQ(NULLHANDLE, WinQueryWindow(frame, QW_OWNER));
    EXPECT_EQ(child, WinWindowFromID(frame, 42));
    EXPECT_EQ(frame, WinWindowFromID(HWND_DESKTOP, 7));
    EXPECT_EQ(NULLHANDLE, WinWindowFromID(frame, 43));
    EXPECT_EQ(child, WinQueryWindow(frame, QW_BOTTOM)); // created last
    EXPECT_EQ(42, WinQueryWindowUShort(child, QWS_ID));
}

// A stale handle has to be refused by every call tried here, even after another window was
// created. If the second frame took over the first one's handle, the text and position calls would
// reach the wrong window.
TEST_F(WindowTreeTest, DestroyedHandlesAreNeverReused) {
    const HWND first = createFrame();
    ASSERT_EQ(TRUE, WinDestroyWindow(first));
    EXPECT_EQ(FALSE, WinIsWindow(NULLHANDLE, first));
    EXPECT_EQ(FALSE, WinDestroyWindow(first));
    const HWND second = createFrame();
    EXPECT_NE(first, second);
    EXPECT_EQ(FALSE, WinSetWindowText(first, "x"));
    SWP swp{};
    EXPECT_EQ(FALSE, WinQueryWindowPos(first, &swp));
}

// A procedure may still read its controls and its own position while it handles WM_DESTROY. The
// answers are taken inside the handler, because after WinDestroyWindow returns the same queries
// would fail.
TEST_F(WindowTreeTest, DestroyMessageComesWhileTheChildrenStillExist) {
    MessageRecorder recorder;
    bool childAliveAtDestroy = false;
    bool positionQueryAtDestroy = false;
    recorder.setHandler([&](HWND hwnd, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (msg == WM_DESTROY) {
            childAliveAtDestroy =
                WinIsWindow(NULLHANDLE, WinWindowFromID(hwnd, IDC_ENTRY)) != FALSE;
            SWP swp{};
            positionQueryAtDestroy = WinQueryWindowPos(hwnd, &swp) != FALSE;
        }
        // An empty result means that the handler only looked on, and the message goes on to its
        // usual handling.
        return std::nullopt;
    });
    const HWND dialog = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, MessageRecorder::dialogProc,
                                   NULLHANDLE, IDD_TEST_MAIN, nullptr);
    const HWND entry = WinWindowFromID(dialog, IDC_ENTRY);
    // Drops the events from loading the dialog, so that the list below covers the destruction
    // alone.
    host().clearEvents();
    ASSERT_EQ(TRUE, WinDestroyWindow(dialog));
    EXPECT_TRUE(childAliveAtDestroy);
    EXPECT_TRUE(positionQueryAtDestroy);
    EXPECT_EQ(FALSE, WinIsWindow(NULLHANDLE, entry));
    // The host hears of the children's destruction before the frame's.
    std::vector<HWND> destroyed;
    for (const auto& event : host().events()) {
        if (event.kind == pm::test::HostEvent::Kind::Destroyed) {
            destroyed.push_back(event.hwnd);
        }
    }
    ASSERT_FALSE(destroyed.empty());
    // The frame comes last in the host's list, so a host can release what it keeps for the
    // children while it still knows their frame.
    EXPECT_EQ(dialog, destroyed.back());
    EXPECT_NE(destroyed.end(), std::find(destroyed.begin(), destroyed.end(), entry));
}

// The window vanishes in the middle of its own message, without any WinDismissDlg to supply a
// result. WinProcessDlg has to notice this, leave its loop and return DID_ERROR instead of waiting
// for a dialog that is gone.
TEST_F(WindowTreeTest, ProcedureMayDestroyItsOwnWindow) {
    MessageRecorder recorder;
    recorder.setHandler([](HWND hwnd, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (msg == WM_COMMAND) {
            WinDestroyWindow(hwnd);
            // Returning a value marks the command as handled, so it does not go on to the default
            // handling for a window that has just been destroyed.
            return MRFROMLONG(0);
        }
        return std::nullopt;
    });
    const HWND dialog = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, MessageRecorder::dialogProc,
                                   NULLHANDLE, IDD_TEST_MAIN, nullptr);
    // The key press has to be scripted beforehand, because WinProcessDlg does not return until the
    // dialog has ended.
    step([] { pm::test::pressKey(VK_ESC); });
    EXPECT_EQ(DID_ERROR, WinProcessDlg(dialog));
    EXPECT_EQ(FALSE, WinIsWindow(NULLHANDLE, dialog));
}

// The style reads back as it was given at creation, and the user word keeps all 32 bits. The
// restore words start out as the creation rectangle, here 10, 20, 300 and 200.
TEST_F(WindowTreeTest, WindowWords) {
    const HWND frame = createFrame(WS_VISIBLE | FS_DLGBORDER);
    EXPECT_EQ(WS_VISIBLE | FS_DLGBORDER, WinQueryWindowULong(frame, QWL_STYLE));
    EXPECT_EQ(TRUE, WinSetWindowULong(frame, QWS_USER, 0xDEADBEEF));
    EXPECT_EQ(0xDEADBEEFu, WinQueryWindowULong(frame, QWS_USER));
    EXPECT_EQ(10, WinQueryWindowUShort(frame, QWS_XRESTORE));
    EXPECT_EQ(20, WinQueryWindowUShort(frame, QWS_YRESTORE));
    EXPECT_EQ(300, WinQueryWindowUShort(frame, QWS_CXRESTORE));
    EXPECT_EQ(200, WinQueryWindowUShort(frame, QWS_CYRESTORE));
    const HWND child =
        WinCreateWindow(frame, WC_STATIC, "", 0, 0, 0, 1, 1, frame, HWND_TOP, 1, nullptr, nullptr);
    EXPECT_EQ(0, WinQueryWindowUShort(child, QWS_XRESTORE)); // restore words belong to frames
    // A null handle reads as 0, which a window with no style bits would give too.
    EXPECT_EQ(0u, WinQueryWindowULong(NULLHANDLE, QWL_STYLE));
}

// The process ID is the real one of the test program, and the thread that made the window counts
// as thread 1. Either caller may leave out the thread ID by passing null; an unknown window gives
// FALSE.
TEST_F(WindowTreeTest, ProcessOfAWindow) {
    const HWND frame = createFrame();
    PID pid = 0;
    TID tid = 0;
    EXPECT_EQ(TRUE, WinQueryWindowProcess(frame, &pid, &tid));
    EXPECT_EQ(static_cast<PID>(getpid()), pid);
    EXPECT_EQ(1u, tid);
    EXPECT_EQ(TRUE, WinQueryWindowProcess(frame, &pid, nullptr));
    EXPECT_EQ(FALSE, WinQueryWindowProcess(0x7777, &pid, nullptr));
}

TEST_F(WindowTreeTest, SystemValuesComeFromTheHostsScreen) {
    EXPECT_EQ(800, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    EXPECT_EQ(600, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    // The second query has to give 1024, so the values are read from the host at each call and not
    // kept from the start.
    host().setScreenSize({1024, 768});
    EXPECT_EQ(1024, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    // An index that stands for no system value gives 0.
    EXPECT_EQ(0, WinQuerySysValue(HWND_DESKTOP, 999));
}

// A buffer of 4 bytes takes 3 characters and the terminator, so "Lettersum" comes back as "Let"
// with 3 as the count. The window keeps the full text, as its length of 9 shows.
TEST_F(WindowTreeTest, TextsAreCutToTheBuffer) {
    const HWND frame = createFrame();
    WinSetWindowText(frame, "Lettersum");
    char small[4];
    EXPECT_EQ(3, WinQueryWindowText(frame, sizeof small, small));
    EXPECT_STREQ("Let", small);
    EXPECT_EQ(9, WinQueryWindowTextLength(frame));
    // With a size of 0 there is no room even for the terminator, so the count is 0.
    EXPECT_EQ(0, WinQueryWindowText(frame, 0, small));
}

// A queried record carries SWP_MOVE and SWP_SIZE in each state seen here; SWP_SHOW and
// SWP_ACTIVATE come on top only while they hold true. The frame starts with style 0, so it is
// hidden and has just the first two.
TEST_F(WindowTreeTest, PositionFlagsDescribeVisibilityAndActivation) {
    const HWND frame = createFrame(0);
    SWP swp{};
    WinQueryWindowPos(frame, &swp);
    EXPECT_EQ(SWP_MOVE | SWP_SIZE, swp.fl);
    EXPECT_EQ(frame, swp.hwnd);
    // The four zeros have no effect, because neither SWP_MOVE nor SWP_SIZE is given.
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE);
    WinQueryWindowPos(frame, &swp);
    EXPECT_EQ(SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE, swp.fl);
    // The title bar is visible but does not report SWP_ACTIVATE: that flag is set for the active
    // frame and not for its children.
    const HWND titleBar = WinWindowFromID(frame, FID_TITLEBAR);
    WinQueryWindowPos(titleBar, &swp);
    EXPECT_EQ(SWP_MOVE | SWP_SIZE | SWP_SHOW, swp.fl);
    // Hiding the only frame also takes the activation away, so no active window is left.
    WinShowWindow(frame, FALSE);
    WinQueryWindowPos(frame, &swp);
    EXPECT_EQ(SWP_MOVE | SWP_SIZE, swp.fl);
    EXPECT_EQ(NULLHANDLE, WinQueryActiveWindow(HWND_DESKTOP));
}

// Follows a saved placement from one window to another: the record is read from a minimised frame,
// its flags are adjusted as a caller would, and it is then applied to a second, normal frame.
TEST_F(WindowTreeTest, RecordQueriedWhileMinimisedMovesARestoredWindowThere) {
    const HWND saved = createFrame(WS_VISIBLE, FCF_TITLEBAR | FCF_MINBUTTON);
    WinSetWindowPos(saved, HWND_TOP, 0, 0, 0, 0, SWP_MINIMIZE);
    SWP swp{};
    WinQueryWindowPos(saved, &swp);
    // The flags must not tell of the minimised state. They are passed back further down, and a
    // SWP_MINIMIZE left in them would minimise the reopened window as well.
    EXPECT_EQ(0u, swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE));
    // Takes the x from the restore word, which still holds the creation value of 10 while the
    // window is minimised; with 100 added, the target is 110.
    swp.x = WinQueryWindowUShort(saved, QWS_XRESTORE) + 100;
    // Handed back as an application restoring its placement does: the
    // activation added, showing and sizing taken away.
    const HWND reopened = createFrame(WS_VISIBLE);
    // SWP_MOVE stays in from the query, SWP_ACTIVATE is added, and SWP_SHOW and SWP_SIZE go out.
    // Without SWP_SIZE the zero width and height in the next call are ignored, and the frame keeps
    // its width of 300.
    const ULONG flags = ((swp.fl | SWP_ACTIVATE) & ~SWP_SHOW) & ~SWP_SIZE;
    WinSetWindowPos(reopened, HWND_TOP, swp.x, swp.y, 0, 0, flags);
    const auto view = pm::test::view(reopened);
    EXPECT_EQ(110, view->x);
    EXPECT_EQ(swp.y, view->y);
    EXPECT_EQ(300, view->cx);
    EXPECT_FALSE(view->minimized);
    EXPECT_TRUE(view->active);
}

struct PositionRow {
    const char* name;
    LONG expectedX, expectedY, expectedCx, expectedCy;
    ULONG flags;
};

// Uses WithParamInterface because WindowTreeTest already derives from testing::Test; TestWithParam
// would bring in a second copy of that base.
class SetWindowPosTest : public WindowTreeTest, public testing::WithParamInterface<PositionRow> {};

// All rows pass the same target rectangle to a frame at (10, 20) of 300 x 200. The two rectangles
// differ in each of the four numbers, so a value applied without its flag is noticed. With
// SWP_MOVE alone the result is 111, 222, 300, 200.
TEST_P(SetWindowPosTest, AppliesOnlyWhatTheFlagsSelect) {
    const PositionRow& row = GetParam();
    const HWND frame = createFrame();
    // The call has to succeed even in the row without flags, where it changes nothing.
    ASSERT_EQ(TRUE, WinSetWindowPos(frame, HWND_TOP, 111, 222, 333, 144, row.flags));
    SWP swp{};
    WinQueryWindowPos(frame, &swp);
    EXPECT_EQ(row.expectedX, swp.x);
    EXPECT_EQ(row.expectedY, swp.y);
    EXPECT_EQ(row.expectedCx, swp.cx);
    EXPECT_EQ(row.expectedCy, swp.cy);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, SetWindowPosTest,
    testing::Values(PositionRow{"MoveOnly", 111, 222, 300, 200, SWP_MOVE},
                    PositionRow{"SizeOnly", 10, 20, 333, 144, SWP_SIZE},
                    PositionRow{"MoveAndSize", 111, 222, 333, 144, SWP_MOVE | SWP_SIZE},
                    PositionRow{"ActivateOnly", 10, 20, 300, 200, SWP_ACTIVATE},
                    PositionRow{"NoFlags", 10, 20, 300, 200, 0}),
    testsupport::RowName());

// HWND_TOP is passed in each call but counts only with SWP_ZORDER; SWP_MOVE leaves the order
// alone, while SWP_ACTIVATE raises the window by itself.
TEST_F(WindowTreeTest, ZOrderChangesOnlyWithItsFlagOrActivation) {
    const HWND lower = createFrame();
    const HWND upper = createFrame();
    // The list runs from front to back, and a frame created later at HWND_TOP stands before the
    // earlier one.
    EXPECT_EQ(upper, pm::topLevelWindows().front());
    WinSetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_MOVE);
    EXPECT_EQ(upper, pm::topLevelWindows().front());
    WinSetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    EXPECT_EQ(lower, pm::topLevelWindows().front());
    WinSetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_ACTIVATE);
    EXPECT_EQ(upper, pm::topLevelWindows().front());
    SWP swp{};
    WinQueryWindowPos(lower, &swp);
    // hwndInsertBehind names the window directly in front, which for the lower frame is the upper
    // one.
    EXPECT_EQ(upper, swp.hwndInsertBehind);
}

TEST_F(WindowTreeTest, HostHearsOfCreationChangesAndDestruction) {
    host().clearEvents();
    // Hidden and without a title bar, so that the later WinShowWindow is a real change.
    const HWND frame = createFrame(0, 0);
    WinSetWindowPos(frame, HWND_TOP, 5, 5, 0, 0, SWP_MOVE);
    WinShowWindow(frame, TRUE);
    WinEnableWindow(frame, FALSE);
    WinSetWindowText(frame, "t");
    WinDestroyWindow(frame);
    using Kind = pm::test::HostEvent::Kind;
    std::vector<std::pair<Kind, unsigned>> seen;
    for (const auto& e : host().events()) {
        // Keeps only this frame's events, since the host may report on other windows as well.
        if (e.hwnd == frame) {
            seen.emplace_back(e.kind, static_cast<unsigned>(e.what));
        }
    }
    // The order counts, and so does the number: each call gives exactly one event with a single
    // change in it. A call that started to report twice or to merge two changes would fail here.
    const std::vector<std::pair<Kind, unsigned>> expected{
        {Kind::Created, 0},
        {Kind::Changed, static_cast<unsigned>(pm::Change::Position)},
        {Kind::Changed, static_cast<unsigned>(pm::Change::Visibility)},
        {Kind::Changed, static_cast<unsigned>(pm::Change::Enabled)},
        {Kind::Changed, static_cast<unsigned>(pm::Change::Text)},
        {Kind::Destroyed, 0},
    };
    EXPECT_EQ(expected, seen);
}

// The second WinShowWindow finds the dialog visible already and sends no further WM_SHOW, so three
// messages are expected from four calls.
TEST_F(WindowTreeTest, ShowAndEnableSendTheirMessages) {
    MessageRecorder recorder;
    const HWND dialog = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, MessageRecorder::dialogProc,
                                   NULLHANDLE, IDD_TEST_HIDDEN, nullptr);
    // Forgets what loading the dialog sent, so that the comparison starts with the first
    // WinShowWindow.
    recorder.clear();
    WinShowWindow(dialog, TRUE);
    WinShowWindow(dialog, TRUE);
    WinEnableWindow(dialog, FALSE);
    // The entry field was never disabled itself; it counts as disabled because its dialog is.
    EXPECT_EQ(FALSE, WinIsWindowEnabled(WinWindowFromID(dialog, IDC_ENTRY)));
    WinEnableWindow(dialog, TRUE);
    const std::vector<pm::test::ExpectedMessage> expected{
        {WM_SHOW, TRUE}, {WM_ENABLE, FALSE}, {WM_ENABLE, TRUE}};
    // compareMessages describes the difference as text, so an empty string means that the lists
    // agree.
    EXPECT_EQ("", pm::test::compareMessages(recorder.messages(dialog), expected));
}

// The entry is added for the frame and is not removed by hand: destroying the frame has to drop
// it, or the switch list would keep an entry for a dead window.
TEST_F(WindowTreeTest, SwitchEntryIsReportedAndDroppedWithItsFrame) {
    const HWND frame = createFrame();
    host().clearEvents();
    SWCNTRL control{};
    control.hwnd = frame;
    control.uchVisibility = SWL_VISIBLE;
    control.fbJump = SWL_JUMPABLE;
    const HSWITCH entry = WinAddSwitchEntry(&control);
    ASSERT_NE(NULLHANDLE, entry);
    bool reported = false;
    // Accepts the change in whichever of the frame's events it appears, also when combined with
    // other changes.
    for (const auto& event : host().events()) {
        reported =
            reported || (event.hwnd == frame && pm::has(event.what, pm::Change::SwitchEntry));
    }
    EXPECT_TRUE(reported);
    EXPECT_NE(nullptr, pm::switchEntryFor(frame));
    WinDestroyWindow(frame);
    EXPECT_EQ(nullptr, pm::switchEntryFor(frame));
}

} // namespace
