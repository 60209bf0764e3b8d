// The native form of a frame: a frameless top-level widget drawing its
// dialog border (or a child widget, for a frame inside another window). We
// draw the frame and its controls (pm/qt/title_bar_view.h,
// pm/qt/system_menu_view.h, pm/qt/min_max_view.h) rather than leaving
// decoration to a window manager, because the system menu, moving by the
// title bar and frames without a title bar belong to the program; this also
// works with no window manager at all, where a minimised frame shows as its
// icon (pm/qt/minimized_icon.h).
//
// A top-level frame appears in the desktop's task list only while it has a
// window-list entry, under that entry's title. A frame with an owner is a
// dialog, transient for its owner's top-level frame. What the window manager does
// to the frame (minimise, restore, maximise, close) goes back to the model.
#pragma once

#include "pm/qt/frame_geometry.h"
#include "pm/qt/window_view.h"

#include <QIcon>
#include <QWidget>

namespace pm::qt {

class FrameView final : public QWidget, public WindowView {
public:
    FrameView(HWND hwnd, QWidget* parent);
    QWidget* widget() override { return this; }
    void sync(const Window& window, Change what) override;

    bool activeLook() const { return m_active; }
    const QIcon& frameIcon() const { return m_windowIcon; }
    /// Whether the frame shows itself as its icon: minimised where no
    /// window manager could minimise it.
    bool showsAsIcon() const { return m_icon != nullptr && m_icon->isVisible(); }
    /// Whether the desktop is asked to list this frame in its task list.
    bool inTaskList() const { return m_inTaskList; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void syncTaskList(const Window& window);
    void followOwner();
    void showAsIcon(bool iconic);

    bool m_active = false;
    bool m_inTaskList = true;
    bool m_taskListKnown = false;
    QIcon m_windowIcon;
    QWidget* m_icon = nullptr; // the minimised form without a window manager
    QString m_title;
    ForcedGeometryCheck m_geometryCheck{this};
};

/// The frame a window belongs to: itself when it is a frame, else its
/// nearest frame ancestor.
HWND frameOf(HWND hwnd);

} // namespace pm::qt
