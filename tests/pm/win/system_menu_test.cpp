// The system menu's contents for the frame flags in use, and how they hold
// up when an application tidies the menu the way the main dialog does.
#include "pm/win/system_menu.h"
#include "support/row_name.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using pm::MenuModel;

// Fills menu models directly, without a menu window, and checks which commands are disabled for
// given frame flags and window states. The state rows run twice: once through fillSystemMenu
// alone, and once through updateSystemMenu on a menu filled for another state. The
// TidiedSystemMenu tests then edit the pull-down by menu messages as an application would, and
// check that later updates work on what is left. These flags have a minimize button but neither a
// size border nor a maximize button, so Size and Maximize are disabled in any state tested.
constexpr ULONG mainDialogFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_NOBYTEALIGN;

struct Expected {
    USHORT id;
    USHORT style;
    const char* text;
};

TEST(FillSystemMenu, ItemsInOrderWithTextsAndStyles) {
    MenuModel pulldown;
    // An item left from before: the count check below fails if filling only appends and does not
    // replace.
    pulldown.insert({MIS_TEXT, 0, 1, NULLHANDLE, 0, "stale"});
    pm::fillSystemMenu(pulldown, mainDialogFlags, false);

    constexpr USHORT command = MIS_TEXT | MIS_SYSCOMMAND;
    const std::vector<Expected> expected{
        {SC_RESTORE, command, "~Restore"},   {SC_MOVE, command, "~Move"},
        {SC_SIZE, command, "~Size"},         {SC_MINIMIZE, command, "Mi~nimize"},
        {SC_MAXIMIZE, command, "Ma~ximize"}, {pm::systemMenuSeparatorId, MIS_SEPARATOR, ""},
        {SC_CLOSE, command, "~Close"},
    };
    // Stops the test on a wrong count, because the loop dereferences itemAt() for positions up to
    // the expected size.
    ASSERT_EQ(expected.size(), pulldown.count());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const pm::MenuItem& item = *pulldown.itemAt(i);
        EXPECT_EQ(expected[i].id, item.id);
        EXPECT_EQ(expected[i].style, item.style);
        EXPECT_EQ(expected[i].text, item.text);
        EXPECT_EQ(NULLHANDLE, item.subMenu);
    }
}

// Which items are disabled, in the order Restore, Move, Size, Minimize,
// Maximize, separator, Close.
struct StateRow {
    const char* name;
    std::vector<bool> expectedDisabled;
    ULONG flags;
    bool minimized;
    bool maximized;
};

// Gives one value per item in menu order, so the result gets shorter when items are deleted and
// positions then no longer match the seven columns of the table.
std::vector<bool> disabledOf(const MenuModel& menu) {
    std::vector<bool> result;
    for (const pm::MenuItem& item : menu.items()) {
        result.push_back((item.attribute & MIA_DISABLED) != 0);
    }
    return result;
}

class SystemMenuStateTest : public testing::TestWithParam<StateRow> {};

TEST_P(SystemMenuStateTest, DisablesWhatCannotApply) {
    const StateRow& row = GetParam();
    MenuModel pulldown;
    pm::fillSystemMenu(pulldown, row.flags, row.minimized, row.maximized);
    EXPECT_EQ(row.expectedDisabled, disabledOf(pulldown));
}

// Updating has to clear the disabled attribute as well as set it. For the restored main dialog,
// starting from minimized, Restore goes from enabled to disabled and Minimize from disabled to
// enabled; an update that only ever disabled items would leave Minimize wrong.
TEST_P(SystemMenuStateTest, UpdateFromAnyStateGivesTheSameAttributes) {
    const StateRow& row = GetParam();
    for (const bool fromMinimized : {false, true}) {
        MenuModel pulldown;
        pm::fillSystemMenu(pulldown, row.flags, fromMinimized, false);
        pm::updateSystemMenu(pulldown, row.flags, row.minimized, row.maximized);
        EXPECT_EQ(row.expectedDisabled, disabledOf(pulldown)) << "from minimized " << fromMinimized;
    }
}

// With a size border and both buttons, only the window's state disables anything: Restore when
// restored, Size and Minimize when minimized, and Move, Size and Maximize when maximized.
constexpr ULONG allButtons = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Frames, SystemMenuStateTest,
    testing::Values(
        //        name                       R      M      S      Mi     Ma     sep    C
        StateRow{"MainDialogRestored", {true, false, true, false, true, false, false}, mainDialogFlags, false, false},
        StateRow{"MainDialogMinimized", {false, false, true, true, true, false, false}, mainDialogFlags, true, false},
        StateRow{"NoButtonsRestored", {true, false, true, true, true, false, false}, FCF_TITLEBAR | FCF_SYSMENU, false, false},
        StateRow{"SizeableRestored", {true, false, false, false, false, false, false}, allButtons, false, false},
        StateRow{"SizeableMinimized", {false, false, true, true, false, false, false}, allButtons, true, false},
        StateRow{"SizeableMaximized", {false, true, true, false, true, false, false}, allButtons, false, true},
        StateRow{"MaxButtonOnly", {true, false, true, true, false, false, false}, FCF_SYSMENU | FCF_MAXBUTTON, false, false}),
    testsupport::RowName());
// clang-format on

// The frame's system menu: one SC_SYSMENU item opening the pull-down; the
// made-up handle 101 names the pull-down.
class TidiedSystemMenu : public testing::Test {
protected:
    static constexpr HWND pulldownHwnd = 101;
    MenuModel m_systemMenu;
    MenuModel m_pulldown;
    // Stands in for the step from a window handle to its menu model. Handles other than 101 give a
    // null pointer, which customize() checks for.
    pm::SubmenuResolver m_resolve = [this](HWND hwnd) {
        return hwnd == pulldownHwnd ? &m_pulldown : nullptr;
    };

    // Passes a menu message straight to the model, with the resolver at hand for items that open a
    // submenu.
    MRESULT send(MenuModel& menu, ULONG msg, MPARAM mp1, MPARAM mp2) {
        return pm::menuModelMessage(menu, msg, mp1, mp2, m_resolve);
    }

    void build(ULONG flags) {
        // The bar's single item carries the pull-down's handle; customize() reads it from there
        // instead of using m_pulldown directly.
        pm::fillSystemMenuBar(m_systemMenu, pulldownHwnd);
        pm::fillSystemMenu(m_pulldown, flags, false);
    }

    // What the main dialog does when it initialises: find the pull-down,
    // delete its disabled items scanning by position, then append a
    // separator and its own command.
    void customize() {
        MENUITEM sysItem{};
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // and its own checks then fail on the unchanged menu.
        ASSERT_EQ(TRUE, LONGFROMMR(send(m_systemMenu, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE),
                                        MPFROMP(&sysItem))));
        MenuModel* pulldown = m_resolve(sysItem.hwndSubMenu);
        ASSERT_NE(nullptr, pulldown);

        // Read once before the loop: deletions shrink the menu, and a count read again on each
        // pass would end the scan before the last items.
        const auto count =
            static_cast<SHORT>(LONGFROMMR(send(*pulldown, MM_QUERYITEMCOUNT, MPVOID, MPVOID)));
        SHORT position = 0;
        for (SHORT step = 0; step < count; ++step) {
            const USHORT id =
                SHORT1FROMMR(send(*pulldown, MM_ITEMIDFROMPOSITION, MPFROMSHORT(position), MPVOID));
            MENUITEM item{};
            send(*pulldown, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), MPFROMP(&item));
            // Deleting moves the next item into the same position, so position advances only past
            // items that are kept. With the main dialog's flags, Restore goes at 0, Move stays and
            // makes it 1, Size goes at 1, Minimize stays and makes it 2, Maximize goes at 2, and
            // the separator and Close are kept. That takes seven passes, one per original item.
            if ((item.afAttribute & MIA_DISABLED) != 0) {
                send(*pulldown, MM_DELETEITEM, MPFROM2SHORT(id, TRUE), MPVOID);
            } else {
                ++position;
            }
        }

        // MIT_END appends, so the separator has to be inserted before the command it sets apart.
        // Its id is 0, which is the 0 in the expected id lists.
        MENUITEM separator{MIT_END, MIS_SEPARATOR, 0, 0, NULLHANDLE, 0};
        send(*pulldown, MM_INSERTITEM, MPFROMP(&separator), MPVOID);
        const char text[] = "~Product information";
        // The style has no MIS_SYSCOMMAND, unlike the items that fillSystemMenu creates.
        MENUITEM command{MIT_END, MIS_TEXT, 0, 50000, NULLHANDLE, 0};
        send(*pulldown, MM_INSERTITEM, MPFROMP(&command), MPFROMP(text));
    }

    std::vector<USHORT> ids() const {
        std::vector<USHORT> result;
        for (const pm::MenuItem& item : m_pulldown.items()) {
            result.push_back(item.id);
        }
        return result;
    }
};

TEST_F(TidiedSystemMenu, MainDialogKeepsMoveMinimizeSeparatorClose) {
    build(mainDialogFlags);
    customize();
    // The separator is not disabled (it is no command at all), so it stays
    // between Minimize and Close; the appended one separates the new command.
    EXPECT_EQ(
        (std::vector<USHORT>{SC_MOVE, SC_MINIMIZE, pm::systemMenuSeparatorId, SC_CLOSE, 0, 50000}),
        ids());
    EXPECT_EQ("~Product information", m_pulldown.itemAt(5)->text);
    EXPECT_EQ(MIS_TEXT, m_pulldown.itemAt(5)->style);
}

TEST_F(TidiedSystemMenu, SeveralDisabledInARowAreAllRemoved) {
    // After Move, three deletions happen at position 1. A scan that advanced after deleting would
    // remove Size and then step over Minimize.
    build(FCF_TITLEBAR | FCF_SYSMENU); // Size, Minimize, Maximize disabled in a row
    customize();
    EXPECT_EQ((std::vector<USHORT>{SC_MOVE, pm::systemMenuSeparatorId, SC_CLOSE, 0, 50000}), ids());
}

TEST_F(TidiedSystemMenu, MinimizeAndRestoreKeepRemainingStatesTrue) {
    build(mainDialogFlags);
    customize();

    // The result tells whether any attribute changed: here Minimize becomes disabled, and
    // repeating the same call below finds nothing to do and returns false.
    EXPECT_TRUE(pm::updateSystemMenu(m_pulldown, mainDialogFlags, true));
    // Restore was deleted and is not brought back; Minimize now cannot apply.
    EXPECT_EQ((std::vector<bool>{false, true, false, false, false, false}), disabledOf(m_pulldown));
    EXPECT_FALSE(pm::updateSystemMenu(m_pulldown, mainDialogFlags, true));

    EXPECT_TRUE(pm::updateSystemMenu(m_pulldown, mainDialogFlags, false));
    EXPECT_EQ((std::vector<bool>{false, false, false, false, false, false}),
              disabledOf(m_pulldown));
    // Going to minimized and back must change attributes only, not bring back items or move them.
    EXPECT_EQ(
        (std::vector<USHORT>{SC_MOVE, SC_MINIMIZE, pm::systemMenuSeparatorId, SC_CLOSE, 0, 50000}),
        ids());
}

TEST(UpdateSystemMenu, LeavesTheApplicationsItemsAlone) {
    MenuModel pulldown;
    pm::fillSystemMenu(pulldown, mainDialogFlags, false);
    // The two extra items land at positions 7 and 8, after the seven standard ones. One has the
    // system command style and the other does not, so neither style nor position may lead the
    // update to enable an item whose id it does not know.
    pulldown.insert({MIS_TEXT | MIS_SYSCOMMAND, MIA_DISABLED, 0x8100, NULLHANDLE, 0, "~Own"});
    pulldown.insert({MIS_TEXT, MIA_DISABLED, 50000, NULLHANDLE, 0, "~Other"});
    pm::updateSystemMenu(pulldown, mainDialogFlags, true);
    EXPECT_EQ(MIA_DISABLED, pulldown.itemAt(7)->attribute);
    EXPECT_EQ(MIA_DISABLED, pulldown.itemAt(8)->attribute);
}

TEST(FillSystemMenuBar, OneSubmenuItemNamingThePulldown) {
    MenuModel bar;
    pm::fillSystemMenuBar(bar, 42);
    ASSERT_EQ(1u, bar.count());
    // SC_SYSMENU is the id by which an application asks for this item to reach the pull-down, as
    // customize() does.
    EXPECT_EQ(SC_SYSMENU, bar.itemAt(0)->id);
    EXPECT_EQ(MIS_SUBMENU, bar.itemAt(0)->style);
    EXPECT_EQ(42u, bar.itemAt(0)->subMenu);
}

} // namespace
