// The native form of a frame's system menu (FID_SYSMENU): a button showing
// the frame's icon, drawn pressed while its pull-down is open; pressing it
// opens the system menu's pull-down.
#pragma once

#include "pm/qt/window_view.h"

namespace pm::qt {

class SystemMenuView final : public QWidget, public WindowView {
public:
    SystemMenuView(HWND hwnd, QWidget* parent);
    QWidget* widget() override { return this; }
    void sync(const Window& window, Change what) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace pm::qt
