/*
 * Keeps the process's single anchor: the host connection and whether WinInitialize has succeeded.
 * A factory must be installed first; WinInitialize calls it to make the host, and WinTerminate
 * undoes that, after which the program may initialise again.
 */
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

// Constant-initialised, so a factory installed by a static initialiser
// before main is never overwritten by this variable's own initialisation.
constinit HostFactory installedFactory = nullptr;

} // namespace

HostFactory installHost(HostFactory factory) {
    const HostFactory before = installedFactory;
    installedFactory = factory;
    return before;
}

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
    if (pm::installedFactory == nullptr) {
        return NULLHANDLE;
    }
    a.host = pm::installedFactory();
    // The initialised flag is still false here, so a failed connection can be tried again.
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
    // Windows and the queue go first, while host() still returns the connection.
    pm::destroyAllWindows();
    pm::discardMessageQueue();
    a.initialised = false;
    a.host.reset();
    return TRUE;
}

HMQ WinCreateMsgQueue(HAB hab, LONG) {
    // Before initialisation currentAnchorBlock gives NULLHANDLE, which a zero hab would match; the
    // second test refuses it.
    if (hab != pm::currentAnchorBlock() || hab == NULLHANDLE) {
        return NULLHANDLE;
    }
    return pm::createMessageQueue();
}

BOOL WinDestroyMsgQueue(HMQ hmq) {
    return pm::destroyMessageQueue(hmq) ? TRUE : FALSE;
}
