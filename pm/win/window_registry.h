// Where the windows live: the handle table, the z-order of top-level
// windows, the focus and the active frame. Only the window-tree code
// (pm/win/window.cpp, pm/win/focus.cpp, pm/win/window_state.cpp) touches it directly.
#pragma once

#include "pm/win/window.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace pm {

struct WindowRegistry {
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    std::vector<HWND> zOrder; // top-level windows, topmost first
    HWND focus = NULLHANDLE;
    HWND active = NULLHANDLE;
    HWND nextHandle = 0x00010000;
    // Destroyed windows whose procedures may still be running.
    std::vector<std::unique_ptr<Window>> destroyed;
};

WindowRegistry& windowRegistry();

} // namespace pm
