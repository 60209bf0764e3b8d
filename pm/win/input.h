// The calls a host makes to deliver the user's input into the window model.
//
// Keys, clicks, menu choices and frame commands become messages: they are
// posted to the message queue, and the running message loop (a modal
// dialog's) dispatches them, so a host can call these from inside
// Host::waitForInput(). State that a native control already shows (the text
// of an edited entry field, the focus, the active frame) is applied at once,
// with its notifications sent before the call returns.
//
// Every call ignores input that a user could not give: a destroyed window,
// a disabled window or one inside a disabled frame (the owner of a running
// modal dialog), a hidden window. It then returns false and changes nothing.
// The calls never throw.
#pragma once

#include "pm/api/win.h"

#include <string_view>

namespace pm::input {

/// A key press (key down) with the virtual key (VK_TAB, VK_ESC, VK_ENTER,
/// VK_F1, VK_BACKSPACE, VK_DELETE, VK_LEFT, ...) and KC_SHIFT / KC_CTRL /
/// KC_ALT in `modifiers`. Posted as WM_CHAR (KC_VIRTUALKEY) to the focus
/// window, or to the active frame when nothing has the focus. Shift+Tab may
/// be given as VK_TAB with KC_SHIFT or as VK_BACKTAB.
bool keyPress(USHORT virtualKey, USHORT modifiers = 0);

/// A typed character in the process code page, posted as WM_CHAR (KC_CHAR)
/// to the focus window. An entry field with the focus inserts it.
bool characterPress(char ch);

/// The user edited an entry field natively (typing, pasting, deleting,
/// cutting): `newText` is its whole text afterwards, in the process code
/// page, and selMin..selMax the selection (equal: the cursor). The model
/// cuts the text to the field's limit, stores it and sends EN_CHANGE to the
/// owner when the text differs. False for a read-only or disabled field;
/// the host then shows the model's text again.
bool editText(HWND entryField, std::string_view newText, USHORT selMin, USHORT selMax);

/// A paste into an entry field: `text` replaces the selection, cut to the
/// room the limit leaves; EN_CHANGE follows when the text changed.
bool pasteText(HWND entryField, std::string_view text);

/// The user moved the cursor or selection of an entry field.
bool setSelection(HWND entryField, USHORT selMin, USHORT selMax);

/// A pointer click on a push button: the button takes the focus unless it
/// has BS_NOPOINTERFOCUS, and WM_COMMAND (id, CMDSRC_PUSHBUTTON, pointer
/// TRUE) is posted to its owner.
bool clickButton(HWND button);

/// The user chose the item `id` of a menu window (a menu bar, the system
/// menu's pull-down, the min/max buttons of FID_MINMAX). An item with
/// MIS_SYSCOMMAND posts WM_SYSCOMMAND (id, CMDSRC_MENU) to the frame the menu
/// belongs to, any other item WM_COMMAND (id, CMDSRC_MENU). An open pull-down
/// closes. False for a missing or disabled item.
bool chooseMenuItem(HWND menu, USHORT id);

/// Opens the system menu of a frame: its pull-down becomes visible (the host
/// shows it as a popup). Returns false when the frame has no system menu.
bool openSystemMenu(HWND frame);

/// Closes an open pull-down without choosing anything.
bool closeMenu(HWND pulldown);

/// The user minimised or restored a frame through the window manager or the
/// frame's buttons: WM_SYSCOMMAND SC_MINIMIZE / SC_RESTORE is posted to it.
bool minimizeFrame(HWND frame);
bool restoreFrame(HWND frame);

/// Button 1 pressed at (x, y), pels relative to `window`, the innermost
/// window under the pointer. Statics and group boxes are transparent to the
/// pointer, so the press goes to the nearest ancestor that is not one. The
/// frame is activated, then WM_BUTTON1DOWN is posted with mp1 = (x, y) in
/// the receiver's coordinates and mp2 = (hit-test code 0, KC_ flags 0).
bool button1Press(HWND window, LONG x, LONG y);

/// The user gave the focus to a window (clicked into an entry field, for
/// example). Sends the focus messages at once.
bool focus(HWND window);

/// The user activated a top-level frame; the focus goes back to the window
/// inside it that had it last.
bool activate(HWND frame);

/// The desktop made a window of another program its active window: no frame
/// stays active (WM_ACTIVATE FALSE to the one that was) and no window keeps
/// the focus; activate() later gives the focus back where it was. False
/// when no frame was active.
bool deactivate();

} // namespace pm::input
