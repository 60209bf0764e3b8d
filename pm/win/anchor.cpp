#include "pm/win/anchor.h"

#include "pm/host.h"
#include "pm/win/message_queue.h"
#include "pm/win/window_tree.h"

#include <memory>

namespace pm {

namespace {

constexpr HAB anchorHandle = 0x0001;

struct Anchor {
    std::unique_ptr<Host> host;
    bool initialised = false;
};

Anchor& anchor() {
    static Anchor a;
    return a;
}

} // namespace

Host* host() {
    return anchor().host.get();
}

HAB currentAnchorBlock() {
    return anchor().initialised ? anchorHandle : NULLHANDLE;
}

} // namespace pm

HAB WinInitialize(ULONG) {
    pm::Anchor& a = pm::anchor();
    if (a.initialised) {
        return NULLHANDLE;
    }
    a.host = pm::connectHost();
    if (a.host == nullptr) {
        return NULLHANDLE;
    }
    a.initialised = true;
    return pm::anchorHandle;
}

BOOL WinTerminate(HAB hab) {
    pm::Anchor& a = pm::anchor();
    if (!a.initialised || hab != pm::anchorHandle) {
        return FALSE;
    }
    pm::destroyAllWindows();
    pm::discardMessageQueue();
    a.initialised = false;
    a.host.reset();
    return TRUE;
}

HMQ WinCreateMsgQueue(HAB hab, LONG) {
    if (hab != pm::currentAnchorBlock() || hab == NULLHANDLE) {
        return NULLHANDLE;
    }
    return pm::createMessageQueue();
}

BOOL WinDestroyMsgQueue(HMQ hmq) {
    return pm::destroyMessageQueue(hmq) ? TRUE : FALSE;
}
