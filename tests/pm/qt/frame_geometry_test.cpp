// A top-level frame's size and place belong to the model: the widget tells
// the window system its size is fixed, and a maximised or full-screen state
// forced on it is undone without moving it or telling the model.
#include "pm/qt/geometry.h"
#include "qt_test_support.h"
#include "support/row_name.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

namespace pm::qt::test {
namespace {

class FrameGeometry : public QtHostTest {};

TEST_F(FrameGeometry, AFrameWithoutSizingBorderHasOneSize) {
    for (const USHORT id : {kControlsDialog, kBareDialog}) {
        const HWND dialog = loadDialog(id);
        const Window* window = findWindow(dialog);
        const QWidget* frame = widgetOf(dialog);
        const QSize size(int(window->cx), int(window->cy));
        EXPECT_EQ(size, frame->minimumSize()) << "dialog " << id;
        EXPECT_EQ(size, frame->maximumSize()) << "dialog " << id;
        EXPECT_EQ(size, frame->size()) << "dialog " << id;
    }
}

TEST_F(FrameGeometry, TheFixedSizeFollowsTheModel) {
    const HWND dialog = loadDialog(kControlsDialog);
    WinSetWindowPos(dialog, HWND_TOP, 0, 0, 300, 150, SWP_SIZE);
    pump();
    EXPECT_EQ(QSize(300, 150), widgetOf(dialog)->minimumSize());
    EXPECT_EQ(QSize(300, 150), widgetOf(dialog)->maximumSize());
    EXPECT_EQ(QSize(300, 150), widgetOf(dialog)->size());
}

struct ForcedState {
    const char* name;
    Qt::WindowState state;
};

class ForcedStateTest : public FrameGeometry, public testing::WithParamInterface<ForcedState> {};

TEST_P(ForcedStateTest, IsUndoneWithoutMovingTheFrameOrTellingTheModel) {
    const HWND dialog = loadDialogAt(kControlsDialog, 120, 80);
    QWidget* frame = widgetOf(dialog);
    const QRect before = frame->geometry();
    const Window* window = findWindow(dialog);
    const ModelRect model{window->x, window->y, window->cx, window->cy};

    // What a window manager's maximise does to the window.
    frame->setWindowState(GetParam().state);
    pump();
    pump();

    EXPECT_EQ(Qt::WindowNoState, frame->windowState());
    EXPECT_EQ(before, frame->geometry());
    window = findWindow(dialog);
    EXPECT_EQ(model, (ModelRect{window->x, window->y, window->cx, window->cy}));
}

// A window manager toggling the state ten times within a second, ending on
// the forced state: the requests past the first few of that second go
// unanswered, but once the second is over the frame is looked at again and
// the forced state undone.
TEST_P(ForcedStateTest, ABurstEndingOnTheForcedStateIsUndoneWhenTheSecondIsOver) {
    const HWND dialog = loadDialogAt(kControlsDialog, 120, 80);
    QWidget* frame = widgetOf(dialog);
    const QRect before = frame->geometry();
    for (int request = 0; request < 10; ++request) {
        frame->setWindowState(request % 2 == 0 ? Qt::WindowNoState : GetParam().state);
        pump();
    }
    if (frame->windowState() == Qt::WindowNoState) {
        // The undos were quick enough to answer the last request too.
        frame->setWindowState(GetParam().state);
        pump();
    }
    QElapsedTimer waited;
    waited.start();
    while (frame->windowState() != Qt::WindowNoState && waited.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    EXPECT_EQ(Qt::WindowNoState, frame->windowState());
    pump();
    EXPECT_EQ(before, frame->geometry());
}

INSTANTIATE_TEST_SUITE_P(States, ForcedStateTest,
                         testing::Values(ForcedState{"Maximised", Qt::WindowMaximized},
                                         ForcedState{"FullScreen", Qt::WindowFullScreen}),
                         testsupport::RowName());

} // namespace
} // namespace pm::qt::test
