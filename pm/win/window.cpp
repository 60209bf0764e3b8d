/*
 * Owns the window records and their life from creation to release. The registry maps handles to
 * records, and parents and children refer to each other by handle, so each step up the tree is a
 * fresh findWindow that ends at the desktop. Creation registers and links a record before sending
 * WM_CREATE; destruction moves focus away, sends WM_DESTROY, removes the children and then parks
 * the record until no message is being sent. Window procedures can create or destroy windows
 * during any send, so code that sends a message looks its window up again afterwards.
 */
#include "pm/win/window.h"

#include "pm/win/menu_model.h"
#include "pm/win/message_queue.h"
#include "pm/win/switch_list.h"
#include "pm/win/window_class.h"
#include "pm/win/window_registry.h"
#include "pm/win/window_tree.h"

#include <algorithm>

namespace pm {

// Defined here because the header only declares MenuModel, and destroying the unique_ptr to it
// needs the complete type.
Window::Window() = default;
Window::~Window() = default;

WindowRegistry& windowRegistry() {
    static WindowRegistry registry;
    return registry;
}

Window* findWindow(HWND hwnd) {
    WindowRegistry& r = windowRegistry();
    auto it = r.windows.find(hwnd);
    return it == r.windows.end() ? nullptr : it->second.get();
}

std::vector<HWND> topLevelWindows() {
    return windowRegistry().zOrder;
}

HWND focusWindow() {
    return windowRegistry().focus;
}

HWND activeWindow() {
    return windowRegistry().active;
}

HWND topLevelOf(HWND hwnd) {
    Window* window = findWindow(hwnd);
    while (window != nullptr) {
        // The desktop and object parents have no record, so the climb stops at the window directly
        // below them.
        Window* parent = findWindow(window->parent);
        if (parent == nullptr) {
            return window->hwnd;
        }
        window = parent;
    }
    return NULLHANDLE;
}

bool isDescendant(HWND hwnd, HWND ancestor) {
    for (Window* window = findWindow(hwnd); window != nullptr;
         window = findWindow(window->parent)) {
        // Only windows with a record are compared, so HWND_DESKTOP is never found as an ancestor.
        if (window->hwnd == ancestor) {
            return true;
        }
    }
    return false;
}

bool isShowing(HWND hwnd) {
    Window* window = findWindow(hwnd);
    // Without this check an unknown handle would skip the loop and count as showing.
    if (window == nullptr) {
        return false;
    }
    for (; window != nullptr; window = findWindow(window->parent)) {
        if (!window->isVisibleSelf()) {
            return false;
        }
    }
    return true;
}

bool isEffectivelyEnabled(HWND hwnd) {
    Window* window = findWindow(hwnd);
    if (window == nullptr) {
        return false;
    }
    for (; window != nullptr; window = findWindow(window->parent)) {
        if (!window->isEnabledSelf()) {
            return false;
        }
    }
    return true;
}

Point screenPosition(HWND hwnd) {
    Point point;
    // Each position is relative to the parent, so they add up: a button at (10, 20) in a frame at
    // (100, 50) is at (110, 70).
    for (Window* window = findWindow(hwnd); window != nullptr;
         window = findWindow(window->parent)) {
        point.x += window->x;
        point.y += window->y;
    }
    return point;
}

void notifyChanged(HWND hwnd, Change what) {
    // A window that is already gone from the registry is not reported.
    if (Host* h = host(); h != nullptr && findWindow(hwnd) != nullptr) {
        h->windowChanged(hwnd, what);
    }
}

namespace {

void unlink(Window& window) {
    WindowRegistry& r = windowRegistry();
    if (Window* parent = findWindow(window.parent); parent != nullptr) {
        std::erase(parent->children, window.hwnd);
    }
    std::erase(r.zOrder, window.hwnd);
}

} // namespace

HWND createWindow(const CreateParams& params) {
    const WindowClass* windowClass = findWindowClass(params.className);
    if (windowClass == nullptr) {
        return NULLHANDLE;
    }
    // A kind given by the caller overrides the one of the class.
    const WindowKind kind = params.kind.value_or(windowClass->kind);
    const bool topLevel = params.parent == HWND_DESKTOP || params.parent == HWND_OBJECT;
    Window* parent = findWindow(params.parent);
    if (!topLevel && parent == nullptr) {
        return NULLHANDLE;
    }
    WindowRegistry& r = windowRegistry();
    auto window = std::make_unique<Window>();
    const HWND hwnd = r.nextHandle++;
    window->hwnd = hwnd;
    window->className = std::string(params.className);
    window->kind = kind;
    window->id = params.id;
    window->style = params.style;
    window->text = std::string(params.text);
    window->parent = params.parent;
    // An unknown owner does not fail the creation; the window is simply left without one.
    const bool ownerValid = params.owner == NULLHANDLE || params.owner == HWND_DESKTOP ||
                            findWindow(params.owner) != nullptr;
    window->owner = ownerValid ? params.owner : NULLHANDLE;
    window->x = params.x;
    window->y = params.y;
    window->cx = std::max<LONG>(params.cx, 0);
    window->cy = std::max<LONG>(params.cy, 0);
    window->procedure = window->classProcedure = windowClass->procedure;
    if (params.presParams != nullptr) {
        if (params.presParams->fontNameSize != nullptr) {
            window->presParams.fontNameSize = params.presParams->fontNameSize;
        }
        window->presParams.foregroundColor = params.presParams->foregroundColor;
    }
    if (windowClass->initialize != nullptr) {
        // The record is not registered yet, so findWindow cannot find this handle during the
        // set-up.
        windowClass->initialize(*window, params.ctlData);
    }

    // The record moves into the map here, leaving the local pointer empty; the code below works
    // with hwnd.
    r.windows.emplace(hwnd, std::move(window));
    if (params.parent == HWND_DESKTOP) {
        // The handle must be in the z-order first, since placeInZOrder ignores one that is not. An
        // object window enters neither this list nor a parent's children.
        r.zOrder.insert(r.zOrder.begin(), hwnd);
        if (params.insertBehind != HWND_TOP) {
            placeInZOrder(hwnd, params.insertBehind);
        }
    } else if (parent != nullptr) {
        parent->children.push_back(hwnd);
    }
    if (Host* h = host(); h != nullptr) {
        h->windowCreated(hwnd);
    }
    // Sent once the window is registered and linked, so its procedure can already look it up. A
    // nonzero result refuses the creation.
    if (LONGFROMMR(sendMessage(hwnd, WM_CREATE, const_cast<void*>(params.ctlData), nullptr)) != 0) {
        destroyWindow(hwnd);
        return NULLHANDLE;
    }
    // The procedure may have destroyed the window and still returned 0.
    return findWindow(hwnd) != nullptr ? hwnd : NULLHANDLE;
}

bool destroyWindow(HWND hwnd) {
    Window* window = findWindow(hwnd);
    if (window == nullptr) {
        return false;
    }
    WindowRegistry& r = windowRegistry();
    const bool topLevel = findWindow(window->parent) == nullptr;
    // Activation and focus leave before WM_DESTROY, while the window and its children can still be
    // found.
    if (topLevel && isDescendant(r.active, hwnd)) {
        activateAnother(hwnd);
    }
    if (isDescendant(r.focus, hwnd)) {
        // A child hands the focus to its top-level window; a top-level window has nowhere to pass
        // it.
        setFocus(topLevel ? NULLHANDLE : topLevelOf(hwnd));
    }
    // True only if the steps above left the activation inside this window.
    if (isDescendant(r.active, hwnd)) {
        setFocus(NULLHANDLE);
    }

    sendMessage(hwnd, WM_DESTROY);
    window = findWindow(hwnd);
    if (window == nullptr) {
        return true; // its procedure destroyed it
    }
    // A copy, because each child's unlink erases it from the parent's own list.
    const std::vector<HWND> children = window->children;
    for (HWND child : children) {
        destroyWindow(child);
    }
    removeSwitchEntriesFor(hwnd);
    unlink(*window);
    auto it = r.windows.find(hwnd);
    // Moving the owning pointer keeps the record at its address, so pointers held by procedures
    // still running stay valid after the erase.
    r.destroyed.push_back(std::move(it->second));
    r.windows.erase(it);
    if (Host* h = host(); h != nullptr) {
        h->windowDestroyed(hwnd);
    }
    return true;
}

void destroyAllWindows() {
    WindowRegistry& r = windowRegistry();
    // The front is read afresh each time, as destroying one window may remove or add others.
    while (!r.zOrder.empty()) {
        destroyWindow(r.zOrder.front());
    }
    // Object windows and anything a procedure created while being destroyed.
    while (!r.windows.empty()) {
        destroyWindow(r.windows.begin()->first);
    }
    r.focus = NULLHANDLE;
    r.active = NULLHANDLE;
    releaseDestroyedWindows();
}

void releaseDestroyedWindows() {
    // While a message is being sent, a caller further up may still hold a pointer to a destroyed
    // record.
    if (sendDepth() == 0) {
        windowRegistry().destroyed.clear();
    }
}

void placeInZOrder(HWND hwnd, HWND behind) {
    WindowRegistry& r = windowRegistry();
    auto it = std::find(r.zOrder.begin(), r.zOrder.end(), hwnd);
    if (it == r.zOrder.end() || behind == hwnd) {
        return;
    }
    // Kept to compare with the result, so that a move that changes nothing sends no notification.
    std::vector<HWND> before = r.zOrder;
    // Removed before the search, so the position found is already right: with order 1, 2, 3,
    // placing 1 behind 2 leaves 2, 3 and then gives 2, 1, 3. A handle not in the list puts the
    // window on top.
    r.zOrder.erase(it);
    if (behind == HWND_BOTTOM) {
        r.zOrder.push_back(hwnd);
    } else if (auto pos = std::find(r.zOrder.begin(), r.zOrder.end(), behind);
               behind != HWND_TOP && pos != r.zOrder.end()) {
        r.zOrder.insert(pos + 1, hwnd);
    } else {
        r.zOrder.insert(r.zOrder.begin(), hwnd);
    }
    if (before != r.zOrder) {
        notifyChanged(hwnd, Change::ZOrder);
    }
}

} // namespace pm

using pm::findWindow;

HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                     PVOID pCtlData, PVOID pPresParams) {
    if (pszClass == nullptr) {
        return NULLHANDLE;
    }
    pm::CreateParams params;
    params.parent = hwndParent;
    params.className = pszClass;
    params.text = pszName != nullptr ? pszName : "";
    params.style = flStyle;
    params.x = x;
    params.y = y;
    params.cx = cx;
    params.cy = cy;
    params.owner = hwndOwner;
    params.insertBehind = hwndInsertBehind;
    params.id = static_cast<USHORT>(id);
    params.ctlData = pCtlData;
    // The pointer is taken as a pm::PresParams without a check, so callers must pass that type or
    // null.
    params.presParams = static_cast<const pm::PresParams*>(pPresParams);
    return pm::createWindow(params);
}

BOOL WinDestroyWindow(HWND hwnd) {
    const bool destroyed = pm::destroyWindow(hwnd);
    // Frees the record at once when called outside any message; within one, it stays parked until
    // a later release.
    pm::releaseDestroyedWindows();
    return destroyed ? TRUE : FALSE;
}

BOOL WinIsWindow(HAB, HWND hwnd) {
    return findWindow(hwnd) != nullptr ? TRUE : FALSE;
}

HWND WinWindowFromID(HWND hwndParent, ULONG id) {
    const std::vector<HWND> candidates = hwndParent == HWND_DESKTOP ? pm::topLevelWindows()
                                         : findWindow(hwndParent) != nullptr
                                             ? findWindow(hwndParent)->children
                                             : std::vector<HWND>{};
    // Looks at direct children only, and the first match wins: the oldest child, or the topmost
    // window for the desktop.
    for (HWND child : candidates) {
        if (findWindow(child)->id == id) {
            return child;
        }
    }
    return NULLHANDLE;
}

HWND WinQueryWindow(HWND hwnd, LONG cmd) {
    pm::Window* window = findWindow(hwnd);
    if (window == nullptr) {
        return NULLHANDLE;
    }
    switch (cmd) {
    case QW_OWNER:
        return window->owner;
    case QW_PARENT:
        return window->parent;
    case QW_TOP:
        return window->children.empty() ? NULLHANDLE : window->children.front();
    case QW_BOTTOM:
        return window->children.empty() ? NULLHANDLE : window->children.back();
    case QW_NEXT:
    case QW_PREV: {
        pm::Window* parent = findWindow(window->parent);
        // Top-level siblings come in z-order, so QW_NEXT is the window below; children come in
        // creation order. An object window is in neither list and gets NULLHANDLE.
        const std::vector<HWND> siblings = parent ? parent->children : pm::topLevelWindows();
        auto it = std::find(siblings.begin(), siblings.end(), hwnd);
        if (it == siblings.end()) {
            return NULLHANDLE;
        }
        if (cmd == QW_NEXT) {
            return it + 1 == siblings.end() ? NULLHANDLE : *(it + 1);
        }
        return it == siblings.begin() ? NULLHANDLE : *(it - 1);
    }
    default:
        return NULLHANDLE;
    }
}
