// The dialog manager: builds a dialog from a template and runs it modally.
//
// Building (WinLoadDlg) is a pipeline: find the template; create the frame
// hidden, from the first item; create the children in template order, which
// is also the tab order; install the dialog procedure; send WM_INITDLG
// (mp1 the first tab stop, mp2 the creation parameters); show the dialog if
// its template style has WS_VISIBLE; and, when the procedure answered 0,
// give the focus to the first tab stop (an enabled, visible child with
// WS_TABSTOP), or to the frame when there is none.
//
// Dialog units become pels with the host's scale for the dialog's font (the
// frame item's PP_FONTNAMESIZE, else the default font), rounded to the
// nearest pel. The template gives the area inside the frame's decoration:
// the frame is made larger by its border on every side and by its title-bar
// row at the top (pm/win/controls/frame.h), and a child at (x, y) units sits at
// (border + x * scale, border + y * scale) pels, so the title bar never
// hides what the template places at its top. The frame's position is the
// template position scaled.
//
// Running (WinProcessDlg): shows and activates the dialog, disables its
// owner's frame, and takes messages from the queue and dispatches them,
// waiting for the host when the queue is empty, until WinDismissDlg is
// called. Then the owner is enabled again, the dialog hidden (which gives
// the activation back to the owner) and the result returned. When the host
// can deliver no more input the loop ends with DID_ERROR. Loops nest: a
// dialog procedure may run another dialog modally.
#pragma once

#include "pm/api/dialogs.h"
#include "pm/res/resource.h"
#include "pm/win/window.h"

namespace pm {

/// Creates a dialog from a template (WinLoadDlg without the look-up).
HWND createDialog(HWND parent, HWND owner, PFNWP procedure, const DialogTemplate& dialog,
                  PVOID createParams);

/// Runs the modal loop of a dialog until it is dismissed (WinProcessDlg).
ULONG runModalLoop(HWND dialog);

/// The first child with WS_TABSTOP that is enabled and visible, NULLHANDLE
/// when there is none.
HWND firstTabStop(HWND dialog);

/// The tab stop after (or before) the child holding `from`, wrapping round.
HWND nextTabStop(HWND dialog, HWND from, bool forward);

/// The push button Enter presses: the focus window when it is a push button
/// of the dialog, else the enabled BS_DEFAULT button; NULLHANDLE for none.
HWND enterButton(HWND dialog);

} // namespace pm
