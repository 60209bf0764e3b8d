// The model's lower-left, y-up coordinates against Qt's upper-left, y-down.
#include "pm/qt/geometry.h"
#include "support/row_name.h"

#include <gtest/gtest.h>
#include <string>

namespace pm::qt {
namespace {

// Checks the conversion between Qt rectangles and points and the model's in both directions. A
// RectRow gives the same rectangle in both systems as literals, and the one test body converts it
// each way, so a mistake cannot cancel itself out in a round trip. Points have a test of their
// own, because they flip by a different rule.
struct RectRow {
    const char* name;
    QRect qt;
    ModelRect model;
    int parentHeight;
};

class RectConversion : public testing::TestWithParam<RectRow> {};

TEST_P(RectConversion, GoesBothWays) {
    const RectRow& row = GetParam();
    // Both sides name a different edge, so the height enters the flip: Qt y = parentHeight - model
    // y - height. For LowerLeftCornerOf768 that is 768 - 0 - 100 = 668.
    EXPECT_EQ(row.qt, qtRectFromModel(row.model, row.parentHeight));
    EXPECT_EQ(row.model, modelRectFromQt(row.qt, row.parentHeight));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RectConversion,
    testing::Values(
        RectRow{"LowerLeftCornerOf768", QRect(0, 668, 200, 100), ModelRect{0, 0, 200, 100}, 768},
        RectRow{"UpperLeftCornerOf768", QRect(0, 0, 200, 100), ModelRect{0, 668, 200, 100}, 768},
        RectRow{"CentredOn1024x768", QRect(312, 224, 400, 300), ModelRect{312, 244, 400, 300}, 768},
        RectRow{"LowerLeftCornerOf480", QRect(0, 380, 200, 100), ModelRect{0, 0, 200, 100}, 480},
        RectRow{"PartlyBelowTheScreen", QRect(10, 470, 100, 20), ModelRect{10, -10, 100, 20}, 480},
        RectRow{"PartlyLeftOfTheScreen", QRect(-8, 100, 40, 40), ModelRect{-8, 340, 40, 40}, 480},
        RectRow{"ChildInAFrame", QRect(12, 20, 160, 14), ModelRect{12, 126, 160, 14}, 160}),
    testsupport::RowName());

TEST(PointConversion, BottomRowIsRowZero) {
    // A point names a pixel row, not an edge, so one is subtracted: 768 - 1 - 0 = 767.
    EXPECT_EQ(QPoint(5, 767), qtPointFromModel(5, 0, 768));
    EXPECT_EQ(QPoint(5, 0), qtPointFromModel(5, 767, 768));
    EXPECT_EQ(QPoint(5, 0), modelPointFromQt(QPoint(5, 767), 768));
    EXPECT_EQ(QPoint(7, 479), modelPointFromQt(QPoint(7, 0), 480));
}

} // namespace
} // namespace pm::qt
