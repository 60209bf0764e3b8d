// The platform layer's public interface: the message-based window, dialog,
// menu, profile, help, kernel and file-icon services that the application
// is written against. This is the only header of the layer the application
// includes.
//
// Handles are opaque 32-bit values (0 means none). Message parameters and
// results are pointer-sized so that they can carry addresses; integer values
// travel in their low 32 bits. Texts are 8-bit strings in the process code
// page. Every call reports failure through its result and never throws.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------- base types

using BYTE = std::uint8_t;
using UCHAR = std::uint8_t;
using CHAR = char;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using BOOL = std::uint32_t;
using APIRET = ULONG;

using PSZ = char*;
using PCSZ = const char*;
using PCH = char*;
using PVOID = void*;
using PULONG = ULONG*;

inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;

using LHANDLE = ULONG;
using HAB = LHANDLE;
using HMQ = LHANDLE;
using HWND = LHANDLE;
using HINI = LHANDLE;
using HPOINTER = LHANDLE;
using HMODULE = LHANDLE;
using HSWITCH = LHANDLE;
using HPROGRAM = LHANDLE;
using PID = ULONG;
using TID = ULONG;
using PPID = PID*;
using PTID = TID*;

inline constexpr LHANDLE NULLHANDLE = 0;
inline constexpr HWND HWND_DESKTOP = 1;
inline constexpr HWND HWND_OBJECT = 2;
inline constexpr HWND HWND_TOP = 3;
inline constexpr HWND HWND_BOTTOM = 4;

using MPARAM = void*;
using MRESULT = void*;
using PFNWP = MRESULT (*)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// ------------------------------------------------- packing and unpacking

constexpr USHORT LOUSHORT(ULONG l) {
    return static_cast<USHORT>(l & 0xFFFFu);
}
constexpr USHORT HIUSHORT(ULONG l) {
    return static_cast<USHORT>(l >> 16);
}
constexpr ULONG MAKEULONG(USHORT low, USHORT high) {
    return static_cast<ULONG>(low) | (static_cast<ULONG>(high) << 16);
}
constexpr LONG MAKELONG(USHORT low, USHORT high) {
    return static_cast<LONG>(MAKEULONG(low, high));
}

inline MPARAM MPFROMLONG(ULONG l) {
    return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(l));
}
inline MPARAM MPFROMSHORT(USHORT s) {
    return MPFROMLONG(s);
}
inline MPARAM MPFROM2SHORT(USHORT s1, USHORT s2) {
    return MPFROMLONG(MAKEULONG(s1, s2));
}
inline MPARAM MPFROMHWND(HWND hwnd) {
    return MPFROMLONG(hwnd);
}
inline MPARAM MPFROMP(const void* p) {
    return const_cast<void*>(p);
}
inline const MPARAM MPVOID = nullptr;

inline ULONG LONGFROMMP(MPARAM mp) {
    return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(mp));
}
inline USHORT SHORT1FROMMP(MPARAM mp) {
    return LOUSHORT(LONGFROMMP(mp));
}
inline USHORT SHORT2FROMMP(MPARAM mp) {
    return HIUSHORT(LONGFROMMP(mp));
}
inline UCHAR CHAR1FROMMP(MPARAM mp) {
    return static_cast<UCHAR>(LONGFROMMP(mp) & 0xFF);
}
inline UCHAR CHAR3FROMMP(MPARAM mp) {
    return static_cast<UCHAR>((LONGFROMMP(mp) >> 16) & 0xFF);
}
inline UCHAR CHAR4FROMMP(MPARAM mp) {
    return static_cast<UCHAR>(LONGFROMMP(mp) >> 24);
}
inline HWND HWNDFROMMP(MPARAM mp) {
    return LONGFROMMP(mp);
}
inline void* PVOIDFROMMP(MPARAM mp) {
    return mp;
}

inline MRESULT MRFROMLONG(ULONG l) {
    return reinterpret_cast<MRESULT>(static_cast<std::uintptr_t>(l));
}
inline MRESULT MRFROMSHORT(USHORT s) {
    return MRFROMLONG(s);
}
inline MRESULT MRFROM2SHORT(USHORT s1, USHORT s2) {
    return MRFROMLONG(MAKEULONG(s1, s2));
}
inline MRESULT MRFROMP(const void* p) {
    return const_cast<void*>(p);
}
inline ULONG LONGFROMMR(MRESULT mr) {
    return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(mr));
}
inline USHORT SHORT1FROMMR(MRESULT mr) {
    return LOUSHORT(LONGFROMMR(mr));
}
inline USHORT SHORT2FROMMR(MRESULT mr) {
    return HIUSHORT(LONGFROMMR(mr));
}
inline void* PVOIDFROMMR(MRESULT mr) {
    return mr;
}

// ------------------------------------------------------------------ messages

inline constexpr ULONG WM_NULL = 0x0000;
inline constexpr ULONG WM_CREATE = 0x0001;
inline constexpr ULONG WM_DESTROY = 0x0002;
inline constexpr ULONG WM_ENABLE = 0x0004;
inline constexpr ULONG WM_SHOW = 0x0005;
inline constexpr ULONG WM_MOVE = 0x0006;
inline constexpr ULONG WM_SIZE = 0x0007;
inline constexpr ULONG WM_ACTIVATE = 0x000D;
inline constexpr ULONG WM_SETFOCUS = 0x000F;
inline constexpr ULONG WM_COMMAND = 0x0020;
inline constexpr ULONG WM_SYSCOMMAND = 0x0021;
inline constexpr ULONG WM_HELP = 0x0022;
inline constexpr ULONG WM_CLOSE = 0x0029;
inline constexpr ULONG WM_QUIT = 0x002A;
inline constexpr ULONG WM_CONTROL = 0x0030;
inline constexpr ULONG WM_INITDLG = 0x003B;
inline constexpr ULONG WM_TRACKFRAME = 0x0045;
inline constexpr ULONG WM_MINMAXFRAME = 0x0046;
inline constexpr ULONG WM_SETICON = 0x0047;
inline constexpr ULONG WM_QUERYICON = 0x0048;
inline constexpr ULONG WM_MOUSEMOVE = 0x0070;
inline constexpr ULONG WM_BUTTON1DOWN = 0x0071;
inline constexpr ULONG WM_BUTTON1UP = 0x0072;
inline constexpr ULONG WM_CHAR = 0x007A;

// Menu messages.
inline constexpr ULONG MM_INSERTITEM = 0x0180;
inline constexpr ULONG MM_DELETEITEM = 0x0181;
inline constexpr ULONG MM_QUERYITEM = 0x0182;
inline constexpr ULONG MM_SETITEM = 0x0183;
inline constexpr ULONG MM_QUERYITEMCOUNT = 0x0184;
inline constexpr ULONG MM_QUERYITEMTEXT = 0x018B;
inline constexpr ULONG MM_SETITEMATTR = 0x0192;
inline constexpr ULONG MM_QUERYITEMATTR = 0x0193;
inline constexpr ULONG MM_ITEMIDFROMPOSITION = 0x0190;
inline constexpr ULONG MM_ITEMPOSITIONFROMID = 0x0191;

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

// Help manager messages.
inline constexpr ULONG HM_DISPLAY_HELP = 0x0222;
inline constexpr USHORT HM_RESOURCEID = 0;
inline constexpr USHORT HM_PANELNAME = 1;

// Sources of a command (high word of WM_COMMAND's mp2).
inline constexpr USHORT CMDSRC_PUSHBUTTON = 1;
inline constexpr USHORT CMDSRC_MENU = 2;
inline constexpr USHORT CMDSRC_ACCELERATOR = 3;
inline constexpr USHORT CMDSRC_OTHER = 0;

// WM_CHAR: mp1 = flags (low word), repeat count (byte 3), scan code (byte 4);
// mp2 = character (low word), virtual key (high word).
inline constexpr USHORT KC_CHAR = 0x0001;
inline constexpr USHORT KC_VIRTUALKEY = 0x0002;
inline constexpr USHORT KC_SCANCODE = 0x0004;
inline constexpr USHORT KC_SHIFT = 0x0008;
inline constexpr USHORT KC_CTRL = 0x0010;
inline constexpr USHORT KC_ALT = 0x0020;
inline constexpr USHORT KC_KEYUP = 0x0040;

inline constexpr USHORT VK_BACKSPACE = 0x05;
inline constexpr USHORT VK_TAB = 0x06;
inline constexpr USHORT VK_BACKTAB = 0x07;
inline constexpr USHORT VK_NEWLINE = 0x08;
inline constexpr USHORT VK_SHIFT = 0x09;
inline constexpr USHORT VK_ESC = 0x0F;
inline constexpr USHORT VK_SPACE = 0x10;
inline constexpr USHORT VK_LEFT = 0x14;
inline constexpr USHORT VK_UP = 0x15;
inline constexpr USHORT VK_RIGHT = 0x16;
inline constexpr USHORT VK_DOWN = 0x17;
inline constexpr USHORT VK_DELETE = 0x1B;
inline constexpr USHORT VK_ENTER = 0x1E;
inline constexpr USHORT VK_F1 = 0x20;
inline constexpr USHORT VK_F10 = 0x29;
/// The menu key: F10, and the keyboard's own Menu key.
inline constexpr USHORT VK_MENU = VK_F10;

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

// Dialog result ids.
inline constexpr USHORT DID_OK = 1;
inline constexpr USHORT DID_CANCEL = 2;
inline constexpr ULONG DID_ERROR = 0xFFFF;

// ------------------------------------------------------------------- menus

inline constexpr SHORT MIT_END = -1;
inline constexpr SHORT MIT_NONE = -1;
inline constexpr SHORT MIT_ERROR = -1;
inline constexpr SHORT MIT_MEMERROR = -2;
inline constexpr USHORT MIS_TEXT = 0x0001;
inline constexpr USHORT MIS_BITMAP = 0x0002;
inline constexpr USHORT MIS_SEPARATOR = 0x0004;
inline constexpr USHORT MIS_SUBMENU = 0x0010;
inline constexpr USHORT MIS_SYSCOMMAND = 0x0040;
inline constexpr USHORT MIS_HELP = 0x0080;
inline constexpr USHORT MIA_CHECKED = 0x2000;
inline constexpr USHORT MIA_DISABLED = 0x4000;
inline constexpr USHORT MIA_HILITED = 0x8000;

struct MENUITEM {
    SHORT iPosition;
    USHORT afStyle;
    USHORT afAttribute;
    USHORT id;
    HWND hwndSubMenu;
    ULONG hItem;
};
using PMENUITEM = MENUITEM*;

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

// ---------------------------------------------------------------- resources

inline constexpr ULONG RT_POINTER = 1;
inline constexpr ULONG RT_BITMAP = 2;
inline constexpr ULONG RT_MENU = 3;
inline constexpr ULONG RT_DIALOG = 4;
inline constexpr ULONG RT_STRING = 5;
inline constexpr ULONG RT_MESSAGE = 10;
inline constexpr ULONG RT_DLGINCLUDE = 11;
inline constexpr ULONG RT_HELPTABLE = 18;
inline constexpr ULONG RT_HELPSUBTABLE = 19;

// ------------------------------------------------------------ message boxes

inline constexpr ULONG MB_OK = 0x0000;
inline constexpr ULONG MB_OKCANCEL = 0x0001;
inline constexpr ULONG MB_RETRYCANCEL = 0x0002;
inline constexpr ULONG MB_ABORTRETRYIGNORE = 0x0003;
inline constexpr ULONG MB_YESNO = 0x0004;
inline constexpr ULONG MB_YESNOCANCEL = 0x0005;
inline constexpr ULONG MB_CANCEL = 0x0006;
inline constexpr ULONG MB_ENTER = 0x0007;
inline constexpr ULONG MB_NOICON = 0x0000;
inline constexpr ULONG MB_QUERY = 0x0010;
inline constexpr ULONG MB_WARNING = 0x0020;
inline constexpr ULONG MB_INFORMATION = 0x0030;
inline constexpr ULONG MB_ERROR = 0x0040;
inline constexpr ULONG MB_DEFBUTTON1 = 0x0000;
inline constexpr ULONG MB_DEFBUTTON2 = 0x0100;
inline constexpr ULONG MB_DEFBUTTON3 = 0x0200;
inline constexpr ULONG MB_APPLMODAL = 0x0000;
inline constexpr ULONG MB_MOVEABLE = 0x4000;

inline constexpr ULONG MBID_OK = 1;
inline constexpr ULONG MBID_CANCEL = 2;
inline constexpr ULONG MBID_ABORT = 3;
inline constexpr ULONG MBID_RETRY = 4;
inline constexpr ULONG MBID_IGNORE = 5;
inline constexpr ULONG MBID_YES = 6;
inline constexpr ULONG MBID_NO = 7;
inline constexpr ULONG MBID_ENTER = 9;
inline constexpr ULONG MBID_ERROR = 0xFFFF;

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

// ------------------------------------------------------------------- help

struct HELPTABLE; // a help table in memory; resource help tables are named by id
using PHELPTABLE = HELPTABLE*;

inline constexpr ULONG CMIC_HIDE_PANEL_ID = 0;
inline constexpr ULONG CMIC_SHOW_PANEL_ID = 1;

/// Help-instance creation record. A help table that is a resource is named
/// by the value 0xFFFF0000 | id in phtHelpTable. The record holds addresses,
/// so cb is sizeof(HELPINIT) on this system.
struct HELPINIT {
    ULONG cb;
    ULONG ulReturnCode;
    PSZ pszTutorialName;
    PHELPTABLE phtHelpTable;
    HMODULE hmodHelpTableModule;
    HMODULE hmodAccelActionBarModule;
    ULONG idAccelTable;
    ULONG idActionBar;
    PSZ pszHelpWindowTitle;
    ULONG fShowPanelId;
    PSZ pszHelpLibraryName;
};
using PHELPINIT = HELPINIT*;

/// The help-table value that names a help table resource.
inline PHELPTABLE HelpTableFromResourceId(USHORT id) {
    return reinterpret_cast<PHELPTABLE>(static_cast<std::uintptr_t>(MAKEULONG(id, 0xFFFF)));
}

// Return codes of the help manager (ulReturnCode, HM_DISPLAY_HELP results).
inline constexpr ULONG HMERR_NO_ERROR = 0;
inline constexpr ULONG HMERR_LOAD_DLL = 0x1001;      // the help library cannot be loaded
inline constexpr ULONG HMERR_NO_HELP_TABLE = 0x1002; // the help table cannot be read
inline constexpr ULONG HMERR_NO_SUCH_PANEL = 0x1003; // the library holds no such panel
inline constexpr ULONG HMERR_NOT_USABLE = 0x1004;    // the instance cannot serve

// ---------------------------------------------------------------- kernel

inline constexpr ULONG EXIT_THREAD = 0;
inline constexpr ULONG EXIT_PROCESS = 1;
inline constexpr APIRET NO_ERROR = 0;
inline constexpr APIRET ERROR_INVALID_CODE_PAGE = 470;
inline constexpr APIRET ERROR_INVALID_PARAMETER = 87;
inline constexpr APIRET ERROR_INVALID_FREQUENCY = 395; // DosBeep: outside 37 to 32767 Hz
inline constexpr APIRET ERROR_CPLIST_TOO_SMALL = 473;

// =============================================================== the calls

// Anchor block and message queue.
HAB WinInitialize(ULONG flOptions);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);

// Messages.
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Dialogs.
ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);
HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);
ULONG WinProcessDlg(HWND hwndDlg);
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult);
MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer);
BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText);
BOOL WinSetDlgItemShort(HWND hwndDlg, ULONG idItem, USHORT usValue, BOOL fSigned);
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                    ULONG flStyle);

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

// File icons.
HPOINTER WinLoadFileIcon(PCSZ pszFileName, BOOL fPrivate);
BOOL WinFreeFileIcon(HPOINTER hptr);

// Help manager.
HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinitHMInitStructure);
BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp);
BOOL WinDestroyHelpInstance(HWND hwndHelpInstance);

// Profiles.
HINI PrfOpenProfile(HAB hab, PCSZ pszFileName);
BOOL PrfCloseProfile(HINI hini);
BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer,
                         PULONG pulBufferLength);
BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pData,
                         ULONG cchDataLength);

// Kernel.
APIRET DosSetProcessCp(ULONG ulCodePage);
APIRET DosQueryCp(ULONG cb, PULONG arCP, PULONG pcCP);
APIRET DosBeep(ULONG frequency, ULONG duration);
APIRET DosSleep(ULONG msec);
[[noreturn]] void DosExit(ULONG action, ULONG result);
