// One face per group of labels: which one-line labels form a group (same
// font asked for, same group box), the one font chosen for a group, and the
// main dialog's two result labels drawn alike and each within its box.
#include "pm/qt/font_mapping.h"
#include "pm/qt/label_group.h"
#include "pm/res/resource.h"
#include "qt_test_support.h"
#include "resources/dlg.h"
#include "shell/main_dialog.h"
#include "support/row_name.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <string>
#include <vector>

namespace pm::qt::test {
namespace {

// Tests at three levels that grouped labels get one font and that it fits. Real dialogs are loaded
// and their labels measured; a frame built by hand checks which labels labelGroupOf puts together;
// and sharedFittingFont is called directly with box widths derived from the installed fonts.
// Labels of the real dialog are looked up by their text, and the lookup gives nullptr if there is
// no such static or its widget is no QLabel, so callers assert on it first.
QLabel* labelWithText(HWND dialog, const std::string& text) {
    for (HWND child : findWindow(dialog)->children) {
        if (findWindow(child)->kind == WindowKind::Static && findWindow(child)->text == text) {
            return qobject_cast<QLabel*>(widgetOf(child));
        }
    }
    return nullptr;
}

// Measures the text as a single line against the width inside the label's margins. It does not
// suit wrapped text, which may be wider than its box and still be shown whole.
bool fitsItsBox(const QLabel* label) {
    return QFontMetrics(label->font()).horizontalAdvance(label->text()) <=
           label->contentsRect().width();
}

using LabelGroup = QtHostTest;

TEST_F(LabelGroup, ResultLabelsShareOneFaceAndSizeAndBothFit) {
    const HWND dialog = loadDialog(IDD_MAIN, MainDlgProc);
    ASSERT_NE(NULLHANDLE, dialog);
    const QLabel* compound = labelWithText(dialog, "Compound number");
    const QLabel* single = labelWithText(dialog, "Single number");
    ASSERT_NE(nullptr, compound);
    ASSERT_NE(nullptr, single);
    EXPECT_EQ(compound->font().family().toStdString(), single->font().family().toStdString());
    // font() holds the family asked for, QFontInfo the one the system really found. Both are
    // compared, so a substitution that differs between the labels is noticed.
    EXPECT_EQ(QFontInfo(compound->font()).family().toStdString(),
              QFontInfo(single->font()).family().toStdString());
    EXPECT_EQ(compound->font().pixelSize(), single->font().pixelSize());
    EXPECT_EQ(compound->font().bold(), single->font().bold());
    EXPECT_TRUE(fitsItsBox(compound)) << compound->font().family().toStdString();
    EXPECT_TRUE(fitsItsBox(single)) << single->font().family().toStdString();
}

TEST_F(LabelGroup, ProductInformationLinesEachFitTheirBox) {
    const HWND dialog = loadDialog(IDD_PRODUCTINFO);
    ASSERT_NE(NULLHANDLE, dialog);
    for (HWND child : findWindow(dialog)->children) {
        const Window* window = findWindow(child);
        auto* label = qobject_cast<QLabel*>(widgetOf(child));
        // Skips controls that are not labels, and word-break text, for which the one-line measure
        // in fitsItsBox means nothing.
        if (label == nullptr || (window->style & DT_WORDBREAK) != 0) {
            continue;
        }
        EXPECT_TRUE(fitsItsBox(label)) << window->text;
    }
}

// A frame of the test's own: two group boxes, labels in them with one font
// or another, one word-break text and one label in no box.
class LabelGroupMembers : public QtHostTest {
protected:
    // Model coordinates count from the bottom: the upper box covers y 150 to 290, the lower one y
    // 0 to 140, and both end at x 300. Labels at x 310 therefore lie in neither. Moving a control
    // can change its group and with it the expected rows.
    void SetUp() override {
        QtHostTest::SetUp();
        ULONG flags = FCF_NOBYTEALIGN;
        m_frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Groups", 0, 0, 0, 400, 300, NULLHANDLE,
                                  HWND_TOP, 1, &flags, nullptr);
        m_upperBox = child(SS_GROUPBOX, "Upper", 0, 150, 300, 140, nullptr);
        m_first = child(SS_TEXT | DT_RIGHT, "Compound number", 10, 160, 80, 14, &m_sans);
        m_second = child(SS_TEXT | DT_RIGHT, "Single number", 10, 200, 80, 14, &m_sans);
        m_serif = child(SS_TEXT, "Other font", 100, 160, 80, 14, &m_tms);
        m_wrapped = child(SS_TEXT | DT_WORDBREAK, "Wrapped", 100, 200, 80, 40, &m_sans);
        m_lowerBox = child(SS_GROUPBOX, "Lower", 0, 0, 300, 140, nullptr);
        m_lower = child(SS_TEXT, "Lower label", 10, 10, 80, 14, &m_sans);
        m_outside = child(SS_TEXT, "Outside", 310, 10, 80, 14, &m_sans);
        m_outsideToo = child(SS_TEXT, "Outside too", 310, 40, 80, 14, &m_sans);
    }

    HWND child(ULONG style, const char* text, LONG x, LONG y, LONG cx, LONG cy,
               PresParams* presParams) {
        // Labels and group boxes are siblings under the frame, so being in a box is a matter of
        // position and not of parentage. They share the id 0xFFFF, which is why the tests go by
        // handle.
        return WinCreateWindow(m_frame, WC_STATIC, text, style | WS_VISIBLE, x, y, cx, cy, m_frame,
                               HWND_TOP, 0xFFFF, nullptr, presParams);
    }

    PresParams m_sans{"9.WarpSans", {}};
    PresParams m_tms{"10.Tms Rmn", {}};
    HWND m_frame = NULLHANDLE;
    HWND m_upperBox = NULLHANDLE, m_first = NULLHANDLE, m_second = NULLHANDLE;
    HWND m_serif = NULLHANDLE, m_wrapped = NULLHANDLE, m_lowerBox = NULLHANDLE;
    HWND m_lower = NULLHANDLE, m_outside = NULLHANDLE, m_outsideToo = NULLHANDLE;
};

TEST_F(LabelGroupMembers, SameFontInTheSameGroupBox) {
    struct Row {
        const char* name;
        std::vector<HWND> expected;
        HWND label;
    };
    // Local to the test because the handles exist only after SetUp. The vectors are compared in
    // order, so a group must list m_first before m_second whichever of the two was asked about.
    const Row rows[] = {
        {"FirstOfAColumn", {m_first, m_second}, m_first},
        {"SecondOfAColumn", {m_first, m_second}, m_second},
        {"OtherFontIsAGroupOfItsOwn", {m_serif}, m_serif},
        {"OtherGroupBoxIsAnotherGroup", {m_lower}, m_lower},
        {"LabelsInNoBoxShareTheDialog", {m_outside, m_outsideToo}, m_outside},
        {"WordBreakTextIsInNoGroup", {}, m_wrapped},
        {"GroupBoxItselfIsInNoGroup", {}, m_upperBox},
    };
    for (const Row& row : rows) {
        // For a control that belongs to no group the result is an empty list, not a list with just
        // that control in it.
        EXPECT_EQ(row.expected, labelGroupOf(row.label)) << row.name;
    }
}

struct FitRow {
    const char* name;
    // The outcomes in the order they are fallen back to: the font asked for, its condensed face at
    // the same size, that face at a reduced size, and the lowest size permitted.
    enum class Expect { Regular, Condensed, Smaller, Smallest } expected;
    // The box of the wider text, given by how its regular width is changed.
    int widerBoxChange;
    // Gives the narrower text a box one pixel wide, which no size can fit.
    bool narrowerBoxTooSmall;
};

// Found by gtest through argument-dependent lookup; without it a failure would print the row as
// raw bytes.
void PrintTo(const FitRow& row, std::ostream* out) {
    *out << row.name;
}

class SharedFittingFontTest : public testing::TestWithParam<FitRow> {};

TEST_P(SharedFittingFontTest, OneFontInWhichAllFit) {
    const FitRow& row = GetParam();
    const QFont regular = fontFromNameSize("9.WarpSans");
    const QFont condensed = condensedFont(regular);
    // With no separate condensed face the expected outcomes could not be told apart, so the test
    // is skipped and not failed.
    if (condensed.family() == regular.family()) {
        GTEST_SKIP() << "no condensed face installed";
    }
    const QString wider = QStringLiteral("Compound number");
    const QString narrower = QStringLiteral("Single");
    const int regularWidth = QFontMetrics(regular).horizontalAdvance(wider);
    const int condensedWidth = QFontMetrics(condensed).horizontalAdvance(wider);
    int widerBox = regularWidth + row.widerBoxChange;
    // This row ignores widerBoxChange. One pixel less than the condensed width rules out the
    // condensed face at full size and forces a smaller one.
    if (row.expected == FitRow::Expect::Smaller) {
        widerBox = condensedWidth - 1;
    }
    const int narrowerBox =
        row.narrowerBoxTooSmall ? 1 : QFontMetrics(regular).horizontalAdvance(narrower);
    // The narrower text comes first and fits in three of the four rows. The wider one then
    // decides, so looking at the first text alone would choose wrongly.
    const TextInBox texts[] = {{narrower, narrowerBox}, {wider, widerBox}};
    const QFont chosen = sharedFittingFont(regular, texts);
    // Three quarters of the regular size, rounded up: 12 pixels give 39 / 4 = 9, and 13 give 42 /
    // 4 = 10.
    const int smallest = (regular.pixelSize() * 3 + 3) / 4;
    switch (row.expected) {
    case FitRow::Expect::Regular:
        EXPECT_EQ(regular, chosen);
        break;
    case FitRow::Expect::Condensed:
        // Compares whole fonts, so the size must be unchanged as well as the face condensed.
        EXPECT_EQ(condensed, chosen);
        break;
    case FitRow::Expect::Smaller:
        EXPECT_EQ(condensed.family(), chosen.family());
        EXPECT_LT(chosen.pixelSize(), regular.pixelSize());
        // The exact size depends on the installed font, so the test only bounds it and checks that
        // the wider text now fits.
        EXPECT_GE(chosen.pixelSize(), smallest);
        EXPECT_LE(QFontMetrics(chosen).horizontalAdvance(wider), widerBox);
        break;
    case FitRow::Expect::Smallest:
        EXPECT_EQ(condensed.family(), chosen.family());
        // Fit is not checked here: the lower limit on the size wins even though the text is still
        // too wide for its box.
        EXPECT_EQ(smallest, chosen.pixelSize());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SharedFittingFontTest,
    testing::Values(FitRow{"BothFitTheRegularFace", FitRow::Expect::Regular, 0, false},
                    FitRow{"OneTooWideCondensesBoth", FitRow::Expect::Condensed, -1, false},
                    FitRow{"TooWideEvenCondensedIsSmaller", FitRow::Expect::Smaller, 0, false},
                    FitRow{"NothingFitsIsTheSmallestSize", FitRow::Expect::Smallest, 0, true}),
    testsupport::RowName());

} // namespace
} // namespace pm::qt::test
