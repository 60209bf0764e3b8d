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

    /// The drawn buttons, right-aligned: how many, each one's command and
    /// where it lies in the view.
    int itemCount() const { return int(m_ids.size()); }
    USHORT itemId(int index) const { return m_ids[size_t(index)]; }
    QRect itemRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int itemAt(const QPoint& position) const; // index among the items, -1 for none

    std::vector<USHORT> m_ids;
    int m_pressed = -1;
};

} // namespace pm::qt
