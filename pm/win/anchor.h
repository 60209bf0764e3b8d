// The anchor block: the program's connection to the host, from WinInitialize
// to WinTerminate. WinInitialize connects the host that the program links
// (pm::connectHost()) and fails (0) when there is none or when it is already
// initialised. WinTerminate destroys every window that is left, the message
// queue and the host connection. WinCreateMsgQueue gives the one queue of
// the process; a second one fails (0) until the first is destroyed.
#pragma once

#include "pm/pm.h"

namespace pm {

/// The anchor block handle while initialised, NULLHANDLE otherwise.
HAB currentAnchorBlock();

} // namespace pm
