// Entry fields as assistive technology reads and edits them: one attribute
// run over the whole value (so a screen reader reads the line to its end),
// character positions that match the pointer's, read-only fields without
// editing, and edits that reach the model as the user's.
#include "engine/analysis.h"
#include "engine/letter_values.h"
#include "pm/qt/entry_field_accessible.h"
#include "qt_test_support.h"
#include "resources/dlg.h"
#include "shell/main_dialog.h"

#include <QAccessible>
#include <QLineEdit>
#include <QtTest/QTest>
#include <functional>
#include <string>

namespace pm::qt::test {
namespace {

// Reads and edits the main dialog's entry fields through Qt's accessibility interfaces and
// compares the answers with the model and the widgets. SetUp loads the dialog with its real
// procedure, so a change of the text also recalculates the result fields. From a control's id,
// item gives the model's handle; accessible goes on from there to the widget and its interface,
// while modelText reads the text the model holds, so a test can look at both sides of one field.
// After changing text, the tests call pump before they check the outcome.
class AccessibleText : public QtHostTest {
protected:
    void SetUp() override {
        QtHostTest::SetUp();
        m_dialog = loadDialog(IDD_MAIN, MainDlgProc);
        ASSERT_NE(NULLHANDLE, m_dialog);
    }

    // The interface belongs to Qt's accessibility cache, so callers must not delete it.
    QAccessibleInterface* accessible(USHORT id) {
        return QAccessible::queryAccessibleInterface(widgetOf(item(m_dialog, id)));
    }
    std::string modelText(USHORT id) { return findWindow(item(m_dialog, id))->text; }

    HWND m_dialog = NULLHANDLE;
};

TEST_F(AccessibleText, EveryOffsetLiesInOneRunOverTheWholeValue) {
    WinSetDlgItemText(m_dialog, IDC_TEXT, "red fox");
    pump();
    for (USHORT id : {IDC_COMPOUND, IDC_SINGLE, IDC_TEXT}) {
        QAccessibleTextInterface* text = accessible(id)->textInterface();
        ASSERT_NE(nullptr, text);
        const int count = text->characterCount();
        SCOPED_TRACE(text->text(0, count).toStdString());
        ASSERT_GT(count, 0);
        // The loop includes offset count, the cursor's place after the last character: "red fox"
        // is asked at 0 to 7, and each answer has to be the run from 0 to 7.
        for (int offset = 0; offset <= count; ++offset) {
            // Both start at -1, which no expected answer equals, so a call that leaves them
            // untouched fails.
            int start = -1;
            int end = -1;
            text->attributes(offset, &start, &end);
            EXPECT_EQ(0, start) << "offset " << offset;
            EXPECT_EQ(count, end) << "offset " << offset;
        }
        // The line at the cursor (-2) is the whole value.
        int start = -1;
        int end = -1;
        EXPECT_EQ(text->text(0, count),
                  text->textAtOffset(-2, QAccessible::LineBoundary, &start, &end));
        EXPECT_EQ(0, start);
        EXPECT_EQ(count, end);
    }
}

TEST_F(AccessibleText, ResultsAreReadOnlyAndTheTextFieldEditable) {
    for (USHORT id : {IDC_COMPOUND, IDC_SINGLE}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(accessible(id)->state().readOnly);
        EXPECT_FALSE(accessible(id)->state().editable);
        // The state flags only describe the field; the missing interface is what leaves a screen
        // reader nothing to edit with.
        EXPECT_EQ(nullptr, accessible(id)->editableTextInterface());
    }
    EXPECT_TRUE(accessible(IDC_TEXT)->state().editable);
    EXPECT_NE(nullptr, accessible(IDC_TEXT)->editableTextInterface());
    EXPECT_EQ(QAccessible::EditableText, accessible(IDC_COMPOUND)->role());
}

TEST_F(AccessibleText, EditsGoIntoTheModelAndUpdateTheResults) {
    QAccessibleEditableTextInterface* edit = accessible(IDC_TEXT)->editableTextInterface();
    ASSERT_NE(nullptr, edit);
    // The steps build on each other, so their order matters. End offsets are exclusive: replacing
    // 0 to 3 turns "red fox" into "tan fox", deleting 0 to 4 takes "tan " with its space and
    // leaves "fox", and setting the value replaces the whole text with "ox".
    struct Step {
        const char* expectedText;
        std::function<void()> act;
    } steps[] = {
        {"red fox", [&] { edit->insertText(0, QStringLiteral("red fox")); }},
        {"tan fox", [&] { edit->replaceText(0, 3, QStringLiteral("tan")); }},
        {"fox", [&] { edit->deleteText(0, 4); }},
        {"ox", [&] { accessible(IDC_TEXT)->setText(QAccessible::Value, "ox"); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.expectedText);
        step.act();
        pump();
        EXPECT_EQ(step.expectedText, modelText(IDC_TEXT));
        // The main dialog heard EN_CHANGE and showed the new result.
        EXPECT_EQ(std::to_string(AnalyseText(FILTER_ALL, LETTER_TABLE_CHALDEAN, step.expectedText,
                                             MODE_COMPOUND, 0)),
                  modelText(IDC_COMPOUND));
        // The steps use plain ASCII letters, which have the same codes in Latin-1 and in code page
        // 850.
        EXPECT_EQ(QString::fromLatin1(step.expectedText),
                  qobject_cast<QLineEdit*>(widgetOf(item(m_dialog, IDC_TEXT)))->text());
    }
}

TEST_F(AccessibleText, CharacterRectanglesMatchWhereThePointerFindsTheCharacters) {
    WinSetDlgItemText(m_dialog, IDC_TEXT, "red fox");
    pump();
    // Left-aligned text and the results' alignment alike.
    for (USHORT id : {IDC_TEXT, IDC_COMPOUND}) {
        QAccessibleTextInterface* text = accessible(id)->textInterface();
        // characterRect and offsetAtPoint work in screen coordinates, so the field's rectangle is
        // taken in them too.
        const QRect field = globalRect(widgetOf(item(m_dialog, id)));
        SCOPED_TRACE(text->text(0, text->characterCount()).toStdString());
        int lastRight = field.left();
        for (int offset = 0; offset < text->characterCount(); ++offset) {
            const QRect rect = text->characterRect(offset);
            EXPECT_TRUE(field.contains(rect)) << "offset " << offset;
            // QRect::right() is the last column inside the rectangle: a character 10 wide at 100
            // ends at 109, and the next may start at 109 or later.
            EXPECT_GE(rect.left(), lastRight) << "offset " << offset;
            lastRight = rect.right();
            // The left third of a character puts the cursor before it.
            EXPECT_EQ(offset, text->offsetAtPoint(
                                  QPoint(rect.left() + rect.width() / 3, rect.center().y())))
                << "offset " << offset;
        }
        // The offset after the last character is a cursor position without a character, so its
        // rectangle is empty.
        EXPECT_EQ(QRect(), text->characterRect(text->characterCount()));
    }
}

} // namespace
} // namespace pm::qt::test
