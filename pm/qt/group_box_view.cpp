/*
 * Paints a two-tone box whose top line is broken by a caption. A model sync, a resize or a font
 * change only marks the caption's layout stale; the next paint measures it again and keeps the
 * result for the paints after it. A left press is handed to the model window.
 */
#include "pm/qt/group_box_view.h"

#include "pm/qt/font_mapping.h"
#include "pm/qt/frame_metrics.h"
#include "pm/qt/frame_painter.h"
#include "pm/qt/window_style.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace pm::qt {

GroupBoxView::GroupBoxView(HWND hwnd, QWidget* parent) : QWidget(parent), WindowView(hwnd) {
}

void GroupBoxView::sync(const Window& window, Change what) {
    if (has(what, Change::Style)) {
        applyLook(this, hwnd(), false);
    }
    if (has(what, Change::Text)) {
        m_text = qtText(window.text);
        setAccessibleName(m_text);
    }
    m_textLaidOut = false;
    update();
}

void GroupBoxView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_textLaidOut = false;
}

void GroupBoxView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_textLaidOut = false;
    }
}

void GroupBoxView::layOutText() {
    m_textLaidOut = true;
    const int margin = QFontMetrics(font()).averageCharWidth();
    // The caption starts one average character in from the left and leaves as much free on the
    // right; text still too wide in the fitted font is elided below.
    m_textFont = fittingFont(font(), m_text, width() - 2 * margin - kGroupBoxCaptionPadding);
    const QFontMetrics metrics(m_textFont);
    // The top line runs through the middle of the caption: a font 16 high puts it at 8. Without
    // text it sits on the upper edge.
    m_lineY = m_text.isEmpty() ? 0 : metrics.height() / 2;
    m_shownText.clear();
    m_textRect = QRect();
    if (!m_text.isEmpty()) {
        m_shownText = metrics.elidedText(m_text, Qt::ElideRight,
                                         qMax(0, width() - 2 * margin - kGroupBoxCaptionPadding));
        m_textRect =
            QRect(margin, 0, metrics.horizontalAdvance(m_shownText) + kGroupBoxCaptionPadding,
                  metrics.height());
    }
}

void GroupBoxView::paintEvent(QPaintEvent* event) {
    if (!m_textLaidOut) {
        layOutText();
    }
    // The controls inside repaint the box beneath them on every change;
    // the lines are two pels wide along the edges, the text at the top.
    const QRect inside(kGroupBoxEdge, m_lineY + kGroupBoxEdge, width() - 2 * kGroupBoxEdge,
                       height() - m_lineY - 2 * kGroupBoxEdge);
    // The caption's lower half hangs below the top line into the interior, so a repaint there must
    // not be skipped.
    if (inside.contains(event->rect()) && !event->rect().intersects(m_textRect)) {
        return;
    }
    QPainter painter(this);
    const QRect box(0, m_lineY, width() - 1, height() - 1 - m_lineY);
    // An etched line: dark, with a light line one pel inside.
    const auto& colours = framePalette();
    painter.setPen(colours.shadow);
    // drawRect covers one pel more than the rectangle's size. In a box 100 wide the dark line
    // spans columns 0 to 98 and the light one 1 to 99, so neither is clipped.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(colours.light);
    painter.drawRect(box.adjusted(1, 1, 0, 0));
    if (!m_shownText.isEmpty() && event->rect().intersects(m_textRect)) {
        painter.setFont(m_textFont);
        // Clears the lines behind the caption, so it must come after they are drawn.
        painter.fillRect(m_textRect, palette().color(QPalette::Window));
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::WindowText));
        painter.drawText(m_textRect, Qt::AlignCenter, m_shownText);
    }
}

void GroupBoxView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        deliverButton1Press(hwnd(), this, event->position().toPoint());
    }
}

} // namespace pm::qt
