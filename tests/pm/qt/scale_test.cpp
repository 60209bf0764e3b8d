// Qt's scale factor 1.5: the model still counts pels (logical pixels), the
// screen shows them one and a half times as large, and the dialogs keep
// their layout.
#include "pm/qt/font_mapping.h"
#include "qt_test_support.h"

#include <QWindow>

namespace pm::qt::test {
namespace {

class Scaled : public QtHostTest {};

TEST_F(Scaled, WidgetsAreDrawnAtOneAndAHalfTimesTheirPels) {
    // WinDefDlgProc stands in for the application's procedure, so only the template and the host
    // shape the dialog.
    const HWND dialog = loadDialog(10000 /* IDD_MAIN */, WinDefDlgProc);
    QWidget* frame = widgetOf(dialog);
    ASSERT_NE(nullptr, frame->windowHandle());
    EXPECT_DOUBLE_EQ(1.5, frame->devicePixelRatioF());
    const QPixmap picture = frame->grab();
    // A grabbed pixmap counts device pixels while the model counts pels: a frame 301 pels wide
    // should give qRound(451.5), which is 452.
    EXPECT_EQ(qRound(findWindow(dialog)->cx * 1.5), picture.width());
    EXPECT_EQ(qRound(findWindow(dialog)->cy * 1.5), picture.height());
}

TEST_F(Scaled, DialogUnitsStayThoseOfTheFontInPels) {
    const DialogUnitScale scale = qtHost().dialogUnitScale("");
    const DialogUnitScale font = dialogUnitScaleFor(fontFromNameSize(kDefaultDialogFont));
    EXPECT_DOUBLE_EQ(font.x, scale.x);
    EXPECT_DOUBLE_EQ(font.y, scale.y);
    const HWND dialog = loadDialog(10000 /* IDD_MAIN */, WinDefDlgProc);
    const FrameMetrics metrics = qtHost().frameMetrics();
    // The template's 175 by 93 units cover the client area; the frame adds a border on both sides
    // and, in height, the title row. No factor of 1.5 appears, because all of this is in pels. The
    // tolerance of one absorbs rounding to whole pels.
    EXPECT_NEAR(175 * scale.x + 2 * metrics.border, findWindow(dialog)->cx, 1.0);
    EXPECT_NEAR(93 * scale.y + 2 * metrics.border + metrics.titleBarHeight, findWindow(dialog)->cy,
                1.0);
}

TEST_F(Scaled, EveryControlStaysInsideItsDialogBelowTheTitleRow) {
    for (USHORT id : {USHORT(10000), USHORT(50000)}) {
        SCOPED_TRACE(id);
        const HWND dialog = loadDialog(id, WinDefDlgProc);
        ASSERT_NE(NULLHANDLE, dialog);
        QWidget* frame = widgetOf(dialog);
        // A dialog without a title bar has only the border to keep clear of.
        int top = qtHost().frameMetrics().border;
        if (QWidget* title = widgetOf(item(dialog, FID_TITLEBAR))) {
            // QRect::bottom() is the last row inside the rectangle, so one more is the first row
            // below the title.
            top = title->geometry().bottom() + 1;
        }
        const QRect inside = frame->rect().adjusted(0, top, 0, 0);
        for (HWND child : findWindow(dialog)->children) {
            // These controls make up the title row itself and would fail the check by design.
            const USHORT childId = findWindow(child)->id;
            if (childId == FID_TITLEBAR || childId == FID_SYSMENU || childId == FID_MINMAX) {
                continue;
            }
            SCOPED_TRACE(childId);
            EXPECT_TRUE(inside.contains(widgetOf(child)->geometry()));
        }
        WinDestroyWindow(dialog);
        pump();
    }
}

} // namespace
} // namespace pm::qt::test
