// The menu window class (WC_MENU): a window holding a pm::MenuModel, its MM_
// messages answered by pm::menuModelMessage, and the user's choice of an
// item turned into a command for the frame the menu belongs to.
//
// A pull-down is a menu window of its own, hidden until it is opened; the
// item carrying it names it as its submenu. Deleting that item destroys the
// pull-down. Every change of a menu's items reaches the host as Change::Menu.
// The user's choices arrive as the layer's class messages kClassChooseItem
// and kClassClosePulldown.
#pragma once

#include "pm/win/window.h"

namespace pm {

MRESULT menuWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/// Enters WC_MENU in the class table (FID_MINMAX is a WC_MENU window of
/// kind MinMax).
void registerMenuClass();

/// The model of a menu window, nullptr for any other window.
MenuModel* menuModelOf(HWND hwnd);

/// The frame a menu reports its commands to: the nearest frame up its owner
/// chain (a pull-down's owner is the menu holding it).
HWND commandTargetOf(HWND menu);

/// Chooses item `id` on this level of the menu: an item with a submenu opens
/// it; any other item closes the open pull-downs and posts WM_SYSCOMMAND
/// (MIS_SYSCOMMAND) or WM_COMMAND with (id, CMDSRC_MENU, TRUE). False for an
/// item that is missing, disabled or a separator.
bool chooseMenuItem(HWND menu, USHORT id);

/// Shows a pull-down (a host pops it up) and hides it again.
bool openPulldown(HWND pulldown);
bool closePulldown(HWND pulldown);

} // namespace pm
