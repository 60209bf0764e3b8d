// The Qt host's factory: connects to a display (choosing the platform before
// the application object exists) and makes the host. A program installs it
// with pm::installHost; the program's registration source
// (pm/qt/qt_host_registration.cpp) does that before main.
//
// Not here: the host itself (pm/qt/qt_host.h) or the display probes
// (pm/qt/display_probe.h).
#pragma once

#include "pm/host.h"

#include <memory>

namespace pm::qt {

/// A Qt host on the display the environment names; nullptr when no display
/// answers or an application object of another kind already exists.
std::unique_ptr<Host> connectHost();

} // namespace pm::qt
