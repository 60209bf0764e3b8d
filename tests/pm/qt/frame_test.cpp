// Frames drawn by the host: title bar, system-menu button and minimise
// button where the frame flags ask for them, the active and inactive look,
// the system menu as a popup of the model's items, moving by the title bar
// and by WM_TRACKFRAME, minimising.
#include "pm/qt/frame_painter.h"
#include "pm/qt/frame_view.h"
#include "pm/qt/geometry.h"
#include "pm/qt/pull_down_menu.h"
#include "pm/win/input.h"
#include "qt_test_support.h"
#include "support/row_name.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

namespace pm::qt::test {
namespace {

// These tests load a dialog into the model, drive it with synthetic Qt events or Win calls, let
// pump() deliver what is pending, and compare the model's windows with their widgets. Drags need
// an order of their own: the press starts tracking inside pump(), so the moves and the release are
// sent from a timer callback while that tracking runs. Model y counts up from the bottom of the
// screen and Qt y counts down from the top, so a downward drag lowers the expected y. Messages
// gathered in received() are cleared first where a test depends on what one action alone causes.
class Frame : public QtHostTest {
protected:
    /// The popup of the frame's system menu, if the model has it open.
    PullDownView* openPulldown(HWND dialog) {
        // A frame without a system menu, or a menu without children, gives null; otherwise the
        // first child is taken as the pulldown. That child is in the model before the menu opens,
        // since tests insert items into it then, so callers check visibility separately.
        const Window* systemMenu = findWindow(item(dialog, FID_SYSMENU));
        if (systemMenu == nullptr || systemMenu->children.empty()) {
            return nullptr;
        }
        return viewOf<PullDownView>(systemMenu->children.front());
    }

    /// A mouse event at `local` in `widget` as it lay when the press came:
    /// a frame moving under the pointer does not move the pointer.
    void sendMouse(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        // The origin is taken once per press. Mapping later events through the widget would add
        // the distance the frame has already moved: after a move of 20 to the right, the next
        // position would come out 20 too far.
        if (type == QEvent::MouseButtonPress) {
            m_pressOrigin = widget->mapToGlobal(QPoint(0, 0));
        }
        const QPointF global = QPointF(m_pressOrigin + local);
        // Following Qt's convention, a move names no button of its own, while `buttons` tells what
        // is still held; a release names the left button and passes an empty `buttons`.
        QMouseEvent event(type, QPointF(local), global,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        // sendEvent delivers before it returns, which is why the event can live on the stack.
        QApplication::sendEvent(widget, &event);
    }

    /// Runs `during` from inside the host's frame tracking, once the model
    /// has started it; true when it ran.
    bool whileTracking(QWidget* context, std::function<void()> during) {
        // The timer callback refers to these locals, so all of it has to happen before this
        // function returns; the timer ends with the scope.
        bool ran = false;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, context, [&] {
            // The flag is set and the timer stopped before `during` is called, so that it cannot
            // start a second time if it runs events itself.
            if (qtHost().isTracking() && !ran) {
                ran = true;
                poll.stop();
                during();
            }
        });
        poll.start();
        // Tracking runs nested in this call, so code placed after it would come too late to take
        // part in the drag. If tracking never starts, the callback never runs and the result is
        // false.
        pump();
        return ran;
    }

    /// Presses button 1 at `from` in `widget`, then, from inside the
    /// tracking, moves by `delta` and releases.
    void drag(QWidget* widget, QPoint from, QPoint delta) {
        // `from` and `delta` are in Qt coordinates, y downwards. The press goes out first because
        // it is what makes the model start tracking.
        sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
        EXPECT_TRUE(whileTracking(widget, [=, this] {
            // A stop half way makes the frame move while the drag is still going on, so an error
            // that adds up from one move to the next would show in the final position.
            sendMouse(widget, QEvent::MouseMove, from + delta / 2, Qt::LeftButton);
            sendMouse(widget, QEvent::MouseMove, from + delta, Qt::LeftButton);
            sendMouse(widget, QEvent::MouseButtonRelease, from + delta, Qt::NoButton);
        }));
        // The release must have ended the tracking by the time pump() returns.
        EXPECT_FALSE(qtHost().isTracking());
    }

    // grab() renders the widget together with its children, so a covered point gives the child's
    // colour. The point is used directly as an image pixel, which matches widget coordinates at a
    // device pixel ratio of 1.
    QColor pixelAt(QWidget* widget, QPoint point) {
        return widget->grab().toImage().pixelColor(point);
    }

    // Global position of the widget's top left corner at the latest press. It stays in use until
    // the next press, so a move or release must follow a press on the same widget.
    QPoint m_pressOrigin;
};

TEST_F(Frame, TheTitleRowLiesAlongTheTopInsideTheBorder) {
    const HWND dialog = loadDialog(kControlsDialog);
    const FrameMetrics metrics = qtHost().frameMetrics();
    QWidget* frame = widgetOf(dialog);
    const QRect menuButton = widgetOf(item(dialog, FID_SYSMENU))->geometry();
    const QRect title = widgetOf(item(dialog, FID_TITLEBAR))->geometry();
    const QRect minimize = widgetOf(item(dialog, FID_MINMAX))->geometry();
    EXPECT_EQ(QRect(metrics.border, metrics.border, metrics.titleBarHeight, metrics.titleBarHeight),
              menuButton);
    // QRect::right() is the last column inside the rectangle, so adding 1 gives the column where
    // the neighbour must begin, with neither gap nor overlap.
    EXPECT_EQ(menuButton.right() + 1, title.left());
    EXPECT_EQ(title.right() + 1, minimize.left());
    EXPECT_EQ(frame->width() - metrics.border, minimize.right() + 1);
    EXPECT_EQ(metrics.border, title.top());
    EXPECT_EQ(metrics.titleBarHeight, title.height());
}

TEST_F(Frame, NothingOfTheMainDialogLiesUnderTheTitleRow) {
    const HWND dialog = loadDialog(10000 /* IDD_MAIN */, WinDefDlgProc);
    ASSERT_NE(NULLHANDLE, dialog);
    const QRect title = widgetOf(item(dialog, FID_TITLEBAR))->geometry();
    // The area left for controls starts in the row after the title's last one and keeps clear of
    // the border on the other three sides.
    const QRect inside = widgetOf(dialog)->rect().adjusted(
        qtHost().frameMetrics().border, title.bottom() + 1, -qtHost().frameMetrics().border,
        -qtHost().frameMetrics().border);
    for (HWND child : findWindow(dialog)->children) {
        const Window* window = findWindow(child);
        // The title row's own parts are children of the frame too and lie outside that area by
        // design.
        if (window->id == FID_TITLEBAR || window->id == FID_SYSMENU || window->id == FID_MINMAX) {
            continue;
        }
        SCOPED_TRACE(window->id);
        EXPECT_TRUE(inside.contains(widgetOf(child)->geometry()));
    }
}

TEST_F(Frame, AFrameWithoutTitleBarHasOnlyItsBorder) {
    const HWND dialog = loadDialog(kBareDialog);
    EXPECT_EQ(NULLHANDLE, item(dialog, FID_TITLEBAR));
    EXPECT_EQ(NULLHANDLE, item(dialog, FID_SYSMENU));
    EXPECT_EQ(NULLHANDLE, item(dialog, FID_MINMAX));
    QWidget* frame = widgetOf(dialog);
    // The dark outer line of the dialog border, and the dialog surface inside.
    EXPECT_EQ(framePalette().dark, pixelAt(frame, QPoint(0, frame->height() / 2)));
    EXPECT_EQ(framePalette().dialogBackground,
              pixelAt(frame, QPoint(frame->width() / 2, frame->height() - 8)));
}

TEST_F(Frame, ActiveAndInactiveFramesLookDifferent) {
    const HWND first = loadDialog(kControlsDialog);
    QWidget* title = widgetOf(item(first, FID_TITLEBAR));
    // A point two pixels in from the left edge and half way down, where the plain title colour is
    // expected.
    const QPoint middle(2, title->height() / 2);
    ASSERT_TRUE(findWindow(first)->frame.active);
    EXPECT_TRUE(viewOf<FrameView>(first)->activeLook());
    EXPECT_EQ(framePalette().activeTitle, pixelAt(title, middle));

    // Loading a second dialog takes the activation away from the first. `title` still refers to
    // the first dialog's bar, which is grabbed again below to see its new colour.
    const HWND second = loadDialog(kControlsDialog);
    ASSERT_TRUE(findWindow(second)->frame.active);
    EXPECT_FALSE(viewOf<FrameView>(first)->activeLook());
    EXPECT_EQ(framePalette().inactiveTitle, pixelAt(title, middle));
    EXPECT_EQ(framePalette().activeTitle, pixelAt(widgetOf(item(second, FID_TITLEBAR)), middle));
}

TEST_F(Frame, TheTitleBarShowsTheFramesText) {
    const HWND dialog = loadDialog(kControlsDialog);
    EXPECT_EQ("Controls", findWindow(item(dialog, FID_TITLEBAR))->text);
    EXPECT_EQ(QStringLiteral("Controls"), widgetOf(dialog)->windowTitle());
    WinSetWindowText(dialog, "Renamed");
    pump();
    EXPECT_EQ(QStringLiteral("Renamed"), widgetOf(dialog)->windowTitle());
}

TEST_F(Frame, TheSystemMenuButtonOpensTheModelsItems) {
    const HWND dialog = loadDialog(kControlsDialog);
    QTest::mouseClick(widgetOf(item(dialog, FID_SYSMENU)), Qt::LeftButton);
    pump();
    PullDownView* popup = openPulldown(dialog);
    ASSERT_NE(nullptr, popup);
    ASSERT_TRUE(popup->isVisible());
    const QList<QAction*> actions = popup->actions();
    ASSERT_EQ(7, actions.size());
    // The separator's row only keeps the indexes in step with the actions; its text and state are
    // not compared.
    const struct {
        const char* text;
        bool enabled;
    } expected[] = {{"~Restore", false},  {"~Move", true}, {"~Size", false}, {"Mi~nimize", true},
                    {"Ma~ximize", false}, {"", true},      {"~Close", true}};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        if (i == 5) {
            EXPECT_TRUE(actions[i]->isSeparator());
            continue;
        }
        // The model marks a mnemonic with a tilde and Qt with an ampersand, so "Mi~nimize" is
        // expected as "Mi&nimize".
        EXPECT_EQ(QString::fromLatin1(expected[i].text).replace(u'~', u'&'), actions[i]->text());
        EXPECT_EQ(expected[i].enabled, actions[i]->isEnabled());
    }
    // It opens below its button.
    const QRect button = globalRect(widgetOf(item(dialog, FID_SYSMENU)));
    // bottomLeft() still lies in the button's last row, so the popup starts one pixel below it.
    EXPECT_EQ(button.bottomLeft() + QPoint(0, 1), popup->pos());
}

TEST_F(Frame, AltSpaceOpensTheSystemMenu) {
    const HWND dialog = loadDialog(kControlsDialog);
    // The key goes to the entry field and not to the frame, so it has to get past the field's own
    // handling of a space.
    QTest::keyClick(widgetOf(item(dialog, kLimitedField)), Qt::Key_Space, Qt::AltModifier);
    pump();
    PullDownView* popup = openPulldown(dialog);
    ASSERT_NE(nullptr, popup);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(isShowing(findWindow(item(dialog, FID_SYSMENU))->children.front()));
}

// The system-menu keys as Qt delivers them, on the field or button that has
// the focus: the model opens the system menu with its first choosable item
// highlighted, and nothing else happens.
struct SystemMenuKeyRow {
    const char* name;
    USHORT focusId;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

class FrameKeys : public Frame, public testing::WithParamInterface<SystemMenuKeyRow> {};

TEST_P(FrameKeys, OpenTheSystemMenuAndNothingElse) {
    const SystemMenuKeyRow& row = GetParam();
    const HWND dialog = loadDialog(kControlsDialog);
    QWidget* focus = widgetOf(item(dialog, row.focusId));
    WinSetFocus(HWND_DESKTOP, item(dialog, row.focusId));
    pump();
    // Messages from loading and focusing are dropped, so that firstCommand() further down speaks
    // only for the key.
    received().clear();
    QTest::keyClick(focus, row.key, row.modifiers);
    if (row.key == Qt::Key_Menu) {
        // On X11 the Menu key also comes as a request for a context menu.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                  focus->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(focus, &request);
    }
    pump();
    PullDownView* popup = openPulldown(dialog);
    ASSERT_NE(nullptr, popup);
    EXPECT_TRUE(popup->isVisible());
    // The first item that can be chosen (Restore cannot) is highlighted.
    ASSERT_NE(nullptr, popup->activeAction());
    EXPECT_EQ(QStringLiteral("&Move"), popup->activeAction()->text());
    // A field's own context menu would be a visible top-level QMenu, so any such window besides
    // the popup means the key was handled twice.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu*>(window) != nullptr && window != popup) {
            EXPECT_FALSE(window->isVisible()) << "another menu is open";
        }
    }
    EXPECT_EQ(nullptr, firstCommand());
    // A space that reached the field as typing would show up here.
    EXPECT_EQ(QString(), findWindow(item(dialog, kLimitedField))->text.c_str());
    // The model's focus stays on the control while Qt's focus moves to the popup; the two differ
    // on purpose as long as the menu is open.
    EXPECT_EQ(item(dialog, row.focusId), WinQueryFocus(HWND_DESKTOP));
    // The open menu has Qt's focus; Esc closes it and gives the focus back
    // to where the user was (which a screen reader then reads again).
    EXPECT_EQ(popup, QApplication::focusWidget());
    QTest::keyClick(popup, Qt::Key_Escape);
    pump();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(focus, QApplication::focusWidget());
    EXPECT_EQ(item(dialog, row.focusId), WinQueryFocus(HWND_DESKTOP));
}

// The rows vary the focused control as well as the key: on a button, a space handled as usual
// would press it and send a command, which the test rules out.
INSTANTIATE_TEST_SUITE_P(
    Keys, FrameKeys,
    testing::Values(SystemMenuKeyRow{"ShiftEsc", kLimitedField, Qt::Key_Escape, Qt::ShiftModifier},
                    SystemMenuKeyRow{"F10", kLimitedField, Qt::Key_F10, Qt::NoModifier},
                    SystemMenuKeyRow{"ShiftF10", kReadOnlyField, Qt::Key_F10, Qt::ShiftModifier},
                    SystemMenuKeyRow{"MenuKey", kLimitedField, Qt::Key_Menu, Qt::NoModifier},
                    SystemMenuKeyRow{"AltSpaceOnAButton", kPlainButton, Qt::Key_Space,
                                     Qt::AltModifier}),
    testsupport::RowName());

TEST_F(Frame, ChoosingCloseClosesTheDialog) {
    const HWND dialog = loadDialog(kControlsDialog);
    input::openSystemMenu(dialog);
    pump();
    PullDownView* popup = openPulldown(dialog);
    ASSERT_NE(nullptr, popup);
    received().clear();
    // Close is the last item, and trigger() stands for the user choosing it.
    popup->actions().back()->trigger();
    pump();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(isShowing(findWindow(item(dialog, FID_SYSMENU))->children.front()));
    bool cancelled = false;
    for (const Received& r : received()) {
        // The low 16 bits of mp1 carry the command id. Close reaches the dialog procedure as a
        // cancel command, and it is searched for among all messages since others may come before
        // it.
        cancelled = cancelled || (r.msg == WM_COMMAND && (r.mp1 & 0xFFFF) == DID_CANCEL);
    }
    EXPECT_TRUE(cancelled);
}

TEST_F(Frame, DismissingThePopupClosesTheModelsPulldown) {
    const HWND dialog = loadDialog(kControlsDialog);
    input::openSystemMenu(dialog);
    pump();
    PullDownView* popup = openPulldown(dialog);
    ASSERT_NE(nullptr, popup);
    ASSERT_TRUE(popup->isVisible());
    // Here the closing starts at the widget, and the model has to follow: both the popup and the
    // model's pulldown must be gone from view.
    QTest::keyClick(popup, Qt::Key_Escape);
    pump();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(isShowing(findWindow(item(dialog, FID_SYSMENU))->children.front()));
}

TEST_F(Frame, ApplicationItemsShowWithMnemonicsAndDisabledStates) {
    const HWND dialog = loadDialog(kControlsDialog);
    const HWND pulldown = findWindow(item(dialog, FID_SYSMENU))->children.front();
    // Both items go to the end of the model's pulldown before it opens. With the seven standard
    // ones that makes nine, the separator at index 7 and the command at index 8.
    MENUITEM separator{MIT_END, MIS_SEPARATOR, 0, 0, NULLHANDLE, 0};
    WinSendMsg(pulldown, MM_INSERTITEM, MPFROMP(&separator), nullptr);
    MENUITEM command{MIT_END, MIS_TEXT, MIA_DISABLED, 4711, NULLHANDLE, 0};
    WinSendMsg(pulldown, MM_INSERTITEM, MPFROMP(&command), MPFROMP("~Product & more"));
    input::openSystemMenu(dialog);
    pump();
    PullDownView* popup = openPulldown(dialog);
    ASSERT_NE(nullptr, popup);
    const QList<QAction*> actions = popup->actions();
    ASSERT_EQ(9, actions.size());
    EXPECT_TRUE(actions[7]->isSeparator());
    // The tilde becomes Qt's mnemonic mark, and the literal ampersand is doubled because Qt would
    // otherwise take it for a second mark.
    EXPECT_EQ(QStringLiteral("&Product && more"), actions[8]->text());
    EXPECT_FALSE(actions[8]->isEnabled());
}

TEST_F(Frame, ChoosingAnApplicationItemSendsItsCommand) {
    const HWND dialog = loadDialog(kControlsDialog);
    const HWND pulldown = findWindow(item(dialog, FID_SYSMENU))->children.front();
    MENUITEM command{MIT_END, MIS_TEXT, 0, 4711, NULLHANDLE, 0};
    WinSendMsg(pulldown, MM_INSERTITEM, MPFROMP(&command), MPFROMP("~Info"));
    input::openSystemMenu(dialog);
    pump();
    // The check below looks at the front of the list, so messages from opening the menu must not
    // be in it.
    received().clear();
    openPulldown(dialog)->actions().back()->trigger();
    pump();
    ASSERT_FALSE(received().empty());
    EXPECT_EQ(ULONG(WM_COMMAND), received().front().msg);
    EXPECT_EQ(ULONG(4711), received().front().mp1 & 0xFFFF);
}

TEST_F(Frame, DraggingTheTitleBarMovesTheFrame) {
    const HWND dialog = loadDialogAt(kControlsDialog, 100, 200);
    // Moving 40 to the right takes x from 100 to 140.
    drag(widgetOf(item(dialog, FID_TITLEBAR)), QPoint(30, 5), QPoint(40, 25));
    EXPECT_EQ(140, findWindow(dialog)->x);
    EXPECT_EQ(175, findWindow(dialog)->y); // 25 pels down is 25 less in the model
    // The model's y is the frame's lower edge. Its distance from the top of the screen is
    // therefore the screen height less y and less the frame's height.
    EXPECT_EQ(QPoint(140, LETTERSUM_TEST_SCREEN_HEIGHT - 175 - findWindow(dialog)->cy),
              widgetOf(dialog)->pos());
}

TEST_F(Frame, ADragThatEndedBeforeTrackingStillMovesTheFrame) {
    const HWND dialog = loadDialogAt(kControlsDialog, 100, 200);
    QWidget* title = widgetOf(item(dialog, FID_TITLEBAR));
    // Press, move and release all arrive before the model dispatches the press.
    sendMouse(title, QEvent::MouseButtonPress, QPoint(30, 5), Qt::LeftButton);
    sendMouse(title, QEvent::MouseMove, QPoint(10, 15), Qt::LeftButton);
    sendMouse(title, QEvent::MouseButtonRelease, QPoint(10, 15), Qt::NoButton);
    // Only now is the press dispatched, with the whole drag already over. From (30, 5) to (10, 15)
    // is 20 left and 10 down, so the frame goes from (100, 200) to (80, 190).
    pump();
    EXPECT_EQ(80, findWindow(dialog)->x);
    EXPECT_EQ(190, findWindow(dialog)->y);
}

TEST_F(Frame, TrackFrameFromTheDialogProcedureMovesAFrameWithoutTitleBar) {
    const HWND dialog = loadDialogAt(kBareDialog, 300, 300);
    QWidget* body = widgetOf(dialog);
    drag(body, QPoint(body->width() / 2, 4), QPoint(-50, -30));
    bool pressed = false;
    // The press has to reach the dialog procedure as a message, since without a title bar it is
    // the procedure that starts the tracking.
    for (const Received& r : received()) {
        pressed = pressed || r.msg == WM_BUTTON1DOWN;
    }
    EXPECT_TRUE(pressed);
    // 50 to the left gives 250, and 30 up in Qt adds 30 in the model, giving 330.
    EXPECT_EQ(250, findWindow(dialog)->x);
    EXPECT_EQ(330, findWindow(dialog)->y);
    const Window* window = findWindow(dialog);
    EXPECT_EQ(window->cx, body->width()); // moving keeps the size
}

TEST_F(Frame, PressingOnAStaticDragsTheDialogUnderIt) {
    const HWND dialog = loadDialogAt(kBareDialog, 300, 300);
    HWND text = NULLHANDLE;
    // The static is found by its kind, the last one winning if there are several.
    for (HWND child : findWindow(dialog)->children) {
        if (findWindow(child)->kind == WindowKind::Static) {
            text = child;
        }
    }
    ASSERT_NE(NULLHANDLE, text);
    // The press lands on the static's widget, yet the frame around it moves: 20 right and 10 down
    // take (300, 300) to (320, 290).
    drag(widgetOf(text), QPoint(5, 5), QPoint(20, 10));
    EXPECT_EQ(320, findWindow(dialog)->x);
    EXPECT_EQ(290, findWindow(dialog)->y);
}

TEST_F(Frame, EscapeDuringADragPutsTheFrameBack) {
    const HWND dialog = loadDialogAt(kControlsDialog, 100, 200);
    QWidget* title = widgetOf(item(dialog, FID_TITLEBAR));
    sendMouse(title, QEvent::MouseButtonPress, QPoint(30, 5), Qt::LeftButton);
    EXPECT_TRUE(whileTracking(title, [=, this] {
        // This is 60 right and 40 down from the press, so an uncancelled drag would end at (160,
        // 160).
        sendMouse(title, QEvent::MouseMove, QPoint(90, 45), Qt::LeftButton);
        QTest::keyClick(title, Qt::Key_Escape);
        // The button is still held when Esc comes, so a release follows; it must not apply the
        // abandoned position after all.
        sendMouse(title, QEvent::MouseButtonRelease, QPoint(90, 45), Qt::NoButton);
    }));
    EXPECT_EQ(100, findWindow(dialog)->x);
    EXPECT_EQ(200, findWindow(dialog)->y);
}

TEST_F(Frame, TheMinimiseButtonMinimisesAndKeepsTheRestoreWords) {
    const HWND dialog = loadDialogAt(kControlsDialog, 120, 140);
    const LONG cx = findWindow(dialog)->cx;
    const LONG cy = findWindow(dialog)->cy;
    QWidget* buttons = widgetOf(item(dialog, FID_MINMAX));
    // The click is aimed near the right end of the control, four pixels in from its edge.
    QTest::mouseClick(buttons, Qt::LeftButton, {}, QPoint(buttons->width() - 4, 4));
    pump();
    EXPECT_NE(0u, WinQueryWindowULong(dialog, QWL_STYLE) & WS_MINIMIZED);
    // The restore words keep the position and size from before minimising, so cx and cy were read
    // ahead of the click.
    EXPECT_EQ(120, WinQueryWindowUShort(dialog, QWS_XRESTORE));
    EXPECT_EQ(140, WinQueryWindowUShort(dialog, QWS_YRESTORE));
    EXPECT_EQ(cx, WinQueryWindowUShort(dialog, QWS_CXRESTORE));
    EXPECT_EQ(cy, WinQueryWindowUShort(dialog, QWS_CYRESTORE));
}

TEST_F(Frame, WithoutAWindowManagerAMinimisedFrameShowsAsItsIcon) {
    const HWND dialog = loadDialogAt(kControlsDialog, 120, 140);
    QWidget* frame = widgetOf(dialog);
    // Frame and field geometry are recorded before minimising, because restoring must bring back
    // exactly these.
    const QRect normal = frame->geometry();
    const QRect field = widgetOf(item(dialog, kLimitedField))->geometry();
    QWidget* buttons = widgetOf(item(dialog, FID_MINMAX));
    QTest::mouseClick(buttons, Qt::LeftButton, {}, QPoint(buttons->width() - 4, 4));
    pump();
    ASSERT_NE(0u, WinQueryWindowULong(dialog, QWL_STYLE) & WS_MINIMIZED);
    auto* view = viewOf<FrameView>(dialog);
    EXPECT_TRUE(view->showsAsIcon());
    // Looked up after minimising, so cx and cy are the minimised size. The lower left corner stays
    // at (120, 140), and the Qt rectangle is worked out from there.
    const Window* window = findWindow(dialog);
    EXPECT_EQ(
        qtRectFromModel(ModelRect{120, 140, window->cx, window->cy}, LETTERSUM_TEST_SCREEN_HEIGHT),
        frame->geometry());
    // Typing goes nowhere while the dialog is an icon.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xy"));
    pump();
    EXPECT_EQ("", findWindow(item(dialog, kLimitedField))->text);

    // The widget at the centre of the shrunken frame is taken as the icon, and a double click on
    // it restores the dialog.
    QWidget* icon = frame->childAt(frame->width() / 2, frame->height() / 2);
    ASSERT_NE(nullptr, icon);
    QTest::mouseDClick(icon, Qt::LeftButton);
    pump();
    EXPECT_EQ(0u, WinQueryWindowULong(dialog, QWL_STYLE) & WS_MINIMIZED);
    EXPECT_FALSE(view->showsAsIcon());
    EXPECT_EQ(normal, frame->geometry());
    EXPECT_TRUE(widgetOf(item(dialog, kLimitedField))->hasFocus());
    // The controls are where they were.
    EXPECT_EQ(field, widgetOf(item(dialog, kLimitedField))->geometry());
}

TEST_F(Frame, TheWindowManagerMinimisingTellsTheModel) {
    const HWND dialog = loadDialog(kControlsDialog);
    QWidget* frame = widgetOf(dialog);
    // Setting the state on the widget stands in for the window manager, so the change runs from Qt
    // to the model, in both directions of the toggle.
    frame->setWindowState(Qt::WindowMinimized);
    pump();
    EXPECT_NE(0u, WinQueryWindowULong(dialog, QWL_STYLE) & WS_MINIMIZED);
    frame->setWindowState(Qt::WindowNoState);
    pump();
    EXPECT_EQ(0u, WinQueryWindowULong(dialog, QWL_STYLE) & WS_MINIMIZED);
}

} // namespace
} // namespace pm::qt::test
