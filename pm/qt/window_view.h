// What every native form of a model window has in common: the handle it
// shows, and a way to bring it up to date with the model. The Qt host keeps
// one view per model window; the view's widget carries the handle as the
// property "pm_hwnd" so that events can be traced back to their window.
#pragma once

#include "pm/host.h"
#include "pm/win/window.h"

#include <QWidget>

namespace pm::qt {

inline constexpr const char* kHwndProperty = "pm_hwnd";

class WindowView {
public:
    explicit WindowView(HWND hwnd) : m_hwnd(hwnd) {}
    virtual ~WindowView() = default;
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;

    HWND hwnd() const { return m_hwnd; }
    virtual QWidget* widget() = 0;

    /// Applies what changed about the window. Geometry, visibility and the
    /// enabled state are the host's; a view applies what is its own.
    virtual void sync(const Window& window, Change what) = 0;

    /// The rectangle the widget takes for a model rectangle, in the parent's
    /// Qt coordinates: controls that draw a margin around their text area
    /// grow beyond it.
    virtual QRect outerRect(const QRect& modelRect) const { return modelRect; }

    /// A popup (an open pull-down) places and shows itself; the host leaves
    /// its geometry and visibility alone.
    virtual bool isPopup() const { return false; }

private:
    HWND m_hwnd;
};

/// The model window shown by `widget` or its nearest ancestor, NULLHANDLE
/// for a widget that shows none.
HWND hwndOfWidget(const QObject* widget);

/// Delivers a button-1 press on a widget that shows `hwnd` to the model.
void deliverButton1Press(HWND hwnd, const QWidget* widget, const QPoint& position);

/// Brings a top-level widget to the front (where the platform can stack
/// windows) and, when `activate`, gives it the keyboard.
void bringToFront(QWidget* window, bool activate);

/// The process code page text of the model as a QString, and back.
QString qtText(std::string_view text);
std::string modelText(const QString& text);

} // namespace pm::qt
