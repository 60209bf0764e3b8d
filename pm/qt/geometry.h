// Conversions between the model's coordinates and Qt's. The model measures
// in pels from the lower-left corner of the parent (the screen, for a
// top-level window) with y growing upward; Qt measures from the upper-left
// corner with y growing downward. Pels are Qt's logical pixels, so a scale
// factor enlarges windows without changing the model's numbers.
#pragma once

#include "pm/pm.h"

#include <QPoint>
#include <QRect>

namespace pm::qt {

struct ModelRect {
    LONG x = 0;
    LONG y = 0;
    LONG cx = 0;
    LONG cy = 0;
    friend bool operator==(const ModelRect&, const ModelRect&) = default;
};

/// The Qt rectangle of a window placed at `rect` inside a parent that is
/// `parentHeight` pels high.
QRect qtRectFromModel(const ModelRect& rect, int parentHeight);
ModelRect modelRectFromQt(const QRect& rect, int parentHeight);

/// A pel position: row 0 of the model is the bottom row of the parent.
QPoint qtPointFromModel(LONG x, LONG y, int parentHeight);
QPoint modelPointFromQt(const QPoint& point, int parentHeight);

} // namespace pm::qt
