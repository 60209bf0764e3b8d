#include "shell/window_position.h"

#include "shell/startup.h"

#include <algorithm>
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

// Edges as 64-bit numbers, so that no stored position can overflow them.
struct Box {
    std::int64_t left;
    std::int64_t bottom;
    std::int64_t right;
    std::int64_t top;
};

std::int64_t overlap(std::int64_t low, std::int64_t high, std::int64_t areaLow,
                     std::int64_t areaHigh) {
    return std::max<std::int64_t>(0, std::min(high, areaHigh) - std::max(low, areaLow));
}

// Where the dialog starts along one axis so that it lies wholly inside the
// area, moved as little as possible. A dialog larger than the area keeps its
// left end, or with keepHighEnd its top (where the title bar is), inside.
std::int64_t clampInto(std::int64_t start, std::int64_t size, std::int64_t low, std::int64_t high,
                       bool keepHighEnd) {
    if (size >= high - low) {
        return keepHighEnd ? high - size : low;
    }
    return std::clamp(start, low, high - size);
}

// A position saved at another scale or on a bigger screen can leave the
// dialog out of reach: its title bar above or below the work area, or less
// than half of it on it. Such a position is moved wholly onto the work area,
// as little as possible; any other position is used as stored.
Placement reachable(HWND hwnd, Placement placement) {
    RECTL area{};
    SWP dialog{};
    if (!WinQueryDesktopWorkArea(HWND_DESKTOP, &area) || !WinQueryWindowPos(hwnd, &dialog)) {
        return placement;
    }
    const Box box{placement.x, placement.y, std::int64_t(placement.x) + dialog.cx,
                  std::int64_t(placement.y) + dialog.cy};
    bool outOfReach = 2 * overlap(box.left, box.right, area.xLeft, area.xRight) *
                          overlap(box.bottom, box.top, area.yBottom, area.yTop) <
                      std::int64_t(dialog.cx) * dialog.cy;
    SWP title{};
    if (WinQueryWindowPos(WinWindowFromID(hwnd, FID_TITLEBAR), &title)) {
        const std::int64_t titleBottom = box.bottom + title.y;
        outOfReach = outOfReach || titleBottom < area.yBottom || titleBottom + title.cy > area.yTop;
    }
    if (outOfReach) {
        placement.x = LONG(clampInto(box.left, dialog.cx, area.xLeft, area.xRight, false));
        placement.y = LONG(clampInto(box.bottom, dialog.cy, area.yBottom, area.yTop, true));
    }
    return placement;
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
        placement = reachable(hwnd, {swp.x, swp.y, (swp.fl | SWP_ACTIVATE) & ~SWP_SHOW});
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
