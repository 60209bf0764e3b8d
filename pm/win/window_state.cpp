// Visibility, enabled state, texts and window words of a window, and the
// system values taken from the host's screen.
#include "pm/win/class_messages.h"
#include "pm/win/message_queue.h"
#include "pm/win/window_registry.h"
#include "pm/win/window_tree.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace pm {

// The WS_VISIBLE bit in the style is the state; WM_SHOW and the host's notification only report
// it. False means an unknown handle, and a request that changes nothing still returns true.
bool showWindow(HWND hwnd, bool show) {
    Window* window = findWindow(hwnd);
    if (window == nullptr) {
        return false;
    }
    // This early return keeps a repeated call from sending WM_SHOW again or moving the focus a
    // second time.
    if (window->isVisibleSelf() == show) {
        return true;
    }
    // The bit changes before WM_SHOW goes out, so a procedure that queries the style while
    // handling the message sees the new state.
    window->style = show ? (window->style | WS_VISIBLE) : (window->style & ~WS_VISIBLE);
    sendMessage(hwnd, WM_SHOW, MPFROMLONG(show ? TRUE : FALSE));
    notifyChanged(hwnd, Change::Visibility);
    if (!show) {
        WindowRegistry& r = windowRegistry();
        // Hiding must not leave the activation or the focus inside the hidden window. A window
        // whose parent is not in the table is top-level: if it holds the active frame, another is
        // activated. Otherwise, a focus inside the hidden part moves up to its top-level window,
        // as when a hidden panel contains the focused entry field. The last test skips the move
        // when the top-level window has the focus already.
        if (findWindow(window->parent) == nullptr && isDescendant(r.active, hwnd)) {
            activateAnother(hwnd);
        } else if (isDescendant(r.focus, hwnd) && r.focus != topLevelOf(hwnd)) {
            setFocus(topLevelOf(hwnd));
        }
    }
    return true;
}

// Works in the order showWindow uses: style bit, message, notification. It moves neither the focus
// nor the activation itself.
bool enableWindow(HWND hwnd, bool enable) {
    Window* window = findWindow(hwnd);
    if (window == nullptr) {
        return false;
    }
    if (window->isEnabledSelf() == enable) {
        return true;
    }
    // The style stores the opposite of the argument, so enabling clears WS_DISABLED and disabling
    // sets it.
    window->style = enable ? (window->style & ~WS_DISABLED) : (window->style | WS_DISABLED);
    sendMessage(hwnd, WM_ENABLE, MPFROMLONG(enable ? TRUE : FALSE));
    notifyChanged(hwnd, Change::Enabled);
    return true;
}

// Returns the class's own answer to kClassSetText, so a true result means the class accepted the
// text, not merely that the window exists.
bool setWindowText(HWND hwnd, std::string_view text) {
    if (findWindow(hwnd) == nullptr) {
        return false;
    }
    const std::string copy(text); // text may live in the window itself
    // The message carries the address of this view. View and copy both end with this call, so a
    // handler that keeps the text has to copy the characters.
    const std::string_view shown = copy;
    // The class decides: an entry field cuts to its limit and tells its
    // owner, a frame passes the text to its title bar; default processing
    // stores it.
    return answeredTrue(sendToClass(hwnd, kClassSetText, MPFROMP(&shown)));
}

} // namespace pm

using pm::findWindow;

BOOL WinShowWindow(HWND hwnd, BOOL fShow) {
    return pm::showWindow(hwnd, fShow != FALSE) ? TRUE : FALSE;
}

// Asks isShowing, whereas showWindow compares the window's own visible state.
BOOL WinIsWindowVisible(HWND hwnd) {
    return pm::isShowing(hwnd) ? TRUE : FALSE;
}

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable) {
    return pm::enableWindow(hwnd, fEnable != FALSE) ? TRUE : FALSE;
}

BOOL WinIsWindowEnabled(HWND hwnd) {
    return pm::isEffectivelyEnabled(hwnd) ? TRUE : FALSE;
}

// A null pszText is replaced by a literal because a string_view must not be built from a null
// pointer.
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText) {
    return pm::setWindowText(hwnd, pszText != nullptr ? pszText : "") ? TRUE : FALSE;
}

// Returns the bytes copied, without the terminator. The buffer is checked before the window, so an
// unknown handle still leaves a terminated, empty string in a usable buffer. With a text of 10
// bytes and cchBufferMax 5, 4 bytes are copied, pchBuffer[4] is the terminator and the result is
// 4.
LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer) {
    pm::Window* window = findWindow(hwnd);
    if (pchBuffer == nullptr || cchBufferMax <= 0) {
        return 0;
    }
    if (window == nullptr) {
        pchBuffer[0] = '\0';
        return 0;
    }
    // cchBufferMax is at least 1 here, so the subtraction cannot go negative and turn into a huge
    // size_t.
    const std::size_t count =
        std::min<std::size_t>(window->text.size(), static_cast<std::size_t>(cchBufferMax - 1));
    std::memcpy(pchBuffer, window->text.data(), count);
    pchBuffer[count] = '\0';
    return static_cast<LONG>(count);
}

// The terminator is not counted, so a buffer for WinQueryWindowText needs one byte more than this.
LONG WinQueryWindowTextLength(HWND hwnd) {
    pm::Window* window = findWindow(hwnd);
    return window != nullptr ? static_cast<LONG>(window->text.size()) : 0;
}

// An unknown window, an unsupported index and a stored zero all give 0; the caller cannot tell
// them apart from the result.
ULONG WinQueryWindowULong(HWND hwnd, LONG index) {
    pm::Window* window = findWindow(hwnd);
    if (window == nullptr) {
        return 0;
    }
    switch (index) {
    case QWL_STYLE:
        return window->style;
    case QWS_USER:
        return window->userWord;
    default:
        return 0;
    }
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul) {
    pm::Window* window = findWindow(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    switch (index) {
    case QWL_STYLE:
        // The style word is replaced whole. Bits such as WS_VISIBLE changed this way send no
        // WM_SHOW or WM_ENABLE and move no focus; showWindow and enableWindow do that work.
        window->style = ul;
        pm::notifyChanged(hwnd, pm::Change::Style);
        return TRUE;
    case QWS_USER:
        window->userWord = ul;
        return TRUE;
    default:
        return FALSE;
    }
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index) {
    pm::Window* window = findWindow(hwnd);
    if (window == nullptr) {
        return 0;
    }
    // The restore words belong to frames; for other kinds of window the query answers 0.
    const bool frame = window->kind == pm::WindowKind::Frame;
    switch (index) {
    case QWS_ID:
        return window->id;
    case QWS_USER:
        return LOUSHORT(window->userWord);
    case QWS_XRESTORE:
        // The cast keeps the low 16 bits, so a position of -5 reads as 65531, which
        // WinSetWindowUShort turns back into -5.
        return frame ? static_cast<USHORT>(window->frame.xRestore) : 0;
    case QWS_YRESTORE:
        return frame ? static_cast<USHORT>(window->frame.yRestore) : 0;
    case QWS_CXRESTORE:
        return frame ? static_cast<USHORT>(window->frame.cxRestore) : 0;
    case QWS_CYRESTORE:
        return frame ? static_cast<USHORT>(window->frame.cyRestore) : 0;
    default:
        return 0;
    }
}

BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us) {
    pm::Window* window = findWindow(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    const bool frame = window->kind == pm::WindowKind::Frame;
    // Restore words are signed positions kept in 16 bits.
    const LONG value = static_cast<SHORT>(us);
    switch (index) {
    case QWS_ID:
        window->id = us;
        return TRUE;
    case QWS_USER:
        // Only the low half of the user word changes: 0x12345678 with 0xABCD becomes 0x1234ABCD.
        window->userWord = (window->userWord & 0xFFFF0000u) | us;
        return TRUE;
    case QWS_XRESTORE:
        if (frame) {
            window->frame.xRestore = value;
        }
        return frame ? TRUE : FALSE;
    case QWS_YRESTORE:
        if (frame) {
            window->frame.yRestore = value;
        }
        return frame ? TRUE : FALSE;
    case QWS_CXRESTORE:
        if (frame) {
            // The sizes take us rather than the signed value, so 40000 stays 40000 instead of
            // becoming -25536.
            window->frame.cxRestore = us;
        }
        return frame ? TRUE : FALSE;
    case QWS_CYRESTORE:
        if (frame) {
            window->frame.cyRestore = us;
        }
        return frame ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

// The handle is only checked for existence; the answer is the same for every window. Either output
// pointer may be null.
BOOL WinQueryWindowProcess(HWND hwnd, PPID ppid, PTID ptid) {
    if (findWindow(hwnd) == nullptr) {
        return FALSE;
    }
    if (ppid != nullptr) {
        *ppid = static_cast<PID>(getpid());
    }
    if (ptid != nullptr) {
        *ptid = 1; // the layer runs on one thread, the process's first
    }
    return TRUE;
}

BOOL WinAlarm(HWND, ULONG rgfType) {
    pm::Host* h = pm::host();
    if (h == nullptr || (rgfType != WA_WARNING && rgfType != WA_NOTE && rgfType != WA_ERROR)) {
        return FALSE;
    }
    h->alarm(rgfType);
    return TRUE;
}

// Two screen measures are supported; 0 stands for another index or for no host.
LONG WinQuerySysValue(HWND, LONG iSysValue) {
    pm::Host* h = pm::host();
    if (h == nullptr) {
        return 0;
    }
    switch (iSysValue) {
    case SV_CXSCREEN:
        return h->screenSize().cx;
    case SV_CYSCREEN:
        return h->screenSize().cy;
    default:
        return 0;
    }
}

BOOL WinQueryDesktopWorkArea(HWND, PRECTL prclWorkArea) {
    pm::Host* h = pm::host();
    if (h == nullptr || prclWorkArea == nullptr) {
        return FALSE;
    }
    *prclWorkArea = h->workArea();
    return TRUE;
}

// Fills at most cMax entries but returns the number of screens there are, so a caller can pass
// cMax 0 to learn the size to allocate. With three screens and cMax 2, two entries are written and
// 3 is returned. Either array may be null.
ULONG WinQueryDesktopScreens(HWND, PRECTL arclScreens, PRECTL arclWorkAreas, ULONG cMax) {
    pm::Host* h = pm::host();
    if (h == nullptr) {
        return 0;
    }
    const std::vector<pm::ScreenArea> screens = h->screens();
    for (ULONG i = 0; i < cMax && i < screens.size(); ++i) {
        if (arclScreens != nullptr) {
            arclScreens[i] = screens[i].screen;
        }
        if (arclWorkAreas != nullptr) {
            arclWorkAreas[i] = screens[i].workArea;
        }
    }
    return static_cast<ULONG>(screens.size());
}
