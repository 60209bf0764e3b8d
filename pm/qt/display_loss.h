// Notices that the X display Qt is connected to went away while the program
// runs (the X server ended or was killed), before Qt acts on it. Qt's xcb
// plugin answers a broken connection by calling exit(1) the next time it
// handles its events, and Xlib's default answer is exit(1) too: the program
// would end in the middle of its run, and its exit handlers would take
// widgets apart over a Qt that is already half torn down.
//
// The watch is an event source on the glib main loop that Qt's event
// dispatcher runs, of higher priority than any of Qt's own. Once the
// connection has an error, the source is ready on every turn of the loop,
// and glib dispatches no source of lower priority while one of higher
// priority is ready: Qt never handles its X events again. The host then
// reports that no more input can come (Host::waitForInput), so the modal
// loops end with DID_ERROR and the program finishes its run.
//
// Not covered, and left to Qt's exit(1) (the host then leaves Qt's objects
// alone in the exit handlers, QtHost::~QtHost): a break that Xlib meets
// first, in a call Qt makes through it while a window is being created
// (Xlib cannot be used again after its I/O error, so its handler must not
// return), a break that happens between this source's check and Qt's own
// in the same turn of the loop, and platforms other than xcb.
#pragma once

#include <functional>

namespace pm::qt {

/// Starts the watch when Qt runs on xcb with its glib event dispatcher;
/// does nothing otherwise. `onLost` runs once, on the GUI thread from
/// within Qt's event processing, when the loss is noticed.
void watchDisplayConnection(std::function<void()> onLost);

/// Whether the display went away: nothing of Qt that talks to the display
/// may run any more.
bool displayLost();

} // namespace pm::qt
