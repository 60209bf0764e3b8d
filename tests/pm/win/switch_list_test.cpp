// The window list: adding, finding and removing switch entries.
#include "pm/test/scripted_host.h"
#include "pm/win/switch_list.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Adds made-up records to the process's window list and checks lookup by window, lookup by handle,
// and removal. entryFor builds a record, the fixture's add() registers it and remembers the
// handle, and TearDown removes what was added. Those tests use plain numbers as window handles;
// the last two create real frames on a scripted platform, to see the host being told and the entry
// going away with its window.
SWCNTRL entryFor(HWND hwnd, const char* title) {
    SWCNTRL control{};
    control.hwnd = hwnd;
    control.idProcess = 4711;
    control.uchVisibility = SWL_VISIBLE;
    control.fbJump = SWL_JUMPABLE;
    // The record starts zeroed and the last byte is left out of the copy, so even a title that is
    // too long stays terminated.
    std::strncpy(control.szSwtitle, title, sizeof control.szSwtitle - 1);
    return control;
}

// The list is one per process: every test removes what it added.
class SwitchListTest : public testing::Test {
protected:
    HSWITCH add(const SWCNTRL& control) {
        const HSWITCH handle = WinAddSwitchEntry(&control);
        // A refused record has no handle to remove later, so it is not remembered.
        if (handle != NULLHANDLE) {
            m_added.push_back(handle);
        }
        return handle;
    }
    void TearDown() override {
        // Some handles were already removed by the test itself. Removing them again only returns
        // FALSE, and since handles are not reused, a stale one cannot hit another test's entry.
        for (const HSWITCH handle : m_added) {
            WinRemoveSwitchEntry(handle);
        }
    }

private:
    std::vector<HSWITCH> m_added;
};

TEST_F(SwitchListTest, RefusesNoRecordAndNoWindow) {
    EXPECT_EQ(NULLHANDLE, WinAddSwitchEntry(nullptr));
    EXPECT_EQ(NULLHANDLE, add(entryFor(NULLHANDLE, "nobody")));
    EXPECT_EQ(nullptr, pm::switchEntryFor(NULLHANDLE));
}

TEST_F(SwitchListTest, RecordsTheEntryUnderANewHandle) {
    // The count is taken first because the list is shared by the whole process and need not be
    // empty.
    const std::size_t before = pm::switchEntries().size();
    const HSWITCH first = add(entryFor(1000, "Lettersum for OS/2"));
    const HSWITCH second = add(entryFor(1001, "Other"));
    EXPECT_NE(NULLHANDLE, first);
    EXPECT_NE(NULLHANDLE, second);
    EXPECT_NE(first, second);
    EXPECT_EQ(before + 2, pm::switchEntries().size());

    const pm::SwitchEntry* entry = pm::switchEntryFor(1000);
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(first, entry->handle);
    EXPECT_EQ("Lettersum for OS/2", entry->title());
    EXPECT_EQ(1000u, entry->control.hwnd);
    EXPECT_EQ(4711u, entry->control.idProcess);
    EXPECT_EQ(SWL_VISIBLE, entry->control.uchVisibility);
    EXPECT_EQ(SWL_JUMPABLE, entry->control.fbJump);
    // Both lookups must lead to the same record, so the pointers are compared and not just the
    // contents.
    EXPECT_EQ(entry, pm::switchEntry(first));
}

TEST_F(SwitchListTest, TitleWithoutTerminatorIsCutToMaxNameLength) {
    SWCNTRL control = entryFor(1002, "");
    // Overwrites the whole array, terminator included, so title() has to stop by count and not by
    // searching for a zero.
    std::memset(control.szSwtitle, 'T', sizeof control.szSwtitle);
    add(control);
    const pm::SwitchEntry* entry = pm::switchEntryFor(1002);
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(std::string(MAXNAMEL, 'T'), entry->title());
}

TEST_F(SwitchListTest, OldestEntryOfAWindowIsFound) {
    const HSWITCH first = add(entryFor(1003, "first"));
    add(entryFor(1003, "second"));
    ASSERT_NE(nullptr, pm::switchEntryFor(1003));
    EXPECT_EQ(first, pm::switchEntryFor(1003)->handle);
    // With the older entry gone, the lookup by window must move on to the second one instead of
    // reporting none.
    EXPECT_EQ(TRUE, WinRemoveSwitchEntry(first));
    ASSERT_NE(nullptr, pm::switchEntryFor(1003));
    EXPECT_EQ("second", pm::switchEntryFor(1003)->title());
}

TEST_F(SwitchListTest, RemoveOnlyOnce) {
    const HSWITCH handle = add(entryFor(1004, "gone"));
    EXPECT_EQ(TRUE, WinRemoveSwitchEntry(handle));
    EXPECT_EQ(nullptr, pm::switchEntryFor(1004));
    EXPECT_EQ(nullptr, pm::switchEntry(handle));
    // The second removal finds nothing and says so with FALSE, which is what lets TearDown go over
    // the same handle again.
    EXPECT_EQ(FALSE, WinRemoveSwitchEntry(handle));
    EXPECT_EQ(FALSE, WinRemoveSwitchEntry(NULLHANDLE));
}

TEST_F(SwitchListTest, HandlesAreNotReused) {
    const HSWITCH removed = add(entryFor(1005, "a"));
    WinRemoveSwitchEntry(removed);
    // The same window is added again, so even then the old handle must not come back.
    EXPECT_NE(removed, add(entryFor(1005, "b")));
}

TEST_F(SwitchListTest, DestroyedWindowLosesItsEntries) {
    add(entryFor(1006, "a"));
    add(entryFor(1006, "b"));
    const HSWITCH other = add(entryFor(1007, "c"));
    // Both entries of window 1006 go in one call, while the entry of 1007 keeps its handle.
    pm::removeSwitchEntriesFor(1006);
    EXPECT_EQ(nullptr, pm::switchEntryFor(1006));
    EXPECT_EQ(other, pm::switchEntryFor(1007)->handle);
}

// Counts over the host's whole event log, so the result grows until clearEvents() is called. The
// kind, the window and the SwitchEntry change all have to match; other changes to the same window
// are not counted.
int switchEntryChanges(const pm::test::ScriptedHost& host, HWND hwnd) {
    return static_cast<int>(std::count_if(
        host.events().begin(), host.events().end(), [hwnd](const pm::test::HostEvent& event) {
            return event.kind == pm::test::HostEvent::Kind::Changed && event.hwnd == hwnd &&
                   pm::has(event.what, pm::Change::SwitchEntry);
        }));
}

TEST(SwitchListOnHost, HostHearsOfAddedAndRemovedEntries) {
    pm::test::ScopedPlatform platform;
    const ULONG flags = FCF_TITLEBAR;
    const HWND frame =
        WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Frame", WS_VISIBLE, 0, 0, 100, 50, NULLHANDLE,
                        HWND_TOP, 10, const_cast<ULONG*>(&flags), nullptr);
    ASSERT_NE(NULLHANDLE, frame);
    // Creating the frame may have logged events of its own; clearing them lets the counts below
    // start from zero.
    platform.host().clearEvents();

    const SWCNTRL control = entryFor(frame, "Frame");
    const HSWITCH handle = WinAddSwitchEntry(&control);
    ASSERT_NE(NULLHANDLE, handle);
    EXPECT_EQ(1, switchEntryChanges(platform.host(), frame));

    EXPECT_EQ(TRUE, WinRemoveSwitchEntry(handle));
    // The total is 2 because the event for adding is still in the log; the removal adds exactly
    // one.
    EXPECT_EQ(2, switchEntryChanges(platform.host(), frame));
    WinDestroyWindow(frame);
}

TEST(SwitchListOnHost, DestroyingTheWindowDropsItsEntry) {
    pm::test::ScopedPlatform platform;
    const ULONG flags = FCF_TITLEBAR;
    const HWND frame =
        WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Frame", WS_VISIBLE, 0, 0, 100, 50, NULLHANDLE,
                        HWND_TOP, 10, const_cast<ULONG*>(&flags), nullptr);
    ASSERT_NE(NULLHANDLE, frame);
    const SWCNTRL control = entryFor(frame, "Frame");
    const HSWITCH handle = WinAddSwitchEntry(&control);
    ASSERT_NE(NULLHANDLE, handle);

    EXPECT_EQ(TRUE, WinDestroyWindow(frame));
    EXPECT_EQ(nullptr, pm::switchEntryFor(frame));
    // The window took its entry with it, so the handle from before no longer names anything.
    EXPECT_EQ(FALSE, WinRemoveSwitchEntry(handle));
}

} // namespace
