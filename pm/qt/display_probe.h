// Chooses the Qt platform plugin before the application object exists and
// tells whether it can reach its display. Probing first spares loading Qt
// at all when there is no display; a display that answers the probe and
// then refuses Qt is caught by the connection step (connection_step.h).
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
};

PlatformChoice choosePlatform();

/// True when an X server answers on $DISPLAY (or `display`, if given).
bool x11DisplayReachable(const char* display = nullptr);
/// True when a Wayland compositor listens on $WAYLAND_DISPLAY.
bool waylandDisplayReachable();

} // namespace pm::qt
