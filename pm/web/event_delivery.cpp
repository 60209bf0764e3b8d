#include "pm/web/event_delivery.h"

#include "pm/dos/codepage.h"
#include "pm/dos/field_text.h"
#include "pm/win/input.h"
#include "pm/win/switch_list.h"
#include "pm/win/window.h"

#include <algorithm>
#include <emscripten.h>

namespace pm::web {
namespace {

HWND handle(unsigned id) {
    return static_cast<HWND>(id);
}

// The page shows the field's form of an edit, with the cursor where the
// conversion left it, when it differs from what the browser made.
// clang-format off
EM_JS(void, jsShowFieldText, (unsigned hwnd, const char16_t* text, int length, int cursor), {
    let s = "";
    for (let i = 0; i < length; ++i) {
        s += String.fromCharCode(HEAPU16[(text >> 1) + i]);
    }
    LettersumPage.showFieldText(hwnd, s, cursor);
});
// clang-format on

// Text in the field's form is one code-page character per UTF-16 unit.
std::string modelText(const std::u16string& fieldText) {
    std::string out;
    out.reserve(fieldText.size());
    for (const char16_t c : fieldText) {
        unsigned char code = 0;
        if (processCpFromUnicode(c, code)) {
            out.push_back(static_cast<char>(code));
        }
    }
    return out;
}

USHORT offset(int index, std::size_t length) {
    return static_cast<USHORT>(std::clamp<long>(index, 0, long(length)));
}

void deliverEdit(const PageEvent& event) {
    const HWND field = handle(event.hwnd);
    const Window* window = findWindow(field);
    if (window == nullptr) {
        return;
    }
    const FieldEdit conformed = conformEdit(event.text, std::size_t(std::max(event.a, 0)),
                                            window->entry.limit, pageComposeNfc);
    USHORT selMin = offset(event.b, conformed.text.size());
    USHORT selMax = offset(event.c, conformed.text.size());
    if (conformed.text != event.text) {
        jsShowFieldText(event.hwnd, conformed.text.data(), int(conformed.text.size()),
                        int(conformed.cursor));
        selMin = selMax = USHORT(conformed.cursor);
    }
    const bool accepted = input::editText(field, modelText(conformed.text), selMin, selMax);
    if (!accepted) {
        // A read-only or disabled field: the page shows the model's text again.
        notifyChanged(field, Change::Text);
    }
}

} // namespace

void deliverEvent(const PageEvent& event) {
    const HWND hwnd = handle(event.hwnd);
    switch (event.type) {
    case EventType::None:
        break;
    case EventType::Key:
        input::keyPress(USHORT(event.a), USHORT(event.b));
        break;
    case EventType::Edit:
        deliverEdit(event);
        break;
    case EventType::Select:
        input::setSelection(hwnd, USHORT(std::max(event.a, 0)), USHORT(std::max(event.b, 0)));
        break;
    case EventType::Focus:
        if (focusWindow() != hwnd) {
            input::focus(hwnd);
        }
        break;
    case EventType::Click:
        input::clickButton(hwnd);
        break;
    case EventType::ChooseMenu:
        input::chooseMenuItem(hwnd, USHORT(event.a));
        break;
    case EventType::CloseMenu:
        if (isShowing(hwnd)) {
            input::closeMenu(hwnd);
        }
        break;
    case EventType::OpenSysMenu:
        input::openSystemMenu(hwnd);
        break;
    case EventType::Button1Down:
        input::button1Press(hwnd, event.a, event.b);
        break;
    case EventType::PointerMove:
    case EventType::PointerUp:
        // Only a frame being tracked follows the pointer.
        break;
    case EventType::Minimize:
        input::minimizeFrame(hwnd);
        break;
    case EventType::Restore:
        input::restoreFrame(hwnd);
        break;
    case EventType::SwitchTo:
        // The window list's Enter: the entry's window comes back if it is
        // minimised and becomes the active one.
        if (const SwitchEntry* entry = switchEntry(static_cast<HSWITCH>(event.a))) {
            const HWND target = entry->control.hwnd;
            if (const Window* window = findWindow(target); window && window->isMinimized()) {
                input::restoreFrame(target);
            }
            if (activeWindow() != target) {
                input::activate(target);
            }
        }
        break;
    case EventType::Activate:
        if (activeWindow() != hwnd) {
            input::activate(hwnd);
        }
        break;
    }
}

void trackFrameWithPointer(HWND frame, ULONG flags) {
    const Window* window = findWindow(frame);
    // Our frames have no sizing border, so only moving is tracked.
    if (window == nullptr || (flags & TF_MOVE) != TF_MOVE || window->parent != HWND_DESKTOP) {
        return;
    }
    const LONG startX = window->x;
    const LONG startY = window->y;
    for (;;) {
        PageEvent event = pageNextEvent();
        if (event.type == EventType::None) {
            pageWaitForEvent();
            continue;
        }
        if (findWindow(frame) == nullptr) {
            return;
        }
        switch (event.type) {
        case EventType::PointerMove: {
            // Offsets from where the button went down, y downward.
            const LONG x = startX + event.a;
            const LONG y = startY - event.b;
            const Window* now = findWindow(frame);
            if (x != now->x || y != now->y) {
                WinSetWindowPos(frame, HWND_TOP, x, y, 0, 0, SWP_MOVE);
            }
            break;
        }
        case EventType::PointerUp:
            return;
        case EventType::Key:
            if (event.a == VK_ESC) {
                // Cancelled: back to where the frame was.
                WinSetWindowPos(frame, HWND_TOP, startX, startY, 0, 0, SWP_MOVE);
                return;
            }
            break;
        default:
            // Nothing else reaches the windows while a frame follows the pointer.
            break;
        }
    }
}

} // namespace pm::web
