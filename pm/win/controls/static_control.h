// The static class (WC_STATIC): SS_TEXT (a text placed by its DT_ alignment
// and word-break bits), SS_GROUPBOX (a frame with its text as the caption)
// and SS_ICON (an icon handle or one of the standard pictures). A static
// takes no input: it is transparent to the pointer (pm/win/input.h) and never
// receives the focus from the dialog manager. Hosts draw it from the style.
#pragma once

#include "pm/win/window.h"

namespace pm {

MRESULT staticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/// Enters WC_STATIC in the class table.
void registerStaticClass();

/// The SS_ type in the low bits of a static's style.
inline ULONG staticType(ULONG style) {
    return style & 0x7Fu;
}

} // namespace pm
