/*
 * Flips y between lower-left and upper-left origins; with the same parent height each direction
 * undoes the other.
 */
#include "pm/qt/geometry.h"

namespace pm::qt {

QRect qtRectFromModel(const ModelRect& rect, int parentHeight) {
    return QRect(rect.x, parentHeight - (rect.y + rect.cy), rect.cx, rect.cy);
}

ModelRect modelRectFromQt(const QRect& rect, int parentHeight) {
    return ModelRect{rect.x(), parentHeight - (rect.y() + rect.height()), rect.width(),
                     rect.height()};
}

QPoint qtPointFromModel(LONG x, LONG y, int parentHeight) {
    // Rows count from 0, hence the minus 1: in a parent 100 high, row 0 becomes 99.
    return QPoint(x, parentHeight - 1 - y);
}

QPoint modelPointFromQt(const QPoint& point, int parentHeight) {
    return QPoint(point.x(), parentHeight - 1 - point.y());
}

} // namespace pm::qt
