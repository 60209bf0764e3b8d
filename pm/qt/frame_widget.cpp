/*
 * Turns the window model's frames and their title bar, system-menu button and window buttons into
 * Qt widgets. Model changes arrive through each view's sync, which refreshes cached text, icon or
 * button ids and asks for a repaint. What the user or the desktop does goes the other way, through
 * the input functions or a posted message, and the model's answer comes back as another sync. To
 * keep the two directions from echoing, the frame compares the widget's state with the model's
 * before passing a change on. The parts inside a frame find it by walking up the window parents,
 * and draw its title, icon and active look from the model.
 */
#include "pm/qt/frame_widget.h"

#include "pm/wp/icon.h"
#include "pm/win/input.h"
#include "pm/win/menu_model.h"
#include "pm/qt/control_widgets.h"
#include "pm/qt/desktop_integration.h"
#include "pm/qt/frame_painter.h"
#include "pm/qt/geometry.h"
#include "pm/qt/icon_conversion.h"
#include "pm/qt/qt_host.h"
#include "pm/win/switch_list.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

namespace pm::qt {

HWND frameOf(HWND hwnd) {
    // The walk starts at the window itself, so a frame yields its own handle, and a frame nested
    // in another yields the inner one.
    for (const Window* w = findWindow(hwnd); w != nullptr; w = findWindow(w->parent)) {
        if (w->kind == WindowKind::Frame) {
            return w->hwnd;
        }
    }
    return NULLHANDLE;
}

namespace {

bool frameIsActive(HWND hwnd) {
    // A window outside any frame counts as inactive.
    const Window* frame = findWindow(frameOf(hwnd));
    return frame != nullptr && frame->frame.active;
}

} // namespace

// ------------------------------------------------------------------ frame

FrameView::FrameView(HWND hwnd, QWidget* parent) : QWidget(parent), WindowView(hwnd) {
    if (parent == nullptr) {
        // Only a parentless frame becomes a desktop window without decoration; a frame inside
        // another window keeps the child-widget flags.
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    }
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, framePalette().dialogBackground);
    setPalette(palette);
}

void FrameView::sync(const Window& window, Change what) {
    if (has(what, Change::Text) || has(what, Change::SwitchEntry)) {
        // The title is stored before the task list is brought up to date, because syncTaskList
        // falls back to it when the frame has no visible list entry.
        m_title = qtText(window.text);
        syncTaskList(window);
    }
    if (has(what, Change::Icon)) {
        const DecodedIcon* icon = iconFromPointer(window.frame.icon);
        // A missing icon clears the cached one, so an earlier icon does not linger.
        m_windowIcon = icon != nullptr ? qiconFromDecoded(*icon) : QIcon();
        if (isWindow()) {
            setWindowIcon(m_windowIcon);
        }
        // The title bar and the system-menu button paint from the frame's icon and active state,
        // which their own windows do not carry; without this they would keep the old look until
        // something else repainted them.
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
        // A hidden frame or one inside another window only changes its look; it is not raised on
        // the desktop.
        if (m_active && isWindow() && isVisible()) {
            bringToFront(this, true);
        }
    }
    if (has(what, Change::Style) && isWindow()) {
        const bool minimized = window.isMinimized();
        if (windowManagerRunning()) {
            // The widget's own state is checked first so that a style change unrelated to
            // minimising does nothing here. A hidden frame is left alone because showMinimized
            // would also make it visible.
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

namespace {

/// A minimised frame on a desktop without a window manager: the frame's
/// icon where the model keeps the minimised frame; a double click restores.
class MinimizedIcon final : public QWidget {
public:
    // Keeps the frame's handle rather than a pointer to the model's window, and looks it up again
    // for each paint.
    MinimizedIcon(HWND frame, QWidget* parent) : QWidget(parent), m_frame(frame) {
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        drawBevel(painter, rect().adjusted(0, 0, -1, -1), false);
        const Window* frame = findWindow(m_frame);
        const DecodedIcon* icon = frame != nullptr ? iconFromPointer(frame->frame.icon) : nullptr;
        // Leaves two pels on each side for the bevel: a 36 by 36 widget shows a 32-pel image at
        // (2, 2).
        const int side = qMin(width(), height()) - 4;
        const QScreen* screen = this->screen();
        // The image is chosen for the display's size as well as the icon's, so a widget without a
        // screen needs an assumed display.
        const QSize display = screen != nullptr ? screen->size() : QSize(1024, 768);
        if (const DecodedImage* image =
                icon != nullptr ? chooseIconImage(*icon, side, display.width(), display.height())
                                : nullptr) {
            painter.drawImage(QRect((width() - side) / 2, (height() - side) / 2, side, side),
                              qimageFromDecoded(*image));
        } else {
            // With no icon, or no image that suits, the null QIcon makes the button routine draw
            // its plain bar.
            drawSystemMenuButton(painter, rect().adjusted(2, 2, -2, -2), QIcon(), false);
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            // Qt sends a press before a double click, so a frame that is being restored has
            // already been activated.
            input::activate(m_frame);
        }
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            input::restoreFrame(m_frame);
        }
    }

private:
    HWND m_frame;
};

} // namespace

void FrameView::showAsIcon(bool iconic) {
    // The icon is created the first time it is needed, belongs to the frame as its child, and is
    // hidden rather than destroyed on restore. A frame that was never iconic returns below without
    // touching the focus.
    if (iconic && m_icon == nullptr) {
        m_icon = new MinimizedIcon(hwnd(), this);
    }
    if (m_icon == nullptr) {
        return;
    }
    // The icon covers the whole frame and is raised above its siblings, hiding the controls, which
    // themselves stay shown.
    m_icon->setGeometry(rect());
    m_icon->setVisible(iconic);
    if (iconic) {
        m_icon->raise();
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
        // The icon must go on covering the frame when the model gives the frame a new size.
        m_icon->setGeometry(rect());
    }
    // Spontaneous events come from the window system; a resize made by the program itself is not
    // one, so carrying out the model's own size does not start a check.
    if (event->spontaneous() && isWindow()) {
        m_geometryCheck.schedule();
    }
}

void FrameView::syncTaskList(const Window& window) {
    const SwitchEntry* entry = switchEntryFor(window.hwnd);
    // An entry that exists but is marked invisible counts as not listed, and the window then bears
    // the frame's own title.
    const bool listed = entry != nullptr && (entry->control.uchVisibility & SWL_INVISIBLE) == 0;
    if (isWindow()) {
        setWindowTitle(listed ? qtText(entry->title()) : m_title);
        // The desktop is told only when the answer changes or has not been given yet;
        // m_taskListKnown covers the first time, when m_inTaskList holds nothing the desktop was
        // told.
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
        // The width comes from the host's metrics, which the window services also use for laying
        // out the frame, so border and contents agree.
        border = host != nullptr ? host->frameMetrics().border : 3;
    } else if ((window->style & FS_BORDER) != 0) {
        border = 1;
    }
    // The controls are not opaque, so each of their repaints paints the
    // frame beneath them first; the border lies only along the edge (its
    // inner bevel one pel further in on the right and at the bottom).
    const int edge = border + 1;
    // For a 200 by 100 frame with a border of 3, edge is 4 and the inner area spans x 4 to 195;
    // the inner bevel's right line lies at 196. A repaint wholly inside that area cannot touch the
    // border and needs only the background Qt has already filled.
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
        // Activation that began in the model also ends up here, through bringToFront; the model
        // already names this frame as active by then, so it is not activated a second time.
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
        if (isMinimized() && !window->isMinimized()) {
            input::minimizeFrame(hwnd());
        } else if (!isMinimized() && window->isMinimized()) {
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
    // Ignoring the event keeps Qt from hiding the widget; whether the frame closes is decided by
    // whoever handles the message. It is posted, so that happens after this handler has returned.
    // A disabled frame gets no message and stays open.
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
    if (const Window* window = findWindow(hwnd())) {
        // Forgetting the last answer makes syncTaskList give the desktop the task-list setting
        // again on each show, even when it has not changed.
        m_taskListKnown = false;
        syncTaskList(*window);
    }
}

// -------------------------------------------------------------- title bar

TitleBarView::TitleBarView(HWND hwnd, QWidget* parent) : QWidget(parent), WindowView(hwnd) {
}

void TitleBarView::sync(const Window& window, Change what) {
    if (has(what, Change::Text)) {
        m_text = qtText(window.text);
        setAccessibleName(m_text);
    }
    // Repaints for any change, since the drawn title and colours may come from the frame and not
    // from this window's text.
    update();
}

void TitleBarView::paintEvent(QPaintEvent*) {
    QString title = m_text;
    // A title bar without text of its own shows the frame's, read at paint time so that it needs
    // no copy to keep current.
    if (title.isEmpty()) {
        if (const Window* frame = findWindow(frameOf(hwnd()))) {
            title = qtText(frame->text);
        }
    }
    QPainter painter(this);
    drawTitleBar(painter, rect(), title, frameIsActive(hwnd()));
}

void TitleBarView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The title bar answers with WM_TRACKFRAME: the frame follows the pointer.
        deliverButton1Press(hwnd(), this, event->position().toPoint());
    }
}

// ------------------------------------------------------- system-menu button

SystemMenuView::SystemMenuView(HWND hwnd, QWidget* parent) : QWidget(parent), WindowView(hwnd) {
}

void SystemMenuView::sync(const Window&, Change) {
    update();
}

void SystemMenuView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QIcon icon;
    const Window* frame = findWindow(frameOf(hwnd()));
    if (frame != nullptr) {
        if (const DecodedIcon* decoded = iconFromPointer(frame->frame.icon)) {
            const QScreen* screen = this->screen();
            const QSize display = screen != nullptr ? screen->size() : QSize(1024, 768);
            // The image is picked by device pixels, so a button 20 pels high on a display scaled
            // by 1.5 asks for a 30-pel image instead of enlarging a 20-pel one.
            const int side = qRound(qMin(width(), height()) * devicePixelRatioF());
            if (const DecodedImage* image =
                    chooseIconImage(*decoded, side, display.width(), display.height())) {
                icon = QIcon(QPixmap::fromImage(qimageFromDecoded(*image)));
            }
        }
    }
    const Window* self = findWindow(hwnd());
    bool open = false;
    if (self != nullptr && self->menu != nullptr) {
        for (const MenuItem& item : self->menu->items()) {
            // The button looks pressed for as long as one of its submenus is showing; the state is
            // read from the model at each paint, not remembered from the mouse press.
            open = open || isShowing(item.subMenu);
        }
    }
    drawSystemMenuButton(painter, rect(), icon, open);
}

void SystemMenuView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The menu opens on the press, without waiting for the release, and is asked for by the
        // frame's handle rather than the button's.
        input::openSystemMenu(frameOf(hwnd()));
    }
}

// ------------------------------------------------------- min/max buttons

MinMaxView::MinMaxView(HWND hwnd, QWidget* parent) : QWidget(parent), WindowView(hwnd) {
}

void MinMaxView::sync(const Window& window, Change) {
    // The ids are rebuilt from the menu on each sync. Their position in m_ids is the button index
    // that painting, hit testing and m_pressed share, so separators are left out and the menu's
    // order is kept.
    m_ids.clear();
    setAccessibleName(QStringLiteral("Window buttons"));
    if (window.menu != nullptr) {
        for (const MenuItem& item : window.menu->items()) {
            if ((item.style & MIS_SEPARATOR) == 0) {
                m_ids.push_back(item.id);
            }
        }
    }
    update();
}

QRect MinMaxView::itemRect(int index) const {
    const int side = height();
    const int count = int(m_ids.size());
    // Buttons are squares as high as the widget, packed against the right edge: with two of them
    // in a widget 50 by 20, they start at x 10 and 30, and spare width stays on the left.
    return QRect(width() - (count - index) * side, 0, side, side);
}

int MinMaxView::itemAt(const QPoint& position) const {
    for (int i = 0; i < int(m_ids.size()); ++i) {
        if (itemRect(i).contains(position)) {
            return i;
        }
    }
    // A point in the spare width at the left belongs to no button.
    return -1;
}

void MinMaxView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int i = 0; i < int(m_ids.size()); ++i) {
        const QRect r = itemRect(i);
        const bool pressed = i == m_pressed;
        if (m_ids[size_t(i)] == SC_MINIMIZE) {
            drawMinimizeButton(painter, r, pressed);
        } else {
            painter.fillRect(r, framePalette().button);
            drawBevel(painter, r.adjusted(0, 0, -1, -1), pressed);
            // In a 20-pel button the mark is a 10-pel square outline starting 5 pels in.
            const QRect mark =
                r.adjusted(r.width() / 4, r.height() / 4, -r.width() / 4, -r.height() / 4);
            painter.setPen(framePalette().dark);
            painter.drawRect(mark);
            if (m_ids[size_t(i)] == SC_RESTORE) {
                // Restore gets a second, smaller outline sharing the first one's top and right
                // edges: 7 by 7 pels within the 10-pel mark.
                painter.drawRect(mark.adjusted(mark.width() / 3, 0, 0, -mark.height() / 3));
            }
        }
    }
}

void MinMaxView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // A press beside the buttons stores -1, which matches no index when painting and chooses
        // nothing on release.
        m_pressed = itemAt(event->position().toPoint());
        update();
    }
}

void MinMaxView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const int released = itemAt(event->position().toPoint());
    const int pressed = m_pressed;
    // The pressed button is copied and cleared before the command runs, so the button comes up
    // whether or not the release chooses anything.
    m_pressed = -1;
    update();
    // Pointer down and up must fall on the same button; sliding off before letting go cancels the
    // choice.
    if (released >= 0 && released == pressed) {
        input::chooseMenuItem(hwnd(), m_ids[size_t(released)]);
    }
}

} // namespace pm::qt
