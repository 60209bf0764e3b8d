// The dialog services' API: dialog boxes from templates, their default
// procedure and items, and message boxes.
//
// Not here: the templates themselves (pm/api/resources.h).
#pragma once

#include "pm/api/base.h"

// Dialog result ids.
inline constexpr USHORT DID_OK = 1;
inline constexpr USHORT DID_CANCEL = 2;
inline constexpr ULONG DID_ERROR = 0xFFFF;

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
