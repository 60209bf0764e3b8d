// The platform's window list, as the keyboard reaches it on a desktop with
// or without a window manager: Ctrl+Esc opens a small pop-up menu of the
// window-list entries the programs registered (WinAddSwitchEntry), under
// their titles; choosing one switches to it: its window is restored when it
// is minimised, and activated. It does not list windows without an entry,
// and it is no model window (the model knows nothing of it).
#pragma once

class QWidget;

namespace pm::qt {

/// Opens the window list over `near` (the window that had the keyboard),
/// or in the middle of the primary screen; false when no entry is visible.
bool showWindowList(QWidget* near);

} // namespace pm::qt
