// Read-only fields that the program changes are spoken: the sentence the
// announcer builds, when it is shown (once, after a pause; never at start-up
// or for a change that leaves the texts as they were), and that the focus
// stays where the user types.
#include "pm/qt/announcer.h"
#include "qt_test_support.h"
#include "resources/dlg.h"
#include "shell/main_dialog.h"
#include "support/row_name.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>
#include <string>

namespace pm::qt::test {
namespace {

struct SentenceRow {
    const char* name;
    const char* expected;
    QList<QPair<QString, QString>> namedTexts;
};

class AnnouncementText : public testing::TestWithParam<SentenceRow> {};

TEST_P(AnnouncementText, JoinsNamesAndTextsIntoOneSentence) {
    const SentenceRow& row = GetParam();
    EXPECT_EQ(QString::fromUtf8(row.expected), announcementText(row.namedTexts));
}

INSTANTIATE_TEST_SUITE_P(
    Rule, AnnouncementText,
    testing::Values(SentenceRow{"LaterNamesStartInLowerCase",
                                "Compound number 13, single number 4",
                                {{"Compound number", "13"}, {"Single number", "4"}}},
                    SentenceRow{"AcronymsAndSingleLettersKeepTheirCapitals",
                                "Total 5, ID 7, X 2",
                                {{"Total", "5"}, {"ID", "7"}, {"X", "2"}}},
                    SentenceRow{
                        "AFieldWithoutANameGivesItsText", "Sum 3, 9", {{"Sum", "3"}, {"", "9"}}},
                    SentenceRow{"EmptyTextsAreLeftOutAndTheNextOpensTheSentence",
                                "Single number 4",
                                {{"Compound number", ""}, {"Single number", "4"}}},
                    SentenceRow{"NothingToTell", "", {{"Compound number", ""}}}),
    testsupport::RowName());

/// Counts how often a widget is shown.
class ShowCounter final : public QObject {
public:
    template <typename Widgets>
    explicit ShowCounter(const Widgets& watched) {
        for (QObject* widget : watched) {
            widget->installEventFilter(this);
        }
    }
    int shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        shows += event->type() == QEvent::Show ? 1 : 0;
        return false;
    }
};

constexpr int kPatience = 5000; // ms: far beyond the pause, even on a loaded machine

class Announcements : public MainDialogTest {
protected:
    void SetUp() override {
        MainDialogTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_announcer = Announcer::of(widgetOf(m_dialog), false);
        ASSERT_NE(nullptr, m_announcer); // the dialog has read-only fields
        m_counter = std::make_unique<ShowCounter>(m_announcer->notices());
    }

    int shows() const { return m_counter->shows; }
    bool waitForShows(int count) {
        return QTest::qWaitFor([&] { return shows() >= count; }, kPatience) && shows() == count;
    }
    bool waitForQuiet() {
        return QTest::qWaitFor([&] { return !m_announcer->isWaiting(); }, kPatience);
    }

    Announcer* m_announcer = nullptr;
    std::unique_ptr<ShowCounter> m_counter;
};

TEST_F(Announcements, NothingIsSaidAtStartUp) {
    EXPECT_FALSE(m_announcer->isWaiting());
    EXPECT_FALSE(m_announcer->notice()->isVisible());
    EXPECT_EQ(QString(), m_announcer->lastAnnouncement());
}

TEST_F(Announcements, TypedTextIsToldOnceAfterThePauseAndTheFocusStays) {
    QTest::keyClicks(m_text, QStringLiteral("red fox"));
    // Every key changed the results; none has been told while typing.
    EXPECT_TRUE(m_announcer->isWaiting());
    EXPECT_EQ(0, shows());
    ASSERT_TRUE(waitForShows(1));
    EXPECT_TRUE(m_announcer->notice()->isVisible());
    EXPECT_EQ(QStringLiteral("Compound number 13, single number 4"),
              m_announcer->lastAnnouncement());
    EXPECT_TRUE(m_text->hasFocus());
    EXPECT_EQ(m_text, QApplication::focusWidget());
    EXPECT_EQ(item(m_dialog, IDC_TEXT), WinQueryFocus(HWND_DESKTOP));
    // A notification in a status line of its own, not inside the dialog:
    // the dialog is not named again before every announcement, and inside
    // a status line the role's name is not spoken before the sentence.
    QAccessibleInterface* notification =
        QAccessible::queryAccessibleInterface(m_announcer->notice());
    ASSERT_NE(nullptr, notification);
    EXPECT_EQ(QAccessible::Notification, notification->role());
    // What a screen reader reads: the sentence, as the accessible name.
    EXPECT_EQ(QStringLiteral("Compound number 13, single number 4"),
              notification->text(QAccessible::Name));
    QAccessibleInterface* statusLine = notification->parent();
    ASSERT_NE(nullptr, statusLine);
    EXPECT_EQ(QAccessible::StatusBar, statusLine->role());
    ASSERT_NE(nullptr, statusLine->parent());
    EXPECT_EQ(QAccessible::Application, statusLine->parent()->role());
}

TEST_F(Announcements, AKeyArrivingWhileTheyWaitRestartsThePause) {
    QTest::keyClicks(m_text, QStringLiteral("red fox"));
    ASSERT_TRUE(m_announcer->isWaiting());
    QTest::qWait(Announcer::pauseMs / 2);
    const int before = m_announcer->remainingPause();
    ASSERT_LT(before, Announcer::pauseMs * 3 / 4);
    // A key that changes no text (the cursor moves) but arrives from the
    // window system: the program's application object sees it first.
    QTest::keyClick(m_text, Qt::Key_Left);
    EXPECT_GT(m_announcer->remainingPause(), before);
    EXPECT_EQ(0, shows());
    ASSERT_TRUE(waitForShows(1));
    EXPECT_EQ(QStringLiteral("Compound number 13, single number 4"),
              m_announcer->lastAnnouncement());
}

TEST_F(Announcements, AKeyWhileNothingWaitsStartsNoPause) {
    QTest::keyClick(m_text, Qt::Key_Left);
    Announcer::keyArrived();
    EXPECT_FALSE(m_announcer->isWaiting());
}

TEST_F(Announcements, AChangeThatLeavesTheResultsSaysNothing) {
    QTest::keyClicks(m_text, QStringLiteral("red fox"));
    ASSERT_TRUE(waitForShows(1));
    // A trailing blank changes the text but neither result.
    QTest::keyClick(m_text, Qt::Key_Space);
    ASSERT_TRUE(waitForQuiet());
    // A result changed and put back within the pause.
    WinSetDlgItemText(m_dialog, IDC_COMPOUND, "99");
    WinSetDlgItemText(m_dialog, IDC_COMPOUND, "13");
    EXPECT_TRUE(m_announcer->isWaiting());
    ASSERT_TRUE(waitForQuiet());
    EXPECT_EQ(1, shows());
    EXPECT_EQ(QStringLiteral("Compound number 13, single number 4"),
              m_announcer->lastAnnouncement());
}

TEST_F(Announcements, OnlyTheFieldsThatChangedAreTold) {
    QTest::keyClicks(m_text, QStringLiteral("red fox"));
    ASSERT_TRUE(waitForShows(1));
    WinSetDlgItemText(m_dialog, IDC_SINGLE, "7");
    ASSERT_TRUE(waitForShows(2));
    EXPECT_EQ(QStringLiteral("Single number 7"), m_announcer->lastAnnouncement());
    // The next notice, shown for the new sentence; the first one keeps its
    // sentence for a screen reader that reads it late.
    EXPECT_TRUE(m_announcer->notice()->isVisible());
    int keptFirst = 0;
    for (QWidget* notice : m_announcer->notices()) {
        keptFirst +=
            notice != m_announcer->notice() &&
            notice->accessibleName() == QStringLiteral("Compound number 13, single number 4");
    }
    EXPECT_EQ(1, keptFirst);
}

// A dialog whose procedure fills its read-only field while it initialises.
MRESULT fillingDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG) {
        WinSetDlgItemText(hwnd, kReadOnlyField, "7");
    }
    return recordingDlgProc(hwnd, msg, mp1, mp2);
}

class DialogAnnouncements : public QtHostTest {};

TEST_F(DialogAnnouncements, TextSetBeforeTheDialogShowsIsNotToldButLaterChangesAre) {
    const HWND dialog = loadDialog(kControlsDialog, fillingDlgProc);
    Announcer* announcer = Announcer::of(widgetOf(dialog), false);
    ASSERT_NE(nullptr, announcer);
    EXPECT_FALSE(announcer->isWaiting());
    EXPECT_FALSE(announcer->notice()->isVisible());
    WinSetDlgItemText(dialog, kReadOnlyField, "8");
    ASSERT_TRUE(QTest::qWaitFor([&] { return announcer->notice()->isVisible(); }, kPatience));
    EXPECT_EQ(QStringLiteral("Result 8"), announcer->lastAnnouncement());
}

} // namespace
} // namespace pm::qt::test
