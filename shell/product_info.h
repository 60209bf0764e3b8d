// The product-information dialog: fills in the version and the authorship
// notice, centres itself over its owner inside the screen, follows the
// pointer when the user drags its body, shows its help panel on a help
// request and closes on any command.
#pragma once

#include "pm/pm.h"

MRESULT ProductInfoDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/// Centres the dialog over its owner, one pel above the vertical centre, and
/// keeps it at least 10 pels inside the screen edges, the left and lower
/// edges taking precedence. Returns WinSetWindowPos's result.
BOOL CenterOverOwner(HWND hwnd);
