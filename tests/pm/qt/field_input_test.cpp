// Text that reaches the main dialog's entry field from the desktop, by every
// way it can come (a key, the clipboard, a drop, an input method): the
// field shows the text the model holds and analyses, the result fields show
// that text's numbers, and copying out of the field gives back what it shows.
#include "engine/analysis.h"
#include "engine/letter_values.h"
#include "qt_test_support.h"
#include "resources/dlg.h"
#include "shell/main_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QtTest/QTest>
#include <string>

namespace pm::qt::test {
namespace {

// Brings text into the main dialog's field and checks that the field, the model, the result fields
// and the clipboard agree, whichever way the text came. allCases pairs each input row with each
// route; the parameterised test hands the row's input to bringIn, pumps, and compares everything
// through expectShownModelAndResults. The FieldTyping tests use the same fixture for sequences a
// row cannot express, such as a second paste over the first or one into the middle. The clipboard
// is shared by all of them and overwritten by the copy in the check, so each paste sets it anew.
enum class Route { Key, Paste, Drop, InputMethod };

const char* routeName(Route route) {
    switch (route) {
    case Route::Key:
        return "Key";
    case Route::Paste:
        return "Paste";
    case Route::Drop:
        return "Drop";
    case Route::InputMethod:
        return "InputMethod";
    }
    // Reached only by a value outside the enumerators. Leaving out a default label lets the
    // compiler warn when a new route has no name here.
    return "";
}

/// Hands `text` to the line edit the way the route does.
void bringIn(QLineEdit* edit, Route route, const QString& text) {
    switch (route) {
    case Route::Key:
        // One key event carrying the whole text, as an input method without
        // preedit or a remote keyboard sends it.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text, Qt::NoModifier);
        break;
    case Route::Paste:
        QApplication::clipboard()->setText(text);
        edit->paste();
        break;
    case Route::Drop: {
        // A drag from another program enters the field, then drops there.
        QMimeData data;
        data.setText(text);
        // A point near the right edge, so that the drop lands behind any short text already there.
        const QPointF at(edit->width() - 2, edit->height() / 2);
        // The events only point to data, which therefore has to outlive both of them; sendEvent
        // returns once the event is handled.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        break;
    }
    case Route::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(edit, &commit);
        break;
    }
    }
}

struct InputRow {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores, and
    // must differ from row to row.
    const char* name;
    QString shown;     // what the field shows and copies out
    std::string model; // the model's text, code page 850
    QString input;
};

struct Case {
    InputRow row;
    Route route;
};

// GoogleTest finds this by the namespace of Case; without it a failure would print the parameter
// as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.row.name << " by " << routeName(c.route);
}

// These two strings must stay above inputRows: objects in one source file are initialised in
// order, and the rows are built from them.
const QString omegas250 = QStringLiteral("Ω").repeated(250);
const QString letters250 = QStringLiteral("a").repeated(250);

// A run of characters without a code gives one "?", so 250 omegas and " red fox" shrink from 258
// characters to 9 and nothing is cut. In the last row 250 letters, "?" and " red" make exactly
// 255, and " fox" falls away.
const InputRow inputRows[] = {
    {"ForeignWordsShowOneSubstituteEach", QStringLiteral("? ? ?"), "? ? ?",
     QStringLiteral("Ωμέγα 日本 😀")},
    {"CodePageCharactersStayEuroDoesNot", QStringLiteral("½ ß Æ ?"), "\xAB \xE1 \x92 ?",
     QStringLiteral("½ ß Æ €")},
    {"DecomposedAcuteIsTheComposedOne", QStringLiteral("José"), "Jos\x82",
     QStringLiteral("Jose\u0301")},
    {"NulShowsAndCountsAsTheSubstitute", QStringLiteral("red? fox"), "red? fox",
     QStringLiteral("red") + QChar(u'\0') + QStringLiteral(" fox")},
    {"LimitCountsTheConvertedText", QStringLiteral("? red fox"), "? red fox",
     omegas250 + QStringLiteral(" red fox")},
    {"ConvertedTextIsCutToTheLimit", letters250 + QStringLiteral("? red"),
     std::string(250, 'a') + "? red", letters250 + QStringLiteral("ΩΩ red fox")},
};

// Six rows by four routes give 24 cases, each holding its own copy of the row.
std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const InputRow& row : inputRows) {
        for (Route route : {Route::Key, Route::Paste, Route::Drop, Route::InputMethod}) {
            cases.push_back({row, route});
        }
    }
    return cases;
}

// The parameter exists only in TEST_P tests; those written with TEST_F on this fixture must not
// call GetParam.
class FieldInput : public MainDialogTest, public testing::WithParamInterface<Case> {
protected:
    // The text goes over as a C string, so a zero byte in it would end the analysis there; the
    // model holds "?" in place of a pasted NUL.
    static QString numberOf(const std::string& text, std::uint8_t mode) {
        return QString::number(
            AnalyseText(FILTER_ALL, LETTER_TABLE_CHALDEAN, text.c_str(), mode, 0));
    }

    void expectShownModelAndResults(const QString& shown, const std::string& model) {
        EXPECT_EQ(shown.toStdU16String(), m_text->text().toStdU16String());
        EXPECT_EQ(model, findWindow(item(m_dialog, IDC_TEXT))->text);
        EXPECT_EQ(numberOf(model, MODE_COMPOUND), m_compound->text());
        EXPECT_EQ(numberOf(model, MODE_SINGLE), m_single->text());
        // Copying gives back what the field shows.
        m_text->selectAll();
        m_text->copy();
        EXPECT_EQ(shown.toStdU16String(), QApplication::clipboard()->text().toStdU16String());
    }
};

TEST_P(FieldInput, ShowsAndAnalysesTheConvertedText) {
    const Case& c = GetParam();
    bringIn(m_text, c.route, c.row.input);
    pump();
    // Checked before the helper below, whose selectAll moves the cursor. The place is counted in
    // converted text: "José" from five code units leaves it at 4.
    EXPECT_EQ(c.row.shown.size(), m_text->cursorPosition());
    expectShownModelAndResults(c.row.shown, c.row.model);
}

INSTANTIATE_TEST_SUITE_P(Routes, FieldInput, testing::ValuesIn(allCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.row.name) + "_by" +
                                    routeName(info.param.route);
                         });

using FieldTyping = FieldInput;

TEST_F(FieldTyping, TypedOmegaShowsTheSubstituteAndCounts) {
    QTest::keyClicks(m_text, QStringLiteral("red"));
    QTest::sendKeyEvent(QTest::Click, m_text, Qt::Key_unknown, QStringLiteral("Ω"), Qt::NoModifier);
    QTest::keyClicks(m_text, QStringLiteral(" fox"));
    pump();
    expectShownModelAndResults(QStringLiteral("red? fox"), "red? fox");
    // Fixed numbers in addition to the helper's comparison: the helper calls AnalyseText itself
    // and would follow any change in it.
    EXPECT_EQ(QStringLiteral("13"), m_compound->text());
    EXPECT_EQ(QStringLiteral("4"), m_single->text());
}

TEST_F(FieldTyping, NulPastedBetweenWordsGivesTheNumbersOfBothWords) {
    QApplication::clipboard()->setText(QStringLiteral("red") + QChar(u'\0') +
                                       QStringLiteral(" fox"));
    m_text->paste();
    pump();
    // Text cut off at the NUL would leave "red" alone, which gives 11 and not 13.
    EXPECT_EQ(QStringLiteral("13"), m_compound->text());
    EXPECT_EQ(QStringLiteral("4"), m_single->text());
}

TEST_F(FieldTyping, DecomposedAndComposedNamesAreTheSame) {
    QApplication::clipboard()->setText(QStringLiteral("Jose\u0301 Smith"));
    m_text->paste();
    pump();
    // The slash keeps the two numbers apart, so one comparison covers both.
    const QString decomposed = m_compound->text() + u'/' + m_single->text();
    const std::string decomposedModel = findWindow(item(m_dialog, IDC_TEXT))->text;
    // With everything selected, the second paste replaces the first name instead of being added to
    // it.
    m_text->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("José Smith"));
    m_text->paste();
    pump();
    EXPECT_EQ(decomposedModel, findWindow(item(m_dialog, IDC_TEXT))->text);
    EXPECT_EQ(decomposed, m_compound->text() + u'/' + m_single->text());
    EXPECT_EQ(QStringLiteral("José Smith"), m_text->text());
}

TEST_F(FieldTyping, PasteIntoTheMiddleKeepsTheTextAfterTheCursor) {
    QTest::keyClicks(m_text, QStringLiteral("red fox"));
    m_text->setCursorPosition(3);
    pump();
    QApplication::clipboard()->setText(QStringLiteral("€€ big"));
    m_text->paste();
    pump();
    // The two euro signs become one "?", so "? big" adds five characters to the cursor's 3.
    EXPECT_EQ(8, m_text->cursorPosition());
    expectShownModelAndResults(QStringLiteral("red? big fox"), "red? big fox");
}

} // namespace
} // namespace pm::qt::test
