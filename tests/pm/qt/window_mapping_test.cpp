// Every model window becomes the widget of its kind and follows its model:
// text, place and size, visibility, enabled state, focus, fonts, colours,
// alignment and styles.
#include "pm/qt/entry_field_view.h"
#include "pm/qt/font_mapping.h"
#include "pm/qt/frame_view.h"
#include "pm/qt/geometry.h"
#include "pm/qt/group_box_view.h"
#include "pm/qt/min_max_view.h"
#include "pm/qt/push_button_view.h"
#include "pm/qt/static_text_view.h"
#include "pm/qt/system_menu_view.h"
#include "pm/qt/title_bar_view.h"
#include "pm/wp/icon.h"
#include "qt_test_support.h"
#include "resources/resources.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <optional>
#include <string>

namespace pm::qt::test {
namespace {

class WindowMapping : public QtHostTest {};

/// The widget's rectangle inside its parent widget, in the model's terms.
ModelRect modelRectOf(const QWidget* widget) {
    // The parent's height is needed to turn the y axis over, so the widget must have a parent. In
    // a parent 200 high, a child 20 high at Qt top 150 has model y = 30.
    return modelRectFromQt(widget->geometry(), widget->parentWidget()->height());
}

ModelRect modelRectOf(HWND hwnd) {
    // The handle must belong to a living window, as the result is dereferenced unchecked. A
    // child's place is already relative to its parent's lower-left corner.
    const Window* window = findWindow(hwnd);
    return ModelRect{window->x, window->y, window->cx, window->cy};
}

TEST_F(WindowMapping, EachKindOfWindowGetsItsWidget) {
    const HWND dialog = loadDialog(kControlsDialog);
    ASSERT_NE(NULLHANDLE, dialog);
    // viewOf casts dynamically, so null means either no view at all or a view of another kind.
    EXPECT_NE(nullptr, viewOf<FrameView>(dialog));
    EXPECT_NE(nullptr, viewOf<TitleBarView>(item(dialog, FID_TITLEBAR)));
    EXPECT_NE(nullptr, viewOf<SystemMenuView>(item(dialog, FID_SYSMENU)));
    EXPECT_NE(nullptr, viewOf<MinMaxView>(item(dialog, FID_MINMAX)));
    EXPECT_NE(nullptr, viewOf<GroupBoxView>(item(dialog, kGroupBox)));
    EXPECT_NE(nullptr, viewOf<EntryFieldView>(item(dialog, kLimitedField)));
    EXPECT_NE(nullptr, viewOf<StaticTextView>(item(dialog, kFieldLabel)));
    EXPECT_NE(nullptr, viewOf<PushButtonView>(item(dialog, kOkButton)));
    EXPECT_TRUE(widgetOf(dialog)->isWindow());
    EXPECT_FALSE(widgetOf(item(dialog, kGroupBox))->isWindow());
    EXPECT_EQ(widgetOf(dialog), widgetOf(item(dialog, kLimitedField))->parentWidget());
}

// A host taken apart while its windows still exist (the layer empties it
// first, but nothing else needs to): every widget it made goes, each once,
// whatever order it keeps its views in, and the other host's stay.
TEST_F(WindowMapping, AHostTakenApartWithItsWindowsDeletesEachOfItsWidgetsOnce) {
    const HWND controls = loadDialog(kControlsDialog);
    const HWND bare = loadDialog(kBareDialog);
    QtHost& shown = qtHost();
    // A QPointer turns null when its widget is deleted, so the widgets' end can be checked without
    // touching freed memory.
    std::vector<QPointer<QWidget>> made;
    // This second host is built directly and told of each window by hand; QtHost::instance() must
    // go on naming the first one.
    auto other = std::make_unique<QtHost>(nullptr);
    // Parents before their children, as the layer creates them.
    std::vector<HWND> pending = {controls, bare};
    // The list grows while it is walked, and an insert may move its storage, so the loop goes by
    // index. Appending children at the end means that a parent has been handled before its
    // children come up.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        other->windowCreated(pending[i]);
        // A window for which the host has no widget is passed over, though its children are still
        // visited.
        if (QWidget* widget = other->widget(pending[i])) {
            made.emplace_back(widget);
        }
        const std::vector<HWND>& children = findWindow(pending[i])->children;
        pending.insert(pending.end(), children.begin(), children.end());
    }
    // Guards against an empty success: the two templates alone list twelve items, so a much
    // shorter list would mean the second host had barely built anything.
    ASSERT_GT(made.size(), 10u);
    // Both hosts serve the same window, each with a widget of its own.
    EXPECT_NE(shown.widget(controls), other->widget(controls));
    other.reset();
    EXPECT_EQ(&shown, QtHost::instance());
    const auto gone = std::count_if(
        made.begin(), made.end(), [](const QPointer<QWidget>& widget) { return widget.isNull(); });
    EXPECT_EQ(std::ptrdiff_t(made.size()), gone);
    EXPECT_NE(nullptr, shown.widget(controls));
    // The deletion must not reach the first host's children either, nor hide them.
    EXPECT_TRUE(shown.widget(item(controls, kLimitedField))->isVisible());
}

TEST_F(WindowMapping, TopLevelFrameSitsWhereTheModelPutsIt) {
    const HWND dialog = loadDialogAt(kControlsDialog, 100, 200);
    const Window* frame = findWindow(dialog);
    QWidget* widget = widgetOf(dialog);
    // The display height is used unscaled as pels, which holds only in a program run without a
    // scale factor.
    EXPECT_EQ(
        qtRectFromModel(ModelRect{100, 200, frame->cx, frame->cy}, LETTERSUM_TEST_SCREEN_HEIGHT),
        widget->geometry());
    EXPECT_TRUE(widget->isVisible());
}

TEST_F(WindowMapping, ChildrenSitWhereTheModelPutsThem) {
    const HWND dialog = loadDialog(kControlsDialog);
    // Entry fields are left out of this list because the margin makes their widgets larger than
    // the model's rectangle; they are checked separately below.
    for (USHORT id : {USHORT(kGroupBox), USHORT(kFieldLabel), USHORT(kWrappedText),
                      USHORT(kOkButton), USHORT(FID_TITLEBAR), USHORT(FID_SYSMENU)}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(modelRectOf(item(dialog, id)), modelRectOf(widgetOf(item(dialog, id))));
    }
    // An entry field with a margin draws it around the model's text area.
    const QRect field = widgetOf(item(dialog, kLimitedField))->geometry();
    const ModelRect text = modelRectOf(item(dialog, kLimitedField));
    // The text area is converted to the parent widget's coordinates, so that both rectangles can
    // be compared directly.
    const QRect inner = qtRectFromModel(text, findWindow(dialog)->cy);
    EXPECT_TRUE(field.contains(inner));
    EXPECT_GT(field.height(), inner.height());
}

TEST_F(WindowMapping, MovingAChildInTheModelMovesItsWidget) {
    const HWND dialog = loadDialog(kControlsDialog);
    const HWND label = item(dialog, kFieldLabel);
    // Both flags are needed: SWP_MOVE applies 20 and 30, SWP_SIZE applies 70 and 16.
    WinSetWindowPos(label, HWND_TOP, 20, 30, 70, 16, SWP_MOVE | SWP_SIZE);
    pump();
    EXPECT_EQ((ModelRect{20, 30, 70, 16}), modelRectOf(widgetOf(label)));
}

TEST_F(WindowMapping, TextVisibilityAndEnabledStateFollowTheModel) {
    const HWND dialog = loadDialog(kControlsDialog);
    const HWND label = item(dialog, kFieldLabel);
    auto* text = qobject_cast<QLabel*>(widgetOf(label));
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(QStringLiteral("Result"), text->text());
    // The hex escape ends at the r, which is no hex digit; a letter from a to f there would have
    // become part of it.
    WinSetWindowText(label, "Z\x81rich"); // code page 850: u with diaeresis
    pump();
    EXPECT_EQ(QStringLiteral("Zürich"), text->text());

    WinShowWindow(label, FALSE);
    pump();
    EXPECT_FALSE(text->isVisible());
    WinShowWindow(label, TRUE);
    pump();
    EXPECT_TRUE(text->isVisible());

    const HWND button = item(dialog, kPlainButton);
    WinEnableWindow(button, FALSE);
    pump();
    EXPECT_FALSE(widgetOf(button)->isEnabled());
    WinEnableWindow(button, TRUE);
    pump();
    EXPECT_TRUE(widgetOf(button)->isEnabled());
}

TEST_F(WindowMapping, FocusFollowsTheModel) {
    const HWND dialog = loadDialog(kControlsDialog);
    // The dialog manager gives the first tab stop the focus.
    EXPECT_EQ(item(dialog, kLimitedField), focusWindow());
    EXPECT_TRUE(widgetOf(item(dialog, kLimitedField))->hasFocus());
    WinSetFocus(HWND_DESKTOP, item(dialog, kRightField));
    pump();
    EXPECT_TRUE(widgetOf(item(dialog, kRightField))->hasFocus());
    EXPECT_FALSE(widgetOf(item(dialog, kLimitedField))->hasFocus());
}

TEST_F(WindowMapping, StaticsCarryAlignmentWordBreakFontAndColour) {
    const HWND dialog = loadDialog(kControlsDialog);
    auto* label = qobject_cast<QLabel*>(widgetOf(item(dialog, kFieldLabel)));
    ASSERT_NE(nullptr, label);
    // An exact comparison, so a stray extra alignment flag fails too.
    EXPECT_EQ(Qt::AlignRight | Qt::AlignVCenter, label->alignment());
    EXPECT_FALSE(label->wordWrap());

    auto* wrapped = qobject_cast<QLabel*>(widgetOf(item(dialog, kWrappedText)));
    ASSERT_NE(nullptr, wrapped);
    // This item has no DT_VCENTER, so its text starts at the top of the box.
    EXPECT_EQ(Qt::AlignHCenter | Qt::AlignTop, wrapped->alignment());
    EXPECT_TRUE(wrapped->wordWrap());
    // The colour reads as 0xRRGGBB, so 0xC00000 has red 192 and neither green nor blue.
    EXPECT_EQ(QColor::fromRgb(kWrappedTextColour),
              wrapped->palette().color(QPalette::Active, QPalette::WindowText));
    // QFontInfo reports the font really in use, not merely the family that was asked for.
    EXPECT_TRUE(QFontInfo(wrapped->font()).family().contains(QStringLiteral("Serif")));
    EXPECT_EQ(fontFromNameSize("10.Tms Rmn").pixelSize(), wrapped->font().pixelSize());
    // Its text does not fit one line of the box, so it takes several.
    EXPECT_GT(wrapped->heightForWidth(wrapped->width()), QFontMetrics(wrapped->font()).height());

    EXPECT_TRUE(widgetOf(item(dialog, kGroupBox))->font().bold());
}

TEST_F(WindowMapping, EntryFieldsCarryLimitReadOnlyAndAlignment) {
    const HWND dialog = loadDialog(kControlsDialog);
    auto* limited = qobject_cast<QLineEdit*>(widgetOf(item(dialog, kLimitedField)));
    auto* readOnly = qobject_cast<QLineEdit*>(widgetOf(item(dialog, kReadOnlyField)));
    auto* right = qobject_cast<QLineEdit*>(widgetOf(item(dialog, kRightField)));
    ASSERT_NE(nullptr, limited);
    ASSERT_NE(nullptr, readOnly);
    ASSERT_NE(nullptr, right);
    // The limit holds for what comes in; it counts the text in the field's
    // form, so the line edit itself takes more before conversion.
    EXPECT_LT(10, limited->maxLength());
    // Twelve characters go in through the widget, as typing would bring them, and the surplus two
    // must vanish from both the line edit and the model's text.
    limited->insert(QStringLiteral("0123456789AB"));
    pump();
    EXPECT_EQ(QStringLiteral("0123456789"), limited->text());
    EXPECT_EQ("0123456789", findWindow(item(dialog, kLimitedField))->text);
    EXPECT_FALSE(limited->isReadOnly());
    // Only the horizontal flag is tested, as the line edit's alignment may carry a vertical one as
    // well.
    EXPECT_TRUE(limited->alignment() & Qt::AlignLeft);
    EXPECT_TRUE(readOnly->isReadOnly());
    EXPECT_EQ(QStringLiteral("42"), readOnly->text());
    EXPECT_TRUE(readOnly->alignment() & Qt::AlignHCenter);
    // This field has no ENTRYFDATA, so the default limit applies, and it cuts text set by the
    // program as well as typed text. Forty characters are meant to exceed it.
    WinSetWindowText(item(dialog, kReadOnlyField), std::string(40, '7').c_str());
    pump();
    EXPECT_EQ(QString(ENTRYFIELD_DEFAULT_LIMIT, u'7'), readOnly->text());
    EXPECT_TRUE(right->alignment() & Qt::AlignRight);
}

TEST_F(WindowMapping, PushButtonsCarryDefaultAndPointerFocusStyles) {
    const HWND dialog = loadDialog(kControlsDialog);
    auto* ok = qobject_cast<QPushButton*>(widgetOf(item(dialog, kOkButton)));
    auto* plain = qobject_cast<QPushButton*>(widgetOf(item(dialog, kPlainButton)));
    ASSERT_NE(nullptr, ok);
    ASSERT_NE(nullptr, plain);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(plain->isDefault());
    // The model marks the mnemonic with a tilde, Qt with an ampersand.
    EXPECT_EQ(QStringLiteral("&OK"), ok->text());
    // The pointer never focuses a button natively: the model decides.
    EXPECT_EQ(Qt::TabFocus, ok->focusPolicy());
}

TEST_F(WindowMapping, SetIconGivesTheWindowEveryImageAndTheMenuButtonOne) {
    const HWND dialog = loadDialog(kControlsDialog);
    std::optional<DecodedIcon> icon = decodeIcon(lettersum::applicationIcon());
    ASSERT_TRUE(icon.has_value());
    const HPOINTER pointer = registerIcon(*icon);
    QWidget* button = widgetOf(item(dialog, FID_SYSMENU));
    // Taken before the icon is set, as the reference for the comparison below.
    const QImage without = button->grab().toImage();
    WinSendMsg(dialog, WM_SETICON, MPFROMLONG(pointer), nullptr);
    pump();
    QList<int> sides;
    for (const QSize& size : widgetOf(dialog)->windowIcon().availableSizes()) {
        sides.push_back(size.width());
    }
    // Sorted so that the comparison does not depend on the order in which Qt lists the sizes.
    std::sort(sides.begin(), sides.end());
    EXPECT_EQ((QList<int>{16, 20, 32, 40}), sides);
    EXPECT_NE(without, button->grab().toImage());
    // The dialog goes first, so the icon is not released while a window still uses it.
    WinDestroyWindow(dialog);
    releaseIcon(pointer);
}

TEST_F(WindowMapping, DestroyedWindowsLoseTheirWidgets) {
    const HWND dialog = loadDialog(kControlsDialog);
    // Both pointers are taken while the widgets live; they turn null on deletion, which may come
    // only with the deferred deletes that pump() sends.
    QPointer<QWidget> frame = widgetOf(dialog);
    QPointer<QWidget> field = widgetOf(item(dialog, kLimitedField));
    ASSERT_FALSE(frame.isNull());
    WinDestroyWindow(dialog);
    pump();
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(field.isNull());
    // Looking up a handle that no longer exists must give null, not a stale widget.
    EXPECT_EQ(nullptr, widgetOf(dialog));
}

TEST_F(WindowMapping, DialogUnitsFollowTheDialogFont) {
    // An empty font name stands for the default dialog font.
    const DialogUnitScale scale = qtHost().dialogUnitScale("");
    const DialogUnitScale expected = dialogUnitScaleFor(fontFromNameSize(kDefaultDialogFont));
    EXPECT_DOUBLE_EQ(expected.x, scale.x);
    EXPECT_DOUBLE_EQ(expected.y, scale.y);
    // A 200 x 120 dialog-unit frame is that many units plus border and title row.
    const HWND dialog = loadDialog(kControlsDialog);
    const FrameMetrics metrics = qtHost().frameMetrics();
    EXPECT_NEAR(200 * scale.x + 2 * metrics.border, findWindow(dialog)->cx, 1.0);
    EXPECT_NEAR(120 * scale.y + 2 * metrics.border + metrics.titleBarHeight, findWindow(dialog)->cy,
                1.0);
    // No tolerance here: the model's size is already in whole pels and the widget must take it
    // unchanged.
    EXPECT_EQ(findWindow(dialog)->cx, widgetOf(dialog)->width());
    EXPECT_EQ(findWindow(dialog)->cy, widgetOf(dialog)->height());
}

} // namespace
} // namespace pm::qt::test
