// The native form of a frame's title bar (FID_TITLEBAR): drawn in the active
// or inactive look of its frame, with its own text or else the frame's. A
// press goes to the model, which answers with WM_TRACKFRAME.
#pragma once

#include "pm/qt/window_view.h"

#include <QString>

namespace pm::qt {

class TitleBarView final : public QWidget, public WindowView {
public:
    TitleBarView(HWND hwnd, QWidget* parent);
    QWidget* widget() override { return this; }
    void sync(const Window& window, Change what) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_text;
};

} // namespace pm::qt
