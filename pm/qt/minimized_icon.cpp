/*
 * Stands in for a minimised frame, holding just its handle and passing clicks and keys to the
 * model as activate or restore requests. The frame is looked up again at each paint, so a handle
 * that no longer resolves leads to the fallback drawing.
 */
#include "pm/qt/minimized_icon.h"

#include "pm/qt/frame_metrics.h"
#include "pm/qt/frame_painter.h"
#include "pm/qt/icon_conversion.h"
#include "pm/win/input.h"
#include "pm/win/window.h"
#include "pm/wp/icon.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace pm::qt {

MinimizedIcon::MinimizedIcon(HWND frame, QWidget* parent) : QWidget(parent), m_frame(frame) {
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void MinimizedIcon::keyPressEvent(QKeyEvent* event) {
    // Qt marks the keypad's Enter with KeypadModifier; without removing it, that key would fail
    // the test for no modifiers.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (modifiers == Qt::NoModifier) {
            input::restoreFrame(m_frame);
        }
        break;
    case Qt::Key_F5:
        if (modifiers == Qt::AltModifier) {
            input::restoreFrame(m_frame);
        }
        break;
    default:
        break; // nothing hidden behind the icon takes a key
    }
    // Accepted even when nothing was done, for instance on Shift+Enter, because Qt passes an
    // ignored key event on to the parent widget.
    event->accept();
}

void MinimizedIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawBevel(painter, rect().adjusted(0, 0, -1, -1), false);
    const Window* frame = findWindow(m_frame);
    const DecodedIcon* icon = frame != nullptr ? iconFromPointer(frame->frame.icon) : nullptr;
    // Leaves a margin of two pixels on the shorter side: a 40 by 36 widget gives side 32, drawn at
    // (4, 2).
    const int side = qMin(width(), height()) - 4;
    const QScreen* screen = this->screen();
    const QSize display = screen != nullptr ? screen->size() : kFallbackIconDisplay;
    if (const DecodedImage* image =
            icon != nullptr ? chooseIconImage(*icon, side, display.width(), display.height())
                            : nullptr) {
        painter.drawImage(QRect((width() - side) / 2, (height() - side) / 2, side, side),
                          qimageFromDecoded(*image));
    } else {
        drawSystemMenuButton(painter, rect().adjusted(2, 2, -2, -2), QIcon(), false);
    }
}

void MinimizedIcon::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        input::activate(m_frame);
    }
}

// Qt delivers the first press of a double click to mousePressEvent, so the frame is activated
// before it is restored here.
void MinimizedIcon::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        input::restoreFrame(m_frame);
    }
}

} // namespace pm::qt
