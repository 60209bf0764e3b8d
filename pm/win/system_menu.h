// The contents of a frame's system menu.
//
// A frame created with FCF_SYSMENU has a menu window with the id FID_SYSMENU
// holding one item: SC_SYSMENU, style MIS_SUBMENU, no text, whose submenu is
// the pull-down. The pull-down holds, in this order:
//
//   position  id           text          disabled when
//   0         SC_RESTORE   "~Restore"    the frame is neither minimised nor maximised
//   1         SC_MOVE      "~Move"       the frame is maximised
//   2         SC_SIZE      "~Size"       no FCF_SIZEBORDER, or minimised or maximised
//   3         SC_MINIMIZE  "Mi~nimize"   no FCF_MINBUTTON, or minimised
//   4         SC_MAXIMIZE  "Ma~ximize"   no FCF_MAXBUTTON, or maximised
//   5         separator (MIS_SEPARATOR, id systemMenuSeparatorId, never disabled)
//   6         SC_CLOSE     "~Close"      never
//
// The commands are MIS_TEXT | MIS_SYSCOMMAND, so choosing one sends
// WM_SYSCOMMAND with its id to the frame. An application may delete items
// (the disabled ones, typically) and add its own; updateSystemMenu() keeps
// the state of whichever commands are still present true after the frame is
// minimised, restored or maximised, and neither re-adds deleted items nor
// touches the application's.
//
// This file builds no window: the frame creates the menu windows and fills
// their models with these functions.
#pragma once

#include "pm/api/menus.h"
#include "pm/api/win.h"
#include "pm/win/menu_model.h"

namespace pm {

/// The id of the pull-down's separator: no command, and no SC_ value.
inline constexpr USHORT systemMenuSeparatorId = 0x80FF;

/// Whether system command `command` can act on a frame with these creation
/// flags in this state. Commands other than the pull-down's always can.
bool systemCommandApplies(USHORT command, ULONG frameCreateFlags, bool minimized,
                          bool maximized = false);

/// Replaces the pull-down's items with the system commands above, each
/// disabled where it cannot apply.
void fillSystemMenu(MenuModel& pulldown, ULONG frameCreateFlags, bool minimized,
                    bool maximized = false);

/// Sets MIA_DISABLED of each system command still in the pull-down to the
/// frame's new state. Returns whether any attribute changed.
bool updateSystemMenu(MenuModel& pulldown, ULONG frameCreateFlags, bool minimized,
                      bool maximized = false);

/// Replaces the system menu's items with the one SC_SYSMENU item whose
/// submenu is `pulldown`.
void fillSystemMenuBar(MenuModel& systemMenu, HWND pulldown);

} // namespace pm
