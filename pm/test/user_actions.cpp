/*
 * Turns a test's user actions into calls of the input layer and copies window state out for
 * assertions. An action returns false when the input layer refuses it. The readers return copies,
 * so a view taken before an action keeps the old values and has to be taken again afterwards.
 * Dragging also needs the scripted host, where the pointer movement is left for the frame tracking
 * to pick up.
 */
#include "pm/test/user_actions.h"

#include "pm/test/scripted_host.h"
#include "pm/win/controls/frame.h"
#include "pm/win/controls/menu_window.h"
#include "pm/win/input.h"
#include "pm/win/menu_model.h"

namespace pm::test {

bool pressKey(USHORT virtualKey, USHORT modifiers) {
    return input::keyPress(virtualKey, modifiers);
}

bool typeText(std::string_view text) {
    for (char c : text) {
        // Stops at the first refused character; those before it have already been pressed.
        if (!input::characterPress(c)) {
            return false;
        }
    }
    return true;
}

bool pasteText(std::string_view text) {
    return input::pasteText(focusWindow(), text);
}

bool clickButton(HWND dialog, USHORT id) {
    return input::clickButton(WinWindowFromID(dialog, id));
}

bool chooseSystemCommand(HWND frame, USHORT id) {
    // The && fixes the order: the pull-down is looked up only after the menu has opened, and a
    // failed opening chooses nothing.
    return input::openSystemMenu(frame) && input::chooseMenuItem(systemMenuPulldown(frame), id);
}

bool chooseMenuItem(HWND menu, USHORT id) {
    return input::chooseMenuItem(menu, id);
}

bool openSystemMenu(HWND frame) {
    return input::openSystemMenu(frame);
}

bool minimize(HWND frame) {
    return input::minimizeFrame(frame);
}

bool restore(HWND frame) {
    return input::restoreFrame(frame);
}

bool dragWithButton1(HWND window, LONG dx, LONG dy) {
    if (scriptedHost() == nullptr) {
        return false;
    }
    // Set before the press, since trackFrame() reads the movement when tracking starts; without it
    // the frame would stay where it is.
    scriptedHost()->setDrag(dx, dy);
    return input::button1Press(window, 1, 1);
}

std::optional<WindowView> view(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr) {
        return std::nullopt;
    }
    WindowView v;
    v.hwnd = hwnd;
    v.kind = window->kind;
    v.id = window->id;
    v.style = window->style;
    v.text = window->text;
    v.x = window->x;
    v.y = window->y;
    v.cx = window->cx;
    v.cy = window->cy;
    v.screen = screenPosition(hwnd);
    v.visible = isShowing(hwnd);
    v.enabled = isEffectivelyEnabled(hwnd);
    v.focused = focusWindow() == hwnd;
    v.active = activeWindow() == hwnd;
    v.minimized = window->isMinimized();
    v.icon = window->kind == WindowKind::Frame ? window->frame.icon : window->staticData.icon;
    v.systemIcon = window->staticData.systemIcon;
    v.font = window->presParams.fontNameSize;
    v.foregroundColor = window->presParams.foregroundColor;
    // Other kinds keep the WindowView defaults, so a textLimit of 0 there says nothing about a
    // limit.
    if (window->kind == WindowKind::EntryField) {
        v.textLimit = window->entry.limit;
        v.selMin = window->entry.selMin;
        v.selMax = window->entry.selMax;
        v.readOnly = window->isReadOnly();
    }
    return v;
}

std::optional<WindowView> itemView(HWND dialog, USHORT id) {
    const HWND item = WinWindowFromID(dialog, id);
    return item != NULLHANDLE ? view(item) : std::nullopt;
}

std::string textOf(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    // An unknown handle and a window without text both give an empty string; view() tells them
    // apart.
    return window != nullptr ? window->text : std::string();
}

std::vector<MenuItemView> menuItems(HWND menu) {
    std::vector<MenuItemView> items;
    const MenuModel* model = menuModelOf(menu);
    if (model == nullptr) {
        return items;
    }
    for (const MenuItem& item : model->items()) {
        items.push_back({item.id, item.style, item.attribute, item.text, item.subMenu});
    }
    return items;
}

HWND systemMenuPulldownOf(HWND frame) {
    return systemMenuPulldown(frame);
}

} // namespace pm::test
