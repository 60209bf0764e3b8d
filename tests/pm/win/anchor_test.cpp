// Anchor block and message queue: start-up and its failures, the one queue
// of the process, posting and sending.
#include "pm/pm.h"
#include "pm/test/message_recorder.h"
#include "pm/test/scripted_host.h"
#include "test_dialogs.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using pm::test::MessageRecorder;

// The failure is switched on through a free function rather than a fixture, so the test switches
// it off again itself; otherwise the later tests of the process could not connect. While it is on,
// WinInitialize leaves pm::host() null, and the null anchor handle it returns gets no queue
// either.
TEST(AnchorTest, InitializeFailsWithoutAHost) {
    pm::test::setConnectFails(true);
    EXPECT_EQ(NULLHANDLE, WinInitialize(0));
    EXPECT_EQ(NULLHANDLE, WinCreateMsgQueue(NULLHANDLE, 0));
    EXPECT_EQ(nullptr, pm::host());
    pm::test::setConnectFails(false);
}

TEST(AnchorTest, InitializeConnectsThroughTheInstalledHostOnly) {
    // installHost returns the factory it replaces. Passing null therefore empties the slot and
    // hands back the scripted factory, which is kept so that it can be put back below. That second
    // call returns null because the slot was empty by then.
    const pm::HostFactory scripted = pm::installHost(nullptr);
    ASSERT_NE(nullptr, scripted);
    EXPECT_EQ(NULLHANDLE, WinInitialize(0));
    EXPECT_EQ(nullptr, pm::host());
    EXPECT_EQ(nullptr, pm::installHost(scripted));
    const HAB hab = WinInitialize(0);
    ASSERT_NE(NULLHANDLE, hab);
    EXPECT_EQ(pm::test::scriptedHost(), pm::host());
    EXPECT_EQ(TRUE, WinTerminate(hab));
}

TEST(AnchorTest, QueueCreationCanBeMadeToFail) {
    const HAB hab = WinInitialize(0);
    ASSERT_NE(NULLHANDLE, hab);
    pm::test::setQueueCreationFails(true);
    EXPECT_EQ(NULLHANDLE, WinCreateMsgQueue(hab, 0));
    pm::test::setQueueCreationFails(false);
    EXPECT_EQ(TRUE, WinTerminate(hab));
}

TEST(AnchorTest, OneQueueAtATimeAndOneAnchorBlock) {
    const HAB hab = WinInitialize(0);
    ASSERT_NE(NULLHANDLE, hab);
    // A second WinInitialize is refused while the first anchor block lives, and so is a second
    // queue. Destroying the queue frees the place for a new one, but destroying or terminating the
    // same handle twice returns FALSE.
    EXPECT_EQ(NULLHANDLE, WinInitialize(0));
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(NULLHANDLE, hmq);
    EXPECT_EQ(NULLHANDLE, WinCreateMsgQueue(hab, 0));
    EXPECT_EQ(TRUE, WinDestroyMsgQueue(hmq));
    EXPECT_EQ(FALSE, WinDestroyMsgQueue(hmq));
    const HMQ again = WinCreateMsgQueue(hab, 0);
    EXPECT_NE(NULLHANDLE, again);
    EXPECT_EQ(TRUE, WinDestroyMsgQueue(again));
    EXPECT_EQ(TRUE, WinTerminate(hab));
    EXPECT_EQ(FALSE, WinTerminate(hab));
    EXPECT_EQ(nullptr, pm::host());
}

TEST(AnchorTest, TerminateDestroysTheWindowsLeft) {
    const HAB hab = WinInitialize(0);
    const ULONG flags = FCF_TITLEBAR;
    const HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 10, 10, NULLHANDLE,
                                       HWND_TOP, 1, const_cast<ULONG*>(&flags), nullptr);
    ASSERT_NE(NULLHANDLE, frame);
    // The frame is left open on purpose, so its handle can only become invalid through
    // WinTerminate.
    EXPECT_EQ(TRUE, WinTerminate(hab));
    EXPECT_EQ(FALSE, WinIsWindow(NULLHANDLE, frame));
    EXPECT_TRUE(pm::topLevelWindows().empty());
}

class MessageTest : public testdlg::DialogTest {};

TEST_F(MessageTest, PostedMessagesArriveInOrderThroughTheModalLoop) {
    MessageRecorder recorder;
    // Ignoring the messages of opening and closing leaves just the posted ones to compare.
    recorder.ignore({WM_SHOW, WM_ACTIVATE, WM_CONTROL, WM_DESTROY, WM_INITDLG});
    HWND dialog = NULLHANDLE;
    // The step is only queued here and runs inside the loop of WinDlgBox. The dialog does not
    // exist before that, so its handle has to be taken from the active window.
    step([&] {
        dialog = WinQueryActiveWindow(HWND_DESKTOP);
        EXPECT_EQ(TRUE, WinPostMsg(dialog, WM_NULL, MPFROMLONG(1), nullptr));
        EXPECT_EQ(TRUE, WinPostMsg(dialog, WM_NULL, MPFROMLONG(2), nullptr));
        EXPECT_EQ(TRUE, WinPostMsg(dialog, WM_COMMAND, MPFROMLONG(9), nullptr));
        EXPECT_EQ(FALSE, WinPostMsg(0x7777, WM_NULL, nullptr, nullptr));
    });
    // The recorder has no handler here, so WM_COMMAND gets its default treatment, which dismisses
    // the dialog with the command's id. This is why the result is 9, and why the command is posted
    // last.
    EXPECT_EQ(9u, WinDlgBox(HWND_DESKTOP, NULLHANDLE, MessageRecorder::dialogProc, NULLHANDLE,
                            testdlg::IDD_TEST_MAIN, nullptr));
    const std::vector<pm::test::ExpectedMessage> expected{
        {WM_NULL, 1}, {WM_NULL, 2}, {WM_COMMAND, 9}};
    EXPECT_EQ("", pm::test::compareMessages(recorder.messages(dialog), expected));
}

TEST_F(MessageTest, SendReturnsTheReceiversResultAtOnce) {
    MessageRecorder recorder;
    // A handler that returns a value answers the message with it; std::nullopt leaves the message
    // to the usual processing.
    recorder.setHandler([](HWND, ULONG msg, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
        if (msg == 0x1000) {
            return MRFROMLONG(LONGFROMMP(mp1) * 2);
        }
        return std::nullopt;
    });
    const HWND dialog = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, MessageRecorder::dialogProc,
                                   NULLHANDLE, testdlg::IDD_TEST_MAIN, nullptr);
    // No modal loop runs in this test, so the answer 21 * 2 = 42 can only come from a direct call
    // of the procedure. A handle that names no window yields 0.
    EXPECT_EQ(42u, LONGFROMMR(WinSendMsg(dialog, 0x1000, MPFROMLONG(21), nullptr)));
    EXPECT_EQ(0u, LONGFROMMR(WinSendMsg(0x7777, 0x1000, MPFROMLONG(21), nullptr)));
}

TEST(MessageQueueTest, PostingNeedsAQueue) {
    const HAB hab = WinInitialize(0);
    const ULONG flags = 0;
    const HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 10, 10, NULLHANDLE,
                                       HWND_TOP, 1, const_cast<ULONG*>(&flags), nullptr);
    // The anchor block exists but no queue was created, so the message has nowhere to wait and the
    // post returns FALSE.
    EXPECT_EQ(FALSE, WinPostMsg(frame, WM_NULL, nullptr, nullptr));
    WinTerminate(hab);
}

} // namespace
