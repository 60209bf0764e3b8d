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
//
// Text, minimising, restoring, moves and the system menu's opening come
// from the window core and the input calls as the layer's class messages
// (pm/win/class_messages.h).
#pragma once

#include "pm/win/window.h"

namespace pm {

inline constexpr LONG minimizedFrameCx = 40;
inline constexpr LONG minimizedFrameCy = 40;

MRESULT frameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT titleBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/// Enters WC_FRAME and WC_TITLEBAR in the class table.
void registerFrameClasses();

/// Pels that the border and the title-bar row take from a frame.
struct FrameDecoration {
    LONG border = 0;   // on each side
    LONG titleRow = 0; // at the top, inside the border
};
FrameDecoration frameDecoration(ULONG style, ULONG createFlags);

/// The pull-down of a frame's system menu, NULLHANDLE when it has none.
HWND systemMenuPulldown(HWND frame);

/// Whether a WM_CHAR is a key down that opens the system menu.
bool isSystemMenuKey(MPARAM mp1, MPARAM mp2);

} // namespace pm
