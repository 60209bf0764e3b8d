// The help manager: help instances (WinCreateHelpInstance,
// WinAssociateHelpInstance, WinDestroyHelpInstance), panel display by
// resource id (HM_DISPLAY_HELP sent to the instance), the answer to WM_HELP
// (handleHelpRequest, installed as the window services' help-request
// handler while any help instance exists), and the help window.
//
// A help instance is an object window of the layer (parent HWND_OBJECT)
// whose procedure serves the HM_ messages, so WinSendMsg reaches it like
// any window. Creating it reads the help table and its subtables from the
// executable's resources and the help library (pm/help/help_library.h), looked
// for by file name first in the executable's directory, then in the current
// directory. When either cannot be read the instance still exists but
// cannot serve: ulReturnCode says why, HM_DISPLAY_HELP answers
// HMERR_NOT_USABLE and association fails. A record shorter than
// sizeof(HELPINIT) (for instance the 44 bytes of a system with 32-bit
// addresses) cannot be read and creates nothing. Without a help table
// (phtHelpTable 0) panels can still be shown by id. Associating NULLHANDLE
// with a window ends that window's association.
//
// The help window is one frame per instance (title bar, system menu, dialog
// border; titled pszHelpWindowTitle) with a word-wrapping static text as its
// client showing the panel in plain form. It is modeless, closes with Esc
// or its system menu's Close, and closes with its instance. Hosts that can
// format text read the panel itself through helpPanelForWindow.
//
// Not here: the library's format (pm/help/help_library.h).
#pragma once

#include "pm/api/help.h"
#include "pm/api/win.h"
#include "pm/help/help_library.h"

namespace pm {

/// Ids of the help window's frame and of its text.
inline constexpr USHORT kHelpWindowId = 0xFF00;
inline constexpr USHORT kHelpTextId = FID_CLIENT;

/// The help window of an instance; NULLHANDLE while none is open.
HWND helpWindowOf(HWND hwndHelpInstance);

/// The panel that a help window shows, given its frame or its text window;
/// nullptr for any other window. A notice ("no help is available") is a
/// panel with id 0.
const HelpPanel* helpPanelForWindow(HWND hwnd);

/// Shows help for hwnd through the help instance associated with it or its
/// owner chain. False when there is none. Default processing of WM_HELP
/// calls it through pm/win/help_request.h.
bool handleHelpRequest(HWND hwnd);

/// The extended help panel of a window that has a row of its own in the
/// help table of its help instance: the panel that help shows for the window
/// itself. nullptr when there is none, or the instance cannot serve.
const HelpPanel* extendedHelpPanelOf(HWND hwnd);

/// The first panel of the help library of the instance associated with hwnd
/// itself (an application's main window): the library's overview. nullptr
/// for a window without an association of its own, or an instance that
/// cannot serve.
const HelpPanel* overviewPanelOf(HWND hwnd);

/// The help instance associated with hwnd or the nearest window up its
/// owner chain (the parent where a window has no owner); NULLHANDLE when
/// there is none.
HWND helpInstanceFor(HWND hwnd);

} // namespace pm
