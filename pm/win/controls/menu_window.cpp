/*
 * Gives menu windows their item model and turns a chosen item into a posted command. Messages for
 * choosing and closing are handled first, then the model's own messages, and the rest go to the
 * default procedure. Pull-downs are separate windows linked by parent and owner, so choosing an
 * item climbs one chain to find the frame and the other to hide the open levels.
 */
#include "pm/win/controls/menu_window.h"

#include "pm/win/class_messages.h"
#include "pm/win/menu_model.h"
#include "pm/win/message_queue.h"
#include "pm/win/window_class.h"
#include "pm/win/window_tree.h"

namespace pm {

namespace {

bool isMenuKind(WindowKind kind) {
    return kind == WindowKind::Menu || kind == WindowKind::MinMax;
}

// Gives a new menu window its (empty) model.
void initMenuWindow(Window& menu, const void*) {
    menu.menu = std::make_unique<MenuModel>();
    menu.menu->setWindow(menu.hwnd);
}

} // namespace

// The kind is checked before the model is handed out, and the window keeps ownership, so the
// pointer must not outlive it.
MenuModel* menuModelOf(HWND hwnd) {
    Window* window = findWindow(hwnd);
    return window != nullptr && isMenuKind(window->kind) ? window->menu.get() : nullptr;
}

HWND commandTargetOf(HWND menu) {
    Window* window = findWindow(menu);
    while (window != nullptr) {
        if (window->kind == WindowKind::Frame) {
            return window->hwnd;
        }
        // The owner is followed first and the parent only if no owner window is found. From a
        // system pull-down the path is pull-down, system menu, frame.
        Window* next = findWindow(window->owner);
        window = next != nullptr ? next : findWindow(window->parent);
    }
    return NULLHANDLE;
}

bool openPulldown(HWND pulldown) {
    return menuModelOf(pulldown) != nullptr && showWindow(pulldown, true);
}

bool closePulldown(HWND pulldown) {
    return menuModelOf(pulldown) != nullptr && showWindow(pulldown, false);
}

bool chooseMenuItem(HWND menu, USHORT id) {
    MenuModel* model = menuModelOf(menu);
    if (model == nullptr) {
        return false;
    }
    const std::optional<std::size_t> position = model->positionOf(id);
    if (!position) {
        return false;
    }
    // A copy, so that the item stays usable whatever showing or hiding windows does to the model.
    const MenuItem item = *model->itemAt(*position);
    if ((item.style & MIS_SEPARATOR) != 0 || (item.attribute & MIA_DISABLED) != 0) {
        return false;
    }
    if (item.subMenu != NULLHANDLE) {
        return openPulldown(item.subMenu);
    }
    const HWND target = commandTargetOf(menu);
    // A chosen item closes the pull-down it was in and those above it.
    for (Window* window = findWindow(menu); window != nullptr;
         window = findWindow(window->parent)) {
        Window* parent = findWindow(window->parent);
        if (!isMenuKind(window->kind) || parent == nullptr || !isMenuKind(parent->kind)) {
            break;
        }
        // Hides a menu only while its parent is a menu too. From a system pull-down this closes
        // the pull-down and stops at the bar, whose parent is the frame, so the bar stays visible.
        closePulldown(window->hwnd);
    }
    const ULONG msg = (item.style & MIS_SYSCOMMAND) != 0 ? WM_SYSCOMMAND : WM_COMMAND;
    // Posted rather than sent, so the command runs after this call has returned.
    return postMessage({target, msg, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, TRUE)});
}

MRESULT menuWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case kClassChooseItem:
        return MRFROMLONG(chooseMenuItem(hwnd, SHORT1FROMMP(mp1)) ? TRUE : FALSE);
    case kClassClosePulldown:
        return MRFROMLONG(closePulldown(hwnd) ? TRUE : FALSE);
    default:
        break;
    }
    MenuModel* model = menuModelOf(hwnd);
    if (model == nullptr || !isMenuModelMessage(msg)) {
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    MenuModelEvents events;
    // Lets the model stay free of window calls: it reports changes and deleted submenus, and these
    // two handlers notify the host and destroy the pull-down window.
    events.changed = [](MenuModel& changed) { notifyChanged(changed.window(), Change::Menu); };
    events.submenuDeleted = [](HWND pulldown) { destroyWindow(pulldown); };
    return menuModelMessage(*model, msg, mp1, mp2, menuModelOf, events);
}

void registerMenuClass() {
    registerWindowClass({WC_MENU, WindowKind::Menu, menuWindowProc, initMenuWindow});
}

} // namespace pm
