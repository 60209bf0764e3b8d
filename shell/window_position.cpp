#include "shell/window_position.h"

#include "shell/startup.h"

#include <bit>
#include <cstdint>

// Both records are the in-memory words written out as they lie: SWP's nine
// fields and the settings word are little-endian only on such a machine.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(SWP) == 36);
static_assert(sizeof(ULONG) == 4);

ULONG ulSettings = 0;

namespace {

constexpr PCSZ profileApp = "LETTERSUM";
constexpr PCSZ windowKey = "WINDOW";
constexpr PCSZ settingsKey = "SETTINGS";

constexpr LONG defaultLift = 10; // pels above the vertical centre

struct Placement {
    LONG x;
    LONG y;
    ULONG fl;
};

// The low 16 bits of a value taken as a signed number, the width of the
// platform's screen coordinates.
LONG toSigned16(LONG value) {
    return static_cast<SHORT>(static_cast<USHORT>(value & 0xFFFF));
}

Placement defaultPlacement(HWND hwnd) {
    const LONG cxScreen = toSigned16(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    const LONG cyScreen = toSigned16(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    // Integer division truncates toward zero, so a dialog 3 or 4 pels wider
    // than the screen both get x = -1.
    const LONG x = toSigned16((cxScreen - swp.cx + 1) / 2);
    const LONG y = toSigned16((cyScreen - swp.cy + 1) / 2 + defaultLift);
    return {x, y, SWP_ACTIVATE | SWP_MOVE};
}

// A dialog at (x, y) of which no pel lies on the screen would be lost to the
// user; a minimised save, for example, can store an x of 65528.
bool whollyOffScreen(HWND hwnd, LONG x, LONG y) {
    const std::int64_t cxScreen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const std::int64_t cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    const std::int64_t left = x;
    const std::int64_t bottom = y;
    return left >= cxScreen || left + swp.cx <= 0 || bottom >= cyScreen || bottom + swp.cy <= 0;
}

} // namespace

void RestoreWindowPos(HWND hwnd) {
    SWP swp{};
    ULONG cb = sizeof swp;
    const BOOL found = PrfQueryProfileData(hini, profileApp, windowKey, &swp, &cb);

    Placement placement{};
    // A record shorter than an SWP leaves fields undefined; it counts as none.
    if (found && cb >= sizeof swp && !whollyOffScreen(hwnd, swp.x, swp.y)) {
        // The stored flags are handed back as the position query reported
        // them (it always reports SWP_MOVE), activating but never showing:
        // the dialog manager shows the dialog once it has initialised.
        placement = {swp.x, swp.y, (swp.fl | SWP_ACTIVATE) & ~SWP_SHOW};
    } else {
        placement = defaultPlacement(hwnd);
    }
    // The template gives the size; a stored size never changes it.
    WinSetWindowPos(hwnd, HWND_TOP, placement.x, placement.y, 0, 0, placement.fl & ~SWP_SIZE);
}

void SaveWindowPos(HWND hwnd) {
    SWP swp{};
    if (!WinQueryWindowPos(hwnd, &swp)) {
        return;
    }
    if ((WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MINIMIZED) != 0) {
        // The restore words are unsigned: a restore x of -8 is stored as 65528.
        swp.x = WinQueryWindowUShort(hwnd, QWS_XRESTORE);
        swp.y = WinQueryWindowUShort(hwnd, QWS_YRESTORE);
        swp.cx = WinQueryWindowUShort(hwnd, QWS_CXRESTORE);
        swp.cy = WinQueryWindowUShort(hwnd, QWS_CYRESTORE);
    }
    PrfWriteProfileData(hini, profileApp, windowKey, &swp, sizeof swp);
}

void ReadSettings() {
    // A shorter entry fills only the low-order bytes it holds.
    ULONG cb = sizeof ulSettings;
    PrfQueryProfileData(hini, profileApp, settingsKey, &ulSettings, &cb);
}

void WriteSettings() {
    PrfWriteProfileData(hini, profileApp, settingsKey, &ulSettings, sizeof ulSettings);
}
