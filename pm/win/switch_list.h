// The window list: the entries that WinAddSwitchEntry and
// WinRemoveSwitchEntry (declared in pm/pm.h) keep, and the queries a host
// uses to show a frame in the desktop's task list only while it has one.
//
// An entry is a copy of the caller's SWCNTRL record with its title always
// zero-terminated and cut to MAXNAMEL characters. Handles are never reused.
// The host, when one is connected, hears of every added or removed entry as
// Change::SwitchEntry of the entry's window. The list is one per process and
// is not tied to the windows' lifetime: the window class calls
// removeSwitchEntriesFor() when a window is destroyed.
#pragma once

#include "pm/api/win.h"

#include <string_view>
#include <vector>

namespace pm {

struct SwitchEntry {
    HSWITCH handle = NULLHANDLE;
    SWCNTRL control{};

    std::string_view title() const { return control.szSwtitle; }
};

/// The oldest entry naming this window, nullptr when there is none. The
/// pointer stays valid until the list next changes.
const SwitchEntry* switchEntryFor(HWND hwnd);
/// The entry with this handle, nullptr when there is none; valid as above.
const SwitchEntry* switchEntry(HSWITCH handle);
/// Every entry, oldest first.
std::vector<SwitchEntry> switchEntries();
/// Drops the entries of a window that is being destroyed. The host is not
/// told, as it hears of the window's destruction itself.
void removeSwitchEntriesFor(HWND hwnd);

} // namespace pm
