// The entry field: text limit, EN_CHANGE after every change of the text
// (typing, pasting, deleting, setting), read-only fields, and the dialog
// item text calls.
#include "pm/pm.h"
#include "pm/test/message_recorder.h"
#include "pm/win/input.h"
#include "support/row_name.h"
#include "test_dialogs.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace testdlg;
using pm::test::MessageRecorder;

// Loads the main dialog without running its loop and logs every EN_CHANGE with the text the field
// held at that moment. Tests of user input queue steps and then call run(); tests of the
// programming calls act on m_dialog directly and need no loop. Both kinds compare the final text
// with the logged changes, which shows edits that notify too often, too seldom or too early.
class EntryFieldTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The handler is installed before the dialog is loaded, so a change sent during loading
        // would be logged too. The tests that compare the whole log rely on there being none.
        m_recorder.setHandler(
            [this](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
                if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == EN_CHANGE) {
                    char buffer[300];
                    // Reading the text back while the notification is being handled shows that the
                    // field stores a change before it reports it.
                    WinQueryDlgItemText(hwnd, SHORT1FROMMP(mp1), sizeof buffer, buffer);
                    m_changes.push_back({SHORT1FROMMP(mp1), buffer});
                    return MRFROMLONG(0);
                }
                return std::nullopt;
            });
        m_dialog = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, MessageRecorder::dialogProc, NULLHANDLE,
                              IDD_TEST_MAIN, nullptr);
        ASSERT_NE(NULLHANDLE, m_dialog);
    }

    /// Runs the dialog's modal loop through the steps added so far.
    void run() { WinProcessDlg(m_dialog); }

    std::string text(USHORT id) const { return pm::test::textOf(WinWindowFromID(m_dialog, id)); }
    // Picks one field's changes in the order they were sent, so that changes of another field
    // cannot disturb a comparison.
    std::vector<std::string> changesOf(USHORT id) const {
        std::vector<std::string> texts;
        for (const auto& [changedId, changedText] : m_changes) {
            if (changedId == id) {
                texts.push_back(changedText);
            }
        }
        return texts;
    }
    HWND field(USHORT id) const { return WinWindowFromID(m_dialog, id); }

    MessageRecorder m_recorder;
    std::vector<std::pair<USHORT, std::string>> m_changes;
    HWND m_dialog = NULLHANDLE;
};

TEST_F(EntryFieldTest, EachTypedCharacterSendsChangeAfterTheTextIsStored) {
    step([] { pm::test::typeText("abc"); });
    run();
    EXPECT_EQ("abc", text(IDC_ENTRY));
    // The extra parentheses are needed because the preprocessor would otherwise split the braced
    // list at its commas into several macro arguments.
    EXPECT_EQ((std::vector<std::string>{"a", "ab", "abc"}), changesOf(IDC_ENTRY));
}

TEST_F(EntryFieldTest, TypingBeyondTheLimitAddsNothing) {
    // Twelve characters meet a limit of ten. The last two, k and l, are refused without an
    // EN_CHANGE, which leaves exactly ten changes.
    step([] { pm::test::typeText("abcdefghijkl"); });
    run();
    EXPECT_EQ("abcdefghij", text(IDC_ENTRY));
    EXPECT_EQ(10u, changesOf(IDC_ENTRY).size());
    EXPECT_EQ(10, pm::test::view(field(IDC_ENTRY))->textLimit);
}

TEST_F(EntryFieldTest, PastingIsCutToTheRoomLeft) {
    step([] { pm::test::typeText("abc"); });
    // Three characters leave room for seven, so 0123456 goes in and the paste counts as done
    // although it was cut. The next paste finds no room, returns false and sends no change.
    step([] { EXPECT_TRUE(pm::test::pasteText("0123456789")); });
    step([] { EXPECT_FALSE(pm::test::pasteText("x")); });
    run();
    EXPECT_EQ("abc0123456", text(IDC_ENTRY));
    EXPECT_EQ((std::vector<std::string>{"a", "ab", "abc", "abc0123456"}), changesOf(IDC_ENTRY));
}

TEST_F(EntryFieldTest, PasteReplacesTheSelection) {
    step([] { pm::test::typeText("hello"); });
    step([this] {
        // The selection from 1 to 4 covers "ell" of "hello". Replacing it with "ipp" keeps the h
        // before it and the o after it.
        pm::input::setSelection(field(IDC_ENTRY), 1, 4);
        pm::test::pasteText("ipp");
    });
    run();
    EXPECT_EQ("hippo", text(IDC_ENTRY));
    EXPECT_EQ(std::string("hippo"), changesOf(IDC_ENTRY).back());
}

TEST_F(EntryFieldTest, DeletingSendsChangeAndDeletingNothingDoesNot) {
    step([] { pm::test::typeText("ab"); });
    step([] {
        // Starting from "ab", Backspace leaves "a", Left moves the cursor before it, and Delete
        // empties the field. The last two keys find nothing to delete and must send nothing, so
        // the log ends with the single empty text.
        pm::test::pressKey(VK_BACKSPACE);
        pm::test::pressKey(VK_LEFT);
        pm::test::pressKey(VK_DELETE);
        pm::test::pressKey(VK_BACKSPACE);
        pm::test::pressKey(VK_DELETE);
    });
    run();
    EXPECT_EQ("", text(IDC_ENTRY));
    EXPECT_EQ((std::vector<std::string>{"a", "ab", "a", ""}), changesOf(IDC_ENTRY));
}

TEST_F(EntryFieldTest, NativeEditIsCutToTheLimitAndSendsChange) {
    step([this] {
        EXPECT_TRUE(pm::input::editText(field(IDC_ENTRY), "0123456789ABC", 13, 13));
        // After the first call was cut to ten characters, this one brings the same text with
        // another selection. It is accepted and moves the selection to 3, but sends no second
        // EN_CHANGE because the text did not change.
        EXPECT_TRUE(pm::input::editText(field(IDC_ENTRY), "0123456789", 3, 3));
    });
    run();
    EXPECT_EQ("0123456789", text(IDC_ENTRY));
    EXPECT_EQ((std::vector<std::string>{"0123456789"}), changesOf(IDC_ENTRY));
    EXPECT_EQ(3, pm::test::view(field(IDC_ENTRY))->selMax);
}

TEST_F(EntryFieldTest, SettingTheTextSendsChangeAndIsCutToTheLimit) {
    // The first ten characters of the string are "set by pro". The change is sent during the call
    // itself, and setting an empty text counts as a change as well.
    EXPECT_EQ(TRUE, WinSetDlgItemText(m_dialog, IDC_ENTRY, "set by program, long"));
    EXPECT_EQ("set by pro", text(IDC_ENTRY));
    EXPECT_EQ(TRUE, WinSetWindowText(field(IDC_ENTRY), ""));
    EXPECT_EQ((std::vector<std::string>{"set by pro", ""}), changesOf(IDC_ENTRY));
}

TEST_F(EntryFieldTest, ReadOnlyFieldTakesNoUserEditsButCanBeSet) {
    // Typing, the native edit and pasting are three separate ways in, and each has to respect the
    // read-only state. The two calls that report success return false.
    step([this] {
        WinSetFocus(HWND_DESKTOP, field(IDC_READONLY));
        pm::test::typeText("xy");
        EXPECT_FALSE(pm::input::editText(field(IDC_READONLY), "typed", 5, 5));
        EXPECT_FALSE(pm::test::pasteText("pasted"));
    });
    step([] { pm::test::pressKey(VK_BACKSPACE); });
    run();
    EXPECT_EQ("", text(IDC_READONLY));
    EXPECT_TRUE(changesOf(IDC_READONLY).empty());
    // The read-only state holds back the user and not the program: the text is set and EN_CHANGE
    // is sent, and the field is still read-only afterwards.
    EXPECT_EQ(TRUE, WinSetDlgItemShort(m_dialog, IDC_READONLY, 52, FALSE));
    EXPECT_EQ("52", text(IDC_READONLY));
    EXPECT_EQ((std::vector<std::string>{"52"}), changesOf(IDC_READONLY));
    EXPECT_EQ(TRUE,
              LONGFROMMR(WinSendMsg(field(IDC_READONLY), EM_QUERYREADONLY, nullptr, nullptr)));
    EXPECT_EQ(ENTRYFIELD_DEFAULT_LIMIT, pm::test::view(field(IDC_READONLY))->textLimit);
}

TEST_F(EntryFieldTest, MissingItemTextCallsFailAndChangeNothing) {
    EXPECT_EQ(FALSE, WinSetDlgItemText(m_dialog, 50002, "September 1999"));
    EXPECT_EQ(FALSE, WinSetDlgItemShort(m_dialog, 50002, 1, FALSE));
    // The buffer starts with other text, so the check below shows that a failed query empties it
    // rather than leaving it alone.
    char buffer[8] = "junk";
    EXPECT_EQ(0u, WinQueryDlgItemText(m_dialog, 50002, sizeof buffer, buffer));
    EXPECT_STREQ("", buffer);
    EXPECT_TRUE(m_changes.empty());
}

TEST_F(EntryFieldTest, QueryDlgItemTextCutsToTheBuffer) {
    WinSetDlgItemText(m_dialog, IDC_ENTRY, "abcdefgh");
    char buffer[5];
    // Five bytes hold four characters and the terminating zero. The return value is the number of
    // characters copied, 4, and not the full length of 8.
    EXPECT_EQ(4u, WinQueryDlgItemText(m_dialog, IDC_ENTRY, sizeof buffer, buffer));
    EXPECT_STREQ("abcd", buffer);
    char big[256];
    EXPECT_EQ(8u, WinQueryDlgItemText(m_dialog, IDC_ENTRY, sizeof big, big));
    EXPECT_STREQ("abcdefgh", big);
}

TEST_F(EntryFieldTest, TextLimitAndSelectionMessages) {
    const HWND entry = field(IDC_ENTRY);
    EXPECT_EQ(TRUE, LONGFROMMR(WinSendMsg(entry, EM_SETTEXTLIMIT, MPFROMSHORT(3), nullptr)));
    // The lowered limit applies to text set by the program too, so three of the six characters
    // stay.
    WinSetWindowText(entry, "abcdef");
    EXPECT_EQ("abc", text(IDC_ENTRY));
    WinSendMsg(entry, EM_SETSEL, MPFROM2SHORT(1, 2), nullptr);
    // The answer packs the start of the selection into the low half and its end into the high
    // half.
    EXPECT_EQ(MAKEULONG(1, 2), LONGFROMMR(WinSendMsg(entry, EM_QUERYSEL, nullptr, nullptr)));
    // The query also resets the changed flag, so asking again with no edit in between gives FALSE.
    EXPECT_EQ(TRUE, LONGFROMMR(WinSendMsg(entry, EM_QUERYCHANGED, nullptr, nullptr)));
    EXPECT_EQ(FALSE, LONGFROMMR(WinSendMsg(entry, EM_QUERYCHANGED, nullptr, nullptr)));
}

struct ShortRow {
    const char* name;
    const char* expectedText;
    USHORT value;
    BOOL fSigned;
};

class SetDlgItemShortTest : public EntryFieldTest, public testing::WithParamInterface<ShortRow> {};

TEST_P(SetDlgItemShortTest, ShowsTheLow16BitsAsDecimal) {
    const ShortRow& row = GetParam();
    EXPECT_EQ(TRUE, WinSetDlgItemShort(m_dialog, IDC_READONLY, row.value, row.fSigned));
    EXPECT_EQ(row.expectedText, text(IDC_READONLY));
}

// The same bits 0xFFFF read as 65535 unsigned and as -1 signed. A value of 70000 does not fit into
// a USHORT and is reduced by the cast in the row, 70000 - 65536 = 4464, before the call sees it.
INSTANTIATE_TEST_SUITE_P(
    Values, SetDlgItemShortTest,
    testing::Values(ShortRow{"Zero", "0", 0, FALSE}, ShortRow{"MasterNumber", "99", 99, FALSE},
                    ShortRow{"AllBitsUnsigned", "65535", 0xFFFF, FALSE},
                    ShortRow{"AllBitsSigned", "-1", 0xFFFF, TRUE},
                    ShortRow{"Low16BitsOnly", "4464", static_cast<USHORT>(70000), FALSE},
                    ShortRow{"PositiveSigned", "123", 123, TRUE}),
    testsupport::RowName());

TEST_F(EntryFieldTest, DefaultLimitWithoutControlData) {
    const HWND dialog =
        WinLoadDlg(HWND_DESKTOP, NULLHANDLE, WinDefDlgProc, NULLHANDLE, IDD_TEST_HIDDEN, nullptr);
    const HWND entry = WinWindowFromID(dialog, IDC_ENTRY);
    EXPECT_EQ(ENTRYFIELD_DEFAULT_LIMIT, pm::test::view(entry)->textLimit);
    // Forty characters are more than the default limit, so the length that remains must equal that
    // limit.
    WinSetWindowText(entry, std::string(40, 'x').c_str());
    EXPECT_EQ(static_cast<LONG>(ENTRYFIELD_DEFAULT_LIMIT), WinQueryWindowTextLength(entry));
}

} // namespace
