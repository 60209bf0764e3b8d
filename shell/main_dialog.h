// The main dialog: one entry field for the text and two read-only fields
// that show its compound and single number after every change. On
// initialisation it tidies its system menu, enters the window list, takes
// its position from the profile, creates the help instance and sets its
// icon; on destruction it ends help and stores its position.
#pragma once

#include "pm/pm.h"

MRESULT MainDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/// Analyses the entry field's text and shows the compound number, then the
/// single number.
void UpdateResults(HWND hwnd);

/// Removes every item of the system menu that is disabled when the dialog
/// opens, then appends a separator and the product-information command.
void CustomizeSysMenu(HWND hwnd);

/// Enters the dialog into the window list; the frame has no window-list flag.
HSWITCH RegisterInWindowList(HWND hwnd);
