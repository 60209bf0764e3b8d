// A minimised frame on a desktop without a window manager: the frame's icon,
// drawn over the frame where the model keeps the minimised frame. It takes
// the keyboard focus: Enter, Space or Alt+F5 restores the frame, as a double
// click does; a click activates it. The system-menu keys, Esc and F1 go to
// the model as from any window of the frame; Tab, the arrows and typing
// reach none of the hidden controls. It shows no model window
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
    void keyPressEvent(QKeyEvent* event) override;

private:
    HWND m_frame;
};

} // namespace pm::qt
