/*
 * Builds a dialog template in memory from the caller's text and style bits, runs it through the
 * dialog manager and returns the id of the answer. WinMessageBox works out the sizes and passes a
 * BoxSetup as creation parameters; messageBoxProc copies its state into a map keyed by window
 * handle at WM_INITDLG and drops it at WM_DESTROY. Between the two, WM_COMMAND is turned into an
 * answer with the help of that state. Keys and Close go through WinDefDlgProc, which posts them
 * back as WM_COMMAND.
 */
#include "pm/win/dialogs/message_box.h"

#include "pm/win/controls/frame.h"
#include "pm/win/controls/menu_window.h"
#include "pm/win/dialogs/dialog_manager.h"
#include "pm/win/menu_model.h"
#include "pm/win/window_tree.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

namespace {

// These sizes and all sums made from them are dialog units; createDialog does the scaling to pels,
// so pel values must not be mixed in.
constexpr SHORT margin = 6;
constexpr SHORT iconSize = 20;
constexpr SHORT buttonCx = 40;
constexpr SHORT buttonCy = 14;
constexpr SHORT buttonGap = 4;
constexpr SHORT maxTextCx = 180;
constexpr SHORT charCx = 4;
constexpr SHORT lineCy = 8;

struct ButtonSpec {
    ULONG id;
    PCSZ text;
};

std::vector<ButtonSpec> buttonsFor(ULONG style) {
    // The lowest four bits select the set. Unknown values fall back to a single OK, so the list is
    // never empty, which the default button and cancelAnswer rely on.
    switch (style & 0x000F) {
    case MB_OKCANCEL:
        return {{MBID_OK, "OK"}, {MBID_CANCEL, "Cancel"}};
    case MB_RETRYCANCEL:
        return {{MBID_RETRY, "Retry"}, {MBID_CANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{MBID_ABORT, "Abort"}, {MBID_RETRY, "Retry"}, {MBID_IGNORE, "Ignore"}};
    case MB_YESNO:
        return {{MBID_YES, "Yes"}, {MBID_NO, "No"}};
    case MB_YESNOCANCEL:
        return {{MBID_YES, "Yes"}, {MBID_NO, "No"}, {MBID_CANCEL, "Cancel"}};
    case MB_CANCEL:
        return {{MBID_CANCEL, "Cancel"}};
    case MB_ENTER:
        return {{MBID_ENTER, "Enter"}};
    default:
        return {{MBID_OK, "OK"}};
    }
}

SystemIcon iconFor(ULONG style) {
    switch (style & 0x00F0) {
    case MB_QUERY:
        return SystemIcon::Query;
    case MB_WARNING:
        return SystemIcon::Warning;
    case MB_INFORMATION:
        return SystemIcon::Information;
    case MB_ERROR:
        return SystemIcon::Error;
    default:
        return SystemIcon::None;
    }
}

// defaultIndex must stay below buttons.size(), because WM_INITDLG indexes with it unchecked.
struct BoxState {
    std::vector<ButtonSpec> buttons;
    std::size_t defaultIndex = 0;
};

// One entry for each open box, so boxes can nest. Adding or erasing another box's entry leaves a
// std::map iterator held by messageBoxProc valid.
std::map<HWND, BoxState>& boxes() {
    static std::map<HWND, BoxState> states;
    return states;
}

/// What Esc or Close answers, 0 when they are ignored.
ULONG cancelAnswer(const BoxState& box) {
    for (const ButtonSpec& button : box.buttons) {
        if (button.id == MBID_CANCEL) {
            return MBID_CANCEL;
        }
    }
    // An OK-only box gives MBID_OK here, while Yes/No gives 0 and so stays open.
    return box.buttons.size() == 1 ? box.buttons.front().id : 0;
}

/// What WM_INITDLG brings the box's procedure (its creation parameters).
struct BoxSetup {
    BoxState state;
    SystemIcon icon = SystemIcon::None;
};

MRESULT messageBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG && mp2 != nullptr) {
        const auto* setup = static_cast<const BoxSetup*>(mp2);
        // Stored before the look-up below, so that WM_INITDLG already finds its own entry. It is a
        // copy, because the setup is a local variable of WinMessageBox.
        boxes()[hwnd] = setup->state;
        if (Window* icon = findWindow(WinWindowFromID(hwnd, messageBoxIconId)); icon != nullptr) {
            icon->staticData.systemIcon = setup->icon;
            notifyChanged(icon->hwnd, Change::Style);
        }
    }
    auto it = boxes().find(hwnd);
    // Without an entry, before WM_INITDLG or after WM_DESTROY, the box acts as an ordinary dialog.
    if (it == boxes().end()) {
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
    switch (msg) {
    case WM_INITDLG: {
        SWP swp{};
        WinQueryWindowPos(hwnd, &swp);
        // Half of the space left over goes on each side: a box 200 pels wide on a 640 pel screen
        // starts at (640 - 200) / 2 = 220.
        const LONG x = (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - swp.cx) / 2;
        const LONG y = (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - swp.cy) / 2;
        WinSetWindowPos(hwnd, HWND_TOP, x, y, 0, 0, SWP_MOVE);
        const ULONG defaultId = it->second.buttons[it->second.defaultIndex].id;
        setFocus(WinWindowFromID(hwnd, defaultId));
        // TRUE says the focus is set; with FALSE createDialog would move it to the first button,
        // whichever is the default.
        return MRFROMLONG(TRUE);
    }
    case WM_COMMAND: {
        const ULONG id = SHORT1FROMMP(mp1);
        const bool fromButton = SHORT1FROMMP(mp2) == CMDSRC_PUSHBUTTON;
        for (const ButtonSpec& button : it->second.buttons) {
            // DID_CANCEL that no push button sent comes from Esc or Close. It is not matched
            // against the buttons but goes on to cancelAnswer, which decides whether the box may
            // close.
            if (button.id == id && (fromButton || id != DID_CANCEL)) {
                WinDismissDlg(hwnd, id);
                return nullptr;
            }
        }
        if (id == DID_CANCEL) {
            if (const ULONG answer = cancelAnswer(it->second); answer != 0) {
                WinDismissDlg(hwnd, answer);
            }
        }
        return nullptr;
    }
    case WM_DESTROY:
        boxes().erase(it);
        return nullptr;
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

/// Lines the text takes when wrapped at `width` units.
SHORT lineCount(std::string_view text, SHORT width) {
    // The full width of 180 units holds 180 / 4 = 45 characters; the minimum of 1 keeps the
    // division below from dividing by zero.
    const std::size_t perLine = std::max<std::size_t>(1, static_cast<std::size_t>(width / charCx));
    std::size_t lines = 0;
    std::size_t start = 0;
    // With <= an empty text still counts as one line, and a trailing '\n' adds an empty one.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // Rounds up: 100 characters at 45 a line take (100 + 44) / 45 = 3 lines. It counts
        // characters, not words, so it is an estimate of the real wrapping.
        lines += std::max<std::size_t>(1, (end - start + perLine - 1) / perLine);
        start = end + 1;
    }
    // The cap keeps the height within a SHORT: 60 lines of 8 units are 480.
    return static_cast<SHORT>(std::min<std::size_t>(lines, 60));
}

SHORT longestLine(std::string_view text) {
    std::size_t longest = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    // 30 characters give 120 units; 50 would give 200 and are cut to 180, leaving the rest to
    // wrapping.
    return static_cast<SHORT>(std::min<std::size_t>(longest * charCx, maxTextCx));
}

} // namespace

} // namespace pm

ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                    ULONG flStyle) {
    using namespace pm;
    if (host() == nullptr) {
        return MBID_ERROR;
    }
    const std::string text = pszText != nullptr ? pszText : "";
    const std::string caption = pszCaption != nullptr ? pszCaption : "";
    BoxState state;
    state.buttons = buttonsFor(flStyle);
    const std::size_t wanted = (flStyle & MB_DEFBUTTON3) != 0   ? 2
                               : (flStyle & MB_DEFBUTTON2) != 0 ? 1
                                                                : 0;
    // A default button the set does not have falls back to the first: MB_DEFBUTTON3 with OK and
    // Cancel asks for index 2 of 2 and gets 0.
    state.defaultIndex = wanted < state.buttons.size() ? wanted : 0;
    const SystemIcon icon = iconFor(flStyle);

    const auto buttonCount = static_cast<SHORT>(state.buttons.size());
    // Three buttons take 3 * 40 + 2 * 4 = 128 units.
    const SHORT rowCx = static_cast<SHORT>(buttonCount * buttonCx + (buttonCount - 1) * buttonGap);
    const SHORT textCx = std::max<SHORT>(longestLine(text), charCx);
    const SHORT textCy = static_cast<SHORT>(lineCount(text, textCx) * lineCy);
    const SHORT iconCx = icon != SystemIcon::None ? iconSize + margin : 0;
    // The wider of body and button row decides: 30 characters without an icon beside one OK button
    // give max(120, 40) + 12 = 132.
    const SHORT cx = std::max<SHORT>(static_cast<SHORT>(iconCx + textCx), rowCx) + 2 * margin;
    const SHORT bodyCy = std::max<SHORT>(textCy, icon != SystemIcon::None ? iconSize : 0);
    const SHORT cy = static_cast<SHORT>(margin + buttonCy + margin + bodyCy + margin);

    const ULONG frameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
    // The items hold bare pointers to caption, text and frameFlags, so those must live until
    // createDialog returns.
    std::vector<DialogItem> items;
    items.push_back({WC_FRAME,
                     static_cast<USHORT>(idWindow),
                     caption.c_str(),
                     WS_VISIBLE | WS_SAVEBITS | FS_DLGBORDER,
                     0,
                     0,
                     cx,
                     cy,
                     {},
                     &frameFlags});
    const SHORT bodyY = margin + buttonCy + margin;
    if (icon != SystemIcon::None) {
        items.push_back({WC_STATIC, messageBoxIconId, "", SS_ICON | WS_VISIBLE, margin,
                         static_cast<SHORT>(bodyY + bodyCy - iconSize), iconSize, iconSize});
    }
    // y counts from the bottom, so a text shorter than the icon is lifted to line up with its top:
    // 26 + 20 - 8 = 38 for one line.
    items.push_back({WC_STATIC, messageBoxTextId, text.c_str(),
                     SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK | WS_VISIBLE,
                     static_cast<SHORT>(margin + iconCx),
                     static_cast<SHORT>(bodyY + bodyCy - textCy), textCx, textCy});
    SHORT x = static_cast<SHORT>((cx - rowCx) / 2);
    for (std::size_t i = 0; i < state.buttons.size(); ++i) {
        ULONG style = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
        if (i == 0) {
            style |= WS_GROUP;
        }
        if (i == state.defaultIndex) {
            style |= BS_DEFAULT;
        }
        items.push_back({WC_BUTTON, static_cast<USHORT>(state.buttons[i].id), state.buttons[i].text,
                         style, x, margin, buttonCx, buttonCy});
        x = static_cast<SHORT>(x + buttonCx + buttonGap);
    }
    const DialogTemplate dialog{static_cast<USHORT>(idWindow), items};

    BoxSetup setup{state, icon};
    const HWND box = createDialog(hwndParent, hwndOwner, messageBoxProc, dialog, &setup);
    if (box == NULLHANDLE) {
        return MBID_ERROR;
    }
    if (Window* frame = findWindow(box); frame != nullptr) {
        frame->frame.movable = (flStyle & MB_MOVEABLE) != 0;
        if (MenuModel* menu = menuModelOf(systemMenuPulldown(box));
            menu != nullptr && !frame->frame.movable) {
            // The system menu's Move item is disabled too, so that the menu does not offer what
            // the title bar refuses.
            if (const auto position = menu->positionOf(SC_MOVE)) {
                menu->itemAt(*position)->attribute |= MIA_DISABLED;
            }
        }
    }
    const ULONG result = WinProcessDlg(box);
    WinDestroyWindow(box);
    // The loop reports failure as DID_ERROR, which callers of a message box expect as MBID_ERROR.
    return result == DID_ERROR ? MBID_ERROR : result;
}
