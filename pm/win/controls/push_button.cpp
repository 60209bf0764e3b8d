/*
 * Turns pointer clicks, the space bar and BM_CLICK into one WM_COMMAND posted to the button's
 * owner. All three go through clickPushButton, which differs only in whether the pointer was used.
 */
#include "pm/win/controls/push_button.h"

#include "pm/win/class_messages.h"
#include "pm/win/message_queue.h"
#include "pm/win/window_class.h"
#include "pm/win/window_tree.h"

namespace pm {
namespace {

bool clickPushButton(HWND hwnd, bool byPointer) {
    Window* button = findWindow(hwnd);
    if (button == nullptr || button->kind != WindowKind::Button) {
        return false;
    }
    if (byPointer && (button->style & BS_NOPOINTERFOCUS) == 0) {
        setFocus(hwnd);
        // Changing the focus can run other window procedures, which may destroy the button, so it
        // is looked up again before its owner and id are read.
        button = findWindow(hwnd);
        if (button == nullptr) {
            return false;
        }
    }
    return postMessage({button->owner, WM_COMMAND, MPFROMSHORT(button->id),
                        MPFROM2SHORT(CMDSRC_PUSHBUTTON, byPointer ? TRUE : FALSE)});
}

} // namespace

MRESULT pushButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case kClassClick:
        return MRFROMLONG(clickPushButton(hwnd, LONGFROMMP(mp1) != FALSE) ? TRUE : FALSE);
    case BM_CLICK:
        return MRFROMLONG(clickPushButton(hwnd, false) ? TRUE : FALSE);
    // Shift and Ctrl are outside the mask, so Space presses the button with either held; the key's
    // release goes to the default procedure.
    case WM_CHAR:
        // Space presses the button; Alt+Space is the system-menu key.
        if ((SHORT1FROMMP(mp1) & (KC_KEYUP | KC_VIRTUALKEY | KC_ALT)) == KC_VIRTUALKEY &&
            SHORT2FROMMP(mp2) == VK_SPACE) {
            clickPushButton(hwnd, false);
            return MRFROMLONG(TRUE);
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

void registerButtonClass() {
    registerWindowClass({WC_BUTTON, WindowKind::Button, pushButtonProc, nullptr});
}

} // namespace pm
