// Base types and messages of the platform layer's API: the integer and
// handle types, the packing of message parameters and results, the
// messages every window can receive (WM_), and the keys of WM_CHAR.
//
// Handles are opaque 32-bit values (0 means none). Message parameters and
// results are pointer-sized so that they can carry addresses; integer values
// travel in their low 32 bits. Texts are 8-bit strings in the process code
// page. Every call of the layer reports failure through its result and never
// throws.
//
// Not here: the calls, which each service's header declares.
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
