// A minimised frame on a desktop without a window manager: the frame's icon,
// drawn over the frame where the model keeps the minimised frame. A click
// activates the frame, a double click restores it. It shows no model window
// of its own, so it is no view; the frame view (pm/qt/frame_view.h) owns it.
#pragma once

#include "pm/pm.h"

#include <QWidget>

namespace pm::qt {

class MinimizedIcon final : public QWidget {
public:
    MinimizedIcon(HWND frame, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    HWND m_frame;
};

} // namespace pm::qt
