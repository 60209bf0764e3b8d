// How the drawn parts of our windows present themselves to assistive
// technology: frames as dialogs holding their open pull-downs, which are
// menus with focusable items (pm/qt/frame_accessible.h,
// pm/qt/menu_accessible.h); the title bar as the dialog's title (a label);
// the system-menu button as a menu button that opens the system menu; the
// minimise control as a group of push buttons with a press action
// (pm/qt/window_buttons_accessible.h); group boxes as groupings, icons as
// graphics; entry fields through pm/qt/entry_field_accessible.h; announcers
// (pm/qt/announcer.h) as status lines with a notification inside. Labels
// and push buttons are Qt's own widgets and present themselves, except the
// lines of a dialog that describes itself by them; the host names the
// fields by their labels (pm/qt/field_naming.h).
#pragma once

namespace pm::qt {

/// Installs the factory once; later calls do nothing. Also tells the focus
/// again when accessibility comes up after a window became active (the
/// screen reader's bus connecting while the first dialog shows), which would
/// otherwise leave the screen reader without the window's activation.
void installAccessibility();

} // namespace pm::qt
