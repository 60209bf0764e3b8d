// The anchor block: the program's connection to the host, from WinInitialize
// to WinTerminate. WinInitialize connects through the host factory the
// program installed (pm::installHost in pm/host.h) and fails (0) when none is
// installed, when the host cannot be reached, or when it is already
// initialised. WinTerminate destroys every window that is left, the message
// queue and the host connection. WinCreateMsgQueue gives the one queue of
// the process; a second one fails (0) until the first is destroyed.
#pragma once

#include "pm/api/win.h"

namespace pm {

/// The anchor block handle while initialised, NULLHANDLE otherwise.
HAB currentAnchorBlock();

} // namespace pm
