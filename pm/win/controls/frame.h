// The frame window class (WC_FRAME) and its title bar (WC_TITLEBAR).
//
// A frame creates, from its creation flags (FCF_ in the control data), its
// controls as children in this order: the system menu (FID_SYSMENU, with
// its pull-down as a hidden child menu window), the title bar
// (FID_TITLEBAR, showing the frame's text) and the min/max buttons
// (FID_MINMAX, a menu window of kind MinMax whose items are SC_MINIMIZE,
// SC_MAXIMIZE or, while minimised, SC_RESTORE). FCF_NOBYTEALIGN alone gives
// none of them. A border comes from FS_DLGBORDER / FS_BORDER / FS_SIZEBORDER
// or the matching FCF_ flags.
//
// Layout, in pels from the host's frame metrics: the border on every side;
// the title-bar row (where the frame has a title bar, system menu or
// buttons) along the top inside the border, the system menu a square at its
// left, the buttons squares at its right, the title bar between them.
//
// Minimising keeps the position, sets WS_MINIMIZED and the size
// minimizedFrameSize; the restore words keep the last position and size
// the frame had while not minimised, and restoring puts it back there.
// The frame draws nothing: hosts draw frames from this model.
//
// Keys that reach the frame unused (its controls and its dialog procedure
// pass them on) open the system menu: Alt+Space, Shift+Esc, and the menu key
// F10 (VK_MENU; also the keyboard's Menu key) with or without Shift. Window
// managers keep Alt+Space for their own menu; the other keys reach the
// program under any desktop.
#pragma once

#include "pm/win/window.h"

#include <string_view>

namespace pm {

inline constexpr LONG minimizedFrameCx = 40;
inline constexpr LONG minimizedFrameCy = 40;

MRESULT frameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT titleBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/// Class data from the control data (a ULONG of FCF_ flags, or none).
void initFrame(Window& frame, const void* ctlData);

/// Pels that the border and the title-bar row take from a frame.
struct FrameDecoration {
    LONG border = 0;   // on each side
    LONG titleRow = 0; // at the top, inside the border
};
FrameDecoration frameDecoration(ULONG style, ULONG createFlags);

void setFrameText(HWND frame, std::string_view text);

/// After a move or size: the restore position (unless minimised) and the
/// layout of the frame's controls.
void frameGeometryChanged(HWND frame);

bool minimizeFrame(HWND frame);
bool restoreFrame(HWND frame);

/// The pull-down of a frame's system menu, NULLHANDLE when it has none.
HWND systemMenuPulldown(HWND frame);

/// Activates the frame and opens its system menu's pull-down. False when
/// the frame has no system menu.
bool showSystemMenu(HWND frame);

/// Whether a WM_CHAR is a key down that opens the system menu.
bool isSystemMenuKey(MPARAM mp1, MPARAM mp2);

} // namespace pm
