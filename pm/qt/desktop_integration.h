// What the desktop learns about our top-level windows beyond Qt's own
// reach: whether a window belongs in the task list (the EWMH state
// _NET_WM_STATE_SKIP_TASKBAR on X11), and whether a window manager runs at
// all. Without an X11 connection (other platform plugins) these do nothing.
#pragma once

#include <QWidget>

namespace pm::qt {

/// Asks the desktop to leave `window` out of its task list (or to list it).
void setSkippedByTaskList(QWidget* window, bool skip);

/// Whether `window` carries the skip-taskbar state on the X server; false
/// without an X11 connection.
bool isSkippedByTaskList(QWidget* window);

/// Asks the X11 window manager to move `window` by keyboard
/// (_NET_WM_MOVERESIZE, _NET_WM_MOVERESIZE_MOVE_KEYBOARD); false when no
/// window manager runs or it does not offer that.
bool startKeyboardMoveByWindowManager(QWidget* window);

/// Whether an EWMH window manager is running on the X11 display.
bool windowManagerRunning();

/// Whether the desktop minimises our windows itself: a window manager on
/// X11, the compositor on Wayland (xdg_toplevel's set_minimized). Only on a
/// bare X display does a minimised frame show as its icon.
bool desktopMinimizes();

/// Whether the program may place its own top-level windows: false on
/// Wayland, where only the compositor places windows and a move is asked
/// of it (QWindow::startSystemMove).
bool windowsCanBePlaced();

} // namespace pm::qt
