// Draws the parts of a frame in the platform's manner: the dialog border,
// the title bar with its active and inactive look, the system-menu button
// with the frame's icon and the minimise button. Pure drawing on a given
// painter; which parts a frame has and where they go is decided elsewhere.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QRect>
#include <QString>

namespace pm::qt {

/// The colours of the frame parts and of dialog surfaces.
struct FramePalette {
    QColor dialogBackground{204, 204, 204};
    QColor activeTitle{0, 0, 128};
    QColor activeTitleText{255, 255, 255};
    QColor inactiveTitle{160, 160, 160};
    QColor inactiveTitleText{64, 64, 64};
    QColor light{255, 255, 255};
    QColor shadow{128, 128, 128};
    QColor dark{0, 0, 0};
    QColor button{204, 204, 204};
};
const FramePalette& framePalette();

/// The title font: the dialog font in bold.
QFont titleFont();

/// A dialog border `width` pels thick inside `outer`.
void drawDialogBorder(QPainter& painter, const QRect& outer, int width, bool active);
void drawTitleBar(QPainter& painter, const QRect& rect, const QString& title, bool active);
void drawSystemMenuButton(QPainter& painter, const QRect& rect, const QIcon& icon, bool pressed);
void drawMinimizeButton(QPainter& painter, const QRect& rect, bool pressed);

/// A raised (or, pressed, sunken) bevel one pel wide around `rect`.
void drawBevel(QPainter& painter, const QRect& rect, bool sunken);

} // namespace pm::qt
