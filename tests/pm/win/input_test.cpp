// The host's input calls: what they refuse (input a user could not give)
// and where pointer presses and menu choices end up.
#include "pm/pm.h"
#include "pm/test/message_recorder.h"
#include "pm/win/input.h"
#include "pm/win/message_queue.h"
#include "test_dialogs.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace testdlg;
using pm::test::MessageRecorder;

// Feeds user input to a recorded dialog through pm::input and checks two things: whether the call
// accepts it, and which messages and focus changes follow. A refused call returns false and must
// leave no message behind. Input may wait in the message queue, so tests read messages through
// received(), which empties the queue before it looks at the recorder.
class InputTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        m_dialog = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, MessageRecorder::dialogProc, NULLHANDLE,
                              IDD_TEST_MAIN, nullptr);
        ASSERT_NE(NULLHANDLE, m_dialog);
        // Forgets the messages of loading, so that the counts in the tests start from zero.
        m_recorder.clear();
    }
    HWND item(USHORT id) const { return WinWindowFromID(m_dialog, id); }
    // Dispatches whatever is queued, not just msg, until the queue is empty, including messages
    // posted along the way. The recorder is not cleared, so a later call returns earlier matches
    // again and can still find other message types dispatched here.
    std::vector<pm::test::RecordedMessage> received(ULONG msg) {
        while (std::optional<pm::QueuedMessage> m = pm::takeMessage()) {
            pm::dispatchMessage(*m);
        }
        std::vector<pm::test::RecordedMessage> result;
        for (const auto& m : m_recorder.messages(m_dialog)) {
            if (m.msg == msg) {
                result.push_back(m);
            }
        }
        return result;
    }

    MessageRecorder m_recorder;
    HWND m_dialog = NULLHANDLE;
};

TEST_F(InputTest, KeysNeedAWindowToGoTo) {
    // The dialog stays open but nothing has the focus, so a key has no target.
    WinSetFocus(HWND_DESKTOP, NULLHANDLE);
    EXPECT_FALSE(pm::input::keyPress(VK_ESC));
    EXPECT_FALSE(pm::input::characterPress('a'));
    EXPECT_TRUE(received(WM_CHAR).empty());
}

TEST_F(InputTest, DisabledOrHiddenWindowsTakeNoInput) {
    WinEnableWindow(item(DID_OK), FALSE);
    EXPECT_FALSE(pm::input::clickButton(item(DID_OK)));
    EXPECT_FALSE(pm::input::focus(item(DID_OK)));
    WinShowWindow(item(IDC_ENTRY), FALSE);
    EXPECT_FALSE(pm::input::editText(item(IDC_ENTRY), "x", 1, 1));
    EXPECT_FALSE(pm::input::clickButton(item(IDC_ENTRY))); // not a button at all
    // The Cancel button itself is still enabled; disabling its dialog is enough to refuse a click
    // on it.
    WinEnableWindow(m_dialog, FALSE);
    EXPECT_FALSE(pm::input::clickButton(item(DID_CANCEL)));
    EXPECT_FALSE(pm::input::openSystemMenu(m_dialog));
    EXPECT_FALSE(pm::input::minimizeFrame(m_dialog));
    EXPECT_FALSE(pm::input::activate(m_dialog));
    // Checked last, so that it covers every refused call above.
    EXPECT_TRUE(received(WM_COMMAND).empty());
    EXPECT_TRUE(received(WM_SYSCOMMAND).empty());
}

TEST_F(InputTest, MenuItemsCanOnlyBeChosenFromAnOpenPulldown) {
    const HWND pulldown = pm::test::systemMenuPulldownOf(m_dialog);
    EXPECT_FALSE(pm::input::chooseMenuItem(pulldown, SC_CLOSE)); // not open
    // Choosing the system menu's one item opens its pull-down.
    EXPECT_TRUE(pm::input::chooseMenuItem(item(FID_SYSMENU), SC_SYSMENU));
    EXPECT_TRUE(pm::test::view(pulldown)->visible);
    EXPECT_FALSE(pm::input::chooseMenuItem(pulldown, SC_MAXIMIZE)); // disabled
    EXPECT_FALSE(pm::input::chooseMenuItem(pulldown, 0x80FF));      // the separator
    EXPECT_FALSE(pm::input::chooseMenuItem(pulldown, 12345));       // missing
    // Closes the menu without a choice, so opening and closing must not produce a command. The
    // second half then opens it by the other route, openSystemMenu.
    EXPECT_TRUE(pm::input::closeMenu(pulldown));
    EXPECT_FALSE(pm::test::view(pulldown)->visible);
    EXPECT_TRUE(received(WM_SYSCOMMAND).empty());
    EXPECT_TRUE(pm::input::openSystemMenu(m_dialog));
    EXPECT_TRUE(pm::input::chooseMenuItem(pulldown, SC_MOVE));
    const auto commands = received(WM_SYSCOMMAND);
    // The recorder was not cleared in between, so a count of one also shows that the refused
    // choices sent nothing late.
    ASSERT_EQ(1u, commands.size());
    EXPECT_EQ(SC_MOVE, commands[0].mp1);
    EXPECT_EQ(MAKEULONG(CMDSRC_MENU, TRUE), commands[0].mp2);
}

TEST_F(InputTest, PointerPressOnAStaticGoesToTheDialogInItsCoordinates) {
    const auto label = pm::test::itemView(m_dialog, IDC_LABEL);
    ASSERT_TRUE(pm::input::button1Press(item(IDC_LABEL), 4, 5));
    const auto presses = received(WM_BUTTON1DOWN);
    ASSERT_EQ(1u, presses.size());
    // The press was given relative to the label but arrives relative to the dialog. For a label at
    // 10, 20 the offsets 4, 5 would give MAKEULONG(14, 25).
    EXPECT_EQ(MAKEULONG(static_cast<USHORT>(label->x + 4), static_cast<USHORT>(label->y + 5)),
              presses[0].mp1);
    EXPECT_EQ(0u, presses[0].mp2); // hit-test code 0
    // Pressing on a static still activates the dialog that holds it.
    EXPECT_EQ(m_dialog, WinQueryActiveWindow(HWND_DESKTOP));
}

TEST_F(InputTest, UserFocusAndActivation) {
    const HWND other =
        WinLoadDlg(HWND_DESKTOP, NULLHANDLE, WinDefDlgProc, NULLHANDLE, IDD_TEST_PLAIN, nullptr);
    // Loading the second dialog takes the activation away from m_dialog, which gives the next call
    // something to change.
    EXPECT_EQ(other, WinQueryActiveWindow(HWND_DESKTOP));
    EXPECT_TRUE(pm::input::activate(m_dialog));
    EXPECT_EQ(m_dialog, WinQueryActiveWindow(HWND_DESKTOP));
    EXPECT_EQ(item(IDC_ENTRY), WinQueryFocus(HWND_DESKTOP)); // where the focus was last
    EXPECT_TRUE(pm::input::focus(item(DID_CANCEL)));
    // Goes away and back again, to show that the dialog remembers the focus the user moved to
    // Cancel and not its initial one.
    EXPECT_TRUE(pm::input::activate(other));
    EXPECT_TRUE(pm::input::activate(m_dialog));
    EXPECT_EQ(item(DID_CANCEL), WinQueryFocus(HWND_DESKTOP));
    EXPECT_FALSE(pm::input::activate(item(DID_OK))); // not a top-level window
    // The refused activation above left the order alone, with m_dialog still in front.
    EXPECT_EQ(m_dialog, pm::topLevelWindows().front());
}

// Another program became the desktop's active window: the dialog hears
// WM_ACTIVATE FALSE and keeps no focus; activated again, it hears TRUE and
// the focus is back in the window that had it.
TEST_F(InputTest, AnotherProgramActiveDeactivatesUntilActivatedAgain) {
    ASSERT_TRUE(pm::input::activate(m_dialog));
    ASSERT_TRUE(pm::input::focus(item(DID_CANCEL)));
    // Called for its side effect of emptying the queue. The clear() after it is still needed,
    // because the dispatched messages stay in the recorder.
    received(WM_ACTIVATE);
    m_recorder.clear();

    EXPECT_TRUE(pm::input::deactivate());
    EXPECT_EQ(NULLHANDLE, WinQueryActiveWindow(HWND_DESKTOP));
    EXPECT_EQ(NULLHANDLE, WinQueryFocus(HWND_DESKTOP));
    std::vector<pm::test::RecordedMessage> activations = received(WM_ACTIVATE);
    ASSERT_EQ(1u, activations.size());
    EXPECT_EQ(ULONG(FALSE), activations[0].mp1);
    EXPECT_FALSE(pm::input::deactivate()); // nothing active any more

    // Without this, the WM_ACTIVATE for the deactivation would be counted again below.
    m_recorder.clear();
    EXPECT_TRUE(pm::input::activate(m_dialog));
    activations = received(WM_ACTIVATE);
    ASSERT_EQ(1u, activations.size());
    EXPECT_EQ(ULONG(TRUE), activations[0].mp1);
    EXPECT_EQ(item(DID_CANCEL), WinQueryFocus(HWND_DESKTOP));
}

} // namespace
