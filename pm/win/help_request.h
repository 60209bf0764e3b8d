// The seam through which default processing hands a help request (WM_HELP)
// to the help manager. The help manager defines pm::handleHelpRequest (and
// declares it in pm/help/help_manager.h); until a program links one, the weak
// default in pm/win/help_request_default.cpp answers that no help exists.
#pragma once

#include "pm/pm.h"

namespace pm {

/// Shows help for hwnd through the help instance associated with it or its
/// owner chain. False when there is none.
bool handleHelpRequest(HWND hwnd);

} // namespace pm
