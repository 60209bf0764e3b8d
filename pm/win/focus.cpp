// Keyboard focus and frame activation. The active frame is always the
// top-level window that holds the focus; moving the focus into another
// frame deactivates the old one and activates the new one.
#include "pm/win/message_queue.h"
#include "pm/win/window_registry.h"
#include "pm/win/window_tree.h"

namespace pm {

namespace {

void setActive(HWND frame, bool active) {
    Window* window = findWindow(frame);
    if (window == nullptr) {
        return;
    }
    // Set before the message goes out, so a procedure that handles WM_ACTIVATE sees the new state.
    window->frame.active = active;
    sendMessage(frame, WM_ACTIVATE, MPFROMLONG(active ? TRUE : FALSE), MPFROMHWND(frame));
    notifyChanged(frame, Change::Activation);
}

// Rejects the leaving window and everything inside it, as well as frames that are hidden or
// disabled.
bool canBeActive(HWND frame, HWND leaving) {
    Window* window = findWindow(frame);
    return window != nullptr && frame != leaving && !isDescendant(frame, leaving) &&
           isShowing(frame) && isEffectivelyEnabled(frame);
}

} // namespace

// The order is fixed: the old window loses the focus, the old frame is deactivated, the new frame
// is activated and raised, and the new window gains the focus. An unknown handle changes nothing.
void setFocus(HWND hwnd) {
    WindowRegistry& r = windowRegistry();
    if (hwnd != NULLHANDLE && findWindow(hwnd) == nullptr) {
        return;
    }
    const HWND oldFocus = r.focus;
    const HWND oldActive = r.active;
    const HWND newActive = hwnd != NULLHANDLE ? topLevelOf(hwnd) : NULLHANDLE;
    if (hwnd == oldFocus && newActive == oldActive) {
        return;
    }
    // Recorded before any message is sent, so that a procedure asking for the focus gets the new
    // one, and a nested setFocus shows up in the check further down.
    r.focus = hwnd;
    if (oldFocus != hwnd && findWindow(oldFocus) != nullptr) {
        sendMessage(oldFocus, WM_SETFOCUS, MPFROMHWND(hwnd), MPFROMLONG(FALSE));
        notifyChanged(oldFocus, Change::Focus);
    }
    if (newActive != oldActive) {
        r.active = newActive;
        setActive(oldActive, false);
        if (newActive != NULLHANDLE) {
            setActive(newActive, true);
            placeInZOrder(newActive, HWND_TOP);
        }
    }
    // A procedure may have moved the focus elsewhere meanwhile; that wins.
    if (hwnd != NULLHANDLE && r.focus == hwnd && oldFocus != hwnd) {
        if (Window* frame = findWindow(newActive); frame != nullptr) {
            // Lets activateFrame put the focus back on this control when the frame is activated
            // again.
            frame->frame.lastFocus = hwnd;
        }
        sendMessage(hwnd, WM_SETFOCUS, MPFROMHWND(oldFocus), MPFROMLONG(TRUE));
        notifyChanged(hwnd, Change::Focus);
    }
}

bool activateFrame(HWND frame) {
    Window* window = findWindow(frame);
    // Only top-level windows can be activated; one with a living parent is refused.
    if (window == nullptr || findWindow(window->parent) != nullptr) {
        return false;
    }
    HWND target = window->frame.lastFocus;
    // The remembered control may since have been destroyed, moved out of the frame or disabled;
    // the frame then takes the focus itself.
    if (findWindow(target) == nullptr || !isDescendant(target, frame) ||
        !isEffectivelyEnabled(target)) {
        target = frame;
    }
    // A focus already inside the frame stays where it is, and the frame is only raised.
    if (!isDescendant(windowRegistry().focus, frame)) {
        setFocus(target);
    }
    placeInZOrder(frame, HWND_TOP);
    return true;
}

// The owner's frame comes first, so closing a dialog returns to the window that opened it; after
// that, the first suitable frame in the top-level list.
void activateAnother(HWND leaving) {
    Window* window = findWindow(leaving);
    if (window != nullptr) {
        const HWND ownerFrame = topLevelOf(window->owner);
        if (ownerFrame != NULLHANDLE && canBeActive(ownerFrame, leaving)) {
            activateFrame(ownerFrame);
            return;
        }
    }
    for (HWND candidate : topLevelWindows()) {
        Window* other = findWindow(candidate);
        if (other != nullptr && other->kind == WindowKind::Frame &&
            canBeActive(candidate, leaving)) {
            activateFrame(candidate);
            return;
        }
    }
    // No other frame can take over, so the focus is cleared rather than left in the leaving
    // window.
    if (isDescendant(windowRegistry().active, leaving)) {
        setFocus(NULLHANDLE);
    }
}

} // namespace pm

BOOL WinSetFocus(HWND, HWND hwndFocus) {
    if (hwndFocus == NULLHANDLE || hwndFocus == HWND_DESKTOP) {
        pm::setFocus(NULLHANDLE);
        return TRUE;
    }
    if (pm::findWindow(hwndFocus) == nullptr) {
        return FALSE;
    }
    pm::setFocus(hwndFocus);
    return TRUE;
}

HWND WinQueryFocus(HWND) {
    return pm::focusWindow();
}

HWND WinQueryActiveWindow(HWND) {
    return pm::activeWindow();
}
