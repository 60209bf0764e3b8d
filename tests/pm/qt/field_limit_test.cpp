// The entry field's limit and its undo history: text refused or cut at the
// limit sounds the warning alarm once for each edit (not for each repeat of
// a held key) and tells a screen reader that the field is full; an edit that
// the field brought to its form (converted, cut) is one step of the line
// edit's undo history, so Ctrl+Z and Ctrl+Y work as for any other edit and
// the model follows.
#include "pm/dos/kernel.h"
#include "pm/qt/announcer.h"
#include "pm/qt/window_view.h"
#include "qt_test_support.h"
#include "resources/dlg.h"
#include "shell/main_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest/QTest>
#include <string>
#include <utility>
#include <vector>

namespace pm::qt::test {
namespace {

const QString kFull = QStringLiteral("ab ").repeated(85); // 255 characters

class FieldLimit : public MainDialogTest {
protected:
    void SetUp() override {
        MainDialogTest::SetUp();
        m_previousSink = setToneSink(
            [this](ULONG frequency, ULONG duration) { m_tones.emplace_back(frequency, duration); });
    }
    void TearDown() override {
        setToneSink(m_previousSink);
        MainDialogTest::TearDown();
    }

    std::string fieldModel() const { return findWindow(item(m_dialog, IDC_TEXT))->text; }
    QString told() const {
        Announcer* announcer = Announcer::of(m_text->window(), false);
        return announcer != nullptr ? announcer->lastAnnouncement() : QString();
    }
    void paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        m_text->paste();
        pump();
    }
    void key(Qt::Key key, const QString& text, bool autoRepeat = false) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, autoRepeat);
        QApplication::sendEvent(m_text, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text, autoRepeat);
        QApplication::sendEvent(m_text, &release);
        pump();
    }

    ToneSink m_previousSink;
    std::vector<std::pair<ULONG, ULONG>> m_tones;
};

const std::pair<ULONG, ULONG> kWarning{1000, 60};
const QString kFullMessage = QStringLiteral("Limit reached: 255 characters");

TEST_F(FieldLimit, APasteBeyondTheLimitIsCutWithOneAlarmAndTheMessage) {
    paste(QStringLiteral("a").repeated(300));
    EXPECT_EQ(255, m_text->text().size());
    EXPECT_EQ(std::string(255, 'a'), fieldModel());
    EXPECT_EQ((std::vector{kWarning}), m_tones);
    EXPECT_EQ(kFullMessage, told());
}

TEST_F(FieldLimit, AKeyIntoAFullFieldIsRefusedWithOneAlarmAndTheMessage) {
    paste(kFull);
    ASSERT_TRUE(m_tones.empty()); // exactly full: nothing refused
    key(Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(kFull, m_text->text());
    EXPECT_EQ(kFull.toStdString(), fieldModel());
    EXPECT_EQ((std::vector{kWarning}), m_tones);
    EXPECT_EQ(kFullMessage, told());
}

TEST_F(FieldLimit, AHeldKeyRepeatsItsRefusalSilently) {
    paste(kFull);
    key(Qt::Key_X, QStringLiteral("x"));
    for (int i = 0; i < 5; ++i) {
        key(Qt::Key_X, QStringLiteral("x"), true);
    }
    EXPECT_EQ(kFull, m_text->text());
    EXPECT_EQ(1u, m_tones.size());
    // Repeats that do not say so (a release before each, as some window
    // systems send them) are the same held key.
    key(Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(1u, m_tones.size());
    // Another key is another edit.
    key(Qt::Key_Z, QStringLiteral("z"));
    EXPECT_EQ(2u, m_tones.size());
}

TEST_F(FieldLimit, AnEditWithinTheLimitIsSilent) {
    paste(QStringLiteral("red fox"));
    key(Qt::Key_S, QStringLiteral("s"));
    EXPECT_TRUE(m_tones.empty());
    EXPECT_NE(kFullMessage, told());
}

struct UndoRow {
    const char* name;
    QString shown; // the field after the edit
    QString input;
};

class ConvertedEditUndo : public FieldLimit, public testing::WithParamInterface<UndoRow> {};

TEST_P(ConvertedEditUndo, CtrlZBringsBackTheTextBeforeAndCtrlYTheConvertedOne) {
    const UndoRow& row = GetParam();
    QTest::keyClicks(m_text, QStringLiteral("red "));
    m_text->setCursorPosition(4);
    pump();
    const QString before = m_text->text();
    paste(row.input);
    ASSERT_EQ(row.shown.toStdU16String(), m_text->text().toStdU16String());
    ASSERT_EQ(m_text->text(), qtText(fieldModel()));

    QTest::keyClick(m_text, Qt::Key_Z, Qt::ControlModifier);
    pump();
    EXPECT_EQ(before.toStdU16String(), m_text->text().toStdU16String());
    EXPECT_EQ(before, qtText(fieldModel()));
    EXPECT_EQ(QStringLiteral("11"), m_compound->text()); // "red"

    QTest::keyClick(m_text, Qt::Key_Y, Qt::ControlModifier);
    pump();
    EXPECT_EQ(row.shown.toStdU16String(), m_text->text().toStdU16String());
    EXPECT_EQ(m_text->text(), qtText(fieldModel()));
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, ConvertedEditUndo,
    testing::Values(
        UndoRow{"EuroBecomesTheSubstitute", QStringLiteral("red ?"), QStringLiteral("€")},
        UndoRow{"DecomposedAcuteIsComposed", QStringLiteral("red é"), QStringLiteral("e\u0301")},
        UndoRow{"ThreeHundredLettersAreCutToTheLimit",
                QStringLiteral("red ") + QStringLiteral("f").repeated(251),
                QStringLiteral("f").repeated(300)}),
    [](const testing::TestParamInfo<UndoRow>& info) { return std::string(info.param.name); });

TEST_F(FieldLimit, TypingPastTheLimitKeepsTheUndoHistory) {
    paste(kFull);
    key(Qt::Key_X, QStringLiteral("x"));
    QTest::keyClick(m_text, Qt::Key_Z, Qt::ControlModifier);
    pump();
    // Back before the paste: the refused key left no step of its own that
    // hid the paste from undo.
    EXPECT_EQ(QString(), m_text->text());
    EXPECT_EQ(std::string(), fieldModel());
}

} // namespace
} // namespace pm::qt::test
