#include "pm/qt/frame_view.h"

#include "pm/qt/desktop_integration.h"
#include "pm/qt/frame_metrics.h"
#include "pm/qt/frame_painter.h"
#include "pm/qt/icon_conversion.h"
#include "pm/qt/minimized_icon.h"
#include "pm/qt/qt_host.h"
#include "pm/win/input.h"
#include "pm/win/switch_list.h"
#include "pm/wp/icon.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

namespace pm::qt {

HWND frameOf(HWND hwnd) {
    for (const Window* w = findWindow(hwnd); w != nullptr; w = findWindow(w->parent)) {
        if (w->kind == WindowKind::Frame) {
            return w->hwnd;
        }
    }
    return NULLHANDLE;
}

namespace {

// A top-level frame with an owner is a dialog of its owner: the desktop
// keeps it above the owner's frame and out of its task list. A frame owned
// by the desktop itself (a message box) is a dialog of the whole program.
bool isOwnedFrame(const Window* window) {
    return window != nullptr && window->owner != NULLHANDLE &&
           (window->owner == HWND_DESKTOP || findWindow(window->owner) != nullptr);
}

} // namespace

FrameView::FrameView(HWND hwnd, QWidget* parent) : QWidget(parent), WindowView(hwnd) {
    if (parent == nullptr) {
        const bool owned = isOwnedFrame(findWindow(hwnd));
        setWindowFlags((owned ? Qt::Dialog : Qt::Window) | Qt::FramelessWindowHint);
    }
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, framePalette().dialogBackground);
    setPalette(palette);
}

void FrameView::sync(const Window& window, Change what) {
    if (has(what, Change::Text) || has(what, Change::SwitchEntry)) {
        m_title = qtText(window.text);
        syncTaskList(window);
    }
    if (has(what, Change::Icon)) {
        const DecodedIcon* icon = iconFromPointer(window.frame.icon);
        m_windowIcon = icon != nullptr ? qiconFromDecoded(*icon) : QIcon();
        if (isWindow()) {
            // A window is never iconless: a frame without an icon of its own
            // (the main dialog when its file icon is not found, the dialogs
            // it owns) shows the program's own icon to the desktop, in every
            // size of the art. The frame draws only an icon of its own.
            const QtHost* host = QtHost::instance();
            setWindowIcon(!m_windowIcon.isNull() || host == nullptr ? m_windowIcon
                                                                    : host->programIcon());
        }
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            child->update();
        }
    }
    if (has(what, Change::Activation)) {
        m_active = window.frame.active;
        update();
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            child->update();
        }
        if (m_active && isWindow() && isVisible()) {
            bringToFront(this, true);
        }
    }
    if (has(what, Change::Style) && isWindow()) {
        const bool minimized = window.isMinimized();
        if (desktopMinimizes()) {
            if (minimized && !isMinimized() && isVisible()) {
                showMinimized();
            } else if (!minimized && isMinimized()) {
                showNormal();
            }
        } else {
            showAsIcon(minimized);
        }
    }
    update();
}

void FrameView::showAsIcon(bool iconic) {
    if (iconic && m_icon == nullptr) {
        m_icon = new MinimizedIcon(hwnd(), this);
    }
    if (m_icon == nullptr) {
        return;
    }
    m_icon->setGeometry(rect());
    m_icon->setVisible(iconic);
    if (iconic) {
        m_icon->raise();
        // A screen reader names the icon that takes the focus by the frame's title.
        m_icon->setAccessibleName(m_title);
        m_icon->setFocus(Qt::OtherFocusReason); // typing must not reach a hidden field
    } else if (QtHost* host = QtHost::instance()) {
        // The model never moved the focus: give it back to its window.
        if (QWidget* focus = host->widget(focusWindow()); focus != nullptr && isAncestorOf(focus)) {
            focus->setFocus(Qt::OtherFocusReason);
        }
    }
}

void FrameView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_icon != nullptr) {
        m_icon->setGeometry(rect());
    }
    if (event->spontaneous() && isWindow()) {
        m_geometryCheck.schedule();
    }
}

void FrameView::syncTaskList(const Window& window) {
    const SwitchEntry* entry = switchEntryFor(window.hwnd);
    const bool listed = entry != nullptr && (entry->control.uchVisibility & SWL_INVISIBLE) == 0;
    if (isWindow()) {
        setWindowTitle(listed ? qtText(entry->title()) : m_title);
        if (!m_taskListKnown || listed != m_inTaskList) {
            m_inTaskList = listed;
            m_taskListKnown = true;
            setSkippedByTaskList(this, !listed);
        }
    }
}

void FrameView::paintEvent(QPaintEvent* event) {
    const Window* window = findWindow(hwnd());
    if (window == nullptr) {
        return;
    }
    int border = 0;
    if ((window->style & FS_DLGBORDER) != 0) {
        const QtHost* host = QtHost::instance();
        border = host != nullptr ? host->frameMetrics().border : kDialogBorder;
    } else if ((window->style & FS_BORDER) != 0) {
        border = kThinBorder;
    }
    // The controls are not opaque, so each of their repaints paints the
    // frame beneath them first; the border lies only along the edge (its
    // inner bevel one pel further in on the right and at the bottom).
    const int edge = border + 1;
    if (border == 0 || rect().adjusted(edge, edge, -edge, -edge).contains(event->rect())) {
        return;
    }
    QPainter painter(this);
    if ((window->style & FS_DLGBORDER) != 0) {
        drawDialogBorder(painter, rect(), border, m_active);
    } else if ((window->style & FS_BORDER) != 0) {
        painter.setPen(framePalette().dark);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void FrameView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        deliverButton1Press(hwnd(), this, event->position().toPoint());
    }
}

void FrameView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isWindow()) {
        const Window* window = findWindow(hwnd());
        // A Wayland compositor tells no program that its window came back
        // from being minimised (its task list, a switcher): it activates it.
        if (isActiveWindow() && window != nullptr && window->isMinimized() &&
            !windowsCanBePlaced()) {
            input::restoreFrame(hwnd());
        }
        if (isActiveWindow() && activeWindow() != hwnd()) {
            input::activate(hwnd());
        }
    } else if (event->type() == QEvent::WindowStateChange && isWindow()) {
        const Window* window = findWindow(hwnd());
        if (window == nullptr) {
            return;
        }
        // The window manager minimised or restored us (the task list, a key
        // of its own): the model follows, so its style and restore words stay true.
        // Wayland's states hold no minimised one, so a state change there
        // never means a restore.
        if (isMinimized() && !window->isMinimized()) {
            input::minimizeFrame(hwnd());
        } else if (!isMinimized() && window->isMinimized() && windowsCanBePlaced()) {
            input::restoreFrame(hwnd());
        }
        // Maximised or made full screen by the window manager: undone.
        m_geometryCheck.schedule();
    }
}

void FrameView::closeEvent(QCloseEvent* event) {
    // The desktop asks to close the window (its task list, a key of the
    // window manager): that is the system menu's Close.
    event->ignore();
    if (isEffectivelyEnabled(hwnd())) {
        WinPostMsg(hwnd(), WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    }
}

void FrameView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The window system moved us: a move of the window manager's own, or
    // part of a maximise. Which one shows once its events are all in.
    if (event->spontaneous() && isWindow()) {
        m_geometryCheck.schedule();
    }
}

void FrameView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (isWindow()) {
        followOwner();
    }
    if (const Window* window = findWindow(hwnd())) {
        m_taskListKnown = false;
        syncTaskList(*window);
    }
}

void FrameView::followOwner() {
    // Asked before the window is mapped (a show event comes first), so
    // the transient-for hint (on Wayland the xdg parent) is there when the
    // window manager first sees the window.
    const Window* window = findWindow(hwnd());
    QtHost* host = QtHost::instance();
    if (!isOwnedFrame(window) || host == nullptr) {
        return;
    }
    QWidget* owner =
        window->owner != HWND_DESKTOP ? host->widget(topLevelOf(window->owner)) : nullptr;
    QWindow* ownerWindow = owner != nullptr && owner != this ? owner->windowHandle() : nullptr;
    if (QWindow* own = windowHandle(); own != nullptr && own->transientParent() != ownerWindow) {
        own->setTransientParent(ownerWindow);
    }
}

} // namespace pm::qt
