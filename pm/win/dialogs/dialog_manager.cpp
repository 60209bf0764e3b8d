/*
 * Turns a dialog template into a frame with its child windows, runs a message loop over it until a
 * result is set, and picks the targets of Tab and Enter. The steps share the frame's dialog
 * record: createDialog marks the window as a dialog, WinDismissDlg only records the result and a
 * flag, and runModalLoop sees that flag before it takes the next message. WinProcessDlg clears the
 * flag afterwards and restores the owner. Sending or dispatching a message can run a procedure
 * that destroys the window, so handles are looked up again afterwards instead of keeping a Window
 * pointer.
 */
#include "pm/win/dialogs/dialog_manager.h"

#include "pm/win/controls/frame.h"
#include "pm/win/message_queue.h"
#include "pm/win/window_tree.h"

#include <cmath>
#include <string_view>

namespace pm {

namespace {

// Halves round away from zero: 5 units at a scale of 1.5 are 7.5, which gives 8 pels.
LONG toPels(SHORT units, double scale) {
    return std::lround(units * scale);
}

// Direct children that a tab stop can land on, in tab order.
std::vector<HWND> tabStops(HWND dialog) {
    std::vector<HWND> stops;
    Window* frame = findWindow(dialog);
    if (frame == nullptr) {
        return stops;
    }
    for (HWND child : frame->children) {
        Window* window = findWindow(child);
        if ((window->style & WS_TABSTOP) != 0 && window->isVisibleSelf() &&
            window->isEnabledSelf()) {
            stops.push_back(child);
        }
    }
    return stops;
}

} // namespace

HWND firstTabStop(HWND dialog) {
    const std::vector<HWND> stops = tabStops(dialog);
    return stops.empty() ? NULLHANDLE : stops.front();
}

HWND nextTabStop(HWND dialog, HWND from, bool forward) {
    const std::vector<HWND> stops = tabStops(dialog);
    if (stops.empty()) {
        return NULLHANDLE;
    }
    Window* frame = findWindow(dialog);
    // Position of `from` (or the child holding it) in the child order.
    std::size_t index = frame->children.size();
    for (std::size_t i = 0; i < frame->children.size(); ++i) {
        if (isDescendant(from, frame->children[i])) {
            index = i;
        }
    }
    const std::size_t count = frame->children.size();
    // The focus is on the frame itself or outside the dialog, so Tab enters at the first stop and
    // Shift+Tab at the last.
    if (index == count) {
        return forward ? stops.front() : stops.back();
    }
    // The walk goes over all children, not just the stops, because the child holding the focus
    // need not be a stop. The last step comes back to the starting child, so a lone tab stop
    // yields itself.
    for (std::size_t step = 1; step <= count; ++step) {
        // Adding count before subtracting keeps the unsigned value from going below zero: backward
        // from index 0 of 4 children gives (0 + 4 - 1) % 4 = 3.
        const std::size_t i = forward ? (index + step) % count : (index + count - step) % count;
        for (HWND stop : stops) {
            if (stop == frame->children[i]) {
                return stop;
            }
        }
    }
    return NULLHANDLE;
}

HWND enterButton(HWND dialog) {
    Window* focus = findWindow(focusWindow());
    // Only a direct child counts; a focused button deeper in the tree, or in another dialog,
    // leaves Enter to the default button.
    if (focus != nullptr && focus->kind == WindowKind::Button && focus->parent == dialog &&
        isEffectivelyEnabled(focus->hwnd)) {
        return focus->hwnd;
    }
    Window* frame = findWindow(dialog);
    if (frame == nullptr) {
        return NULLHANDLE;
    }
    for (HWND child : frame->children) {
        Window* window = findWindow(child);
        if (window->isDefaultButton() && window->isEnabledSelf()) {
            return child;
        }
    }
    return NULLHANDLE;
}

HWND createDialog(HWND parent, HWND owner, PFNWP procedure, const DialogTemplate& dialog,
                  PVOID createParams) {
    // The first item describes the frame and the rest its children, so a template that starts with
    // anything else is refused before a window exists.
    if (dialog.items.empty() || dialog.items.front().className == nullptr ||
        std::string_view(dialog.items.front().className) != WC_FRAME) {
        return NULLHANDLE;
    }
    const DialogItem& frameItem = dialog.items.front();
    Host* h = host();
    const std::string_view font =
        frameItem.presParams.fontNameSize != nullptr ? frameItem.presParams.fontNameSize : "";
    const DialogUnitScale scale = h != nullptr ? h->dialogUnitScale(font) : DialogUnitScale{};
    // For the frame item, the control data is read as one ULONG of frame creation flags; they help
    // decide the border and title row added below.
    const ULONG createFlags =
        frameItem.ctlData != nullptr ? *static_cast<const ULONG*>(frameItem.ctlData) : 0;
    const FrameDecoration decoration = frameDecoration(frameItem.style, createFlags);

    CreateParams frameParams;
    frameParams.parent = parent;
    frameParams.className = WC_FRAME;
    frameParams.text = frameItem.text != nullptr ? frameItem.text : "";
    // The frame stays hidden while its children are created and WM_INITDLG runs, so changes made
    // there are not seen happening.
    frameParams.style = frameItem.style & ~WS_VISIBLE;
    frameParams.x = toPels(frameItem.x, scale.x);
    frameParams.y = toPels(frameItem.y, scale.y);
    // With a scale of 2 and a border of 4 pels, 100 units become 200 + 8 = 208 pels.
    frameParams.cx = toPels(frameItem.cx, scale.x) + 2 * decoration.border;
    frameParams.cy = toPels(frameItem.cy, scale.y) + 2 * decoration.border + decoration.titleRow;
    frameParams.owner = owner;
    frameParams.id = frameItem.id != 0 ? frameItem.id : dialog.id;
    frameParams.ctlData = frameItem.ctlData;
    frameParams.presParams = &frameItem.presParams;
    const HWND frame = createWindow(frameParams);
    if (frame == NULLHANDLE) {
        return NULLHANDLE;
    }
    // WinDismissDlg refuses a window without this mark, so it must be set before WM_INITDLG, whose
    // handler may already dismiss the dialog.
    findWindow(frame)->frame.dialog.isDialog = true;

    for (const DialogItem& item : dialog.items.subspan(1)) {
        CreateParams params;
        params.parent = frame;
        params.className = item.className != nullptr ? item.className : "";
        params.text = item.text != nullptr ? item.text : "";
        params.style = item.style;
        params.x = decoration.border + toPels(item.x, scale.x);
        // Only the border is added, not the title row: y counts upward from the bottom edge, and
        // the title row lies above the children.
        params.y = decoration.border + toPels(item.y, scale.y);
        params.cx = toPels(item.cx, scale.x);
        params.cy = toPels(item.cy, scale.y);
        params.owner = frame;
        params.id = item.id;
        params.ctlData = item.ctlData;
        params.presParams = &item.presParams;
        // One child that cannot be created fails the whole dialog; the frame is destroyed so that
        // no partial dialog remains.
        if (createWindow(params) == NULLHANDLE) {
            destroyWindow(frame);
            return NULLHANDLE;
        }
    }

    // Installed only now, so the dialog procedure's first message from here is WM_INITDLG, with
    // every child in place.
    findWindow(frame)->procedure = procedure != nullptr ? procedure : WinDefDlgProc;
    const MRESULT focusSet =
        sendMessage(frame, WM_INITDLG, MPFROMHWND(firstTabStop(frame)), createParams);
    Window* window = findWindow(frame);
    if (window == nullptr) {
        return NULLHANDLE;
    }
    // A dialog dismissed during WM_INITDLG is neither shown nor given the focus, but its handle is
    // still returned so that WinProcessDlg can report the result.
    if (!window->frame.dialog.dismissed) {
        if ((frameItem.style & WS_VISIBLE) != 0) {
            showWindow(frame, true);
        }
        if (LONGFROMMR(focusSet) == FALSE && findWindow(frame) != nullptr) {
            // Searched again because WM_INITDLG may have enabled, disabled or hidden controls
            // since the first search.
            const HWND first = firstTabStop(frame);
            setFocus(first != NULLHANDLE ? first : frame);
        }
    }
    return findWindow(frame) != nullptr ? frame : NULLHANDLE;
}

// The flag is tested before a message is taken, so a dialog dismissed beforehand returns its
// result at once. A dialog destroyed inside the loop gives DID_ERROR.
ULONG runModalLoop(HWND dialog) {
    for (;;) {
        Window* window = findWindow(dialog);
        if (window == nullptr) {
            return DID_ERROR;
        }
        if (window->frame.dialog.dismissed) {
            return window->frame.dialog.result;
        }
        if (std::optional<QueuedMessage> message = takeMessage()) {
            dispatchMessage(*message);
            continue;
        }
        Host* h = host();
        if (h == nullptr || !h->waitForInput()) {
            return DID_ERROR;
        }
    }
}

} // namespace pm

using pm::findWindow;

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams) {
    // Only the executable's own resources exist.
    const pm::DialogTemplate* dialog = hmod == NULLHANDLE ? pm::findDialog(idDlg) : nullptr;
    if (dialog == nullptr) {
        return NULLHANDLE;
    }
    return pm::createDialog(hwndParent, hwndOwner, pfnDlgProc, *dialog, pCreateParams);
}

ULONG WinProcessDlg(HWND hwndDlg) {
    pm::Window* window = findWindow(hwndDlg);
    if (window == nullptr || !window->frame.dialog.isDialog) {
        return DID_ERROR;
    }
    if (!window->frame.dialog.dismissed) {
        pm::showWindow(hwndDlg, true);
        if (pm::activeWindow() != hwndDlg) {
            pm::activateFrame(hwndDlg);
        }
    }
    // The owner may be a control inside a frame; it is the whole top-level window that gets
    // disabled.
    const HWND ownerFrame = pm::topLevelOf(findWindow(hwndDlg)->owner);
    pm::Window* owner = findWindow(ownerFrame);
    // Remembers whether this call did the disabling. An owner that was already disabled, for
    // instance by an outer modal loop, stays disabled afterwards.
    const bool disableOwner = owner != nullptr && ownerFrame != hwndDlg && owner->isEnabledSelf();
    if (disableOwner) {
        pm::enableWindow(ownerFrame, false);
    }
    if (pm::Window* w = findWindow(hwndDlg); w != nullptr) {
        ++w->frame.dialog.modalDepth;
    }
    const ULONG result = pm::runModalLoop(hwndDlg);
    if (pm::Window* w = findWindow(hwndDlg); w != nullptr) {
        --w->frame.dialog.modalDepth;
        // Cleared so that the same dialog can be run again; left set, the next loop would end
        // before its first message.
        w->frame.dialog.dismissed = false;
    }
    // The owner must be enabled before the dialog is hidden, since a disabled frame is passed over
    // when the activation is handed on.
    if (disableOwner) {
        pm::enableWindow(ownerFrame, true);
    }
    if (findWindow(hwndDlg) != nullptr) {
        pm::showWindow(hwndDlg, false);
    } else if (pm::activeWindow() == NULLHANDLE && findWindow(ownerFrame) != nullptr) {
        pm::activateFrame(ownerFrame);
    }
    return result;
}

ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams) {
    const HWND dialog = WinLoadDlg(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
    if (dialog == NULLHANDLE) {
        return DID_ERROR;
    }
    const ULONG result = WinProcessDlg(dialog);
    WinDestroyWindow(dialog);
    return result;
}

// Records the result and returns to the caller; the window is not destroyed, and a running loop
// ends only once the current message has been handled.
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult) {
    pm::Window* window = findWindow(hwndDlg);
    if (window == nullptr || !window->frame.dialog.isDialog) {
        return FALSE;
    }
    window->frame.dialog.dismissed = true;
    window->frame.dialog.result = usResult;
    // A running modal loop hides the dialog itself, after enabling the owner,
    // so that the activation can go back to the owner.
    if (window->frame.dialog.modalDepth == 0) {
        pm::showWindow(hwndDlg, false);
    }
    return TRUE;
}
