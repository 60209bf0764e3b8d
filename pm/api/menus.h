// The menu API: the menu messages (MM_) a menu window answers, item styles
// and attributes, and the item record.
#pragma once

#include "pm/api/base.h"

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
