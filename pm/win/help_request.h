// The seam through which default processing hands a help request (WM_HELP)
// to the help manager, so the window services need no link to it. The help
// manager installs its handler when a help instance is created and removes
// it when the last one is destroyed; while none is installed no window has
// help.
//
// Not here: which panel a request shows (pm/help/help_manager.h).
#pragma once

#include "pm/api/win.h"

namespace pm {

/// Shows help for hwnd; false when there is none for it.
using HelpRequestHandler = bool (*)(HWND hwnd);

/// Installs the handler of help requests (nullptr: none).
void setHelpRequestHandler(HelpRequestHandler handler);

/// Hands a help request for hwnd to the installed handler; false when none
/// is installed or it has no help for hwnd.
bool requestHelp(HWND hwnd);

} // namespace pm
