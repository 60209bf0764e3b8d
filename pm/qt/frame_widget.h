// The native forms of a frame and of the controls a frame owns: the frame
// itself (a frameless top-level widget drawing its dialog border), its title
// bar, its system-menu button and its minimise button. We draw them rather
// than leaving decoration to a window manager, because the system menu,
// moving by the title bar and frames without a title bar belong to the
// program; this also works with no window manager at all.
//
// A top-level frame appears in the desktop's task list only while it has a
// window-list entry, under that entry's title.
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
    void showAsIcon(bool iconic);

    bool m_active = false;
    bool m_inTaskList = true;
    bool m_taskListKnown = false;
    QIcon m_windowIcon;
    QWidget* m_icon = nullptr; // the minimised form without a window manager
    QString m_title;
    ForcedGeometryCheck m_geometryCheck{this};
};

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

/// FID_SYSMENU: a button showing the frame's icon; pressing it opens the
/// system menu's pull-down.
class SystemMenuView final : public QWidget, public WindowView {
public:
    SystemMenuView(HWND hwnd, QWidget* parent);
    QWidget* widget() override { return this; }
    void sync(const Window& window, Change what) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

/// FID_MINMAX: one drawn button per item of its menu, right-aligned.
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

/// The frame a window belongs to: itself when it is a frame, else its
/// nearest frame ancestor.
HWND frameOf(HWND hwnd);

} // namespace pm::qt
