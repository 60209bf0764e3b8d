// The seam between the platform layer's window model and whatever makes it
// visible. The model does not draw: a host shows the windows the model holds,
// reports the screen and the fonts' metrics, and feeds user input back into
// the model (as queued messages or through the model's input calls).
//
// A program chooses its host by installing the host's factory (installHost)
// before WinInitialize, which connects through it. The layer names no host:
// the scripted host (pm/test), a deterministic screen for tests, is installed
// by the tests' main; the Qt host (pm/qt), real windows on a display, by a
// source of the Qt host's folder compiled into the program itself.
#pragma once

#include "pm/api/win.h"

#include <memory>
#include <string_view>
#include <vector>

namespace pm {

struct Size {
    LONG cx = 0;
    LONG cy = 0;
};

/// Pels per dialog unit, horizontally and vertically, for a dialog font.
struct DialogUnitScale {
    double x = 2.0;
    double y = 2.0;
};

/// The dialog border on every side and the title bar's height, in pels, of
/// a host that knows no better (and of the scripted host).
inline constexpr LONG kDefaultFrameBorder = 3;
inline constexpr LONG kDefaultTitleBarHeight = 20;

/// Sizes of what a frame draws around its children, in pels.
struct FrameMetrics {
    LONG border = kDefaultFrameBorder;            // dialog border on every side
    LONG titleBarHeight = kDefaultTitleBarHeight; // title bar, where the frame has one
};

/// One screen of the desktop: its rectangle and its work area (the screen
/// less the desktop's panels), in the model's coordinates.
struct ScreenArea {
    RECTL screen{};
    RECTL workArea{};
};

/// What changed about a window, for Host::windowChanged.
enum class Change : unsigned {
    Text = 1u << 0,
    Position = 1u << 1, // position or size
    Visibility = 1u << 2,
    Enabled = 1u << 3,
    Focus = 1u << 4, // the window gained or lost the focus
    Style = 1u << 5, // style bits, minimised state among them
    Icon = 1u << 6,
    Menu = 1u << 7, // items of a menu window
    ZOrder = 1u << 8,
    Activation = 1u << 9,
    Selection = 1u << 10,   // selection or cursor of an entry field
    SwitchEntry = 1u << 11, // window-list entry added or removed
};
constexpr Change operator|(Change a, Change b) {
    return static_cast<Change>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool has(Change set, Change bit) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(bit)) != 0;
}

class Host {
public:
    virtual ~Host() = default;

    virtual Size screenSize() const = 0;
    /// The screen less the desktop's own panels and docks, in the model's
    /// coordinates; the whole screen unless the host knows better.
    virtual RECTL workArea() const {
        const Size screen = screenSize();
        return RECTL{0, 0, screen.cx, screen.cy};
    }
    /// Every screen, the primary one first; one screen, the whole desktop
    /// with its work area, unless the host knows better.
    virtual std::vector<ScreenArea> screens() const {
        const Size screen = screenSize();
        return {ScreenArea{RECTL{0, 0, screen.cx, screen.cy}, workArea()}};
    }
    /// Scale for a dialog whose font is given as "points.face" (empty: the
    /// default dialog font).
    virtual DialogUnitScale dialogUnitScale(std::string_view fontNameSize) const = 0;
    virtual FrameMetrics frameMetrics() const = 0;

    // The model reports every window it creates, changes and destroys.
    virtual void windowCreated(HWND hwnd) = 0;
    virtual void windowChanged(HWND hwnd, Change what) = 0;
    virtual void windowDestroyed(HWND hwnd) = 0;

    /// Blocks until the host has delivered input into the model (or some
    /// other event happened). Returns false when no more input can ever
    /// come (the display is gone, or a test script ended); modal loops then
    /// end with DID_ERROR.
    virtual bool waitForInput() = 0;

    /// Moves the frame with the pointer until button 1 is released, by
    /// WinSetWindowPos calls on the model; returns then.
    virtual void trackFrame(HWND frame, ULONG flags) = 0;

    /// Sounds an alarm (WA_WARNING, WA_NOTE or WA_ERROR); silent unless the
    /// host has a way to sound one.
    virtual void alarm(ULONG type) { (void)type; }
};

/// Connects to a host; nullptr when it cannot be reached (for example no
/// display).
using HostFactory = std::unique_ptr<Host> (*)();

/// Installs the factory that WinInitialize connects through (nullptr: none,
/// so WinInitialize fails) and returns the one installed before. A host that
/// is connected stays connected until WinTerminate.
HostFactory installHost(HostFactory factory);

/// The connected host, or nullptr outside WinInitialize ... WinTerminate.
Host* host();

} // namespace pm
