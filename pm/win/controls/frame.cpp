/*
 * Runs frame windows: builds their controls, lays them out, minimises and restores them, and
 * carries out system commands. The creation flags stored by initFrame come first, because
 * WM_CREATE reads them to decide which controls to build. After that, state lives in the Window
 * record: the style tells whether the frame is minimised, and the restore words hold its normal
 * geometry. Title-bar drags and menu choices come back to frameProc as WM_TRACKFRAME and
 * WM_SYSCOMMAND, and changes to the model are reported to the host through notifyChanged.
 */
#include "pm/win/controls/frame.h"

#include "pm/win/class_messages.h"
#include "pm/win/controls/menu_window.h"
#include "pm/win/menu_model.h"
#include "pm/win/message_queue.h"
#include "pm/win/system_menu.h"
#include "pm/win/window_class.h"
#include "pm/win/window_tree.h"

namespace pm {

namespace {

// What the window core and the input calls ask of a frame, through the
// layer's class messages; defined below.
void frameGeometryChanged(HWND frame);
bool minimizeFrame(HWND frame);
bool restoreFrame(HWND frame);

// Without a host the default FrameMetrics apply, so decoration can still be computed.
FrameMetrics metrics() {
    Host* h = host();
    return h != nullptr ? h->frameMetrics() : FrameMetrics{};
}

bool hasBorder(ULONG style, ULONG createFlags) {
    return (style & (FS_DLGBORDER | FS_BORDER | FS_SIZEBORDER)) != 0 ||
           (createFlags & (FCF_DLGBORDER | FCF_BORDER | FCF_SIZEBORDER)) != 0;
}

// The frame becomes both parent and owner: layout finds controls as its children by id, while the
// title bar and menus reach the frame through their owner. A kind is passed only for the min/max
// buttons, which share WC_MENU but must be told apart from ordinary menus.
HWND createControl(HWND frame, PCSZ className, USHORT id, std::string_view text, ULONG style,
                   std::optional<WindowKind> kind = std::nullopt) {
    CreateParams params;
    params.parent = frame;
    params.className = className;
    params.text = text;
    params.style = style;
    params.owner = frame;
    params.id = id;
    params.kind = kind;
    return createWindow(params);
}

// Rebuilds the items from nothing, so it can be called again after each state change. Only the
// first button depends on the state: with both flags set the items are SC_MINIMIZE, SC_MAXIMIZE
// normally and SC_RESTORE, SC_MAXIMIZE while minimised.
void fillMinMax(MenuModel& buttons, ULONG createFlags, bool minimized) {
    buttons.clear();
    if ((createFlags & FCF_MINBUTTON) != 0) {
        MenuItem item;
        item.style = MIS_TEXT | MIS_SYSCOMMAND;
        item.id = minimized ? SC_RESTORE : SC_MINIMIZE;
        buttons.insert(item);
    }
    if ((createFlags & FCF_MAXBUTTON) != 0) {
        MenuItem item;
        item.style = MIS_TEXT | MIS_SYSCOMMAND;
        item.id = SC_MAXIMIZE;
        buttons.insert(item);
    }
}

void createFrameControls(HWND hwnd) {
    Window* frame = findWindow(hwnd);
    // Flags and title are copied out before any child is created, so nothing below goes back to
    // the frame pointer.
    const ULONG flags = frame->frame.createFlags;
    const std::string title = frame->text;
    if ((flags & FCF_SYSMENU) != 0) {
        const HWND systemMenu = createControl(hwnd, WC_MENU, FID_SYSMENU, "", WS_VISIBLE);
        CreateParams pulldownParams;
        // The pull-down hangs under the system menu as child and owned window, which is what
        // commandTargetOf and the closing loop in chooseMenuItem climb. It gets no WS_VISIBLE and
        // so stays hidden until openPulldown.
        pulldownParams.parent = systemMenu;
        pulldownParams.className = WC_MENU;
        pulldownParams.owner = systemMenu;
        const HWND pulldown = createWindow(pulldownParams);
        if (MenuModel* model = menuModelOf(pulldown); model != nullptr) {
            fillSystemMenu(*model, flags, false);
        }
        // The bar is filled after the pull-down exists, since its item has to carry the
        // pull-down's handle.
        if (MenuModel* model = menuModelOf(systemMenu); model != nullptr) {
            fillSystemMenuBar(*model, pulldown);
        }
    }
    if ((flags & FCF_TITLEBAR) != 0) {
        createControl(hwnd, WC_TITLEBAR, FID_TITLEBAR, title, WS_VISIBLE);
    }
    if ((flags & (FCF_MINBUTTON | FCF_MAXBUTTON)) != 0) {
        const HWND buttons =
            createControl(hwnd, WC_MENU, FID_MINMAX, "", WS_VISIBLE, WindowKind::MinMax);
        if (MenuModel* model = menuModelOf(buttons); model != nullptr) {
            fillMinMax(*model, flags, false);
        }
    }
    // Gives the new controls their first positions; until here they have none.
    frameGeometryChanged(hwnd);
}

// Writes the geometry straight into the window record and notifies only if something differs, so
// repeating a layout with the same sizes causes no Change::Position.
void place(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy) {
    Window* window = findWindow(hwnd);
    if (window == nullptr) {
        return;
    }
    if (window->x != x || window->y != y || window->cx != cx || window->cy != cy) {
        window->x = x;
        window->y = y;
        window->cx = cx;
        window->cy = cy;
        notifyChanged(hwnd, Change::Position);
    }
}

void layoutControls(const Window& frame) {
    const FrameDecoration d = frameDecoration(frame.style, frame.frame.createFlags);
    if (d.titleRow == 0) {
        return;
    }
    // Window coordinates start at the bottom left, so the title row is measured down from the top.
    // With cx 300, cy 200, border 4 and titleRow 20, rowY is 176; the system menu takes x 4 to 24,
    // two buttons take 256 to 296, and the title bar gets x 24 with width 232.
    const LONG rowY = frame.cy - d.border - d.titleRow;
    LONG left = d.border;
    LONG right = frame.cx - d.border;
    if (HWND systemMenu = WinWindowFromID(frame.hwnd, FID_SYSMENU); systemMenu != NULLHANDLE) {
        place(systemMenu, left, rowY, d.titleRow, d.titleRow);
        left += d.titleRow;
    }
    if (HWND buttons = WinWindowFromID(frame.hwnd, FID_MINMAX); buttons != NULLHANDLE) {
        MenuModel* model = menuModelOf(buttons);
        // One square for each button; a window without a model still gets room for one.
        const LONG width = d.titleRow * static_cast<LONG>(model != nullptr ? model->count() : 1);
        right -= width;
        place(buttons, right, rowY, width, d.titleRow);
    }
    if (HWND titleBar = WinWindowFromID(frame.hwnd, FID_TITLEBAR); titleBar != NULLHANDLE) {
        // In a frame too narrow for its menu and buttons the title bar shrinks to width 0 instead
        // of going negative.
        place(titleBar, left, rowY, right > left ? right - left : 0, d.titleRow);
    }
}

// Keeps the system-menu commands and the min/max buttons true to the state.
void updateFrameMenus(HWND hwnd) {
    Window* frame = findWindow(hwnd);
    const ULONG flags = frame->frame.createFlags;
    const bool minimized = frame->isMinimized();
    if (MenuModel* pulldown = menuModelOf(systemMenuPulldown(hwnd)); pulldown != nullptr) {
        // The pull-down is announced only when updateSystemMenu reports a change, whereas the
        // buttons below are rebuilt and announced on each call.
        if (updateSystemMenu(*pulldown, flags, minimized)) {
            notifyChanged(pulldown->window(), Change::Menu);
        }
    }
    if (HWND buttons = WinWindowFromID(hwnd, FID_MINMAX); buttons != NULLHANDLE) {
        if (MenuModel* model = menuModelOf(buttons); model != nullptr) {
            fillMinMax(*model, flags, minimized);
            notifyChanged(buttons, Change::Menu);
        }
    }
}

// Commands are checked against the current flags and state when they arrive, because a
// WM_SYSCOMMAND posted by a menu may be handled after the frame has changed. SC_CLOSE skips that
// check and becomes WM_CLOSE.
MRESULT systemCommand(HWND hwnd, USHORT command) {
    Window* frame = findWindow(hwnd);
    const bool applies =
        systemCommandApplies(command, frame->frame.createFlags, frame->isMinimized());
    switch (command) {
    case SC_MINIMIZE:
        if (applies) {
            minimizeFrame(hwnd);
        }
        break;
    case SC_RESTORE:
        if (applies) {
            restoreFrame(hwnd);
        }
        break;
    case SC_MOVE:
        if (applies) {
            sendMessage(hwnd, WM_TRACKFRAME, MPFROMLONG(TF_MOVE), nullptr);
        }
        break;
    case SC_CLOSE:
        sendMessage(hwnd, WM_CLOSE);
        break;
    default:
        // Sizing and maximising: no frame of this layer has a sizing border.
        break;
    }
    return nullptr;
}

} // namespace

FrameDecoration frameDecoration(ULONG style, ULONG createFlags) {
    const FrameMetrics m = metrics();
    FrameDecoration d;
    d.border = hasBorder(style, createFlags) ? m.border : 0;
    // A system menu or a single min/max button is enough to reserve the row, even without
    // FCF_TITLEBAR.
    d.titleRow = (createFlags & (FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_MAXBUTTON)) != 0
                     ? m.titleBarHeight
                     : 0;
    return d;
}

namespace {

// Class data from the control data (a ULONG of FCF_ flags, or none).
void initFrame(Window& frame, const void* ctlData) {
    if (ctlData != nullptr) {
        frame.frame.createFlags = *static_cast<const ULONG*>(ctlData);
    }
    // Seeds the restore words at once, because frameGeometryChanged leaves them alone for a
    // minimised frame; one that starts out minimised has only these values to return to.
    frame.frame.xRestore = frame.x;
    frame.frame.yRestore = frame.y;
    frame.frame.cxRestore = frame.cx;
    frame.frame.cyRestore = frame.cy;
}

// The title bar keeps its own copy of the text, so both records are updated and announced; a frame
// without a title bar changes only its own.
void setFrameText(HWND hwnd, std::string_view text) {
    Window* frame = findWindow(hwnd);
    if (frame == nullptr) {
        return;
    }
    frame->text = std::string(text);
    notifyChanged(hwnd, Change::Text);
    if (Window* titleBar = findWindow(WinWindowFromID(hwnd, FID_TITLEBAR)); titleBar != nullptr) {
        titleBar->text = std::string(text);
        notifyChanged(titleBar->hwnd, Change::Text);
    }
}

// Records the normal geometry and lays the controls out again. A minimised frame is skipped:
// otherwise the 40 by 40 size would overwrite the restore words and the frame could not grow back.
void frameGeometryChanged(HWND hwnd) {
    Window* frame = findWindow(hwnd);
    if (frame == nullptr || frame->isMinimized()) {
        return;
    }
    frame->frame.xRestore = frame->x;
    frame->frame.yRestore = frame->y;
    frame->frame.cxRestore = frame->cx;
    frame->frame.cyRestore = frame->cy;
    layoutControls(*frame);
}

// Saves no geometry itself, relying on the restore words being current. A 300 by 200 frame at (10,
// 20) becomes 40 by 40 at (10, 20), while the words still hold 10, 20, 300, 200. Returns false if
// the window is no frame or is already minimised.
bool minimizeFrame(HWND hwnd) {
    Window* frame = findWindow(hwnd);
    if (frame == nullptr || frame->kind != WindowKind::Frame || frame->isMinimized()) {
        return false;
    }
    // The style changes before updateFrameMenus, which reads isMinimized to choose between the
    // minimise and restore items.
    frame->style |= WS_MINIMIZED;
    frame->cx = minimizedFrameCx;
    frame->cy = minimizedFrameCy;
    updateFrameMenus(hwnd);
    notifyChanged(hwnd, Change::Style | Change::Position);
    return true;
}

bool restoreFrame(HWND hwnd) {
    Window* frame = findWindow(hwnd);
    if (frame == nullptr || frame->kind != WindowKind::Frame || !frame->isMinimized()) {
        return false;
    }
    frame->style &= ~WS_MINIMIZED;
    frame->x = frame->frame.xRestore;
    frame->y = frame->frame.yRestore;
    frame->cx = frame->frame.cxRestore;
    frame->cy = frame->frame.cyRestore;
    updateFrameMenus(hwnd);
    // Comes after the size is back and the buttons are refilled, since the layout uses cx, cy and
    // the button count. The restore words already match, so they need no new save.
    layoutControls(*frame);
    notifyChanged(hwnd, Change::Style | Change::Position);
    return true;
}

} // namespace

// Finds the pull-down through the SC_SYSMENU item of the bar rather than a stored handle, so it
// follows whatever submenu that item names now.
HWND systemMenuPulldown(HWND frame) {
    MenuModel* systemMenu = menuModelOf(WinWindowFromID(frame, FID_SYSMENU));
    if (systemMenu == nullptr) {
        return NULLHANDLE;
    }
    for (const MenuItem& item : systemMenu->items()) {
        if (item.id == SC_SYSMENU) {
            return item.subMenu;
        }
    }
    return NULLHANDLE;
}

namespace {

// Activates the frame and opens its system menu's pull-down. False when the
// frame has no system menu.
bool showSystemMenu(HWND frame) {
    const HWND pulldown = systemMenuPulldown(frame);
    // Tested before activation, so a frame without a system menu is not brought forward by the key
    // either.
    if (pulldown == NULLHANDLE) {
        return false;
    }
    activateFrame(frame);
    return openPulldown(pulldown);
}

} // namespace

bool isSystemMenuKey(MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1);
    // Requires the virtual-key bit set and the key-up bit clear, in one comparison; other flag
    // bits are ignored.
    if ((flags & (KC_KEYUP | KC_VIRTUALKEY)) != KC_VIRTUALKEY) {
        return false;
    }
    // Modifiers must match exactly: Shift+Esc passes, but Ctrl+Shift+Esc leaves KC_SHIFT and
    // KC_CTRL set and fails.
    const USHORT modifiers = flags & (KC_SHIFT | KC_CTRL | KC_ALT);
    switch (SHORT2FROMMP(mp2)) {
    case VK_SPACE:
        return modifiers == KC_ALT;
    case VK_ESC:
        return modifiers == KC_SHIFT;
    case VK_MENU:
        return modifiers == 0 || modifiers == KC_SHIFT;
    default:
        return false;
    }
}

MRESULT frameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* frame = findWindow(hwnd);
    if (frame == nullptr) {
        return nullptr;
    }
    switch (msg) {
    case WM_CREATE:
        createFrameControls(hwnd);
        return nullptr;
    case WM_TRACKFRAME:
        // The host follows the pointer with WinSetWindowPos calls until
        // button 1 is released.
        if (frame->frame.movable && !frame->isMinimized() && host() != nullptr) {
            host()->trackFrame(hwnd, LONGFROMMP(mp1));
            return MRFROMLONG(TRUE);
        }
        return MRFROMLONG(FALSE);
    case WM_SETICON:
        frame->frame.icon = LONGFROMMP(mp1);
        notifyChanged(hwnd, Change::Icon);
        return MRFROMLONG(TRUE);
    case WM_QUERYICON:
        return MRFROMLONG(frame->frame.icon);
    case WM_SYSCOMMAND:
        return systemCommand(hwnd, SHORT1FROMMP(mp1));
    case WM_CHAR:
        // When no system menu opens, the key goes on to the default procedure instead of being
        // swallowed.
        if (isSystemMenuKey(mp1, mp2) && showSystemMenu(hwnd)) {
            return MRFROMLONG(TRUE);
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case kClassSetText:
        // mp1 points to a string_view owned by the sender, which must stay alive until this call
        // returns; setFrameText copies the characters.
        setFrameText(hwnd, *static_cast<const std::string_view*>(PVOIDFROMMP(mp1)));
        return MRFROMLONG(TRUE);
    case kClassMinimize:
        return MRFROMLONG(minimizeFrame(hwnd) ? TRUE : FALSE);
    case kClassRestore:
        return MRFROMLONG(restoreFrame(hwnd) ? TRUE : FALSE);
    case kClassGeometryChanged:
        frameGeometryChanged(hwnd);
        return MRFROMLONG(TRUE);
    case kClassOpenSystemMenu:
        return MRFROMLONG(showSystemMenu(hwnd) ? TRUE : FALSE);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

MRESULT titleBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_BUTTON1DOWN) {
        Window* titleBar = findWindow(hwnd);
        // The owner is the frame, set by createControl; the frame decides whether it may move, and
        // its answer is returned.
        return sendMessage(titleBar->owner, WM_TRACKFRAME, MPFROMLONG(TF_MOVE), nullptr);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void registerFrameClasses() {
    registerWindowClass({WC_FRAME, WindowKind::Frame, frameProc, initFrame});
    registerWindowClass({WC_TITLEBAR, WindowKind::TitleBar, titleBarProc, nullptr});
}

} // namespace pm
