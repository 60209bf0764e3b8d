// The native form of a text static (SS_TEXT): a label with the DT_ alignment
// and word break of its style. A one-line text its box cannot hold takes a
// condensed or smaller face, shared by the labels of its group
// (pm/qt/label_group.h). Shows its model window and hands a click back to the
// model; keeps no state the model does not have.
#pragma once

#include "pm/qt/window_view.h"

#include <QFont>
#include <QLabel>

namespace pm::qt {

class StaticTextView final : public QLabel, public WindowView {
public:
    StaticTextView(HWND hwnd, QWidget* parent);
    QWidget* widget() override { return this; }
    void sync(const Window& window, Change what) override;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitText();
    void applyFit();

    QFont m_font; // from the presentation parameters, before any fitting
    bool m_fitPending = false;
};

} // namespace pm::qt
