// WinDefWindowProc: what a window does with a message its procedure leaves.
//
// Handled:
//   WM_CHAR   a control passes keys it does not use to its owner (its
//             dialog), so that Tab, Esc, Enter and F1 reach the dialog's
//             default processing; a frame keeps them (FALSE).
//   WM_HELP   a frame asks the help manager (pm::requestHelp); any
//             other window passes the request to its owner.
//   kClassSetText (the layer's own, pm/win/class_messages.h) stores the text
//             of a class that has no rule of its own and tells the host.
// Every other message: 0.
#include "pm/win/class_messages.h"
#include "pm/win/help_request.h"
#include "pm/win/message_queue.h"
#include "pm/win/window.h"

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    pm::Window* window = pm::findWindow(hwnd);
    if (window == nullptr) {
        return nullptr;
    }
    const bool frame = window->kind == pm::WindowKind::Frame;
    const HWND up = pm::findWindow(window->owner) != nullptr ? window->owner : window->parent;
    switch (msg) {
    case WM_CHAR:
        return frame ? MRFROMLONG(FALSE) : pm::sendMessage(up, msg, mp1, mp2);
    case WM_HELP:
        if (frame) {
            pm::requestHelp(hwnd);
            return nullptr;
        }
        return pm::sendMessage(up, msg, mp1, mp2);
    case pm::kClassSetText:
        window->text = std::string(*static_cast<const std::string_view*>(PVOIDFROMMP(mp1)));
        pm::notifyChanged(hwnd, pm::Change::Text);
        return MRFROMLONG(TRUE);
    default:
        return nullptr;
    }
}
