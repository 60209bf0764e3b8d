// The help window shows its panel as formatted text: a heading, paragraphs,
// a list for the list items, emphasis in italics.
#include "pm/help/help_manager.h"
#include "pm/qt/help_text_view.h"
#include "qt_test_support.h"
#include "resources/dlg.h"

#include <QAccessible>
#include <QTextBrowser>
#include <QTextDocument>

namespace pm::qt::test {
namespace {

// Tests the help text first as the HTML made from a hand-built panel, then as shown in a live help
// window. The first test needs no window. The others go through showPanel, which loads a dialog,
// ties a new help instance to it and asks for a panel by number. The instance stays in m_help, so
// that TearDown can destroy it however the test ends.
TEST(HelpPanelHtml, FormatsHeadingParagraphsListsAndEmphasis) {
    HelpPanel panel;
    panel.id = 7;
    panel.title = "Tips & tricks";
    // The flag beside a run of text turns on emphasis. The two neighbouring list items must share
    // one ul, which the following paragraph closes, and the angle brackets must come out escaped.
    panel.blocks = {
        {HelpBlockKind::Paragraph, {{"Type a ", false}, {"name", true}, {" <here>.", false}}},
        {HelpBlockKind::ListItem, {{"one", false}}},
        {HelpBlockKind::ListItem, {{"two", true}}},
        {HelpBlockKind::Paragraph, {{"End.", false}}},
    };
    EXPECT_EQ(QStringLiteral("<h3>Tips &amp; tricks</h3><p>Type a <em>name</em> &lt;here&gt;.</p>"
                             "<ul><li>one</li><li><em>two</em></li></ul><p>End.</p>"),
              helpPanelHtml(panel));
}

class HelpWindow : public QtHostTest {
protected:
    void TearDown() override {
        // Also reached when an ASSERT ends a test early. A test that destroys the instance itself
        // must set m_help back to NULLHANDLE, or it would be destroyed twice.
        if (m_help != NULLHANDLE) {
            WinDestroyHelpInstance(m_help);
            pump();
        }
        QtHostTest::TearDown();
    }

    /// Opens the help window on `panel` for the controls dialog; returns it.
    HWND showPanel(ULONG panel) {
        const HWND dialog = loadDialog(kControlsDialog);
        CHAR title[] = "App Help";
        CHAR library[] = "APP.HLP";
        HELPINIT init{};
        init.cb = sizeof init;
        init.phtHelpTable = HelpTableFromResourceId(HELP_TABLE);
        init.pszHelpWindowTitle = title;
        init.pszHelpLibraryName = library;
        m_help = WinCreateHelpInstance(m_hab, &init);
        // EXPECT and not ASSERT, since gtest's ASSERT macros work only in functions returning
        // void. A failure here runs on, so callers check the returned handle themselves.
        EXPECT_NE(NULLHANDLE, m_help);
        EXPECT_EQ(0u, init.ulReturnCode) << "APP.HLP lies beside the test program";
        EXPECT_TRUE(WinAssociateHelpInstance(m_help, dialog));
        // HM_RESOURCEID says that the first parameter is a panel number and not a name. A reply of
        // 0 means the panel was shown.
        EXPECT_EQ(0u, LONGFROMMR(WinSendMsg(m_help, HM_DISPLAY_HELP, MPFROMLONG(panel),
                                            MPFROMSHORT(HM_RESOURCEID))));
        pump();
        return helpWindowOf(m_help);
    }

    HWND m_help = NULLHANDLE;
};

TEST_F(HelpWindow, ShowsThePanelFormatted) {
    const HWND window = showPanel(2100);
    ASSERT_NE(NULLHANDLE, window);
    auto* text = viewOf<HelpTextView>(item(window, kHelpTextId));
    ASSERT_NE(nullptr, text);
    EXPECT_TRUE(text->isVisible());
    const HelpPanel* panel = helpPanelForWindow(window);
    ASSERT_NE(nullptr, panel);
    // The heading is the first block and plain text separates blocks by newlines, so section 0 is
    // the title.
    EXPECT_EQ(QString::fromStdString(panel->title),
              text->document()->toPlainText().section(u'\n', 0, 0));
    const QString html = text->toHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("<li"))); // panel 2100 lists the letter values
    // Qt writes emphasis back as a font-style, so the em tag itself cannot be looked for here.
    EXPECT_TRUE(html.contains(QStringLiteral("italic")));
    WinDestroyHelpInstance(m_help);
    m_help = NULLHANDLE;
    pump();
    EXPECT_EQ(nullptr, findWindow(window));
}

// A screen reader reads the text as read-only text with a caret: the
// document's text, the line at the caret, the caret where the view has it.
TEST_F(HelpWindow, PresentsItsTextToAssistiveTechnologyWithTheCaret) {
    const HWND window = showPanel(3100);
    ASSERT_NE(NULLHANDLE, window);
    auto* view = viewOf<HelpTextView>(item(window, kHelpTextId));
    ASSERT_NE(nullptr, view);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(nullptr, accessible);
    // The role is the same as for an editable field, so the state and the missing editable
    // interface have to tell a reader that the text cannot be changed.
    EXPECT_EQ(QAccessible::EditableText, accessible->role());
    EXPECT_TRUE(accessible->state().readOnly);
    EXPECT_FALSE(accessible->state().editable);
    EXPECT_EQ(nullptr, accessible->editableTextInterface());
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(nullptr, text);

    const QString plain = view->document()->toPlainText();
    // Offsets of the interface count in the same string as the document's, which lets the test
    // compare them with cursor positions below.
    EXPECT_EQ(int(plain.size()), text->characterCount());
    EXPECT_EQ(plain, text->text(0, text->characterCount()));
    EXPECT_EQ(plain, accessible->text(QAccessible::Value));

    view->moveCursor(QTextCursor::Start);
    EXPECT_EQ(0, text->cursorPosition());
    int start = -1;
    int end = -1;
    // Offset -2 stands for the caret: the same call returns another line once the caret has moved.
    // The text is trimmed because a line may come with its line end.
    EXPECT_EQ(QStringLiteral("Product information"),
              text->textAtOffset(-2, QAccessible::LineBoundary, &start, &end).trimmed());
    EXPECT_EQ(0, start);

    view->moveCursor(QTextCursor::NextBlock);
    const int second = view->textCursor().position();
    EXPECT_EQ(second, text->cursorPosition());
    EXPECT_TRUE(text->textAtOffset(-2, QAccessible::LineBoundary, &start, &end)
                    .startsWith(QStringLiteral("The product information window")));
    EXPECT_EQ(second, start);

    // Now the other way round: changes made through the interface must move the view's own cursor.
    text->setCursorPosition(0);
    EXPECT_EQ(0, view->textCursor().position());
    // The end offset is exclusive, so 0 to 7 selects the seven letters of "Product".
    text->setSelection(0, 0, 7);
    EXPECT_EQ(QStringLiteral("Product"), view->textCursor().selectedText());
    EXPECT_EQ(1, text->selectionCount());
    text->removeSelection(0);
    EXPECT_EQ(0, text->selectionCount());
}

} // namespace
} // namespace pm::qt::test
