// The window model: every HWND names one pm::Window, the record that the
// window procedures of the layer change and that a host reads to show it.
//
// Positions are pels relative to the parent's lower-left corner, y upward;
// a top-level window's parent is HWND_DESKTOP, so its position is screen
// pels. Texts are 8-bit strings in the process code page. Hosts read this
// model freely but change it only through the calls of pm/win/input.h (and the
// public API), so that every change sends the messages it must.
//
// What a host finds in the tree: a frame's controls are its first children
// (FID_SYSMENU, FID_TITLEBAR, FID_MINMAX, pm/win/controls/frame.h), then a dialog's items
// in template order. The system menu's pull-down is a child menu window of
// FID_SYSMENU, hidden until the user opens it; a host shows a menu window
// whose parent is a menu window as a popup. Window-list entries are kept by
// pm/win/switch_list.h, not in the window.
//
// Handles are never reused within a run. A destroyed window disappears from
// findWindow() at once; its record stays allocated until the outermost
// message dispatch returns, so a procedure still running for it is safe.
#pragma once

#include "pm/api/win.h"
#include "pm/host.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

class MenuModel; // pm/win/menu_model.h

/// What a window is, derived from its class; a host picks its native form
/// from this.
enum class WindowKind {
    Frame,      // WC_FRAME
    TitleBar,   // WC_TITLEBAR, FID_TITLEBAR of a frame
    Menu,       // WC_MENU: a menu bar, the system menu (FID_SYSMENU) or a pull-down
    MinMax,     // FID_MINMAX: a WC_MENU window whose items are drawn as buttons
    Static,     // WC_STATIC
    EntryField, // WC_ENTRYFIELD
    Button,     // WC_BUTTON
};

/// Standard pictures a static SS_ICON can show without an icon resource
/// (message boxes use them).
enum class SystemIcon { None, Information, Query, Warning, Error };

/// Presentation parameters a window carries.
struct WindowPresParams {
    std::string fontNameSize;             // "points.Face", empty: the default font
    std::optional<ULONG> foregroundColor; // 0xRRGGBB
};

/// State of a frame that runs as a dialog.
struct DialogState {
    bool isDialog = false;  // created by the dialog manager (or a message box)
    bool dismissed = false; // WinDismissDlg was called; the modal loop ends
    ULONG result = 0;       // the value given to WinDismissDlg
    int modalDepth = 0;     // modal loops running for this dialog
};

struct FrameData {
    ULONG createFlags = 0; // FCF_ flags
    HPOINTER icon = NULLHANDLE;
    // The last position and size while neither minimised nor maximised; the
    // restore words (QWS_XRESTORE ... QWS_CYRESTORE) report their low 16 bits.
    LONG xRestore = 0;
    LONG yRestore = 0;
    LONG cxRestore = 0;
    LONG cyRestore = 0;
    bool active = false;
    HWND lastFocus = NULLHANDLE; // focus to give back when the frame is activated again
    bool movable = true;         // WM_TRACKFRAME moves it (a message box without MB_MOVEABLE: no)
    DialogState dialog;
};

struct EntryFieldData {
    USHORT limit = ENTRYFIELD_DEFAULT_LIMIT; // characters, not counting the terminating zero
    // Selection as character offsets; selMin == selMax is the cursor alone.
    USHORT selMin = 0;
    USHORT selMax = 0;
    bool changed = false; // text changed since the last EM_QUERYCHANGED
};

struct StaticData {
    HPOINTER icon = NULLHANDLE; // SS_ICON with an icon handle
    SystemIcon systemIcon = SystemIcon::None;
};

struct Window {
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND hwnd = NULLHANDLE;
    std::string className; // WC_FRAME ("#1") etc.
    WindowKind kind = WindowKind::Static;
    USHORT id = 0;
    ULONG style = 0; // WS_VISIBLE and WS_DISABLED are the window's own state
    std::string text;
    HWND parent = HWND_DESKTOP;
    HWND owner = NULLHANDLE;
    std::vector<HWND> children; // creation order
    LONG x = 0;
    LONG y = 0;
    LONG cx = 0;
    LONG cy = 0;
    PFNWP procedure = nullptr; // the window procedure (a dialog's procedure for a dialog frame)
    PFNWP classProcedure = nullptr; // the class's own procedure; default processing ends here
    WindowPresParams presParams;
    ULONG userWord = 0; // QWS_USER / QWL_USER

    // Per-kind data; only the one matching `kind` is meaningful.
    FrameData frame;
    EntryFieldData entry;
    StaticData staticData;
    std::unique_ptr<MenuModel> menu; // Menu and MinMax windows

    bool isVisibleSelf() const { return (style & WS_VISIBLE) != 0; }
    bool isEnabledSelf() const { return (style & WS_DISABLED) == 0; }
    bool isMinimized() const { return (style & WS_MINIMIZED) != 0; }
    bool isDefaultButton() const { return kind == WindowKind::Button && (style & BS_DEFAULT) != 0; }
    bool isReadOnly() const { return kind == WindowKind::EntryField && (style & ES_READONLY) != 0; }
    /// The SS_ type of a static (the low bits of its style); 0 for any other window.
    ULONG staticType() const { return kind == WindowKind::Static ? style & 0x7Fu : 0; }
};

/// The window named by hwnd; nullptr for 0, HWND_DESKTOP, HWND_OBJECT and
/// destroyed or unknown handles.
Window* findWindow(HWND hwnd);

/// Top-level windows (parent HWND_DESKTOP), topmost first.
std::vector<HWND> topLevelWindows();

/// The window with the keyboard focus, or NULLHANDLE.
HWND focusWindow();

/// The active top-level frame, or NULLHANDLE.
HWND activeWindow();

/// The top-level ancestor of hwnd (hwnd itself when it is top-level).
HWND topLevelOf(HWND hwnd);

/// True when hwnd lies inside ancestor (or is it).
bool isDescendant(HWND hwnd, HWND ancestor);

/// Visible: the window and every ancestor carry WS_VISIBLE.
bool isShowing(HWND hwnd);

/// Enabled: neither the window nor an ancestor carries WS_DISABLED.
bool isEffectivelyEnabled(HWND hwnd);

/// Position of the window's lower-left corner in screen pels.
struct Point {
    LONG x = 0;
    LONG y = 0;
};
Point screenPosition(HWND hwnd);

/// Tells the connected host (if any) that something about hwnd changed.
void notifyChanged(HWND hwnd, Change what);

/// Kind for a class name; nullopt for a class the layer does not know.
std::optional<WindowKind> kindFromClassName(std::string_view className);

} // namespace pm
