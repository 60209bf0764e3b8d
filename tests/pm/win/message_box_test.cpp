// Message boxes: buttons and their results, Esc and Enter, the default
// button, caption, icon, moving, and the owner's state while one is open.
#include "pm/pm.h"
#include "pm/win/dialogs/message_box.h"
#include "support/row_name.h"
#include "test_dialogs.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace testdlg;

// Queues input for a modal message box before opening it, then checks the answer and what the
// queued code saw. A test hands lambdas to step() and calls WinMessageBox; the lambdas run while
// that call is still waiting and find the box as the active window through box(). What they read
// goes into locals captured by reference, which are compared once the call has returned. A step
// therefore has to be queued before the call it is meant for, and some step has to close the box,
// or the result is MBID_ERROR.
class MessageBoxTest : public DialogTest {
protected:
    static HWND box() { return WinQueryActiveWindow(HWND_DESKTOP); }
    static std::vector<ULONG> buttonIds() {
        std::vector<ULONG> ids;
        // Walks the box's children from the top of the z-order down, so the ids come back in
        // sibling order. The expected lists below depend on that order as well as on the ids.
        for (HWND child = WinQueryWindow(box(), QW_TOP); child != NULLHANDLE;
             child = WinQueryWindow(child, QW_NEXT)) {
            if (pm::test::view(child)->kind == pm::WindowKind::Button) {
                ids.push_back(WinQueryWindowUShort(child, QWS_ID));
            }
        }
        return ids;
    }
};

struct ButtonsRow {
    // Rows are filled by position, and the last two fields are both ULONG: swapping the Esc result
    // and the style would still compile.
    const char* name;
    std::vector<ULONG> expectedButtons;
    ULONG expectedOnEscape; // MBID_ERROR: Esc is ignored and the script runs out
    ULONG style;
};

class MessageBoxButtonsTest : public MessageBoxTest,
                              public testing::WithParamInterface<ButtonsRow> {};

TEST_P(MessageBoxButtonsTest, ButtonsAndEscape) {
    const ButtonsRow& row = GetParam();
    std::vector<ULONG> buttons;
    // The ids are read before the key is sent, because Esc may close the box and leave nothing to
    // enumerate.
    step([&] {
        buttons = buttonIds();
        pm::test::pressKey(VK_ESC);
    });
    EXPECT_EQ(row.expectedOnEscape,
              WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Text", "Caption", 0, row.style));
    EXPECT_EQ(row.expectedButtons, buttons);
}

// Esc gives MBID_CANCEL where there is a Cancel button, and the only button's id where there is
// just one, as with MB_OK and MB_ENTER. Abort/Retry/Ignore and Yes/No offer neither, so the key
// has no answer to give and the box stays open until the input is used up.
INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxButtonsTest,
    testing::Values(
        ButtonsRow{"OkClosesWithOk", {MBID_OK}, MBID_OK, MB_OK},
        ButtonsRow{"OkCancel", {MBID_OK, MBID_CANCEL}, MBID_CANCEL, MB_OKCANCEL},
        ButtonsRow{"RetryCancel", {MBID_RETRY, MBID_CANCEL}, MBID_CANCEL, MB_RETRYCANCEL},
        ButtonsRow{"AbortRetryIgnoreIgnoresEscape",
                   {MBID_ABORT, MBID_RETRY, MBID_IGNORE},
                   MBID_ERROR,
                   MB_ABORTRETRYIGNORE},
        ButtonsRow{"YesNoIgnoresEscape", {MBID_YES, MBID_NO}, MBID_ERROR, MB_YESNO},
        ButtonsRow{"YesNoCancel", {MBID_YES, MBID_NO, MBID_CANCEL}, MBID_CANCEL, MB_YESNOCANCEL},
        ButtonsRow{"CancelOnly", {MBID_CANCEL}, MBID_CANCEL, MB_CANCEL},
        ButtonsRow{"EnterOnly", {MBID_ENTER}, MBID_ENTER, MB_ENTER}),
    testsupport::RowName());

struct EnterRow {
    // As in ButtonsRow, expected result and style share a type, so only their position tells them
    // apart.
    const char* name;
    ULONG expected;
    ULONG style;
};

class MessageBoxEnterTest : public MessageBoxTest, public testing::WithParamInterface<EnterRow> {};

TEST_P(MessageBoxEnterTest, EnterPressesTheDefaultButton) {
    step([] { pm::test::pressKey(VK_ENTER); });
    EXPECT_EQ(GetParam().expected,
              WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Text", "Caption", 0, GetParam().style));
}

// MB_DEFBUTTON3 on an OK/Cancel box names a button that does not exist; the default then goes to
// the first button, so Enter gives MBID_OK and not MBID_CANCEL.
INSTANTIATE_TEST_SUITE_P(
    Defaults, MessageBoxEnterTest,
    testing::Values(EnterRow{"FirstByDefault", MBID_YES, MB_YESNOCANCEL},
                    EnterRow{"SecondButton", MBID_NO, MB_YESNOCANCEL | MB_DEFBUTTON2},
                    EnterRow{"ThirdButton", MBID_CANCEL, MB_YESNOCANCEL | MB_DEFBUTTON3},
                    EnterRow{"ThirdMissingFallsBackToFirst", MBID_OK, MB_OKCANCEL | MB_DEFBUTTON3},
                    EnterRow{"OkOfTheErrorBox", MBID_OK, MB_OK | MB_ERROR | MB_MOVEABLE}),
    testsupport::RowName());

TEST_F(MessageBoxTest, ErrorBoxShowsCaptionTextAndErrorIcon) {
    std::string caption;
    std::string text;
    // The locals start with values the checks below reject, so a step that never ran cannot pass
    // for a correct box.
    pm::SystemIcon icon = pm::SystemIcon::None;
    bool visible = false;
    step([&] {
        visible = WinIsWindowVisible(box()) != FALSE;
        caption = pm::test::textOf(WinWindowFromID(box(), FID_TITLEBAR));
        text = pm::test::textOf(WinWindowFromID(box(), pm::messageBoxTextId));
        icon = pm::test::itemView(box(), pm::messageBoxIconId)->systemIcon;
        pm::test::clickButton(box(), MBID_OK);
    });
    EXPECT_EQ(MBID_OK, WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Help failed", "Error", 0,
                                     MB_OK | MB_ERROR | MB_MOVEABLE));
    EXPECT_TRUE(visible);
    EXPECT_EQ("Error", caption);
    EXPECT_EQ("Help failed", text);
    EXPECT_EQ(pm::SystemIcon::Error, icon);
    // By the time the call returns, the box must be gone from the top-level windows, not merely
    // hidden.
    EXPECT_TRUE(pm::topLevelWindows().empty());
}

TEST_F(MessageBoxTest, BoxWithoutIconStyleHasNoIcon) {
    // Starts as true so that the check fails if the step does not run.
    bool hasIcon = true;
    step([&] {
        hasIcon = WinWindowFromID(box(), pm::messageBoxIconId) != NULLHANDLE;
        pm::test::pressKey(VK_ENTER);
    });
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Text", "Message", 0, MB_OK);
    EXPECT_FALSE(hasIcon);
}

TEST_F(MessageBoxTest, MoveableBoxFollowsATitleBarDragAndAFixedOneDoesNot) {
    // One box is opened per style, and both get the same drag, so MB_MOVEABLE alone decides
    // whether the position changes.
    for (const ULONG style : {MB_OK | MB_MOVEABLE, MB_OK}) {
        SWP before{};
        SWP after{};
        step([&] {
            WinQueryWindowPos(box(), &before);
            pm::test::dragWithButton1(WinWindowFromID(box(), FID_TITLEBAR), 15, 25);
        });
        // The position is read in a step after the one that drags, and before Enter closes the
        // box. For a box at x = 300, y = 200 the moveable style must give 315 and 225, the fixed
        // one 300 and 200 again.
        step([&] {
            WinQueryWindowPos(box(), &after);
            pm::test::pressKey(VK_ENTER);
        });
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Text", "Caption", 0, style);
        if ((style & MB_MOVEABLE) != 0) {
            EXPECT_EQ(before.x + 15, after.x);
            EXPECT_EQ(before.y + 25, after.y);
        } else {
            EXPECT_EQ(before.x, after.x);
            EXPECT_EQ(before.y, after.y);
        }
    }
}

TEST_F(MessageBoxTest, BoxIsCentredOnTheScreen) {
    SWP swp{};
    step([&] {
        WinQueryWindowPos(box(), &swp);
        pm::test::pressKey(VK_ESC);
    });
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Text", "Caption", 0, MB_OK);
    // The expected values assume a test screen of 1024 by 768 and integer division: a box 301 wide
    // leaves 723, so x is 361. An swp left at zero would fail too, since 512 is expected then.
    EXPECT_EQ((1024 - swp.cx) / 2, swp.x);
    EXPECT_EQ((768 - swp.cy) / 2, swp.y);
}

TEST_F(MessageBoxTest, SystemMenuCloseAnswersLikeEscape) {
    // OK/Cancel is used because its close answer, MBID_CANCEL, differs from the default button's
    // MBID_OK.
    step([] { EXPECT_TRUE(pm::test::chooseSystemCommand(box(), SC_CLOSE)); });
    EXPECT_EQ(MBID_CANCEL,
              WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Text", "Caption", 0, MB_OKCANCEL));
}

TEST_F(MessageBoxTest, OwnerIsDisabledWhileTheBoxIsOpen) {
    const HWND owner =
        WinLoadDlg(HWND_DESKTOP, NULLHANDLE, WinDefDlgProc, NULLHANDLE, IDD_TEST_MAIN, nullptr);
    // Starts as true, the opposite of what the step should find while the box is open.
    bool ownerEnabled = true;
    step([&] {
        ownerEnabled = WinIsWindowEnabled(owner) != FALSE;
        pm::test::pressKey(VK_ENTER);
    });
    EXPECT_EQ(MBID_OK, WinMessageBox(HWND_DESKTOP, owner, "Text", "Caption", 0, MB_OK));
    EXPECT_FALSE(ownerEnabled);
    // Closing the box has to undo both effects on the owner: it is enabled again and is the active
    // window once more.
    EXPECT_EQ(TRUE, WinIsWindowEnabled(owner));
    EXPECT_EQ(owner, WinQueryActiveWindow(HWND_DESKTOP));
}

TEST_F(MessageBoxTest, NoInputEndsTheBoxWithError) {
    // No step is queued, so the wait ends without an answer. The Esc rows that expect MBID_ERROR
    // rest on this result.
    EXPECT_EQ(MBID_ERROR, WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Text", "Caption", 0, MB_OK));
    EXPECT_TRUE(pm::topLevelWindows().empty());
}

TEST_F(MessageBoxTest, LongTextIsWrappedIntoSeveralLines) {
    // The text has no blank in it, so a wrap that broke only between words would leave it on one
    // line.
    const std::string longText(200, 'x');
    LONG cyLong = 0;
    LONG cyShort = 0;
    step([&] {
        cyLong = pm::test::itemView(box(), pm::messageBoxTextId)->cy;
        pm::test::pressKey(VK_ENTER);
    });
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, longText.c_str(), "Caption", 0, MB_OK);
    step([&] {
        cyShort = pm::test::itemView(box(), pm::messageBoxTextId)->cy;
        pm::test::pressKey(VK_ENTER);
    });
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "x", "Caption", 0, MB_OK);
    // Only the relation is checked, not a number of lines, so the test does not depend on the
    // font's exact measures.
    EXPECT_GT(cyLong, cyShort);
}

} // namespace
