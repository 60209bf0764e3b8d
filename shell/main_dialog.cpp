#include "shell/main_dialog.h"

#include "engine/analysis.h"
#include "engine/letter_values.h"
#include "resources/dlg.h"
#include "shell/help.h"
#include "shell/product_info.h"
#include "shell/startup.h"
#include "shell/window_position.h"

#include <cstring>

namespace {

constexpr PCSZ windowListTitle = "Lettersum for OS/2";

// The icon comes from the program file in the current directory, so a start
// from elsewhere leaves the frame's default icon.
constexpr PCSZ iconFileName = "LETTERSUM.EXE";

// The entry field's limit of 255 characters and the terminating zero.
constexpr LONG textBufferSize = 256;

constexpr LONG menuTextSize = 40;

// The separator needs an id that collides with no system-menu item; the
// system commands lie from 0x8000 up.
constexpr USHORT separatorId = IDM_PRODUCTINFO - 1;

void showIcon(HWND hwnd) {
    const HPOINTER hptr = WinLoadFileIcon(iconFileName, FALSE);
    if (hptr != NULLHANDLE) {
        WinSendMsg(hwnd, WM_SETICON, MPFROMLONG(hptr), MPFROMLONG(0));
    }
}

} // namespace

void UpdateResults(HWND hwnd) {
    char szText[textBufferSize] = {};
    WinQueryDlgItemText(hwnd, IDC_TEXT, textBufferSize, szText);

    const std::int32_t compound =
        AnalyseText(FILTER_ALL, LETTER_TABLE_CHALDEAN, szText, MODE_COMPOUND, 0);
    WinSetDlgItemShort(hwnd, IDC_COMPOUND, static_cast<USHORT>(compound), FALSE);

    const std::int32_t single =
        AnalyseText(FILTER_ALL, LETTER_TABLE_CHALDEAN, szText, MODE_SINGLE, 0);
    WinSetDlgItemShort(hwnd, IDC_SINGLE, static_cast<USHORT>(single), FALSE);
}

void CustomizeSysMenu(HWND hwnd) {
    const HWND hwndSysMenu = WinWindowFromID(hwnd, FID_SYSMENU);

    MENUITEM mi{};
    WinSendMsg(hwndSysMenu, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), MPFROMP(&mi));
    const HWND hwndPulldown = mi.hwndSubMenu;

    const SHORT count = static_cast<SHORT>(
        SHORT1FROMMR(WinSendMsg(hwndPulldown, MM_QUERYITEMCOUNT, MPVOID, MPVOID)));

    // A deleted item's place is examined again, since it now holds the next
    // item; the scan covers exactly the items present at the start.
    SHORT position = 0;
    for (SHORT examined = 0; examined < count; ++examined) {
        const USHORT id =
            SHORT1FROMMR(WinSendMsg(hwndPulldown, MM_ITEMIDFROMPOSITION,
                                    MPFROMSHORT(static_cast<USHORT>(position)), MPVOID));
        MENUITEM item{};
        WinSendMsg(hwndPulldown, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), MPFROMP(&item));
        if ((item.afAttribute & MIA_DISABLED) != 0) {
            WinSendMsg(hwndPulldown, MM_DELETEITEM, MPFROM2SHORT(id, TRUE), MPVOID);
        } else {
            ++position;
        }
    }

    MENUITEM separator{};
    separator.iPosition = MIT_END;
    separator.afStyle = MIS_SEPARATOR;
    separator.id = separatorId;
    WinSendMsg(hwndPulldown, MM_INSERTITEM, MPFROMP(&separator), MPVOID);

    char szMenuText[menuTextSize] = {};
    WinLoadString(hab, NULLHANDLE, IDS_PRODUCTINFO, menuTextSize, szMenuText);
    // A plain text item: choosing it sends WM_COMMAND, not WM_SYSCOMMAND.
    MENUITEM command{};
    command.iPosition = MIT_END;
    command.afStyle = MIS_TEXT;
    command.afAttribute = 0;
    command.id = IDM_PRODUCTINFO;
    WinSendMsg(hwndPulldown, MM_INSERTITEM, MPFROMP(&command), MPFROMP(szMenuText));
}

HSWITCH RegisterInWindowList(HWND hwnd) {
    PID pid = 0;
    WinQueryWindowProcess(hwnd, &pid, nullptr);

    SWCNTRL swctl{};
    swctl.hwnd = hwnd;
    swctl.hwndIcon = NULLHANDLE;
    swctl.hprog = NULLHANDLE;
    swctl.idProcess = pid;
    swctl.idSession = 0;
    swctl.uchVisibility = SWL_VISIBLE;
    swctl.fbJump = SWL_JUMPABLE;
    std::strncpy(swctl.szSwtitle, windowListTitle, sizeof swctl.szSwtitle - 1);
    return WinAddSwitchEntry(&swctl);
}

MRESULT MainDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG:
        CustomizeSysMenu(hwnd);
        RegisterInWindowList(hwnd);
        RestoreWindowPos(hwnd);
        InitHelp(hwnd);
        showIcon(hwnd);
        // The dialog manager gives the focus to the first tab stop.
        return MRFROMLONG(FALSE);

    case WM_CONTROL:
        // The read-only fields' own change notifications end here too.
        if (SHORT2FROMMP(mp1) == EN_CHANGE && SHORT1FROMMP(mp1) == IDC_TEXT) {
            UpdateResults(hwnd);
        }
        return MRFROMLONG(0);

    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == IDM_PRODUCTINFO) {
            WinDlgBox(HWND_DESKTOP, hwnd, ProductInfoDlgProc, NULLHANDLE, IDD_PRODUCTINFO, nullptr);
        } else {
            WinDismissDlg(hwnd, TRUE);
        }
        return MRFROMLONG(0);

    case WM_DESTROY:
        DestroyHelp();
        SaveWindowPos(hwnd);
        return MRFROMLONG(0);

    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
