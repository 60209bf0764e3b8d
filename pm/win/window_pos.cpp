// Window placement: WinQueryWindowPos and WinSetWindowPos.
//
// The flags word a query reports says that the record holds a position and
// a size (SWP_MOVE | SWP_SIZE, always), and describes visibility (SWP_SHOW)
// and activation (SWP_ACTIVATE). It carries no minimised or maximised bit,
// so a record saved while minimised, handed back to WinSetWindowPos as it
// was queried, moves a restored window to the position the record holds.
#include "pm/win/class_messages.h"
#include "pm/win/message_queue.h"
#include "pm/win/window_registry.h"
#include "pm/win/window_tree.h"

#include <algorithm>

using pm::findWindow;

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp) {
    pm::Window* window = findWindow(hwnd);
    if (window == nullptr || pswp == nullptr) {
        return FALSE;
    }
    SWP swp{};
    swp.fl = SWP_MOVE | SWP_SIZE;
    if (pm::isShowing(hwnd)) {
        swp.fl |= SWP_SHOW;
    }
    if (pm::activeWindow() == hwnd) {
        swp.fl |= SWP_ACTIVATE;
    }
    swp.x = window->x;
    swp.y = window->y;
    swp.cx = window->cx;
    swp.cy = window->cy;
    pm::Window* parent = findWindow(window->parent);
    const std::vector<HWND> siblings = parent != nullptr ? parent->children : pm::topLevelWindows();
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    swp.hwndInsertBehind = (it == siblings.end() || it == siblings.begin()) ? HWND_TOP : *(it - 1);
    swp.hwnd = hwnd;
    *pswp = swp;
    return TRUE;
}

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
    pm::Window* window = findWindow(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    // Minimising and restoring are the class's (a frame's) to do; other
    // classes ignore them.
    if ((fl & SWP_MINIMIZE) != 0) {
        pm::sendToClass(hwnd, pm::kClassMinimize);
    } else if ((fl & SWP_RESTORE) != 0) {
        pm::sendToClass(hwnd, pm::kClassRestore);
    }
    window = findWindow(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    bool moved = false;
    if ((fl & SWP_SIZE) != 0) {
        cx = std::max<LONG>(cx, 0);
        cy = std::max<LONG>(cy, 0);
        moved = moved || cx != window->cx || cy != window->cy;
        window->cx = cx;
        window->cy = cy;
    }
    if ((fl & SWP_MOVE) != 0) {
        moved = moved || x != window->x || y != window->y;
        window->x = x;
        window->y = y;
    }
    if (moved) {
        pm::sendToClass(hwnd, pm::kClassGeometryChanged);
        pm::notifyChanged(hwnd, pm::Change::Position);
    }
    if ((fl & SWP_ZORDER) != 0) {
        pm::placeInZOrder(hwnd, hwndInsertBehind);
    }
    if ((fl & SWP_SHOW) != 0) {
        pm::showWindow(hwnd, true);
    } else if ((fl & SWP_HIDE) != 0) {
        pm::showWindow(hwnd, false);
    }
    const HWND top = pm::topLevelOf(hwnd);
    if ((fl & SWP_ACTIVATE) != 0) {
        pm::activateFrame(top);
    } else if ((fl & SWP_DEACTIVATE) != 0 && pm::activeWindow() == top) {
        pm::activateAnother(top);
    }
    return TRUE;
}
