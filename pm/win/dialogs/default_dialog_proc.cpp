// WinDefDlgProc: the default processing of a dialog's messages.
//
// Handled:
//   WM_INITDLG  FALSE: the dialog manager gives the focus to the first tab stop.
//   WM_CHAR     key downs, whichever window of the dialog had the focus:
//                 Esc          posts WM_COMMAND (DID_CANCEL, CMDSRC_OTHER)
//                 Enter        posts WM_COMMAND (id, CMDSRC_PUSHBUTTON) of the
//                              focused push button, else of the default button;
//                              nothing when the dialog has neither
//                 Tab          focus to the next tab stop
//                 Shift+Tab    focus to the previous tab stop (also VK_BACKTAB)
//                 F1           posts WM_HELP (focus window's id, CMDSRC_OTHER),
//                              whether or not any help exists
//                 Shift+Esc    the same as Esc in a dialog without a system
//                              menu; with one it opens the system menu
//               Other keys go on to the frame's default processing, where
//               the system-menu keys open the system menu.
//   WM_CLOSE    (the system menu's Close arrives as WM_SYSCOMMAND SC_CLOSE,
//               which the frame turns into WM_CLOSE) posts WM_COMMAND
//               (DID_CANCEL, CMDSRC_OTHER).
//   WM_COMMAND  dismisses the dialog with the command id as its result.
//   WM_HELP     pm::requestHelp(dialog), the help manager if one is there.
// Everything else goes to the frame's own procedure (minimise, restore,
// move, icon, frame tracking, ...).
#include "pm/win/controls/frame.h"
#include "pm/win/dialogs/dialog_manager.h"
#include "pm/win/help_request.h"
#include "pm/win/message_queue.h"
#include "pm/win/window_tree.h"

namespace pm {

namespace {

void postCommand(HWND dialog, USHORT id, USHORT source) {
    postMessage({dialog, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(source, FALSE)});
}

bool dialogKey(HWND dialog, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1);
    if ((flags & KC_KEYUP) != 0 || (flags & KC_VIRTUALKEY) == 0) {
        return false;
    }
    switch (SHORT2FROMMP(mp2)) {
    case VK_ESC:
        if ((flags & KC_SHIFT) != 0 && systemMenuPulldown(dialog) != NULLHANDLE) {
            return false; // Shift+Esc opens the system menu (the frame's default)
        }
        postCommand(dialog, DID_CANCEL, CMDSRC_OTHER);
        return true;
    case VK_ENTER:
    case VK_NEWLINE: {
        const HWND button = enterButton(dialog);
        if (button == NULLHANDLE) {
            return false;
        }
        const Window* window = findWindow(button);
        postMessage({window->owner, WM_COMMAND, MPFROMSHORT(window->id),
                     MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE)});
        return true;
    }
    case VK_TAB:
    case VK_BACKTAB: {
        const bool forward = SHORT2FROMMP(mp2) == VK_TAB && (flags & KC_SHIFT) == 0;
        const HWND next = nextTabStop(dialog, focusWindow(), forward);
        if (next != NULLHANDLE) {
            setFocus(next);
        }
        return true;
    }
    case VK_F1: {
        const Window* focus = findWindow(focusWindow());
        const USHORT id = focus != nullptr && isDescendant(focus->hwnd, dialog) ? focus->id : 0;
        postMessage({dialog, WM_HELP, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_OTHER, FALSE)});
        return true;
    }
    default:
        return false;
    }
}

} // namespace

} // namespace pm

MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    pm::Window* dialog = pm::findWindow(hwnd);
    if (dialog == nullptr) {
        return nullptr;
    }
    switch (msg) {
    case WM_INITDLG:
        return MRFROMLONG(FALSE);
    case WM_CHAR:
        if (pm::dialogKey(hwnd, mp1, mp2)) {
            return MRFROMLONG(TRUE);
        }
        break;
    case WM_CLOSE:
        pm::postCommand(hwnd, DID_CANCEL, CMDSRC_OTHER);
        return nullptr;
    case WM_COMMAND:
        WinDismissDlg(hwnd, SHORT1FROMMP(mp1));
        return nullptr;
    case WM_HELP:
        pm::requestHelp(hwnd);
        return nullptr;
    default:
        break;
    }
    PFNWP classProcedure = dialog->classProcedure;
    return classProcedure != nullptr ? classProcedure(hwnd, msg, mp1, mp2) : nullptr;
}
