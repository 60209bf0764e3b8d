// The native form of a frame's minimise/maximise control (FID_MINMAX): one
// drawn button per item of its menu, right-aligned; a click on an item
// (press and release on the same one) chooses it in the model.
#pragma once

#include "pm/qt/window_view.h"

#include <vector>

namespace pm::qt {

class MinMaxView final : public QWidget, public WindowView {
public:
    MinMaxView(HWND hwnd, QWidget* parent);
    QWidget* widget() override { return this; }
    void sync(const Window& window, Change what) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int itemAt(const QPoint& position) const; // index among the items, -1 for none
    QRect itemRect(int index) const;

    std::vector<USHORT> m_ids;
    int m_pressed = -1;
};

} // namespace pm::qt
