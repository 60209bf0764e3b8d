#include "pm/qt/input_router.h"

#include "pm/qt/desktop_integration.h"
#include "pm/qt/frame_view.h"
#include "pm/qt/help_text_view.h"
#include "pm/qt/minimized_icon.h"
#include "pm/qt/qt_host.h"
#include "pm/qt/window_list_popup.h"
#include "pm/qt/window_view.h"
#include "pm/win/input.h"
#include "pm/win/window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace pm::qt {
namespace {

USHORT keyModifiers(Qt::KeyboardModifiers modifiers) {
    USHORT flags = 0;
    if (modifiers & Qt::ShiftModifier) {
        flags |= KC_SHIFT;
    }
    if (modifiers & Qt::ControlModifier) {
        flags |= KC_CTRL;
    }
    if (modifiers & Qt::AltModifier) {
        flags |= KC_ALT;
    }
    return flags;
}

} // namespace

InputRouter::InputRouter(QtHost& host) : m_host(host) {
    qApp->installEventFilter(this);
}

InputRouter::~InputRouter() {
    if (qApp != nullptr) {
        qApp->removeEventFilter(this);
    }
}

bool InputRouter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        m_lastInputWasKey = true;
        return filterKey(watched, static_cast<QKeyEvent*>(event));
    case QEvent::ContextMenu:
        // The Menu key also arrives as a context-menu request; the key
        // itself already went to the model.
        return static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard &&
               hwndOfWidget(watched) != NULLHANDLE;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return filterPointer(watched, event);
    default:
        return false;
    }
}

bool InputRouter::filterPointer(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) {
        return false; // the same event reaches the widget after its window
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    m_pointerGlobal = global;
    if (event->type() == QEvent::MouseButtonPress) {
        m_lastInputWasKey = false;
    }
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        m_button1Down = true;
        m_pressGlobal = global;
    } else if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        m_button1Down = false;
    }
    if (m_trackLoop != nullptr) {
        if (m_keyboardTrack) {
            // A click ends a move by keyboard where the frame is.
            if (event->type() == QEvent::MouseButtonPress) {
                m_trackLoop->quit();
            }
            return true;
        }
        followPointer(global);
        if (!m_button1Down) {
            m_trackLoop->quit();
        }
        return true;
    }
    const HWND hwnd = hwndOfWidget(watched);
    if (hwnd == NULLHANDLE || m_host.isPopupView(hwnd)) {
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // The owner of a running modal dialog takes no input; its dialog
        // comes to the front instead.
        if (!isEffectivelyEnabled(topLevelOf(hwnd))) {
            if (QWidget* active = m_host.widget(activeWindow())) {
                bringToFront(active, true);
            }
            return true;
        }
    }
    return false;
}

bool InputRouter::filterKey(QObject* watched, QKeyEvent* event) {
    if (m_trackLoop != nullptr) {
        if (event->key() == Qt::Key_Escape) {
            // Cancelled: back to where the frame was, and no more following.
            WinSetWindowPos(m_trackFrame, HWND_TOP, m_trackX, m_trackY, 0, 0, SWP_MOVE);
            m_trackFrame = NULLHANDLE;
            m_trackLoop->quit();
        } else if (m_keyboardTrack) {
            moveByKey(event);
        }
        return true; // while moving, no key reaches a control
    }
    const HWND hwnd = hwndOfWidget(watched);
    if (hwnd == NULLHANDLE || !watched->isWidgetType() || m_host.isPopupView(hwnd)) {
        return false; // an open pull-down handles its own keys
    }
    // The platform's window list, from any of our windows, also from the
    // owner of a modal dialog and from a minimised frame.
    if (event->key() == Qt::Key_Escape && (event->modifiers() & Qt::ControlModifier) != 0) {
        showWindowList(m_host.widget(topLevelOf(hwnd)));
        return true;
    }
    if (!isEffectivelyEnabled(topLevelOf(hwnd))) {
        return true;
    }
    // A frame shown as its icon: the icon takes the keys that restore it,
    // the frame's own keys (system menu, Esc, F1) go on to the model.
    if (dynamic_cast<MinimizedIcon*>(watched) != nullptr) {
        const bool frameKey =
            event->key() == Qt::Key_Escape || event->key() == Qt::Key_F1 ||
            event->key() == Qt::Key_F10 || event->key() == Qt::Key_Menu ||
            (event->key() == Qt::Key_Space && (event->modifiers() & Qt::AltModifier) != 0);
        if (!frameKey) {
            return false;
        }
    }
    const Window* window = findWindow(hwnd);
    const bool isEntry = window != nullptr && window->kind == WindowKind::EntryField;
    // The help text moves its caret and scrolls with the arrows itself.
    const bool isHelpText = window != nullptr && HelpTextView::isHelpText(*window);
    const USHORT modifiers = keyModifiers(event->modifiers());
    switch (event->key()) {
    case Qt::Key_Tab:
        input::keyPress(VK_TAB, modifiers);
        return true;
    case Qt::Key_Backtab:
        input::keyPress(VK_BACKTAB, modifiers);
        return true;
    case Qt::Key_Escape:
        input::keyPress(VK_ESC, modifiers);
        return true;
    case Qt::Key_Return:
        input::keyPress(VK_NEWLINE, modifiers);
        return true;
    case Qt::Key_Enter:
        input::keyPress(VK_ENTER, modifiers);
        return true;
    case Qt::Key_F1:
        input::keyPress(VK_F1, modifiers);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (isHelpText) {
            return false;
        }
        input::keyPress(event->key() == Qt::Key_Up ? VK_UP : VK_DOWN, modifiers);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (isEntry || isHelpText) {
            return false;
        }
        input::keyPress(event->key() == Qt::Key_Left ? VK_LEFT : VK_RIGHT, modifiers);
        return true;
    case Qt::Key_Space:
        if ((event->modifiers() & Qt::AltModifier) != 0) {
            input::keyPress(VK_SPACE, modifiers);
            return true;
        }
        return false;
    case Qt::Key_F10:
    case Qt::Key_Menu:
        input::keyPress(VK_MENU, modifiers);
        return true;
    default:
        return false;
    }
}

// ------------------------------------------------------ frame tracking

void InputRouter::trackFrame(HWND frame, ULONG flags) {
    const Window* window = findWindow(frame);
    // Our frames have no sizing border, so only moving is tracked.
    if (window == nullptr || (flags & TF_MOVE) != TF_MOVE || m_trackLoop != nullptr ||
        window->parent != HWND_DESKTOP) {
        return;
    }
    if (!windowsCanBePlaced()) {
        // The compositor moves the window itself, following the pointer
        // from the press that started this; where it ends up stays its own.
        if (QWidget* widget = m_host.widget(frame); widget != nullptr && widget->windowHandle()) {
            widget->windowHandle()->startSystemMove();
        }
        return;
    }
    m_trackFrame = frame;
    m_trackStart = m_pressGlobal;
    m_trackX = window->x;
    m_trackY = window->y;
    // Asked for from the keyboard (the system menu's Move chosen by a key):
    // the arrows move the frame, or the window manager's own keyboard move
    // does where it offers one.
    m_keyboardTrack = m_lastInputWasKey && !m_button1Down;
    if (m_keyboardTrack && windowManagerRunning()) {
        QWidget* widget = m_host.widget(frame);
        if (widget != nullptr && startKeyboardMoveByWindowManager(widget)) {
            m_trackFrame = NULLHANDLE;
            m_keyboardTrack = false;
            return;
        }
    }
    if (!m_keyboardTrack) {
        // The pointer may have moved, or even been released, before the
        // model got round to tracking: catch up first.
        followPointer(m_pointerGlobal);
        if (!m_button1Down) {
            m_trackFrame = NULLHANDLE;
            return;
        }
    }
    QEventLoop loop;
    m_trackLoop = &loop;
    loop.exec();
    m_trackLoop = nullptr;
    m_trackFrame = NULLHANDLE;
    m_keyboardTrack = false;
}

void InputRouter::moveByKey(const QKeyEvent* event) {
    const Window* window = findWindow(m_trackFrame);
    if (window == nullptr) {
        m_trackLoop->quit();
        return;
    }
    // Steps of 8 pels, of 1 pel with Ctrl; the model's y grows upward.
    const LONG step = (event->modifiers() & Qt::ControlModifier) != 0 ? 1 : kKeyboardMoveStep;
    LONG dx = 0;
    LONG dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = step;
        break;
    case Qt::Key_Down:
        dy = -step;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_trackLoop->quit(); // the frame stays where it is
        return;
    default:
        return;
    }
    WinSetWindowPos(m_trackFrame, HWND_TOP, window->x + dx, window->y + dy, 0, 0, SWP_MOVE);
}

void InputRouter::endTracking() {
    if (m_trackLoop != nullptr) {
        m_trackLoop->quit();
    }
}

void InputRouter::followPointer(const QPoint& global) {
    const QPoint delta = global - m_trackStart;
    const Window* window = m_trackFrame != NULLHANDLE ? findWindow(m_trackFrame) : nullptr;
    if (window == nullptr) {
        if (m_trackLoop != nullptr) {
            m_trackLoop->quit();
        }
        return;
    }
    const LONG x = m_trackX + delta.x();
    const LONG y = m_trackY - delta.y();
    if (x != window->x || y != window->y) {
        WinSetWindowPos(m_trackFrame, HWND_TOP, x, y, 0, 0, SWP_MOVE);
    }
}

} // namespace pm::qt
