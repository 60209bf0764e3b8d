// Changes to the window tree inside the layer: creating and destroying
// windows, focus and activation, visibility, enabled state, z-order. The
// public Win* calls and the window classes go through these so that every
// change sends its messages and reaches the host the same way.
//
// Hosts do not call these; they use pm/win/input.h.
#pragma once

#include "pm/res/resource.h"
#include "pm/win/window.h"

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pm {

struct CreateParams {
    HWND parent = HWND_DESKTOP;
    std::string_view className;
    std::string_view text;
    ULONG style = 0;
    LONG x = 0;
    LONG y = 0;
    LONG cx = 0;
    LONG cy = 0;
    HWND owner = NULLHANDLE;
    HWND insertBehind = HWND_TOP;
    USHORT id = 0;
    const void* ctlData = nullptr;
    const PresParams* presParams = nullptr;
    std::optional<WindowKind> kind; // overrides the class's kind (FID_MINMAX)
};

/// Creates a window: the record, its class data from the control data, the
/// host's notification, then WM_CREATE. NULLHANDLE for an unknown class or
/// parent, or when WM_CREATE refuses.
HWND createWindow(const CreateParams& params);

/// Sends WM_DESTROY to the window, then destroys its children the same way
/// (first child first), then removes it. The focus and the activation leave
/// the window before WM_DESTROY.
bool destroyWindow(HWND hwnd);

/// Destroys every window (WinTerminate).
void destroyAllWindows();

/// Frees the records of destroyed windows once no procedure runs any more.
void releaseDestroyedWindows();

/// Focus: sends WM_SETFOCUS (FALSE) to the window losing it, deactivates and
/// activates top-level frames as the focus moves between them (WM_ACTIVATE),
/// then WM_SETFOCUS (TRUE) to the window gaining it. NULLHANDLE clears it.
void setFocus(HWND hwnd);

/// Activates a top-level frame and gives the focus back to the window in it
/// that had it last (the frame itself when none).
bool activateFrame(HWND frame);

/// The frame `leaving` is hidden, destroyed or disabled: activates its owner's
/// frame when that can be active, else the topmost showing enabled frame.
void activateAnother(HWND leaving);

bool showWindow(HWND hwnd, bool show);
bool enableWindow(HWND hwnd, bool enable);

/// Replaces a window's text. An entry field cuts it to its limit and sends
/// EN_CHANGE; a frame passes it on to its title bar.
bool setWindowText(HWND hwnd, std::string_view text);

/// Moves a top-level window in the z-order: to the top, to the bottom, or
/// behind another top-level window.
void placeInZOrder(HWND hwnd, HWND behind);

} // namespace pm
