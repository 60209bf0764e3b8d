// The calls between the web host and the page's script (pm/web/js): the C++
// side tells the page what each window is and shows, and takes the user's
// input from the page's queue of events. Everything here is a thin bridge:
// what a window looks like is decided by the page's views, what input means
// by the window model.
//
// Not here: the model's rules (pm/win), the views themselves (pm/web/js).
#pragma once

#include <string>
#include <string_view>

namespace pm::web {

/// The desktop area's size in pels, measured when the program starts.
struct PageSize {
    int width = 0;
    int height = 0;
};
PageSize pageDesktopSize();

/// Average character width and line height of a CSS font, in pels.
struct FontMeasure {
    double averageWidth = 0;
    double height = 0;
};
FontMeasure pageMeasureFont(const std::string& cssFont);

/// A window's element, made under its parent's (0: the desktop).
void pageCreate(unsigned hwnd, unsigned parent, std::string_view kind);
/// Everything the view shows about a window, as one JSON object.
void pageSync(unsigned hwnd, const std::string& json);
/// An entry field's new text (UTF-8) and selection, the rest of its last
/// description kept: what a key press changes, without a whole description.
void pageSetFieldText(unsigned hwnd, std::string_view utf8, int selMin, int selMax);
void pageDestroy(unsigned hwnd);
/// The window list's entries, as one JSON array.
void pageSwitchEntries(const std::string& json);
/// Gives the browser's focus to the window's element.
void pageFocus(unsigned hwnd);

/// What the page's queue holds, one event at a time.
enum class EventType : int {
    None = 0,
    Key = 1,          // a = virtual key, b = KC_ modifiers
    Edit = 2,         // text, a = cursor, b = selection start, c = selection end
    Select = 3,       // a = selection start, b = selection end
    Focus = 4,        // the element took the browser's focus
    Click = 5,        // a push button was pressed
    ChooseMenu = 6,   // a = item id
    CloseMenu = 7,    // a pull-down closed without a choice
    OpenSysMenu = 8,  // the system-menu button of a frame (hwnd: the frame)
    Button1Down = 9,  // a = x, b = y in the window, from its lower-left corner
    PointerMove = 10, // a = x, b = y on the desktop, from its top-left corner
    PointerUp = 11,
    Minimize = 12,
    Restore = 13,
    Activate = 14,
    SwitchTo = 15, // a = the window-list entry's handle
};

struct PageEvent {
    EventType type = EventType::None;
    unsigned hwnd = 0;
    int a = 0;
    int b = 0;
    int c = 0;
    std::u16string text;
};

/// The next queued event; type None when the queue is empty.
PageEvent pageNextEvent();
/// Yields to the browser until the queue holds an event.
void pageWaitForEvent();

/// The browser's canonical composition (String.prototype.normalize).
std::u16string pageComposeNfc(std::u16string_view text);

} // namespace pm::web
