// How the drawn parts of our windows present themselves to assistive
// technology: frames as dialogs, the title bar as a title bar, the
// system-menu button as a menu button that opens the system menu, group
// boxes as groupings, icons as graphics, entry fields through
// pm/qt/entry_field_accessible.h, announcers (pm/qt/announcer.h) as
// notifications. Labels and push buttons are Qt's own
// widgets and present themselves; the host names the fields by their labels
// (pm/qt/field_naming.h).
#pragma once

namespace pm::qt {

/// Installs the factory once; later calls do nothing.
void installAccessibility();

} // namespace pm::qt
