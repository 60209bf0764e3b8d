/*
 * Keeps the process-wide window list in one vector, in the order the entries were added. The
 * public calls check their input, change the vector and then tell the host, so a host that queries
 * the list from the notification sees the new state. Look-ups are linear and return pointers into
 * the vector, or a copy of all of it.
 */
#include "pm/win/switch_list.h"

#include "pm/host.h"

#include <algorithm>
#include <cstring>

namespace pm {

namespace {

struct SwitchList {
    std::vector<SwitchEntry> entries;
    // The last handle given out; it only grows, so removing an entry does not free its handle.
    HSWITCH lastHandle = NULLHANDLE;
};

SwitchList& switchList() {
    static SwitchList list;
    return list;
}

void tellHost(HWND hwnd) {
    if (Host* h = host()) {
        h->windowChanged(hwnd, Change::SwitchEntry);
    }
}

} // namespace

const SwitchEntry* switchEntryFor(HWND hwnd) {
    for (const SwitchEntry& entry : switchList().entries) {
        if (entry.control.hwnd == hwnd) {
            return &entry;
        }
    }
    return nullptr;
}

const SwitchEntry* switchEntry(HSWITCH handle) {
    for (const SwitchEntry& entry : switchList().entries) {
        if (entry.handle == handle) {
            return &entry;
        }
    }
    return nullptr;
}

std::vector<SwitchEntry> switchEntries() {
    return switchList().entries;
}

void removeSwitchEntriesFor(HWND hwnd) {
    std::erase_if(switchList().entries,
                  [hwnd](const SwitchEntry& entry) { return entry.control.hwnd == hwnd; });
}

} // namespace pm

HSWITCH WinAddSwitchEntry(const SWCNTRL* pswctl) {
    if (pswctl == nullptr || pswctl->hwnd == NULLHANDLE) {
        return NULLHANDLE;
    }
    pm::SwitchList& list = pm::switchList();
    // Stopping at the highest value keeps the increment below from wrapping round to NULLHANDLE.
    if (list.lastHandle == static_cast<HSWITCH>(-1)) {
        return NULLHANDLE; // every handle has been given out once
    }
    pm::SwitchEntry entry;
    entry.handle = ++list.lastHandle;
    entry.control = *pswctl;
    // The caller's title may fill its array without a terminator; the list
    // keeps at most MAXNAMEL characters of it.
    const char* title = pswctl->szSwtitle;
    const auto length = static_cast<std::size_t>(std::find(title, title + MAXNAMEL, '\0') - title);
    // Clearing the whole array supplies the terminator and drops whatever the caller had after its
    // own.
    std::memset(entry.control.szSwtitle, 0, sizeof entry.control.szSwtitle);
    std::memcpy(entry.control.szSwtitle, pswctl->szSwtitle, length);
    list.entries.push_back(entry);
    pm::tellHost(entry.control.hwnd);
    return entry.handle;
}

BOOL WinRemoveSwitchEntry(HSWITCH hsw) {
    auto& entries = pm::switchList().entries;
    const auto it =
        std::find_if(entries.begin(), entries.end(),
                     [hsw](const pm::SwitchEntry& entry) { return entry.handle == hsw; });
    if (hsw == NULLHANDLE || it == entries.end()) {
        return FALSE;
    }
    // Read before the erase, which invalidates the iterator; the notification still needs the
    // window.
    const HWND hwnd = it->control.hwnd;
    entries.erase(it);
    pm::tellHost(hwnd);
    return TRUE;
}
