// Chooses the Qt platform plugin before the application object exists and
// tells whether it can reach its display. Probing first spares loading Qt
// at all when there is no display. An X display that answers the probe and
// then refuses Qt is caught by the connection step (connection_step.h); on
// Wayland the probe's own connection is handed to Qt.
//
// On X11 and XWayland the xcb plugin is used, because only there can
// windows be placed where the model puts them. A platform named in
// QT_QPA_PLATFORM by the environment is kept (tests use "offscreen").
#pragma once

#include <string>

namespace pm::qt {

struct PlatformChoice {
    bool reachable = false;
    std::string platform; // the plugin to load, e.g. "xcb"; empty: Qt's default
    /// On Wayland, the connection the probe made and the compositor
    /// answered, for Qt to take over (WAYLAND_SOCKET); -1 for none.
    int waylandSocket = -1;
};

PlatformChoice choosePlatform();

/// True when an X server answers on $DISPLAY (or `display`, if given)
/// within 2 s; what libxcb writes meanwhile (a refusal's reason) is dropped.
bool x11DisplayReachable(const char* display = nullptr);
/// A connection to the compositor on $WAYLAND_DISPLAY that has answered a
/// first round trip, or -1. Qt's Wayland plugin ends the process when its
/// compositor turns it away, so Qt is given this connection instead of
/// making one of its own.
int connectWayland();
/// True when a Wayland compositor on $WAYLAND_DISPLAY lets a client in.
bool waylandDisplayReachable();

} // namespace pm::qt
