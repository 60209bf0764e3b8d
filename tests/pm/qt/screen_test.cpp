// Coordinates on the screen this program was started with: the model's
// lower-left origin and Qt's upper-left one agree at every corner.
#include "pm/qt/geometry.h"
#include "qt_test_support.h"
#include "support/row_name.h"

#include <QScreen>
#include <cmath>
#include <string>

namespace pm::qt::test {
namespace {

#ifdef LETTERSUM_TEST_SCALE
// The macro is a string, as the environment variable needs it, so it is parsed here to get a
// number.
const double kScale = std::stod(LETTERSUM_TEST_SCALE);
#else
const double kScale = 1.0;
#endif

/// The screen in pels: Qt's logical pixels, so a scale factor shrinks it.
Size expectedScreen() {
    // A display 1024 wide at a factor of 1.5 gives 682.67, rounded to 683 pels.
    return Size{LONG(std::lround(LETTERSUM_TEST_SCREEN_WIDTH / kScale)),
                LONG(std::lround(LETTERSUM_TEST_SCREEN_HEIGHT / kScale))};
}

class Screen : public QtHostTest {};

TEST_F(Screen, TheScreenSizeIsTheDisplaysInPels) {
    const Size screen = qtHost().screenSize();
    // One pel of slack allows for Qt rounding the scaled size differently. The system values below
    // must match the host exactly, since both are already in pels.
    EXPECT_NEAR(expectedScreen().cx, screen.cx, 1);
    EXPECT_NEAR(expectedScreen().cy, screen.cy, 1);
    EXPECT_EQ(screen.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    EXPECT_EQ(screen.cy, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
}

enum class Corner { LowerLeft, LowerRight, UpperLeft, UpperRight, Centre };

struct CornerRow {
    const char* name;
    Corner corner;
};

class ScreenCorners : public Screen, public testing::WithParamInterface<CornerRow> {};

// The model measures y from the bottom of the screen to the frame's lower edge, Qt from the top to
// its upper edge, so the Qt top is screen.cy - cy - y. On a screen 768 high, a frame 200 high has
// its Qt top at 568 for y = 0, and at 0 for y = 568.
TEST_P(ScreenCorners, AFrameAtACornerOfTheModelIsAtThatCornerOnScreen) {
    const HWND dialog = loadDialog(kControlsDialog);
    const Size screen = qtHost().screenSize();
    const LONG cx = findWindow(dialog)->cx;
    const LONG cy = findWindow(dialog)->cy;
    LONG x = 0;
    LONG y = 0;
    QPoint qtTopLeft;
    switch (GetParam().corner) {
    case Corner::LowerLeft:
        qtTopLeft = QPoint(0, screen.cy - cy);
        break;
    case Corner::LowerRight:
        x = screen.cx - cx;
        qtTopLeft = QPoint(screen.cx - cx, screen.cy - cy);
        break;
    case Corner::UpperLeft:
        y = screen.cy - cy;
        qtTopLeft = QPoint(0, 0);
        break;
    case Corner::UpperRight:
        x = screen.cx - cx;
        y = screen.cy - cy;
        qtTopLeft = QPoint(screen.cx - cx, 0);
        break;
    case Corner::Centre:
        x = (screen.cx - cx) / 2;
        y = (screen.cy - cy) / 2;
        // Derived from the truncated y, not halved again: with 567 pels to spare, y is 283 and the
        // Qt top 284.
        qtTopLeft = QPoint(x, screen.cy - cy - y);
        break;
    }
    WinSetWindowPos(dialog, HWND_TOP, x, y, 0, 0, SWP_MOVE);
    pump();
    QWidget* frame = widgetOf(dialog);
    // pos() includes a window-system frame and mapToGlobal does not, so both agree only if no such
    // decoration is added.
    EXPECT_EQ(qtTopLeft, frame->pos());
    EXPECT_EQ(qtTopLeft, frame->mapToGlobal(QPoint(0, 0)));
    EXPECT_TRUE(QRect(QPoint(0, 0), QSize(screen.cx, screen.cy)).contains(frame->geometry()));
    // The model reads back what it set.
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(dialog, &swp));
    EXPECT_EQ(x, swp.x);
    EXPECT_EQ(y, swp.y);
}

INSTANTIATE_TEST_SUITE_P(Rows, ScreenCorners,
                         testing::Values(CornerRow{"LowerLeft", Corner::LowerLeft},
                                         CornerRow{"LowerRight", Corner::LowerRight},
                                         CornerRow{"UpperLeft", Corner::UpperLeft},
                                         CornerRow{"UpperRight", Corner::UpperRight},
                                         CornerRow{"Centre", Corner::Centre}),
                         testsupport::RowName());

TEST_F(Screen, TheMainDialogOpensCentredTenPelsAboveTheMiddle) {
    // Without a profile record the main dialog takes its default place.
    const HWND dialog = loadDialog(10000 /* IDD_MAIN */, WinDefDlgProc);
    const Size screen = qtHost().screenSize();
    const LONG cx = findWindow(dialog)->cx;
    const LONG cy = findWindow(dialog)->cy;
    // Adding one before halving rounds an odd remainder up: 723 spare pels give x = 362. In y the
    // further 10 moves the frame up, since the model's y grows upwards.
    const LONG x = (screen.cx - cx + 1) / 2;
    const LONG y = (screen.cy - cy + 1) / 2 + 10;
    WinSetWindowPos(dialog, HWND_TOP, x, y, 0, 0, SWP_MOVE);
    pump();
    EXPECT_EQ(qtRectFromModel(ModelRect{x, y, cx, cy}, screen.cy), widgetOf(dialog)->geometry());
    // A dialog larger than the screen would get a negative offset from the centring above.
    EXPECT_LE(cx, screen.cx);
    EXPECT_LE(cy, screen.cy);
}

} // namespace
} // namespace pm::qt::test
