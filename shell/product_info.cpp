#include "shell/product_info.h"

#include "resources/dlg.h"
#include "shell/help.h"
#include "shell/version.h"

#include <string>

namespace {

// The date goes into an id no item of the template carries: it is kept
// with the dialog's texts but shown nowhere.
constexpr PCSZ dateText = "September 1999";
constexpr PCSZ noticeText = "Copyright 1999 the Lettersum authors";

constexpr LONG screenMargin = 10;

const std::string& versionText() {
    static const std::string text = std::string("Version ") + kProgramVersion;
    return text;
}

LONG toSigned16(LONG value) {
    return static_cast<SHORT>(static_cast<USHORT>(value & 0xFFFF));
}

// At most one correction per axis, the near edge tested first: a dialog
// larger than the screen less both margins keeps the margin on the side its
// computed position points to.
LONG clampToScreen(LONG position, LONG size, LONG screen) {
    const LONG limit = toSigned16(screen - screenMargin);
    if (position < screenMargin) {
        return screenMargin;
    }
    if (position + size > limit) {
        return toSigned16(limit - size);
    }
    return position;
}

} // namespace

BOOL CenterOverOwner(HWND hwnd) {
    const HWND hwndOwner = WinQueryWindow(hwnd, QW_OWNER);
    const LONG cxScreen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);

    SWP swpOwner{};
    SWP swpDlg{};
    WinQueryWindowPos(hwndOwner, &swpOwner);
    WinQueryWindowPos(hwnd, &swpDlg);

    // Division truncates toward zero; the + 2 lifts the dialog by one pel.
    LONG x = toSigned16((swpOwner.cx - swpDlg.cx) / 2 + swpOwner.x);
    LONG y = toSigned16((swpOwner.cy - swpDlg.cy + 2) / 2 + swpOwner.y);
    x = clampToScreen(x, swpDlg.cx, cxScreen);
    y = clampToScreen(y, swpDlg.cy, cyScreen);

    return WinSetWindowPos(hwnd, HWND_TOP, x, y, 0, 0, SWP_MOVE);
}

MRESULT ProductInfoDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG:
        WinSetDlgItemText(hwnd, IDC_DATE, dateText);
        WinSetDlgItemText(hwnd, IDC_VERSION, versionText().c_str());
        WinSetDlgItemText(hwnd, IDC_NOTICE, noticeText);
        CenterOverOwner(hwnd);
        return MRFROMLONG(FALSE);

    case WM_COMMAND:
        WinDismissDlg(hwnd, TRUE);
        return MRFROMLONG(0);

    case WM_HELP:
        DisplayHelpPanel(PANEL_PRODUCTINFO);
        return MRFROMLONG(0);

    case WM_BUTTON1DOWN: {
        // The dialog has no title bar: dragging its body moves it whole.
        const ULONG flTrack = (LONGFROMMP(mp2) & 0xFFFF) | TF_MOVE;
        return WinSendMsg(hwnd, WM_TRACKFRAME, MPFROMLONG(flTrack), MPFROMLONG(0));
    }

    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
