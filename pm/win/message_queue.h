// Messages: synchronous sends, the one message queue of the process, and
// dispatching what a loop takes from it.
//
// The queue holds posted messages and the input a host delivers. A message
// posted "to the focus" (keys) finds its receiver when it is dispatched, so
// a key that follows a Tab reaches the window the Tab moved the focus to.
// The queue does not run a loop of its own: modal dialogs do (pm/win/dialogs/dialog_manager.h).
#pragma once

#include "pm/api/win.h"

#include <optional>

namespace pm {

struct QueuedMessage {
    HWND hwnd = NULLHANDLE;
    ULONG msg = WM_NULL;
    MPARAM mp1 = nullptr;
    MPARAM mp2 = nullptr;
    bool toFocus = false; // deliver to the focus window (or the active frame) at dispatch
};

/// Calls the window's procedure at once and returns its result; 0 for a
/// window that does not exist.
MRESULT sendMessage(HWND hwnd, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr);

/// The same, but to the procedure of the window's class, past any procedure
/// put in front of it (a dialog's): for the layer's own messages to its
/// classes (pm/win/class_messages.h).
MRESULT sendToClass(HWND hwnd, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr);

/// Window procedures running now, outermost send included.
int sendDepth();

HMQ createMessageQueue();
bool destroyMessageQueue(HMQ hmq);
bool hasMessageQueue();
/// Destroys the queue, whichever handle it has (WinTerminate).
void discardMessageQueue();
/// Test seam: while set, createMessageQueue() fails.
void setQueueCreationFails(bool fails);

/// False without a queue, or for a window that does not exist.
bool postMessage(const QueuedMessage& message);
/// The oldest message, if any.
std::optional<QueuedMessage> takeMessage();
/// Sends a taken message to its receiver; messages for windows destroyed
/// since they were posted are dropped.
void dispatchMessage(const QueuedMessage& message);

} // namespace pm
