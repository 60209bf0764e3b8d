// The push-button class (WC_BUTTON with BS_PUSHBUTTON): a click, by the
// pointer, the space bar or BM_CLICK, posts WM_COMMAND (id, CMDSRC_PUSHBUTTON,
// pointer) to the button's owner. A pointer click first gives the button
// the focus unless it has BS_NOPOINTERFOCUS. BS_DEFAULT marks the button
// that Enter presses in a dialog (pm/win/dialogs/default_dialog_proc.cpp).
// A pointer click arrives as the layer's class message kClassClick.
#pragma once

#include "pm/win/window.h"

namespace pm {

MRESULT pushButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/// Enters WC_BUTTON in the class table.
void registerButtonClass();

} // namespace pm
