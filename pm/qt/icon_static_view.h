// The native form of an icon static (SS_ICON): an icon resource, or one of
// the system's message-box pictures, centred in its box. Shows its model
// window and hands a click back to the model.
#pragma once

#include "pm/qt/window_view.h"

#include <QIcon>

namespace pm::qt {

class IconStaticView final : public QWidget, public WindowView {
public:
    IconStaticView(HWND hwnd, QWidget* parent);
    QWidget* widget() override { return this; }
    void sync(const Window& window, Change what) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QIcon m_icon;
};

} // namespace pm::qt
