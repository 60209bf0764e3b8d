// The native form of a group box (SS_GROUPBOX): a drawn etched frame with its
// text in the top edge. Shows its model window and hands a click back to the
// model; keeps no state the model does not have.
#pragma once

#include "pm/qt/window_view.h"

#include <QFont>
#include <QRect>
#include <QString>

namespace pm::qt {

class GroupBoxView final : public QWidget, public WindowView {
public:
    GroupBoxView(HWND hwnd, QWidget* parent);
    QWidget* widget() override { return this; }
    void sync(const Window& window, Change what) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layOutText();

    QString m_text;
    // Where the text goes, worked out at the first paint after the text, the
    // font or the size changed: the controls inside the box repaint the box
    // beneath them on every key, and measuring the text each time is most
    // of that work. Not sooner: measuring loads the face, which need not
    // delay the window's coming up.
    bool m_textLaidOut = false;
    QFont m_textFont;
    QString m_shownText;
    QRect m_textRect;
    int m_lineY = 0;
};

} // namespace pm::qt
