/*
 * Keeps a list of command ids copied from the window's menu and paints one square button for each.
 * Painting and hit testing both go through the same rectangle calculation, so what is drawn is
 * what can be clicked. A press remembers an index, and the release compares against it before
 * handing the command to the model.
 */
#include "pm/qt/min_max_view.h"

#include "pm/qt/frame_painter.h"
#include "pm/win/input.h"
#include "pm/win/menu_model.h"

#include <QMouseEvent>
#include <QPainter>

namespace pm::qt {

MinMaxView::MinMaxView(HWND hwnd, QWidget* parent) : QWidget(parent), WindowView(hwnd) {
}

void MinMaxView::sync(const Window& window, Change) {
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

// Buttons are squares as high as the view, packed against its right edge. With width 60, height 20
// and two items, index 0 starts at 60 - 2 * 20 = 20 and index 1 at 40.
QRect MinMaxView::itemRect(int index) const {
    const int side = height();
    const int count = int(m_ids.size());
    return QRect(width() - (count - index) * side, 0, side, side);
}

int MinMaxView::itemAt(const QPoint& position) const {
    for (int i = 0; i < int(m_ids.size()); ++i) {
        if (itemRect(i).contains(position)) {
            return i;
        }
    }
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
            const QRect mark =
                r.adjusted(r.width() / 4, r.height() / 4, -r.width() / 4, -r.height() / 4);
            painter.setPen(framePalette().dark);
            painter.drawRect(mark);
            // The second outline shares the mark's top and right edges and is a third smaller.
            if (m_ids[size_t(i)] == SC_RESTORE) {
                painter.drawRect(mark.adjusted(mark.width() / 3, 0, 0, -mark.height() / 3));
            }
        }
    }
}

void MinMaxView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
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
    // Cleared before the model is called, so a release elsewhere also drops the pressed look.
    m_pressed = -1;
    update();
    // A press and release both outside the buttons give -1 twice; the first test keeps that from
    // indexing the list.
    if (released >= 0 && released == pressed) {
        input::chooseMenuItem(hwnd(), m_ids[size_t(released)]);
    }
}

} // namespace pm::qt
