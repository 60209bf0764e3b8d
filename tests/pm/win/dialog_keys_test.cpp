// The default dialog procedure driven through the keyboard and the pointer:
// Tab order, Esc, Enter, F1, the system-menu keys, the system menu's Close,
// push-button clicks.
#include "pm/pm.h"
#include "pm/test/message_recorder.h"
#include "support/row_name.h"
#include "test_dialogs.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace testdlg;
using pm::test::ExpectedMessage;
using pm::test::MessageRecorder;

// Drives a dialog by queued steps and looks at what its procedure received. The steps must be
// added before run(), which blocks until the dialog is dismissed or the input runs out. The
// recorder outlives the dialog, so messages are examined after run() returns, while focus and
// windows have to be read inside a step or a message handler.
class DialogKeysTest : public DialogTest {
protected:
    /// The active dialog while a step runs.
    static HWND dialog() { return WinQueryActiveWindow(HWND_DESKTOP); }
    static USHORT focusId() { return WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID); }

    /// The WM_COMMAND messages the main test dialog received.
    std::vector<pm::test::RecordedMessage> commands() const {
        // The copies keep the order of arrival, so commands()[0] is the first command of the run.
        std::vector<pm::test::RecordedMessage> result;
        for (const auto& m : m_recorder.messages()) {
            if (m.msg == WM_COMMAND) {
                result.push_back(m);
            }
        }
        return result;
    }

    // The result is the value the dialog was dismissed with, or DID_ERROR when the steps are used
    // up and nothing has dismissed it. Tests use DID_ERROR as the sign that a key did not close
    // the dialog.
    ULONG run(USHORT id = IDD_TEST_MAIN) {
        return WinDlgBox(HWND_DESKTOP, NULLHANDLE, MessageRecorder::dialogProc, NULLHANDLE, id,
                         nullptr);
    }

    MessageRecorder m_recorder;
};

// The length of expectedFocus also sets how often the key is pressed, so a row with four entries
// goes once round the four tab stops.
struct TabRow {
    const char* name;
    std::vector<USHORT> expectedFocus; // after each key
    USHORT virtualKey;
    USHORT modifiers;
};

class TabOrderTest : public DialogKeysTest, public testing::WithParamInterface<TabRow> {};

TEST_P(TabOrderTest, FocusWalksTheTabStopsInTemplateOrder) {
    const TabRow& row = GetParam();
    std::vector<USHORT> focus;
    // Each key takes two steps, one to press it and one to read the focus, so that the dialog can
    // process the key in between. The lambdas hold references to locals of this test, which is
    // sound because run() is called before they go out of scope.
    for (std::size_t i = 0; i < row.expectedFocus.size(); ++i) {
        step([&] { pm::test::pressKey(row.virtualKey, row.modifiers); });
        step([&] { focus.push_back(focusId()); });
    }
    run();
    EXPECT_EQ(row.expectedFocus, focus);
}

// The focus starts on IDC_ENTRY, which is why that id ends both full rounds. Forward from there
// come IDC_READONLY, DID_OK and DID_CANCEL, then the wrap; backward, the first key already wraps
// to DID_CANCEL.
INSTANTIATE_TEST_SUITE_P(
    Keys, TabOrderTest,
    testing::Values(TabRow{"TabForwardWrapsToTheFirst",
                           {IDC_READONLY, DID_OK, DID_CANCEL, IDC_ENTRY},
                           VK_TAB,
                           0},
                    TabRow{"ShiftTabBackwardWraps",
                           {DID_CANCEL, DID_OK, IDC_READONLY, IDC_ENTRY},
                           VK_TAB,
                           KC_SHIFT},
                    TabRow{"BackTabKeyGoesBackward", {DID_CANCEL, DID_OK}, VK_BACKTAB, 0}),
    testsupport::RowName());

TEST_F(DialogKeysTest, TabSkipsDisabledTabStops) {
    USHORT focus = 0;
    step([] {
        // IDC_READONLY is the stop right after the entry field. With it disabled, one Tab has to
        // land on DID_OK instead.
        WinEnableWindow(WinWindowFromID(dialog(), IDC_READONLY), FALSE);
        pm::test::pressKey(VK_TAB);
    });
    step([&] { focus = focusId(); });
    run();
    EXPECT_EQ(DID_OK, focus);
}

TEST_F(DialogKeysTest, EscapeSendsCancel) {
    step([] { pm::test::pressKey(VK_ESC); });
    EXPECT_EQ(DID_CANCEL, run());
    ASSERT_EQ(1u, commands().size());
    EXPECT_EQ(DID_CANCEL, commands()[0].mp1);
}

TEST_F(DialogKeysTest, EnterPressesTheDefaultButton) {
    step([] { pm::test::pressKey(VK_ENTER); });
    EXPECT_EQ(DID_OK, run());
    ASSERT_EQ(1u, commands().size());
    EXPECT_EQ(DID_OK, commands()[0].mp1);
    // The low half of mp2 names the source of the command and the high half tells whether the
    // pointer was used. Enter counts as a push-button press, but with FALSE, where a click gives
    // TRUE.
    EXPECT_EQ(MAKEULONG(CMDSRC_PUSHBUTTON, FALSE), commands()[0].mp2);
}

TEST_F(DialogKeysTest, EnterPressesTheFocusedButtonRatherThanTheDefault) {
    step([] {
        // DID_OK is the default button of this dialog, so moving the focus to DID_CANCEL makes the
        // result show which of the two Enter pressed.
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog(), DID_CANCEL));
        pm::test::pressKey(VK_ENTER);
    });
    EXPECT_EQ(DID_CANCEL, run());
    ASSERT_EQ(1u, commands().size());
    EXPECT_EQ(MAKEULONG(CMDSRC_PUSHBUTTON, FALSE), commands()[0].mp2);
}

TEST_F(DialogKeysTest, EnterWithoutAnyDefaultButtonDoesNothing) {
    step([] { pm::test::pressKey(VK_ENTER); });
    // Enter yields no command here, so the dialog stays open until the input runs out and the loop
    // returns DID_ERROR.
    EXPECT_EQ(DID_ERROR, run(IDD_TEST_BARE));
    EXPECT_TRUE(commands().empty());
}

TEST_F(DialogKeysTest, SpaceOnAFocusedButtonPressesIt) {
    step([] {
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog(), DID_CANCEL));
        pm::test::pressKey(VK_SPACE);
    });
    EXPECT_EQ(DID_CANCEL, run());
}

TEST_F(DialogKeysTest, F1SendsHelpWithTheFocusWindowsIdAndTheDialogStaysOpen) {
    step([] { pm::test::pressKey(VK_F1); });
    bool openAfterHelp = false;
    // The flag starts as false and is set only if the loop gets as far as this step, so a dialog
    // closed by F1 would fail the check as well.
    step([&] { openAfterHelp = WinIsWindowVisible(dialog()) != FALSE; });
    EXPECT_EQ(DID_ERROR, run());
    std::vector<pm::test::RecordedMessage> help;
    for (const auto& m : m_recorder.messages()) {
        if (m.msg == WM_HELP) {
            help.push_back(m);
        }
    }
    ASSERT_EQ(1u, help.size());
    // The focus is still on the first tab stop, so the help message carries the entry field's id
    // and not the dialog's.
    EXPECT_EQ(IDC_ENTRY, help[0].mp1);
    EXPECT_TRUE(openAfterHelp);
    EXPECT_TRUE(commands().empty());
}

TEST_F(DialogKeysTest, F1SendsHelpInADialogWithoutTabStops) {
    // Without a tab stop the dialog window itself has the focus, so F1 goes straight to it rather
    // than through a control.
    step([] { pm::test::pressKey(VK_F1); });
    run(IDD_TEST_PLAIN);
    const std::vector<ULONG> ids = m_recorder.messageIds();
    EXPECT_NE(ids.end(), std::find(ids.begin(), ids.end(), WM_HELP));
}

// A key pressed with the focus on one item of a dialog: does it open the
// frame's system menu, and which command (0: none) does the dialog get?
struct SystemMenuKeyRow {
    const char* name;
    bool expectedOpen;
    USHORT expectedCommand;
    USHORT dialogId;
    // Zero leaves the focus where the dialog put it when it opened; the row for the dialog without
    // tab stops needs this.
    USHORT focusId;
    USHORT virtualKey;
    USHORT modifiers;
};

class SystemMenuKeyTest : public DialogKeysTest,
                          public testing::WithParamInterface<SystemMenuKeyRow> {};

TEST_P(SystemMenuKeyTest, OpensTheSystemMenuOfTheDialogsFrame) {
    const SystemMenuKeyRow& row = GetParam();
    HWND frame = NULLHANDLE;
    step([&] {
        // The handle is kept for the second step, which looks up the pulldown and the entry field
        // through the frame.
        frame = dialog();
        if (row.focusId != 0) {
            WinSetFocus(HWND_DESKTOP, WinWindowFromID(frame, row.focusId));
        }
        EXPECT_TRUE(pm::test::pressKey(row.virtualKey, row.modifiers));
    });
    bool open = false;
    std::string entryText;
    USHORT focusAfter = 0;
    // In the rows whose key cancels the dialog, the loop ends before this step is reached. The
    // three results then keep their initial values: not open, no text, focus 0.
    step([&] {
        const HWND pulldown = pm::test::systemMenuPulldownOf(frame);
        // A frame may have no pulldown, and view() may return nothing, so the menu counts as open
        // only when there is a view and it is visible.
        const auto shown = pulldown != NULLHANDLE ? pm::test::view(pulldown) : std::nullopt;
        open = shown.has_value() && shown->visible;
        entryText = pm::test::textOf(WinWindowFromID(frame, IDC_ENTRY));
        focusAfter = focusId();
        // Ends the loop for the rows whose key left the dialog open. Dismissing sends no
        // WM_COMMAND, so it does not disturb the check of the command below.
        WinDismissDlg(frame, 77);
    });
    run(row.dialogId);
    EXPECT_EQ(row.expectedOpen, open);
    // The command id is in the low 16 bits of mp1. Zero stands for no command, matching the rows
    // that expect none.
    const ULONG command = commands().empty() ? 0 : commands()[0].mp1 & 0xFFFF;
    EXPECT_EQ(row.expectedCommand, command);
    // Nothing typed into the entry field, and the focus where it was while
    // the dialog is open.
    EXPECT_EQ("", entryText);
    // With focusId 0 the test set no focus to compare with, and with a command the dialog closed
    // before focusAfter was read.
    if (row.focusId != 0 && row.expectedCommand == 0) {
        EXPECT_EQ(row.focusId, focusAfter);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Keys, SystemMenuKeyTest,
    testing::Values(
        SystemMenuKeyRow{"ShiftEscInTheEntryField", true, 0, IDD_TEST_MAIN, IDC_ENTRY, VK_ESC, KC_SHIFT},
        SystemMenuKeyRow{"F10InTheEntryField", true, 0, IDD_TEST_MAIN, IDC_ENTRY, VK_F10, 0},
        SystemMenuKeyRow{"ShiftF10InTheReadOnlyField", true, 0, IDD_TEST_MAIN, IDC_READONLY, VK_F10, KC_SHIFT},
        SystemMenuKeyRow{"MenuKeyOnAButton", true, 0, IDD_TEST_MAIN, DID_OK, VK_MENU, 0},
        SystemMenuKeyRow{"AltSpaceInTheEntryFieldTypesNothing", true, 0, IDD_TEST_MAIN, IDC_ENTRY, VK_SPACE, KC_ALT},
        SystemMenuKeyRow{"AltSpaceOnAButtonDoesNotPressIt", true, 0, IDD_TEST_MAIN, DID_CANCEL, VK_SPACE, KC_ALT},
        SystemMenuKeyRow{"PlainEscStillCancels", false, DID_CANCEL, IDD_TEST_MAIN, IDC_ENTRY, VK_ESC, 0},
        SystemMenuKeyRow{"CtrlF10IsNoSystemMenuKey", false, 0, IDD_TEST_MAIN, IDC_ENTRY, VK_F10, KC_CTRL},
        SystemMenuKeyRow{"ShiftSpaceIsNoSystemMenuKey", false, 0, IDD_TEST_MAIN, IDC_READONLY, VK_SPACE, KC_SHIFT},
        SystemMenuKeyRow{"NoSystemMenuShiftEscCancels", false, DID_CANCEL, IDD_TEST_PLAIN, 0, VK_ESC, KC_SHIFT}),
    testsupport::RowName());
// clang-format on

TEST_F(DialogKeysTest, SystemMenuCloseBecomesCancel) {
    step([] { EXPECT_TRUE(pm::test::chooseSystemCommand(dialog(), SC_CLOSE)); });
    EXPECT_EQ(DID_CANCEL, run());
    std::vector<pm::test::RecordedMessage> relevant;
    for (const auto& m : m_recorder.messages()) {
        // Keeps just the chain from the menu choice to the command; the messages of showing, focus
        // and destruction are checked elsewhere.
        if (m.msg == WM_SYSCOMMAND || m.msg == WM_CLOSE || m.msg == WM_COMMAND) {
            relevant.push_back(m);
        }
    }
    // Each message gives rise to the next. The first still names the menu and the pointer as its
    // source, but the final command is made from WM_CLOSE and so carries CMDSRC_OTHER and FALSE,
    // just as the command from Esc does.
    const std::vector<ExpectedMessage> expected{
        {WM_SYSCOMMAND, SC_CLOSE, MAKEULONG(CMDSRC_MENU, TRUE)},
        {WM_CLOSE},
        {WM_COMMAND, DID_CANCEL, MAKEULONG(CMDSRC_OTHER, FALSE)},
    };
    EXPECT_EQ("", pm::test::compareMessages(relevant, expected));
}

TEST_F(DialogKeysTest, ClickingAButtonFocusesItAndSendsItsCommand) {
    USHORT focusAfterClick = 0;
    // The focus has to be read while the command is being handled, because the dialog is gone once
    // run() returns. Returning std::nullopt lets the default processing dismiss the dialog.
    m_recorder.setHandler([&](HWND, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (msg == WM_COMMAND) {
            focusAfterClick = focusId();
        }
        return std::nullopt;
    });
    step([] { EXPECT_TRUE(pm::test::clickButton(dialog(), DID_CANCEL)); });
    EXPECT_EQ(DID_CANCEL, run());
    EXPECT_EQ(DID_CANCEL, focusAfterClick);
    ASSERT_EQ(1u, commands().size());
    EXPECT_EQ(MAKEULONG(CMDSRC_PUSHBUTTON, TRUE), commands()[0].mp2);
}

TEST_F(DialogKeysTest, ClickOnANoPointerFocusButtonLeavesTheFocus) {
    HWND focusBefore = NULLHANDLE;
    HWND focusAfter = NULLHANDLE;
    m_recorder.setHandler([&](HWND, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (msg == WM_COMMAND) {
            focusAfter = WinQueryFocus(HWND_DESKTOP);
        }
        return std::nullopt;
    });
    step([&] {
        focusBefore = WinQueryFocus(HWND_DESKTOP);
        pm::test::clickButton(dialog(), DID_OK);
    });
    EXPECT_EQ(DID_OK, run(IDD_TEST_PLAIN));
    // Rules out that the comparison below passes merely because both handles were never set.
    EXPECT_NE(NULLHANDLE, focusBefore);
    EXPECT_EQ(focusBefore, focusAfter);
}

TEST_F(DialogKeysTest, KeyUpsAndUnusedKeysChangeNothing) {
    step([] {
        // Builds the release of Esc by hand: the flags and a repeat count of 1 in mp1, the virtual
        // key in the high half of mp2. A press of the same key would cancel the dialog, so a
        // procedure that overlooked KC_KEYUP would send a command here.
        WinPostMsg(WinQueryFocus(HWND_DESKTOP), WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY | KC_KEYUP, 1),
                   MPFROM2SHORT(0, VK_ESC));
        pm::test::pressKey(VK_DOWN);
    });
    USHORT focus = 0;
    step([&] { focus = focusId(); });
    // DID_ERROR means that neither key dismissed the dialog and the loop ran out of input.
    EXPECT_EQ(DID_ERROR, run());
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(IDC_ENTRY, focus);
}

} // namespace
