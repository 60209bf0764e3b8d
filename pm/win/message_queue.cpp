/*
 * Calls window procedures directly for sends and keeps posted messages in first-in, first-out
 * order until a loop takes and dispatches them. Both routes end in callProcedure(), whose nesting
 * count decides when destroyed windows are released. The queue and that count share one
 * process-wide state, but sends work without a queue.
 */
#include "pm/win/message_queue.h"

#include "pm/win/window.h"
#include "pm/win/window_tree.h"

#include <deque>

namespace pm {

namespace {

// At most one queue exists at a time, so a constant handle is enough; it is nonzero to differ from
// the NULLHANDLE of a failed creation.
constexpr HMQ queueHandle = 0x0100;

struct QueueState {
    bool exists = false;
    bool creationFails = false;
    std::deque<QueuedMessage> messages;
    int depth = 0;
};

QueueState& state() {
    static QueueState s;
    return s;
}

MRESULT callProcedure(PFNWP procedure, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    QueueState& s = state();
    ++s.depth;
    MRESULT result = procedure(hwnd, msg, mp1, mp2);
    --s.depth;
    // Procedures may send further messages, so only the return of the outermost call brings the
    // depth to 0. Releasing earlier could free a window that a procedure still on the stack is
    // using.
    if (s.depth == 0) {
        releaseDestroyedWindows();
    }
    return result;
}

} // namespace

MRESULT sendMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* window = findWindow(hwnd);
    if (window == nullptr || window->procedure == nullptr) {
        return nullptr;
    }
    return callProcedure(window->procedure, hwnd, msg, mp1, mp2);
}

MRESULT sendToClass(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* window = findWindow(hwnd);
    if (window == nullptr || window->classProcedure == nullptr) {
        return nullptr;
    }
    return callProcedure(window->classProcedure, hwnd, msg, mp1, mp2);
}

int sendDepth() {
    return state().depth;
}

HMQ createMessageQueue() {
    QueueState& s = state();
    // A second creation fails and leaves the existing queue and its messages untouched.
    if (s.exists || s.creationFails) {
        return NULLHANDLE;
    }
    s.exists = true;
    s.messages.clear();
    return queueHandle;
}

bool destroyMessageQueue(HMQ hmq) {
    QueueState& s = state();
    if (!s.exists || hmq != queueHandle) {
        return false;
    }
    s.exists = false;
    s.messages.clear();
    return true;
}

bool hasMessageQueue() {
    return state().exists;
}

void discardMessageQueue() {
    state().exists = false;
    state().messages.clear();
}

void setQueueCreationFails(bool fails) {
    state().creationFails = fails;
}

bool postMessage(const QueuedMessage& message) {
    QueueState& s = state();
    if (!s.exists) {
        return false;
    }
    // A message to the focus has no receiver yet, so its hwnd is not checked.
    if (!message.toFocus && findWindow(message.hwnd) == nullptr) {
        return false;
    }
    s.messages.push_back(message);
    return true;
}

std::optional<QueuedMessage> takeMessage() {
    QueueState& s = state();
    if (s.messages.empty()) {
        return std::nullopt;
    }
    // Copied before pop_front(), which destroys the element that front() refers to.
    QueuedMessage message = s.messages.front();
    s.messages.pop_front();
    return message;
}

void dispatchMessage(const QueuedMessage& message) {
    HWND receiver = message.hwnd;
    if (message.toFocus) {
        // With neither a focus window nor an active frame, receiver is NULLHANDLE and the key is
        // dropped below.
        receiver = focusWindow() != NULLHANDLE ? focusWindow() : activeWindow();
    }
    if (findWindow(receiver) != nullptr) {
        sendMessage(receiver, message.msg, message.mp1, message.mp2);
    }
}

} // namespace pm

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return pm::sendMessage(hwnd, msg, mp1, mp2);
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return pm::postMessage({hwnd, msg, mp1, mp2, false}) ? TRUE : FALSE;
}
