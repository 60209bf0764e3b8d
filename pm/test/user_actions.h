// What a test does as a user, and what it reads back as the user would see
// it, on the scripted host. The actions go through pm/win/input.h exactly as a
// real host's input does; keys, clicks and menu choices are queued and take
// effect when the running modal loop dispatches them (after the step that
// gave them returns), edits and focus changes at once.
#pragma once

#include "pm/pm.h"
#include "pm/win/window.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm::test {

// ------------------------------------------------------------------ actions

bool pressKey(USHORT virtualKey, USHORT modifiers = 0);
/// One character press per character, into the focus window.
bool typeText(std::string_view text);
/// Pastes into the focus window (an entry field).
bool pasteText(std::string_view text);
bool clickButton(HWND dialog, USHORT id);
/// Opens the frame's system menu and chooses `id` in its pull-down.
bool chooseSystemCommand(HWND frame, USHORT id);
bool chooseMenuItem(HWND menu, USHORT id);
bool openSystemMenu(HWND frame);
bool minimize(HWND frame);
bool restore(HWND frame);
/// Presses button 1 at (1, 1) in `window` and moves the pointer by (dx, dy)
/// before releasing it, should the press start a frame tracking.
bool dragWithButton1(HWND window, LONG dx, LONG dy);

// ------------------------------------------------------------------ reading

struct WindowView {
    HWND hwnd = NULLHANDLE;
    WindowKind kind = WindowKind::Static;
    USHORT id = 0;
    ULONG style = 0;
    std::string text;
    LONG x = 0; // relative to the parent
    LONG y = 0;
    LONG cx = 0;
    LONG cy = 0;
    Point screen;         // lower-left corner on the screen
    bool visible = false; // showing: the window and its ancestors visible
    bool enabled = false; // neither it nor an ancestor disabled
    bool focused = false;
    bool active = false;
    bool minimized = false;
    HPOINTER icon = NULLHANDLE; // a frame's icon, a static's icon handle
    SystemIcon systemIcon = SystemIcon::None;
    std::string font;
    std::optional<ULONG> foregroundColor;
    USHORT textLimit = 0; // entry fields
    USHORT selMin = 0;
    USHORT selMax = 0;
    bool readOnly = false;
};

std::optional<WindowView> view(HWND hwnd);
/// A dialog item's view; nullopt when the dialog has no such item.
std::optional<WindowView> itemView(HWND dialog, USHORT id);
std::string textOf(HWND hwnd);

struct MenuItemView {
    USHORT id = 0;
    USHORT style = 0;
    USHORT attribute = 0;
    std::string text;
    HWND subMenu = NULLHANDLE;

    bool disabled() const { return (attribute & MIA_DISABLED) != 0; }
};

/// The items of a menu window, in position order; empty for other windows.
std::vector<MenuItemView> menuItems(HWND menu);
/// The pull-down of a frame's system menu.
HWND systemMenuPulldownOf(HWND frame);

} // namespace pm::test
