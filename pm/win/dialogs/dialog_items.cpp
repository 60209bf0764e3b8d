// Texts of a dialog's items, addressed by id.
#include "pm/win/window.h"

#include <string>

namespace {

HWND item(HWND hwndDlg, ULONG idItem) {
    return pm::findWindow(hwndDlg) != nullptr ? WinWindowFromID(hwndDlg, idItem) : NULLHANDLE;
}

} // namespace

// An id that matches no item leaves an empty string in the buffer, if it has room for one
// character, so a caller that ignores the 0 still reads terminated text.
ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer) {
    const HWND hwnd = item(hwndDlg, idItem);
    if (hwnd == NULLHANDLE) {
        if (pchBuffer != nullptr && cchBufferMax > 0) {
            pchBuffer[0] = '\0';
        }
        return 0;
    }
    return static_cast<ULONG>(WinQueryWindowText(hwnd, cchBufferMax, pchBuffer));
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText) {
    const HWND hwnd = item(hwndDlg, idItem);
    return hwnd != NULLHANDLE ? WinSetWindowText(hwnd, pszText) : FALSE;
}

BOOL WinSetDlgItemShort(HWND hwndDlg, ULONG idItem, USHORT usValue, BOOL fSigned) {
    // The same 16 bits give two texts: 0xFFFF becomes "-1" when fSigned is set and "65535"
    // otherwise.
    const std::string text =
        fSigned != FALSE ? std::to_string(static_cast<SHORT>(usValue)) : std::to_string(usValue);
    return WinSetDlgItemText(hwndDlg, idItem, text.c_str());
}
