#include "pm/win/controls/static_control.h"

#include "pm/win/window_class.h"

namespace pm {

MRESULT staticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Everything a static does lies in its style and text, which hosts draw.
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void registerStaticClass() {
    registerWindowClass({WC_STATIC, WindowKind::Static, staticProc, nullptr});
}

} // namespace pm
