// The dialog manager on the scripted host: building a dialog from a
// template, the messages its procedure receives from creation to
// destruction, the first focus, modal loops, nesting and the owner's state.
#include "pm/pm.h"
#include "pm/test/message_recorder.h"
#include "pm/win/window.h"
#include "test_dialogs.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace testdlg;
using pm::test::ExpectedMessage;
using pm::test::MessageRecorder;

// Builds mp1 of a WM_CONTROL message, with the control's id in the low half and the notification
// code in the high half.
ULONG controlParam(USHORT id, USHORT code) {
    return MAKEULONG(id, code);
}

class DialogManagerTest : public DialogTest {};

TEST_F(DialogManagerTest, MessagesFromCreationToDestructionFollowTheTable) {
    MessageRecorder recorder;
    HWND dialog = NULLHANDLE;
    // WinDlgBox returns only the dismissal result, so the window handle is caught at WM_INITDLG.
    // It is needed afterwards to pick this dialog's messages out of the recording.
    recorder.setHandler([&](HWND hwnd, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (msg == WM_INITDLG) {
            dialog = hwnd;
        }
        return std::nullopt;
    });
    step([] { pm::test::pressKey(VK_ESC); });

    const ULONG result = WinDlgBox(HWND_DESKTOP, NULLHANDLE, MessageRecorder::dialogProc,
                                   NULLHANDLE, IDD_TEST_MAIN, nullptr);

    EXPECT_EQ(DID_CANCEL, result);
    // The dialog is initialized before it is shown, and activated before its first control gets
    // the focus. WM_CHAR appears because the Esc pressed in the entry field reaches the dialog,
    // which turns it into the cancel command. On the way out the window is hidden first, then the
    // focus and the activation are taken back in reverse order, and WM_DESTROY comes last.
    const std::vector<ExpectedMessage> expected{
        {WM_INITDLG},
        {WM_SHOW, TRUE},
        {WM_ACTIVATE, TRUE},
        {WM_CONTROL, controlParam(IDC_ENTRY, EN_SETFOCUS)},
        {WM_CHAR},
        {WM_COMMAND, DID_CANCEL, MAKEULONG(CMDSRC_OTHER, FALSE)},
        {WM_SHOW, FALSE},
        {WM_CONTROL, controlParam(IDC_ENTRY, EN_KILLFOCUS)},
        {WM_ACTIVATE, FALSE},
        {WM_DESTROY},
    };
    EXPECT_EQ("", pm::test::compareMessages(recorder.messages(dialog), expected));
    EXPECT_EQ(FALSE, WinIsWindow(NULLHANDLE, dialog));
}

TEST_F(DialogManagerTest, InitDialogComesBeforeTheDialogIsShownAndCarriesTheParameters) {
    MessageRecorder recorder;
    int parameter = 42;
    // Starts as true so that the check for false fails if the handler never sees WM_INITDLG.
    bool visibleAtInit = true;
    HWND firstTabStopGiven = NULLHANDLE;
    void* parameterGiven = nullptr;
    recorder.setHandler(
        [&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> std::optional<MRESULT> {
            if (msg == WM_INITDLG) {
                visibleAtInit = WinIsWindowVisible(hwnd) != FALSE;
                // mp1 names the control that would get the focus by default, and mp2 is the
                // caller's pointer passed through unchanged, which is why addresses are compared
                // below and not values.
                firstTabStopGiven = HWNDFROMMP(mp1);
                parameterGiven = mp2;
                // Dismissing this early stores the result 7 for the WinProcessDlg call that
                // follows; WinLoadDlg still returns a valid dialog.
                WinDismissDlg(hwnd, 7);
            }
            return std::nullopt;
        });
    const HWND dialog = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, MessageRecorder::dialogProc,
                                   NULLHANDLE, IDD_TEST_MAIN, &parameter);
    ASSERT_NE(NULLHANDLE, dialog);
    EXPECT_FALSE(visibleAtInit);
    EXPECT_EQ(WinWindowFromID(dialog, IDC_ENTRY), firstTabStopGiven);
    EXPECT_EQ(&parameter, parameterGiven);
    // Dismissed during WM_INITDLG: never shown, and the loop returns at once.
    EXPECT_EQ(FALSE, WinIsWindowVisible(dialog));
    EXPECT_EQ(7u, WinProcessDlg(dialog));
    // No wait means that the loop saw the earlier dismissal before it asked the host for input.
    EXPECT_EQ(0, host().waits());
    // WinProcessDlg leaves the dialog in existence, so whoever called WinLoadDlg has to destroy
    // it.
    EXPECT_EQ(TRUE, WinDestroyWindow(dialog));
}

TEST_F(DialogManagerTest, FrameAndChildrenArePlacedFromDialogUnits) {
    const HWND dialog =
        WinLoadDlg(HWND_DESKTOP, NULLHANDLE, WinDefDlgProc, NULLHANDLE, IDD_TEST_MAIN, nullptr);
    ASSERT_NE(NULLHANDLE, dialog);
    SWP swp{};
    ASSERT_EQ(TRUE, WinQueryWindowPos(dialog, &swp));
    // 2 pels per unit; border 3 on each side; title bar 20 on top.
    EXPECT_EQ(20, swp.x);
    EXPECT_EQ(40, swp.y);
    // The template's area is 200 by 100 pels. The width gains two borders, 200 + 6 = 206, and the
    // height gains the borders and the title bar, 100 + 6 + 20 = 126.
    EXPECT_EQ(200 + 6, swp.cx);
    EXPECT_EQ(100 + 6 + 20, swp.cy);
    const auto entry = pm::test::itemView(dialog, IDC_ENTRY);
    ASSERT_TRUE(entry);
    // A control's position is counted from the frame's lower left corner, so the border of 3 is
    // added to the template's 10 and 70. Its size needs no such addition.
    EXPECT_EQ(3 + 10, entry->x);
    EXPECT_EQ(3 + 70, entry->y);
    EXPECT_EQ(160, entry->cx);
    EXPECT_EQ(16, entry->cy);
    // The title bar lies above the template's area, so it hides nothing.
    const auto titleBar = pm::test::itemView(dialog, FID_TITLEBAR);
    ASSERT_TRUE(titleBar);
    EXPECT_EQ(3 + 100, titleBar->y);
    EXPECT_EQ("Main test", titleBar->text);
    WinDestroyWindow(dialog);
}

TEST_F(DialogManagerTest, ChildrenKeepTemplateOrderStylesAndPresentationParameters) {
    const HWND dialog =
        WinLoadDlg(HWND_DESKTOP, NULLHANDLE, WinDefDlgProc, NULLHANDLE, IDD_TEST_MAIN, nullptr);
    ASSERT_NE(NULLHANDLE, dialog);
    std::vector<USHORT> ids;
    // Walks the children from the top of the z-order down until WinQueryWindow returns NULLHANDLE.
    // The frame's own controls come first, then the template's items in the order in which they
    // are written.
    for (HWND child = WinQueryWindow(dialog, QW_TOP); child != NULLHANDLE;
         child = WinQueryWindow(child, QW_NEXT)) {
        ids.push_back(WinQueryWindowUShort(child, QWS_ID));
    }
    const std::vector<USHORT> expected{FID_SYSMENU, FID_TITLEBAR, FID_MINMAX, IDC_GROUP, IDC_ENTRY,
                                       IDC_LABEL,   IDC_READONLY, DID_OK,     DID_CANCEL};
    EXPECT_EQ(expected, ids);
    const auto label = pm::test::itemView(dialog, IDC_LABEL);
    ASSERT_TRUE(label);
    EXPECT_EQ("9.WarpSans", label->font);
    EXPECT_EQ(std::optional<ULONG>(0x000000u), label->foregroundColor);
    EXPECT_EQ(SS_TEXT | DT_RIGHT | DT_VCENTER | WS_VISIBLE,
              WinQueryWindowULong(WinWindowFromID(dialog, IDC_LABEL), QWL_STYLE));
    EXPECT_EQ("9.WarpSans Bold", pm::test::itemView(dialog, IDC_GROUP)->font);
    // The dialog owns its controls as well as being their parent; the owner is the window that
    // control notifications go to.
    EXPECT_EQ(dialog, WinQueryWindow(WinWindowFromID(dialog, IDC_ENTRY), QW_OWNER));
    EXPECT_EQ(IDD_TEST_MAIN, WinQueryWindowUShort(dialog, QWS_ID));
    WinDestroyWindow(dialog);
}

TEST_F(DialogManagerTest, FocusGoesToTheFirstTabStopWhenTheProcedureReturnsZero) {
    HWND focusAtFirstStep = NULLHANDLE;
    HWND entry = NULLHANDLE;
    // By the time the first step runs, the dialog has been shown and the initial focus given, so
    // this reads the outcome of WM_INITDLG and not a state in between.
    step([&] {
        focusAtFirstStep = WinQueryFocus(HWND_DESKTOP);
        entry = WinWindowFromID(WinQueryActiveWindow(HWND_DESKTOP), IDC_ENTRY);
    });
    WinDlgBox(HWND_DESKTOP, NULLHANDLE, WinDefDlgProc, NULLHANDLE, IDD_TEST_MAIN, nullptr);
    // Both handles start as NULLHANDLE, so without this check the comparison below would also hold
    // if the step never ran.
    EXPECT_NE(NULLHANDLE, entry);
    EXPECT_EQ(entry, focusAtFirstStep);
}

TEST_F(DialogManagerTest, FocusSetByTheProcedureIsKeptWhenItReturnsTrue) {
    MessageRecorder recorder;
    recorder.setHandler([](HWND hwnd, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (msg == WM_INITDLG) {
            WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, DID_CANCEL));
            // TRUE says that the procedure has placed the focus itself. With zero, the focus would
            // go to the first tab stop, IDC_ENTRY, and the call above would have no effect.
            return MRFROMLONG(TRUE);
        }
        return std::nullopt;
    });
    USHORT focusedId = 0;
    step([&] { focusedId = WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID); });
    WinDlgBox(HWND_DESKTOP, NULLHANDLE, MessageRecorder::dialogProc, NULLHANDLE, IDD_TEST_MAIN,
              nullptr);
    EXPECT_EQ(DID_CANCEL, focusedId);
}

TEST_F(DialogManagerTest, DialogWithoutTabStopTakesTheFocusItself) {
    HWND focus = NULLHANDLE;
    HWND active = NULLHANDLE;
    step([&] {
        focus = WinQueryFocus(HWND_DESKTOP);
        active = WinQueryActiveWindow(HWND_DESKTOP);
    });
    // This template has no tab stop, so the active window and the focus window have to be the same
    // handle.
    WinDlgBox(HWND_DESKTOP, NULLHANDLE, WinDefDlgProc, NULLHANDLE, IDD_TEST_PLAIN, nullptr);
    EXPECT_NE(NULLHANDLE, active);
    EXPECT_EQ(active, focus);
}

TEST_F(DialogManagerTest, ModalLoopEndsWithErrorWhenNoMoreInputCanCome) {
    // No step was added, so the first wait finds that no input can come. The loop gives up with
    // DID_ERROR after that single wait, and the dialog is still destroyed.
    EXPECT_EQ(DID_ERROR, WinDlgBox(HWND_DESKTOP, NULLHANDLE, WinDefDlgProc, NULLHANDLE,
                                   IDD_TEST_MAIN, nullptr));
    EXPECT_EQ(1, host().waits());
    EXPECT_TRUE(pm::topLevelWindows().empty());
}

TEST_F(DialogManagerTest, MissingOrBrokenTemplatesFailWithoutWindows) {
    // Three ways to fail: an id without a template, a template that cannot be read, and a module
    // handle of 5 for a template that loads with NULLHANDLE. WinDlgBox reports failure as
    // DID_ERROR and WinLoadDlg as NULLHANDLE. No partly built window may remain, and no loop may
    // have begun to wait.
    EXPECT_EQ(DID_ERROR,
              WinDlgBox(HWND_DESKTOP, NULLHANDLE, WinDefDlgProc, NULLHANDLE, 999, nullptr));
    EXPECT_EQ(NULLHANDLE, WinLoadDlg(HWND_DESKTOP, NULLHANDLE, WinDefDlgProc, NULLHANDLE,
                                     IDD_TEST_BROKEN, nullptr));
    EXPECT_EQ(NULLHANDLE,
              WinLoadDlg(HWND_DESKTOP, NULLHANDLE, WinDefDlgProc, 5, IDD_TEST_MAIN, nullptr));
    EXPECT_TRUE(pm::topLevelWindows().empty());
    EXPECT_EQ(0, host().waits());
}

TEST_F(DialogManagerTest, HiddenTemplateIsShownByTheModalLoop) {
    bool visibleInLoop = false;
    const HWND dialog =
        WinLoadDlg(HWND_DESKTOP, NULLHANDLE, WinDefDlgProc, NULLHANDLE, IDD_TEST_HIDDEN, nullptr);
    ASSERT_NE(NULLHANDLE, dialog);
    EXPECT_EQ(FALSE, WinIsWindowVisible(dialog));
    // This step can use the handle directly because WinLoadDlg returned it before the loop began.
    // Loading left the dialog hidden, so being visible here is the work of WinProcessDlg, which
    // also hides it again at the end.
    step([&] {
        visibleInLoop = WinIsWindowVisible(dialog) != FALSE;
        WinDismissDlg(dialog, 3);
    });
    EXPECT_EQ(3u, WinProcessDlg(dialog));
    EXPECT_TRUE(visibleInLoop);
    EXPECT_EQ(FALSE, WinIsWindowVisible(dialog));
    WinDestroyWindow(dialog);
}

// The owner's procedure runs the inner dialog on a command, as an
// application's main dialog runs its product-information dialog.
MRESULT outerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Command 77 must not reach WinDefDlgProc, whose default treatment of a command would dismiss
    // the outer dialog. The call below returns only when the inner dialog has ended, so the outer
    // message stays in progress all that time.
    if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == 77) {
        const ULONG inner =
            WinDlgBox(HWND_DESKTOP, hwnd, WinDefDlgProc, NULLHANDLE, IDD_TEST_PLAIN, nullptr);
        // Keeps the inner result in the outer window's user word, since the return value of a
        // WM_COMMAND does not carry it.
        WinSetWindowULong(hwnd, QWS_USER, inner);
        return nullptr;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

TEST_F(DialogManagerTest, NestedModalLoopDisablesTheOwnerUntilItEnds) {
    HWND outer = NULLHANDLE;
    bool ownerEnabledInside = true;
    bool ownerTakesKeys = true;
    HWND activeInside = NULLHANDLE;
    // The steps run in different loops. The first runs in the outer loop and posts the command
    // that opens the inner dialog, the second runs inside the inner loop, and the third runs in
    // the outer loop again once Enter has closed the inner dialog.
    step([&] {
        outer = WinQueryActiveWindow(HWND_DESKTOP);
        WinPostMsg(outer, WM_COMMAND, MPFROMSHORT(77), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    });
    step([&] {
        ownerEnabledInside = WinIsWindowEnabled(outer) != FALSE;
        activeInside = WinQueryActiveWindow(HWND_DESKTOP);
        // clickButton reports whether the click was taken. The owner is disabled at this point, so
        // it has to return false.
        ownerTakesKeys = pm::test::clickButton(outer, DID_OK);
        pm::test::pressKey(VK_ENTER); // the inner dialog's default button
    });
    bool ownerEnabledAfter = false;
    HWND activeAfter = NULLHANDLE;
    // By the next step of the outer loop the owner must be enabled and active again; otherwise the
    // Esc below could not cancel it.
    step([&] {
        ownerEnabledAfter = WinIsWindowEnabled(outer) != FALSE;
        activeAfter = WinQueryActiveWindow(HWND_DESKTOP);
        pm::test::pressKey(VK_ESC);
    });

    EXPECT_EQ(DID_CANCEL,
              WinDlgBox(HWND_DESKTOP, NULLHANDLE, outerProc, NULLHANDLE, IDD_TEST_MAIN, nullptr));
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_FALSE(ownerTakesKeys);
    EXPECT_NE(outer, activeInside);
    EXPECT_NE(NULLHANDLE, activeInside);
    EXPECT_TRUE(ownerEnabledAfter);
    EXPECT_EQ(outer, activeAfter);
}

TEST_F(DialogManagerTest, OwnerSeesTheNestedDialogAsLossAndReturnOfFocusAndEnabling) {
    MessageRecorder recorder;
    recorder.ignore({WM_INITDLG, WM_SHOW, WM_CHAR, WM_HELP});
    HWND outer = NULLHANDLE;
    recorder.setHandler(
        [&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> std::optional<MRESULT> {
            // The first window to call the handler is the outer dialog. The inner one is created
            // with WinDefDlgProc and does not go through the recorder.
            if (outer == NULLHANDLE) {
                outer = hwnd;
            }
            if (hwnd == outer && msg == WM_COMMAND && SHORT1FROMMP(mp1) == 77) {
                return outerProc(hwnd, msg, mp1, mp2);
            }
            return std::nullopt;
        });
    USHORT focusAfter = 0;
    step([&] {
        // Drops the messages of opening, so that the expected list can begin with command 77.
        recorder.clear();
        WinPostMsg(outer, WM_COMMAND, MPFROMSHORT(77), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    });
    step([] { pm::test::pressKey(VK_ESC); }); // closes the inner dialog
    step([&] {
        focusAfter = WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID);
        WinDismissDlg(outer, DID_OK);
    });
    EXPECT_EQ(DID_OK, WinDlgBox(HWND_DESKTOP, NULLHANDLE, MessageRecorder::dialogProc, NULLHANDLE,
                                IDD_TEST_MAIN, nullptr));
    // On the way in, the owner loses the focus and the activation before it is disabled. On the
    // way back it is enabled first, then activated, and the focus returns to the control that had
    // it. The last three entries belong to the outer dialog's own end, after the final step
    // dismisses it.
    const std::vector<ExpectedMessage> expected{
        {WM_COMMAND, 77},
        {WM_CONTROL, controlParam(IDC_ENTRY, EN_KILLFOCUS)},
        {WM_ACTIVATE, FALSE},
        {WM_ENABLE, FALSE},
        {WM_ENABLE, TRUE},
        {WM_ACTIVATE, TRUE},
        {WM_CONTROL, controlParam(IDC_ENTRY, EN_SETFOCUS)},
        {WM_CONTROL, controlParam(IDC_ENTRY, EN_KILLFOCUS)},
        {WM_ACTIVATE, FALSE},
        {WM_DESTROY},
    };
    EXPECT_EQ("", pm::test::compareMessages(recorder.messages(outer), expected));
    EXPECT_EQ(IDC_ENTRY, focusAfter);
}

TEST_F(DialogManagerTest, InnerLoopEndingWithoutInputEndsTheOuterLoopToo) {
    HWND outer = NULLHANDLE;
    step([&] {
        outer = WinQueryActiveWindow(HWND_DESKTOP);
        WinPostMsg(outer, WM_COMMAND, MPFROMSHORT(77), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    });
    // The single step opens the inner dialog, and then no input is left. The inner loop ends
    // first, and the outer one must end with DID_ERROR too instead of waiting on; both windows are
    // destroyed.
    EXPECT_EQ(DID_ERROR,
              WinDlgBox(HWND_DESKTOP, NULLHANDLE, outerProc, NULLHANDLE, IDD_TEST_MAIN, nullptr));
    EXPECT_EQ(FALSE, WinIsWindow(NULLHANDLE, outer));
    EXPECT_TRUE(pm::topLevelWindows().empty());
}

TEST_F(DialogManagerTest, DestroyMessageReachesTheProcedureBeforeDialogBoxReturns) {
    MessageRecorder recorder;
    step([] { pm::test::pressKey(VK_ENTER); });
    EXPECT_EQ(DID_OK, WinDlgBox(HWND_DESKTOP, NULLHANDLE, MessageRecorder::dialogProc, NULLHANDLE,
                                IDD_TEST_MAIN, nullptr));
    const std::vector<ULONG> ids = recorder.messageIds();
    ASSERT_FALSE(ids.empty());
    // The recording is read right after WinDlgBox returns, so WM_DESTROY as its last entry shows
    // that destruction is finished by then and that nothing follows it.
    EXPECT_EQ(WM_DESTROY, ids.back());
}

} // namespace
