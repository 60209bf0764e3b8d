#include "shell/window_position.h"

#include "shell/startup.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>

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

// Edges as 64-bit numbers, so that no stored position can overflow them.
struct Box {
    std::int64_t left;
    std::int64_t bottom;
    std::int64_t right;
    std::int64_t top;
};

Box boxOf(const RECTL& r) {
    return {r.xLeft, r.yBottom, r.xRight, r.yTop};
}

std::int64_t overlap(std::int64_t low, std::int64_t high, std::int64_t areaLow,
                     std::int64_t areaHigh) {
    return std::max<std::int64_t>(0, std::min(high, areaHigh) - std::max(low, areaLow));
}

std::int64_t overlapArea(const Box& a, const Box& b) {
    return overlap(a.left, a.right, b.left, b.right) * overlap(a.bottom, a.top, b.bottom, b.top);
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

// The part of the title bar that the pointer can grab, a piece of at least
// this many pels on a work area, lets the user move the dialog wherever it is.
constexpr std::int64_t grabWidth = 24;
constexpr std::int64_t grabHeight = 8;

// Up to this many screens take part; a desktop has a handful at most.
constexpr ULONG maxScreens = 16;

struct Screens {
    std::array<RECTL, maxScreens> screen{};
    std::array<RECTL, maxScreens> workArea{};
    ULONG count = 0;
};

// The title bar between the system-menu and minimise buttons, where the
// pointer grabs the dialog, for the dialog at box; a frame without a title
// bar is grabbed anywhere.
Box grabArea(HWND hwnd, const Box& box) {
    SWP title{};
    if (!WinQueryWindowPos(WinWindowFromID(hwnd, FID_TITLEBAR), &title)) {
        return box;
    }
    return {box.left + title.x, box.bottom + title.y, box.left + title.x + title.cx,
            box.bottom + title.y + title.cy};
}

bool grabbable(const Box& grab, const Screens& screens) {
    // A title bar narrower or lower than the piece counts with all of it.
    const std::int64_t wantCx = std::min(grabWidth, grab.right - grab.left);
    const std::int64_t wantCy = std::min(grabHeight, grab.top - grab.bottom);
    for (ULONG i = 0; i < screens.count; ++i) {
        const Box area = boxOf(screens.workArea[i]);
        if (overlap(grab.left, grab.right, area.left, area.right) >= wantCx &&
            overlap(grab.bottom, grab.top, area.bottom, area.top) >= wantCy) {
            return true;
        }
    }
    return false;
}

// The stored place as it is restored: kept while the title bar can still be
// grabbed on the work area of some screen (the user can then move the
// dialog); otherwise moved the least distance that puts the dialog wholly on
// the work area of the screen that holds most of it. A place wholly off
// every screen has no nearest screen: nullopt, the default placement.
std::optional<Placement> restoredPlacement(HWND hwnd, Placement stored) {
    Screens screens;
    screens.count =
        std::min(maxScreens, WinQueryDesktopScreens(HWND_DESKTOP, screens.screen.data(),
                                                    screens.workArea.data(), maxScreens));
    SWP dialog{};
    if (screens.count == 0 || !WinQueryWindowPos(hwnd, &dialog)) {
        return stored;
    }
    const Box box{stored.x, stored.y, std::int64_t(stored.x) + dialog.cx,
                  std::int64_t(stored.y) + dialog.cy};
    if (grabbable(grabArea(hwnd, box), screens)) {
        return stored;
    }
    ULONG nearest = 0;
    std::int64_t most = 0;
    for (ULONG i = 0; i < screens.count; ++i) {
        const std::int64_t on = overlapArea(box, boxOf(screens.screen[i]));
        if (on > most) {
            most = on;
            nearest = i;
        }
    }
    if (most == 0) {
        return std::nullopt;
    }
    const Box area = boxOf(screens.workArea[nearest]);
    stored.x = LONG(clampInto(box.left, dialog.cx, area.left, area.right, false));
    stored.y = LONG(clampInto(box.bottom, dialog.cy, area.bottom, area.top, true));
    return stored;
}

} // namespace

void RestoreWindowPos(HWND hwnd) {
    SWP swp{};
    ULONG cb = sizeof swp;
    const BOOL found = PrfQueryProfileData(hini, profileApp, windowKey, &swp, &cb);

    std::optional<Placement> placement;
    // A record shorter than an SWP leaves fields undefined; it counts as none.
    if (found && cb >= sizeof swp) {
        // The stored flags are handed back as the position query reported
        // them (it always reports SWP_MOVE), activating but never showing:
        // the dialog manager shows the dialog once it has initialised.
        placement = restoredPlacement(hwnd, {swp.x, swp.y, (swp.fl | SWP_ACTIVATE) & ~SWP_SHOW});
    }
    if (!placement) {
        placement = defaultPlacement(hwnd);
    }
    // The template gives the size; a stored size never changes it.
    WinSetWindowPos(hwnd, HWND_TOP, placement->x, placement->y, 0, 0, placement->fl & ~SWP_SIZE);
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
