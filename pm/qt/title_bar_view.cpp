/*
 * Paints a frame's title bar and passes left presses on to the model. sync keeps a converted copy
 * of the bar's own text, while the frame's text and active flag are looked up at each paint, so a
 * change in the frame becomes visible here only with the next repaint.
 */
#include "pm/qt/title_bar_view.h"

#include "pm/qt/frame_painter.h"
#include "pm/qt/frame_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace pm::qt {
namespace {

bool frameIsActive(HWND hwnd) {
    const Window* frame = findWindow(frameOf(hwnd));
    return frame != nullptr && frame->frame.active;
}

} // namespace

TitleBarView::TitleBarView(HWND hwnd, QWidget* parent) : QWidget(parent), WindowView(hwnd) {
}

void TitleBarView::sync(const Window& window, Change what) {
    if (has(what, Change::Text)) {
        m_text = qtText(window.text);
        setAccessibleName(m_text);
    }
    update();
}

void TitleBarView::paintEvent(QPaintEvent*) {
    QString title = m_text;
    // The frame's text is not stored in m_text, which holds the bar's own text alone.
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

} // namespace pm::qt
