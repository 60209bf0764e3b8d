#include "pm/qt/input_router.h"

#include "pm/win/input.h"
#include "pm/qt/desktop_integration.h"
#include "pm/qt/frame_view.h"
#include "pm/qt/qt_host.h"
#include "pm/qt/window_view.h"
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
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        m_button1Down = true;
        m_pressGlobal = global;
    } else if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        m_button1Down = false;
    }
    if (m_trackLoop != nullptr) {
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
        }
        return true;
    }
    const HWND hwnd = hwndOfWidget(watched);
    if (hwnd == NULLHANDLE || !watched->isWidgetType() || m_host.isPopupView(hwnd)) {
        return false; // an open pull-down handles its own keys
    }
    if (!isEffectivelyEnabled(topLevelOf(hwnd))) {
        return true;
    }
    const Window* window = findWindow(hwnd);
    const bool isEntry = window != nullptr && window->kind == WindowKind::EntryField;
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
        input::keyPress(VK_UP, modifiers);
        return true;
    case Qt::Key_Down:
        input::keyPress(VK_DOWN, modifiers);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (isEntry) {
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
    // The pointer may have moved, or even been released, before the model
    // got round to tracking: catch up first.
    followPointer(m_pointerGlobal);
    if (!m_button1Down) {
        return;
    }
    QEventLoop loop;
    m_trackLoop = &loop;
    loop.exec();
    m_trackLoop = nullptr;
    m_trackFrame = NULLHANDLE;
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
