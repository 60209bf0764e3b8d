// Entry fields: what the user does to the QLineEdit reaches the model in
// code page 850 and is announced with EN_CHANGE; what the model holds is
// what the field shows; the keys the dialog manager owns go to the model.
#include "qt_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest/QTest>
#include <string>

namespace pm::qt::test {
namespace {

/// Notes the text a line edit shows each time it is painted.
class PaintedTexts final : public QObject {
public:
    // The filter sees each event before the line edit does. Qt drops a filter object when it is
    // destroyed, so a test can keep one as a local variable.
    explicit PaintedTexts(QLineEdit* edit) : m_edit(edit) { edit->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // The edit has not painted yet at this point, so this is the text it is about to draw.
            texts.push_back(m_edit->text());
        }
        // Returning true would swallow the event, and the edit would never paint.
        return false;
    }
    std::vector<QString> texts;

private:
    QLineEdit* m_edit;
};

// Looks at one limited entry field from both sides: m_field is its handle in the model, m_edit the
// QLineEdit that shows it. Most tests act on the widget, call pump, and then read the model's text
// and selection through findWindow. Messages the dialog got are in received(), where changeNotices
// counts the EN_CHANGE of one control.
class EntryField : public QtHostTest {
protected:
    void SetUp() override {
        QtHostTest::SetUp();
        m_dialog = loadDialog(kControlsDialog);
        m_field = item(m_dialog, kLimitedField);
        m_edit = qobject_cast<QLineEdit*>(widgetOf(m_field));
        ASSERT_NE(nullptr, m_edit);
        // Drops what arrived while the dialog was loading, so the counts in the tests start at
        // zero.
        received().clear();
    }

    std::string modelTextOf(HWND hwnd) const { return findWindow(hwnd)->text; }

    /// The field's model holds `text`, with the cursor (no selection) at `cursor`.
    void expectTextAndCursor(const std::string& text, USHORT cursor) const {
        EXPECT_EQ(text, modelTextOf(m_field));
        const Window* window = findWindow(m_field);
        EXPECT_EQ(cursor, window->entry.selMin);
        EXPECT_EQ(cursor, window->entry.selMax);
    }

    int changeNotices(USHORT id) const {
        int count = 0;
        for (const Received& r : received()) {
            // mp1 carries the control's id in its low half and the notification code in its high
            // half, so one comparison leaves out other fields and other notices alike.
            if (r.msg == WM_CONTROL && r.mp1 == MAKEULONG(id, EN_CHANGE)) {
                ++count;
            }
        }
        return count;
    }

    /// Types characters that have no key of their own on a test keyboard.
    void typeCharacters(const QString& text) {
        // Each QChar goes as a key event of its own, with the character in the event's text. A
        // character outside the basic plane would be split into its two surrogates here.
        for (QChar c : text) {
            QTest::sendKeyEvent(QTest::Click, m_edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    HWND m_dialog = NULLHANDLE;
    HWND m_field = NULLHANDLE;
    QLineEdit* m_edit = nullptr;
};

TEST_F(EntryField, EveryTypedCharacterReachesTheModelWithEnChange) {
    QTest::keyClicks(m_edit, QStringLiteral("John"));
    pump();
    expectTextAndCursor("John", 4);
    // One notice for each letter, although the messages are pumped only once, after the last.
    EXPECT_EQ(4, changeNotices(kLimitedField));
}

TEST_F(EntryField, DeletingIsAChangeToo) {
    QTest::keyClicks(m_edit, QStringLiteral("ab"));
    QTest::keyClick(m_edit, Qt::Key_Backspace);
    pump();
    EXPECT_EQ("a", modelTextOf(m_field));
    // Two letters typed and one taken away.
    EXPECT_EQ(3, changeNotices(kLimitedField));
}

TEST_F(EntryField, TheTextLimitHoldsForTypingAndPasting) {
    // Twelve letters are typed; the field's limit of ten keeps the first ten and drops "kl".
    QTest::keyClicks(m_edit, QStringLiteral("abcdefghijkl"));
    pump();
    EXPECT_EQ("abcdefghij", modelTextOf(m_field));
    EXPECT_EQ(QStringLiteral("abcdefghij"), m_edit->text());
    // Emptied first, so that the limit applies to the pasted text alone: ten of its thirteen
    // characters fit.
    m_edit->clear();
    QApplication::clipboard()->setText(QStringLiteral("0123456789XYZ"));
    m_edit->paste();
    pump();
    EXPECT_EQ("0123456789", modelTextOf(m_field));
}

TEST_F(EntryField, PastingGoesIntoTheModel) {
    QApplication::clipboard()->setText(QStringLiteral("Smith"));
    m_edit->paste();
    pump();
    EXPECT_EQ("Smith", modelTextOf(m_field));
    // The five characters come in as one edit and so give one notice, where typing them would give
    // five.
    EXPECT_EQ(1, changeNotices(kLimitedField));
}

TEST_F(EntryField, TextArrivesInCodePage850) {
    typeCharacters(QStringLiteral("Zü"));
    pump();
    // The ü is the single byte 0x81 in code page 850, not the two bytes of its UTF-8 form.
    EXPECT_EQ(std::string("Z\x81"), modelTextOf(m_field));
}

TEST_F(EntryField, CharactersWithoutACodeShowTheSubstitute) {
    typeCharacters(QStringLiteral("a\u20ACb")); // the euro sign is not in 850
    pump();
    EXPECT_EQ("a?b", modelTextOf(m_field));
    EXPECT_EQ(QStringLiteral("a?b"), m_edit->text());
    EXPECT_EQ(3, changeNotices(kLimitedField));
}

// Shows that the limit is applied after conversion. Nine omegas in a row become one "?", so the
// first paste leaves four characters; the six digits then bring the field to exactly ten.
TEST_F(EntryField, TheLimitCountsTheConvertedText) {
    // Twelve characters that are four in the field's form fit its ten.
    QApplication::clipboard()->setText(QStringLiteral("ΩΩΩΩΩΩΩΩΩ ab"));
    m_edit->paste();
    pump();
    EXPECT_EQ("? ab", modelTextOf(m_field));
    EXPECT_EQ(QStringLiteral("? ab"), m_edit->text());
    // Typing into the full field adds nothing, and says nothing changed.
    QApplication::clipboard()->setText(QStringLiteral("123456"));
    m_edit->paste();
    pump();
    EXPECT_EQ("? ab123456", modelTextOf(m_field));
    // Forgets the notices of the two pastes, so that the count at the end is that of the refused
    // keys alone.
    received().clear();
    // The cursor stands in the middle, so a character let in by pushing another off the end would
    // show as well.
    m_edit->setCursorPosition(2);
    typeCharacters(QStringLiteral("xΩ"));
    pump();
    EXPECT_EQ("? ab123456", modelTextOf(m_field));
    EXPECT_EQ(QStringLiteral("? ab123456"), m_edit->text());
    EXPECT_EQ(0, changeNotices(kLimitedField));
}

TEST_F(EntryField, TypingOverASelectionIsOneChangeWithTheCursorAfterIt) {
    QTest::keyClicks(m_edit, QStringLiteral("abcd"));
    // Two steps to the left from position 4 select "cd"; the x then replaces it and leaves the
    // cursor at 3.
    QTest::keyClick(m_edit, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(m_edit, Qt::Key_Left, Qt::ShiftModifier);
    pump();
    // Without this the four typed letters would be counted too. The one notice left shows that
    // replacing is not reported as a deletion and an insertion.
    received().clear();
    QTest::keyClick(m_edit, Qt::Key_X);
    pump();
    expectTextAndCursor("abx", 3);
    EXPECT_EQ(1, changeNotices(kLimitedField));
}

// Counts the paint events a widget receives.
class PaintCount final : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int paints = 0;
};

TEST_F(EntryField, ATypedKeyPaintsTheFieldOnceAndNothingBeneathIt) {
    QLineEdit* edit = m_edit;
    ASSERT_NE(nullptr, edit->parentWidget());
    // Lets paints still due from showing the dialog happen before the filters are installed and
    // start to count.
    pump();
    PaintedTexts painted(edit);
    PaintCount beneath(edit->parentWidget());
    for (const QChar key : QStringLiteral("ab")) {
        QTest::keyClicks(edit, QString(key));
        // Pumping after each key gives it its own paint; Qt may merge the updates of two keys into
        // one.
        pump();
    }
    // One paint a key, each showing the text the model holds by then; the
    // field covers its rectangle, so the dialog under it is left alone.
    EXPECT_EQ((std::vector<QString>{QStringLiteral("a"), QStringLiteral("ab")}), painted.texts);
    EXPECT_EQ(0, beneath.paints);
}

TEST_F(EntryField, ACharacterWithoutACodeIsNeverDrawn) {
    PaintedTexts painted(m_edit);
    typeCharacters(QStringLiteral("a\u20ACb"));
    pump();
    // Without a paint the loop below would check nothing and still pass.
    ASSERT_FALSE(painted.texts.empty());
    for (const QString& text : painted.texts) {
        EXPECT_FALSE(text.contains(QChar(0x20AC))) << text.toStdString();
    }
}

TEST_F(EntryField, ModelTextAndSelectionAreShown) {
    WinSetWindowText(m_field, "M\x81ller"); // code page 850
    pump();
    EXPECT_EQ(QStringLiteral("Müller"), m_edit->text());
    // The end is exclusive: 1 to 4 covers the characters at 1, 2 and 3, "üll" in "Müller".
    WinSendMsg(m_field, EM_SETSEL, MPFROM2SHORT(1, 4), nullptr);
    pump();
    EXPECT_EQ(QStringLiteral("üll"), m_edit->selectedText());
}

TEST_F(EntryField, SelectingWithTheKeyboardReachesTheModel) {
    QTest::keyClicks(m_edit, QStringLiteral("abcd"));
    QTest::keyClick(m_edit, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(m_edit, Qt::Key_Left, Qt::ShiftModifier);
    pump();
    const Window* window = findWindow(m_field);
    // The selection was made leftwards, from 4 to 2, so the test accepts the two ends in either
    // order.
    EXPECT_EQ(2, std::min(window->entry.selMin, window->entry.selMax));
    EXPECT_EQ(4, std::max(window->entry.selMin, window->entry.selMax));
}

TEST_F(EntryField, ReadOnlyFieldsCanBeSelectedButNotChanged) {
    const HWND readOnly = item(m_dialog, kReadOnlyField);
    auto* edit = qobject_cast<QLineEdit*>(widgetOf(readOnly));
    ASSERT_NE(nullptr, edit);
    WinSetFocus(HWND_DESKTOP, readOnly);
    pump();
    QTest::keyClicks(edit, QStringLiteral("99"));
    pump();
    EXPECT_EQ("42", modelTextOf(readOnly));
    EXPECT_EQ(QStringLiteral("42"), edit->text());
    edit->selectAll();
    EXPECT_EQ(QStringLiteral("42"), edit->selectedText());
    EXPECT_EQ(0, changeNotices(kReadOnlyField));
}

TEST_F(EntryField, TabMovesTheFocusInTheModelsOrder) {
    QTest::keyClick(m_edit, Qt::Key_Tab);
    pump();
    // The focus is kept on both sides, in the model and in Qt, and the two have to name the same
    // field.
    EXPECT_EQ(item(m_dialog, kReadOnlyField), focusWindow());
    EXPECT_TRUE(widgetOf(item(m_dialog, kReadOnlyField))->hasFocus());
    QTest::keyClick(widgetOf(focusWindow()), Qt::Key_Backtab, Qt::ShiftModifier);
    pump();
    EXPECT_EQ(m_field, focusWindow());
    EXPECT_TRUE(m_edit->hasFocus());
}

TEST_F(EntryField, EscapeCancelsTheDialog) {
    QTest::keyClick(m_edit, Qt::Key_Escape);
    pump();
    const Received* command = firstCommand();
    ASSERT_NE(nullptr, command);
    // The low 16 bits of mp1 hold the id of the command.
    EXPECT_EQ(ULONG(DID_CANCEL), command->mp1 & 0xFFFF);
}

TEST_F(EntryField, EnterPressesTheDefaultButton) {
    // The focus is in the field, not on the button, so the command has to come from the dialog's
    // handling of Enter.
    QTest::keyClick(m_edit, Qt::Key_Return);
    pump();
    const Received* command = firstCommand();
    ASSERT_NE(nullptr, command);
    EXPECT_EQ(ULONG(kOkButton), command->mp1 & 0xFFFF);
}

TEST_F(EntryField, ClickingAButtonWithoutPointerFocusLeavesTheFocus) {
    QTest::mouseClick(widgetOf(item(m_dialog, kOkButton)), Qt::LeftButton);
    pump();
    // The button still sends its command below; only the focus stays where it was, unlike with the
    // plain button in the next test.
    EXPECT_EQ(m_field, focusWindow());
    EXPECT_TRUE(m_edit->hasFocus());
    const Received* command = firstCommand();
    ASSERT_NE(nullptr, command);
    EXPECT_EQ(ULONG(kOkButton), command->mp1 & 0xFFFF);
}

TEST_F(EntryField, ClickingAnOrdinaryButtonFocusesIt) {
    QTest::mouseClick(widgetOf(item(m_dialog, kPlainButton)), Qt::LeftButton);
    pump();
    EXPECT_EQ(item(m_dialog, kPlainButton), focusWindow());
}

} // namespace
} // namespace pm::qt::test
