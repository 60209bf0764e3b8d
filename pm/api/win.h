// The window services' API: anchor block and message queue, sending and
// posting, windows and their styles, the public window classes and their
// messages, window words, placement, string loads and the window list.
//
// Not here: dialogs and message boxes (pm/api/dialogs.h), menus
// (pm/api/menus.h).
#pragma once

#include "pm/api/base.h"

// Entry-field messages and notification codes.
inline constexpr ULONG EM_QUERYCHANGED = 0x0140;
inline constexpr ULONG EM_QUERYSEL = 0x0141;
inline constexpr ULONG EM_SETSEL = 0x0142;
inline constexpr ULONG EM_SETTEXTLIMIT = 0x0143;
inline constexpr ULONG EM_QUERYREADONLY = 0x014A;
inline constexpr ULONG EM_SETREADONLY = 0x014B;
inline constexpr USHORT EN_SETFOCUS = 0x0001;
inline constexpr USHORT EN_KILLFOCUS = 0x0002;
inline constexpr USHORT EN_CHANGE = 0x0004;

// Push-button message and notification.
inline constexpr ULONG BM_CLICK = 0x0120;
inline constexpr USHORT BN_CLICKED = 1;

// ------------------------------------------------------------ window styles

inline constexpr ULONG WS_VISIBLE = 0x80000000;
inline constexpr ULONG WS_DISABLED = 0x40000000;
inline constexpr ULONG WS_CLIPCHILDREN = 0x20000000;
inline constexpr ULONG WS_CLIPSIBLINGS = 0x10000000;
inline constexpr ULONG WS_PARENTCLIP = 0x08000000;
inline constexpr ULONG WS_SAVEBITS = 0x04000000;
inline constexpr ULONG WS_SYNCPAINT = 0x02000000;
inline constexpr ULONG WS_MINIMIZED = 0x01000000;
inline constexpr ULONG WS_MAXIMIZED = 0x00800000;
inline constexpr ULONG WS_TABSTOP = 0x00020000;
inline constexpr ULONG WS_GROUP = 0x00010000;

// Frame styles and frame creation flags (the frame's control data).
inline constexpr ULONG FS_BORDER = 0x00000100;
inline constexpr ULONG FS_DLGBORDER = 0x00000080;
inline constexpr ULONG FS_SIZEBORDER = 0x00000008;
inline constexpr ULONG FCF_TITLEBAR = 0x00000001;
inline constexpr ULONG FCF_SYSMENU = 0x00000002;
inline constexpr ULONG FCF_MENU = 0x00000004;
inline constexpr ULONG FCF_SIZEBORDER = 0x00000008;
inline constexpr ULONG FCF_MINBUTTON = 0x00000010;
inline constexpr ULONG FCF_MAXBUTTON = 0x00000020;
inline constexpr ULONG FCF_MINMAX = 0x00000030;
inline constexpr ULONG FCF_BORDER = 0x00000100;
inline constexpr ULONG FCF_DLGBORDER = 0x00000200;
inline constexpr ULONG FCF_TASKLIST = 0x00000800;
inline constexpr ULONG FCF_NOBYTEALIGN = 0x00001000;
inline constexpr ULONG FCF_ICON = 0x00004000;

// Static styles; the DT_ bits give alignment and word break of SS_TEXT.
inline constexpr ULONG SS_TEXT = 0x0001;
inline constexpr ULONG SS_GROUPBOX = 0x0002;
inline constexpr ULONG SS_ICON = 0x0003;
inline constexpr ULONG DT_LEFT = 0x0000;
inline constexpr ULONG DT_CENTER = 0x0100;
inline constexpr ULONG DT_RIGHT = 0x0200;
inline constexpr ULONG DT_TOP = 0x0000;
inline constexpr ULONG DT_VCENTER = 0x0400;
inline constexpr ULONG DT_BOTTOM = 0x0800;
inline constexpr ULONG DT_MNEMONIC = 0x2000;
inline constexpr ULONG DT_WORDBREAK = 0x4000;

// Entry-field styles.
inline constexpr ULONG ES_LEFT = 0x0000;
inline constexpr ULONG ES_CENTER = 0x0001;
inline constexpr ULONG ES_RIGHT = 0x0002;
inline constexpr ULONG ES_AUTOSCROLL = 0x0004;
inline constexpr ULONG ES_MARGIN = 0x0008;
inline constexpr ULONG ES_READONLY = 0x0020;
/// The text limit of an entry field created without control data.
inline constexpr USHORT ENTRYFIELD_DEFAULT_LIMIT = 32;

// Push-button styles.
inline constexpr ULONG BS_PUSHBUTTON = 0x0000;
inline constexpr ULONG BS_DEFAULT = 0x0400;
inline constexpr ULONG BS_NOPOINTERFOCUS = 0x0800;

// ---------------------------------------------------------- window classes

// Built-in window classes are named by these reserved class names.
inline constexpr PCSZ WC_FRAME = "#1";
inline constexpr PCSZ WC_BUTTON = "#3";
inline constexpr PCSZ WC_MENU = "#4";
inline constexpr PCSZ WC_STATIC = "#5";
inline constexpr PCSZ WC_ENTRYFIELD = "#6";
inline constexpr PCSZ WC_TITLEBAR = "#9";

// Frame control ids.
inline constexpr USHORT FID_SYSMENU = 0x8002;
inline constexpr USHORT FID_TITLEBAR = 0x8003;
inline constexpr USHORT FID_MINMAX = 0x8004;
inline constexpr USHORT FID_MENU = 0x8005;
inline constexpr USHORT FID_CLIENT = 0x8008;

// System commands.
inline constexpr USHORT SC_SIZE = 0x8000;
inline constexpr USHORT SC_MOVE = 0x8001;
inline constexpr USHORT SC_MINIMIZE = 0x8002;
inline constexpr USHORT SC_MAXIMIZE = 0x8003;
inline constexpr USHORT SC_CLOSE = 0x8004;
inline constexpr USHORT SC_SYSMENU = 0x8007;
inline constexpr USHORT SC_RESTORE = 0x8008;

// ------------------------------------------------ window words and queries

inline constexpr LONG QWS_USER = 0;
inline constexpr LONG QWS_ID = -1;
inline constexpr LONG QWL_STYLE = -2;
inline constexpr LONG QWS_XRESTORE = 12;
inline constexpr LONG QWS_YRESTORE = 14;
inline constexpr LONG QWS_CXRESTORE = 16;
inline constexpr LONG QWS_CYRESTORE = 18;

inline constexpr LONG QW_NEXT = 0;
inline constexpr LONG QW_PREV = 1;
inline constexpr LONG QW_TOP = 2;
inline constexpr LONG QW_BOTTOM = 3;
inline constexpr LONG QW_OWNER = 4;
inline constexpr LONG QW_PARENT = 5;

// WinAlarm: the kinds of alarm.
inline constexpr ULONG WA_WARNING = 0;
inline constexpr ULONG WA_NOTE = 1;
inline constexpr ULONG WA_ERROR = 2;

inline constexpr LONG SV_CXSCREEN = 20;
inline constexpr LONG SV_CYSCREEN = 21;

// Window-position flags.
inline constexpr ULONG SWP_SIZE = 0x0001;
inline constexpr ULONG SWP_MOVE = 0x0002;
inline constexpr ULONG SWP_ZORDER = 0x0004;
inline constexpr ULONG SWP_SHOW = 0x0008;
inline constexpr ULONG SWP_HIDE = 0x0010;
inline constexpr ULONG SWP_ACTIVATE = 0x0080;
inline constexpr ULONG SWP_DEACTIVATE = 0x0100;
inline constexpr ULONG SWP_MINIMIZE = 0x0400;
inline constexpr ULONG SWP_MAXIMIZE = 0x0800;
inline constexpr ULONG SWP_RESTORE = 0x1000;

/// A window's placement: nine 32-bit fields, 36 bytes, as stored in profiles.
struct SWP {
    ULONG fl;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    HWND hwndInsertBehind;
    HWND hwnd;
    ULONG ulReserved1;
    ULONG ulReserved2;
};
using PSWP = SWP*;
static_assert(sizeof(SWP) == 36);

/// A rectangle in pels: the left and bottom edges lie inside it, the right
/// and top edges just outside.
struct RECTL {
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
};
using PRECTL = RECTL*;

// Frame tracking flags.
inline constexpr ULONG TF_LEFT = 0x0001;
inline constexpr ULONG TF_TOP = 0x0002;
inline constexpr ULONG TF_RIGHT = 0x0004;
inline constexpr ULONG TF_BOTTOM = 0x0008;
inline constexpr ULONG TF_MOVE = 0x000F;

// ------------------------------------------------------- presentation params

inline constexpr ULONG PP_FOREGROUNDCOLOR = 1;
inline constexpr ULONG PP_FONTNAMESIZE = 15;

// ------------------------------------------------------------- control data

/// Control data of an entry field: cb = 12, the text limit and the selection.
struct ENTRYFDATA {
    USHORT cb;
    USHORT cchEditLimit;
    USHORT ichMinSel;
    USHORT ichMaxSel;
    ULONG ulReserved;
};
static_assert(sizeof(ENTRYFDATA) == 12);

// -------------------------------------------------------------- window list

inline constexpr ULONG MAXNAMEL = 60;
inline constexpr ULONG SWL_INVISIBLE = 0x01;
inline constexpr ULONG SWL_GRAYED = 0x02;
inline constexpr ULONG SWL_VISIBLE = 0x04;
inline constexpr ULONG SWL_NOTJUMPABLE = 0x01;
inline constexpr ULONG SWL_JUMPABLE = 0x02;

struct SWCNTRL {
    HWND hwnd;
    HWND hwndIcon;
    HPROGRAM hprog;
    PID idProcess;
    ULONG idSession;
    ULONG uchVisibility;
    ULONG fbJump;
    CHAR szSwtitle[MAXNAMEL + 4];
    ULONG bProgType;
};
using PSWCNTRL = SWCNTRL*;

// Anchor block and message queue.
HAB WinInitialize(ULONG flOptions);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);

// Messages.
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Windows.
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                     PVOID pCtlData, PVOID pPresParams);
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);
HWND WinWindowFromID(HWND hwndParent, ULONG id);
HWND WinQueryWindow(HWND hwnd, LONG cmd);
BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp);
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us);
BOOL WinQueryWindowProcess(HWND hwnd, PPID ppid, PTID ptid);
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);
LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer);
LONG WinQueryWindowTextLength(HWND hwnd);
BOOL WinShowWindow(HWND hwnd, BOOL fShow);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowEnabled(HWND hwnd);
BOOL WinSetFocus(HWND hwndDesktop, HWND hwndFocus);
HWND WinQueryFocus(HWND hwndDesktop);
HWND WinQueryActiveWindow(HWND hwndDesktop);
LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);
/// Sounds the alarm of that kind (WA_WARNING, WA_NOTE, WA_ERROR) as the host
/// sounds it. FALSE without a host or for another kind.
BOOL WinAlarm(HWND hwndDesktop, ULONG rgfType);
/// The part of the screen that windows may cover: the screen less what the
/// desktop keeps for itself (panels, docks), in desktop pels. FALSE without
/// a host.
BOOL WinQueryDesktopWorkArea(HWND hwndDesktop, PRECTL prclWorkArea);
/// Every screen of the desktop and its work area, in desktop pels, the
/// primary screen first: copies at most cMax rectangles into each array that
/// is not null and returns the number of screens; 0 without a host.
ULONG WinQueryDesktopScreens(HWND hwndDesktop, PRECTL arclScreens, PRECTL arclWorkAreas,
                             ULONG cMax);

// Resources.
LONG WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer);
LONG WinLoadMessage(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer);

// Window list.
HSWITCH WinAddSwitchEntry(const SWCNTRL* pswctl);
BOOL WinRemoveSwitchEntry(HSWITCH hsw);
