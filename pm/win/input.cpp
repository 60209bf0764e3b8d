#include "pm/win/input.h"

#include "pm/win/class_messages.h"
#include "pm/win/message_queue.h"
#include "pm/win/window_tree.h"

namespace pm::input {

namespace {

bool acceptsInput(HWND hwnd) {
    return findWindow(hwnd) != nullptr && isShowing(hwnd) && isEffectivelyEnabled(hwnd);
}

/// Keys go to the focus window, or to the active frame when nothing has it.
bool keyboardTargetExists() {
    const HWND target = focusWindow() != NULLHANDLE ? focusWindow() : activeWindow();
    return hasMessageQueue() && acceptsInput(target);
}

bool postKey(USHORT flags, USHORT character, USHORT virtualKey) {
    if (!keyboardTargetExists()) {
        return false;
    }
    // Repeat count 1 in byte 3, scan code 0 in byte 4.
    return postMessage(
        {NULLHANDLE, WM_CHAR, MPFROM2SHORT(flags, 1), MPFROM2SHORT(character, virtualKey), true});
}

bool postSystemCommand(HWND frame, USHORT command) {
    Window* window = findWindow(frame);
    if (!acceptsInput(frame) || window->kind != WindowKind::Frame) {
        return false;
    }
    return postMessage(
        {frame, WM_SYSCOMMAND, MPFROMSHORT(command), MPFROM2SHORT(CMDSRC_OTHER, TRUE)});
}

} // namespace

bool keyPress(USHORT virtualKey, USHORT modifiers) {
    USHORT flags = KC_VIRTUALKEY | (modifiers & (KC_SHIFT | KC_CTRL | KC_ALT));
    USHORT character = 0;
    if (virtualKey == VK_SPACE) {
        flags |= KC_CHAR;
        character = ' ';
    }
    return postKey(flags, character, virtualKey);
}

bool characterPress(char ch) {
    return postKey(KC_CHAR, static_cast<unsigned char>(ch), 0);
}

// What a control makes of the input is its class's business: the input
// reaches it as a message to its class procedure, and a class that does not
// take that input answers FALSE.

bool editText(HWND entryField, std::string_view newText, USHORT selMin, USHORT selMax) {
    const EntryFieldEdit edit{newText, selMin, selMax};
    return acceptsInput(entryField) &&
           answeredTrue(sendToClass(entryField, kClassUserEdit, MPFROMP(&edit)));
}

bool pasteText(HWND entryField, std::string_view text) {
    return acceptsInput(entryField) &&
           answeredTrue(sendToClass(entryField, kClassUserPaste, MPFROMP(&text)));
}

bool setSelection(HWND entryField, USHORT selMin, USHORT selMax) {
    return acceptsInput(entryField) &&
           answeredTrue(sendToClass(entryField, kClassUserSelect, MPFROM2SHORT(selMin, selMax)));
}

bool clickButton(HWND button) {
    return acceptsInput(button) && answeredTrue(sendToClass(button, kClassClick, MPFROMLONG(TRUE)));
}

bool chooseMenuItem(HWND menu, USHORT id) {
    return acceptsInput(menu) && answeredTrue(sendToClass(menu, kClassChooseItem, MPFROMSHORT(id)));
}

bool openSystemMenu(HWND frame) {
    return acceptsInput(frame) && answeredTrue(sendToClass(frame, kClassOpenSystemMenu));
}

bool closeMenu(HWND pulldown) {
    return findWindow(pulldown) != nullptr &&
           answeredTrue(sendToClass(pulldown, kClassClosePulldown));
}

bool minimizeFrame(HWND frame) {
    return postSystemCommand(frame, SC_MINIMIZE);
}

bool restoreFrame(HWND frame) {
    return postSystemCommand(frame, SC_RESTORE);
}

bool button1Press(HWND window, LONG x, LONG y) {
    if (!acceptsInput(window) || !hasMessageQueue()) {
        return false;
    }
    Window* receiver = findWindow(window);
    // Statics let the pointer through to what lies behind them.
    while (receiver->kind == WindowKind::Static && findWindow(receiver->parent) != nullptr) {
        x += receiver->x;
        y += receiver->y;
        receiver = findWindow(receiver->parent);
    }
    const HWND hwnd = receiver->hwnd;
    if (activeWindow() != topLevelOf(hwnd)) {
        activateFrame(topLevelOf(hwnd));
    }
    return postMessage({hwnd, WM_BUTTON1DOWN,
                        MPFROM2SHORT(static_cast<USHORT>(x), static_cast<USHORT>(y)),
                        MPFROM2SHORT(0, 0)});
}

bool focus(HWND window) {
    if (!acceptsInput(window)) {
        return false;
    }
    setFocus(window);
    return true;
}

bool activate(HWND frame) {
    Window* window = findWindow(frame);
    return acceptsInput(frame) && findWindow(window->parent) == nullptr && activateFrame(frame);
}

bool deactivate() {
    if (activeWindow() == NULLHANDLE) {
        return false;
    }
    // The frame remembers the window that had the focus (lastFocus).
    setFocus(NULLHANDLE);
    return true;
}

} // namespace pm::input
