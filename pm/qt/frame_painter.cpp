/*
 * Paints frame borders, title bars and buttons with plain QPainter calls, using one shared set of
 * colours and keeping no state between calls. The border and button routines build their edges
 * from the bevel routine, which leaves its own pen set on the painter. They therefore save and
 * restore the painter around their work, so a caller can draw several parts in a row with one
 * painter.
 */
#include "pm/qt/frame_painter.h"

#include "pm/qt/font_mapping.h"

namespace pm::qt {

const FramePalette& framePalette() {
    // Built on the first call and constant afterwards, so callers may keep the reference for as
    // long as they draw.
    static const FramePalette palette;
    return palette;
}

QFont titleFont() {
    return fontFromNameSize("9.WarpSans Bold");
}

void drawBevel(QPainter& painter, const QRect& rect, bool sunken) {
    const auto& colours = framePalette();
    const QColor topLeft = sunken ? colours.shadow : colours.light;
    const QColor bottomRight = sunken ? colours.light : colours.shadow;
    // The bottom and right lines come second and take the two corners they share with the first
    // pair, so only the top-left corner keeps the first colour.
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

void drawDialogBorder(QPainter& painter, const QRect& outer, int width, bool active) {
    if (width <= 0) {
        return;
    }
    const auto& colours = framePalette();
    painter.save();
    // An outer dark line, a body in the dialog colour (tinted when active
    // so that the active frame stands out without a title bar), and a
    // bevel on each side.
    painter.setPen(colours.dark);
    painter.setBrush(Qt::NoBrush);
    // drawRect with a one-pel pen covers one pel more than the rectangle's width and height, hence
    // the -1 that keeps the line inside the outer edge.
    painter.drawRect(outer.adjusted(0, 0, -1, -1));
    // The factor 260 takes the title blue's value of 128 past the maximum of 255; Qt takes the
    // excess out of the saturation, giving a paler blue.
    const QColor body = active ? colours.activeTitle.lighter(260) : colours.dialogBackground;
    for (int i = 1; i < width; ++i) {
        painter.setPen(body);
        painter.drawRect(outer.adjusted(i, i, -1 - i, -1 - i));
    }
    if (width >= 2) {
        drawBevel(painter, outer.adjusted(1, 1, -2, -2), false);
    }
    if (width >= 3) {
        // With width 3 in a frame 100 wide, the left edge has the dark line at 0, the raised bevel
        // at 1 and this one at 2. On the right they fall at 99, 97 and 96, so the inner bevel
        // reaches one pel beyond the nominal border.
        drawBevel(painter, outer.adjusted(width - 1, width - 1, -width, -width), true);
    }
    painter.restore();
}

void drawTitleBar(QPainter& painter, const QRect& rect, const QString& title, bool active) {
    const auto& colours = framePalette();
    painter.save();
    painter.fillRect(rect, active ? colours.activeTitle : colours.inactiveTitle);
    painter.setPen(active ? colours.activeTitleText : colours.inactiveTitleText);
    // The font goes on the painter before the metrics are taken from it, so the title is shortened
    // by the widths it is drawn with.
    painter.setFont(titleFont());
    const QFontMetrics metrics(painter.font());
    const QRect textRect = rect.adjusted(4, 0, -4, 0);
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine,
                     metrics.elidedText(title, Qt::ElideRight, textRect.width()));
    painter.restore();
}

void drawSystemMenuButton(QPainter& painter, const QRect& rect, const QIcon& icon, bool pressed) {
    const auto& colours = framePalette();
    painter.save();
    painter.fillRect(rect, colours.button);
    drawBevel(painter, rect.adjusted(0, 0, -1, -1), pressed);
    const QRect inner = rect.adjusted(2, 2, -2, -2);
    if (!icon.isNull()) {
        icon.paint(&painter, inner, Qt::AlignCenter);
    } else {
        // Without an icon the button shows the classic bar.
        const int barHeight = qMax(2, inner.height() / 6);
        // In a 20 by 20 button the inner square is 16 wide: the bar starts at x 5, y 8 and is 10
        // wide and 2 high.
        const QRect bar(inner.left() + inner.width() / 5, inner.center().y() - barHeight / 2,
                        inner.width() - 2 * (inner.width() / 5), barHeight);
        painter.fillRect(bar, colours.dark);
    }
    painter.restore();
}

void drawMinimizeButton(QPainter& painter, const QRect& rect, bool pressed) {
    const auto& colours = framePalette();
    painter.save();
    painter.fillRect(rect, colours.button);
    drawBevel(painter, rect.adjusted(0, 0, -1, -1), pressed);
    // A small square low in the button: the window shrunk to an icon.
    const int side = qMax(3, rect.width() / 4);
    // In a 20 by 20 button at the origin the mark is 5 pels square at (7, 11), and at (8, 12)
    // while pressed, moving with the sunken face.
    const QRect mark(rect.center().x() - side / 2 + (pressed ? 1 : 0),
                     rect.bottom() - rect.height() / 3 - side / 2 + (pressed ? 1 : 0), side, side);
    painter.fillRect(mark, colours.dark);
    painter.restore();
}

} // namespace pm::qt
