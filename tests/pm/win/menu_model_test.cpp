// The menu model and its MM_ messages, without any window: submenus are
// named by made-up handles that the tests resolve to models of their own.
#include "pm/win/menu_model.h"
#include "support/row_name.h"

#include <array>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using pm::MenuModel;

// Tests the menu model apart from any window. Mnemonic parsing is checked from a table, and the
// MM_ messages go through pm::menuModelMessage with a resolver that turns a submenu handle into a
// MenuModel. MenuMessages supplies that resolver and the sending helpers, and SubmenuSearch builds
// three nested menus on top of it to show how far a search goes. The remaining tests cover the
// scan that removes disabled items and call the model directly.
struct MnemonicRow {
    const char* name;
    const char* expectedDisplay;
    char expectedMnemonic;
    std::size_t expectedIndex;
    const char* text;
};

class MnemonicTest : public testing::TestWithParam<MnemonicRow> {};

// Checks the parsed record and also displayText() and mnemonicOf(), which must agree with it.
TEST_P(MnemonicTest, SplitsDisplayTextAndMnemonic) {
    const MnemonicRow& row = GetParam();
    const pm::MnemonicText parsed = pm::parseMnemonic(row.text);
    EXPECT_EQ(row.expectedDisplay, parsed.display);
    EXPECT_EQ(row.expectedMnemonic, parsed.mnemonic());
    EXPECT_EQ(row.expectedIndex, parsed.mnemonicIndex);
    EXPECT_EQ(row.expectedDisplay, pm::displayText(row.text));
    EXPECT_EQ(row.expectedMnemonic, pm::mnemonicOf(row.text));
}

// The index reported when the text has no mnemonic.
constexpr std::size_t none = std::string::npos;

// The index counts bytes of the displayed text, not of the source. In "~~a~b" the first two tildes
// give one literal tilde, then comes a, and the single tilde marks b, so b has index 2 in "~ab".
// In "a~b~c" the second single tilde is dropped without marking c. In the last row the t also ends
// the hex escape before it, which a letter from a to f would extend.
INSTANTIATE_TEST_SUITE_P(
    Texts, MnemonicTest,
    testing::Values(MnemonicRow{"FirstLetter", "Restore", 'R', 0, "~Restore"},
                    MnemonicRow{"InnerLetter", "Minimize", 'n', 2, "Mi~nimize"},
                    MnemonicRow{"ProductInformation", "Product information", 'P', 0,
                                "~Product information"},
                    MnemonicRow{"NoTilde", "Close", '\0', none, "Close"},
                    MnemonicRow{"Empty", "", '\0', none, ""},
                    MnemonicRow{"DoubledTildeIsLiteral", "a~b", '\0', none, "a~~b"},
                    MnemonicRow{"DoubledTildeBeforeMnemonic", "~ab", 'b', 2, "~~a~b"},
                    MnemonicRow{"OnlyFirstTildeCounts", "abc", 'b', 1, "a~b~c"},
                    MnemonicRow{"TrailingTildeDropped", "abc", '\0', none, "abc~"},
                    MnemonicRow{"HighCodePageByte", "\x82t\x82", '\x82', 2, "\x82t~\x82"}),
    testsupport::RowName());

// Builds menus through MM_INSERTITEM and resolves made-up submenu handles.
class MenuMessages : public testing::Test {
protected:
    // Holds pointers to models owned by the tests, keyed by made-up handles.
    std::map<HWND, MenuModel*> m_submenus;
    // Looks in the map at the time of each call, so a test can redirect a handle later. An unknown
    // handle resolves to null.
    pm::SubmenuResolver m_resolve = [this](HWND hwnd) -> MenuModel* {
        const auto it = m_submenus.find(hwnd);
        return it == m_submenus.end() ? nullptr : it->second;
    };

    MRESULT send(MenuModel& menu, ULONG msg, MPARAM mp1, MPARAM mp2) {
        return pm::menuModelMessage(menu, msg, mp1, mp2, m_resolve);
    }

    // Returns the position as a signed SHORT, so that it can be compared with the negative
    // MIT_ERROR.
    SHORT insert(MenuModel& menu, SHORT position, USHORT style, USHORT attribute, USHORT id,
                 const char* text, HWND subMenu = NULLHANDLE) {
        MENUITEM record{position, style, attribute, id, subMenu, 0};
        return static_cast<SHORT>(
            LONGFROMMR(send(menu, MM_INSERTITEM, MPFROMP(&record), MPFROMP(text))));
    }

    static std::vector<USHORT> ids(const MenuModel& menu) {
        std::vector<USHORT> result;
        for (const pm::MenuItem& item : menu.items()) {
            result.push_back(item.id);
        }
        return result;
    }
};

TEST_F(MenuMessages, InsertAtEndAppendsSeparatorAndTextItems) {
    MenuModel menu;
    EXPECT_EQ(0, insert(menu, MIT_END, MIS_TEXT, 0, 10, "~Open"));
    EXPECT_EQ(1, insert(menu, MIT_END, MIS_SEPARATOR, 0, 0, nullptr));
    EXPECT_EQ(2, insert(menu, MIT_END, MIS_TEXT, 0, 50000, "~Product information"));

    EXPECT_EQ(3u, LONGFROMMR(send(menu, MM_QUERYITEMCOUNT, MPVOID, MPVOID)));
    EXPECT_EQ((std::vector<USHORT>{10, 0, 50000}), ids(menu));
    // The null text passed for the separator is stored as an empty string.
    EXPECT_EQ("", menu.itemAt(1)->text);
    EXPECT_EQ(MIS_SEPARATOR, menu.itemAt(1)->style);
    EXPECT_EQ("~Product information", menu.itemAt(2)->text);
    EXPECT_EQ(MIS_TEXT, menu.itemAt(2)->style);
}

TEST_F(MenuMessages, InsertAtPositionShiftsTheRest) {
    MenuModel menu;
    insert(menu, MIT_END, MIS_TEXT, 0, 1, "a");
    insert(menu, MIT_END, MIS_TEXT, 0, 3, "c");
    EXPECT_EQ(1, insert(menu, 1, MIS_TEXT, 0, 2, "b"));
    EXPECT_EQ(0, insert(menu, 0, MIS_TEXT, 0, 0, "first"));
    // A position past the end appends: the menu holds four items by now, so 99 becomes 4.
    EXPECT_EQ(4, insert(menu, 99, MIS_TEXT, 0, 4, "past the end"));
    EXPECT_EQ((std::vector<USHORT>{0, 1, 2, 3, 4}), ids(menu));
}

TEST_F(MenuMessages, InsertRejectsNoRecordAndNegativePositions) {
    MenuModel menu;
    EXPECT_EQ(MIT_ERROR, static_cast<SHORT>(LONGFROMMR(send(menu, MM_INSERTITEM, MPVOID, MPVOID))));
    // Uses -2 because -1 is MIT_END, which is a valid request to append.
    EXPECT_EQ(MIT_ERROR, insert(menu, -2, MIS_TEXT, 0, 1, "x"));
    EXPECT_EQ(0u, menu.count());
}

TEST_F(MenuMessages, InsertKeepsEveryFieldAndCopiesTheText) {
    MenuModel menu;
    std::string text = "~Help";
    MENUITEM record{MIT_END, MIS_TEXT | MIS_SUBMENU, MIA_CHECKED, 77, 500, 0x1234};
    send(menu, MM_INSERTITEM, MPFROMP(&record), MPFROMP(text.c_str()));
    // Alters the caller's buffer after the insertion; the model must still hold "~Help" at the
    // end.
    text = "changed";

    MENUITEM queried{};
    EXPECT_EQ(TRUE,
              LONGFROMMR(send(menu, MM_QUERYITEM, MPFROM2SHORT(77, FALSE), MPFROMP(&queried))));
    // The record went in with MIT_END but comes back with the actual position.
    EXPECT_EQ(0, queried.iPosition);
    EXPECT_EQ(MIS_TEXT | MIS_SUBMENU, queried.afStyle);
    EXPECT_EQ(MIA_CHECKED, queried.afAttribute);
    EXPECT_EQ(77, queried.id);
    // Handle 500 is not in m_submenus: it is kept as given, with no need to resolve it.
    EXPECT_EQ(500u, queried.hwndSubMenu);
    EXPECT_EQ(0x1234u, queried.hItem);
    EXPECT_EQ("~Help", menu.itemAt(0)->text);
}

TEST_F(MenuMessages, ItemIdFromPosition) {
    MenuModel menu;
    insert(menu, MIT_END, MIS_TEXT, 0, 0x8001, "~Move");
    insert(menu, MIT_END, MIS_TEXT, 0, 7, "x");
    // Ids of system commands have the high bit set and must come back whole.
    EXPECT_EQ(0x8001u, LONGFROMMR(send(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), MPVOID)));
    EXPECT_EQ(7u, LONGFROMMR(send(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(1), MPVOID)));
    const MRESULT past = send(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(2), MPVOID);
    EXPECT_EQ(MIT_ERROR, static_cast<SHORT>(SHORT1FROMMR(past)));
    // The error fills the full 32 bits, 0xFFFFFFFF, and so differs from an item whose id is
    // 0xFFFF. The low word read alone, as above, must give MIT_ERROR too.
    EXPECT_EQ(static_cast<ULONG>(MIT_ERROR), LONGFROMMR(past));
    EXPECT_EQ(MIT_ERROR,
              static_cast<SHORT>(SHORT1FROMMR(send(menu, MM_ITEMIDFROMPOSITION,
                                                   MPFROMSHORT(static_cast<USHORT>(-1)), MPVOID))));
}

// A menu bar whose item 20 opens a pull-down holding 21 and 22, which holds
// a further pull-down with 23.
class SubmenuSearch : public MenuMessages {
protected:
    MenuModel m_bar;
    MenuModel m_pulldown;
    MenuModel m_nested;

    void SetUp() override {
        // The handles must match those given to items 20 and 22 below, or the search cannot
        // descend.
        m_submenus = {{200, &m_pulldown}, {300, &m_nested}};
        insert(m_bar, MIT_END, MIS_TEXT, 0, 10, "~File");
        insert(m_bar, MIT_END, MIS_TEXT | MIS_SUBMENU, 0, 20, "~Edit", 200);
        insert(m_pulldown, MIT_END, MIS_TEXT, MIA_DISABLED, 21, "~Cut");
        insert(m_pulldown, MIT_END, MIS_TEXT | MIS_SUBMENU, 0, 22, "~More", 300);
        insert(m_nested, MIT_END, MIS_TEXT, 0, 23, "~Deep");
    }
};

TEST_F(SubmenuSearch, QueryItemSearchesSubmenusOnlyWhenAsked) {
    MENUITEM item{};
    // The second SHORT of mp1 is the switch: with FALSE only the bar's own items are looked at.
    EXPECT_EQ(FALSE,
              LONGFROMMR(send(m_bar, MM_QUERYITEM, MPFROM2SHORT(21, FALSE), MPFROMP(&item))));
    EXPECT_EQ(TRUE, LONGFROMMR(send(m_bar, MM_QUERYITEM, MPFROM2SHORT(21, TRUE), MPFROMP(&item))));
    // The position is counted within the pull-down that holds the item, not from the bar.
    EXPECT_EQ(0, item.iPosition);
    EXPECT_EQ(MIA_DISABLED, item.afAttribute);
    // Item 23 lies two levels down, so the search must follow a submenu inside a submenu.
    EXPECT_EQ(TRUE, LONGFROMMR(send(m_bar, MM_QUERYITEM, MPFROM2SHORT(23, TRUE), MPFROMP(&item))));
    EXPECT_EQ(23, item.id);
    EXPECT_EQ(TRUE, LONGFROMMR(send(m_bar, MM_QUERYITEM, MPFROM2SHORT(20, FALSE), MPFROMP(&item))));
    EXPECT_EQ(200u, item.hwndSubMenu);
    EXPECT_EQ(FALSE, LONGFROMMR(send(m_bar, MM_QUERYITEM, MPFROM2SHORT(99, TRUE), MPFROMP(&item))));
    // Item 10 exists, but without a record to fill the query fails.
    EXPECT_EQ(FALSE, LONGFROMMR(send(m_bar, MM_QUERYITEM, MPFROM2SHORT(10, TRUE), MPVOID)));
}

TEST_F(SubmenuSearch, PositionFromIdIsRelativeToTheHoldingMenu) {
    EXPECT_EQ(1, static_cast<SHORT>(LONGFROMMR(
                     send(m_bar, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(20, FALSE), MPVOID))));
    EXPECT_EQ(1, static_cast<SHORT>(LONGFROMMR(
                     send(m_bar, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(22, TRUE), MPVOID))));
    // Item 22 is not in the bar itself, so without the submenu search there is no position to
    // give.
    EXPECT_EQ(MIT_NONE, static_cast<SHORT>(LONGFROMMR(
                            send(m_bar, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(22, FALSE), MPVOID))));
}

TEST_F(SubmenuSearch, DeleteInSubmenuReportsItsRemainingCount) {
    std::vector<HWND> deletedSubmenus;
    std::vector<const MenuModel*> changed;
    pm::MenuModelEvents events;
    // Records the address of the changed menu, to tell a change in the pull-down from one in the
    // bar.
    events.changed = [&](MenuModel& menu) { changed.push_back(&menu); };
    events.submenuDeleted = [&](HWND hwnd) { deletedSubmenus.push_back(hwnd); };

    // Without the flag the pull-down's item is not found and nothing changes.
    EXPECT_EQ(2u, LONGFROMMR(pm::menuModelMessage(m_bar, MM_DELETEITEM, MPFROM2SHORT(22, FALSE),
                                                  MPVOID, m_resolve, events)));
    // The 2 returned above is the bar's own count, items 10 and 20. The pull-down happens to hold
    // two as well, so its state is checked separately.
    EXPECT_EQ(2u, m_pulldown.count());
    EXPECT_TRUE(changed.empty());

    // The answer is now the count of the menu that held the item: the pull-down had 21 and 22 and
    // keeps one.
    EXPECT_EQ(1u, LONGFROMMR(pm::menuModelMessage(m_bar, MM_DELETEITEM, MPFROM2SHORT(22, TRUE),
                                                  MPVOID, m_resolve, events)));
    EXPECT_EQ((std::vector<USHORT>{21}), ids(m_pulldown));
    EXPECT_EQ((std::vector<const MenuModel*>{&m_pulldown}), changed);
    // Item 22 opened submenu 300, so its handle is reported for the owner of the windows to act
    // on.
    EXPECT_EQ((std::vector<HWND>{300}), deletedSubmenus);
}

TEST_F(SubmenuSearch, MenuNamingItselfAsSubmenuDoesNotRecurseForever) {
    m_submenus[300] = &m_pulldown; // pull-down -> itself through "More"
    MENUITEM item{};
    // Item 23 is in m_nested, which no handle leads to any more. The search has to give up instead
    // of going round the loop.
    EXPECT_EQ(FALSE, LONGFROMMR(send(m_bar, MM_QUERYITEM, MPFROM2SHORT(23, TRUE), MPFROMP(&item))));
}

TEST_F(SubmenuSearch, QueryItemTextSearchesSubmenusAndCuts) {
    std::array<char, 8> buffer{};
    // Filled with a visible character so that a missing terminator would show in the string
    // comparison.
    buffer.fill('x');
    // Here the second SHORT of mp1 is the buffer size, not a search flag; submenus are searched
    // regardless.
    EXPECT_EQ(
        5u, LONGFROMMR(send(m_bar, MM_QUERYITEMTEXT, MPFROM2SHORT(23, 8), MPFROMP(buffer.data()))));
    EXPECT_STREQ("~Deep", buffer.data());
    // The size includes the terminator: 4 bytes leave room for three characters, so "~Edit" is cut
    // to "~Ed".
    EXPECT_EQ(
        3u, LONGFROMMR(send(m_bar, MM_QUERYITEMTEXT, MPFROM2SHORT(20, 4), MPFROMP(buffer.data()))));
    EXPECT_STREQ("~Ed", buffer.data());
    // An unknown id still writes an empty string, replacing the "~Ed" left from the call before.
    EXPECT_EQ(
        0u, LONGFROMMR(send(m_bar, MM_QUERYITEMTEXT, MPFROM2SHORT(99, 8), MPFROMP(buffer.data()))));
    EXPECT_STREQ("", buffer.data());
    buffer.fill('x');
    EXPECT_EQ(
        0u, LONGFROMMR(send(m_bar, MM_QUERYITEMTEXT, MPFROM2SHORT(10, 0), MPFROMP(buffer.data()))));
    // With size 0 there is no room even for a terminator, so the buffer must stay untouched.
    EXPECT_EQ('x', buffer[0]);
}

TEST_F(SubmenuSearch, SetAndQueryAttributesUnderMask) {
    // The first SHORT of mp2 is the mask and the second the new bits. Both bits are masked and
    // only MIA_CHECKED is given, so the attribute goes from 0 to MIA_CHECKED.
    EXPECT_EQ(TRUE, LONGFROMMR(send(m_bar, MM_SETITEMATTR, MPFROM2SHORT(23, TRUE),
                                    MPFROM2SHORT(MIA_DISABLED | MIA_CHECKED, MIA_CHECKED))));
    EXPECT_EQ(MIA_CHECKED, m_nested.itemAt(0)->attribute);
    EXPECT_EQ(MIA_CHECKED, LONGFROMMR(send(m_bar, MM_QUERYITEMATTR, MPFROM2SHORT(23, TRUE),
                                           MPFROMSHORT(MIA_CHECKED | MIA_DISABLED))));
    // Only bits inside the mask are returned, so the checked state does not show here.
    EXPECT_EQ(0u, LONGFROMMR(send(m_bar, MM_QUERYITEMATTR, MPFROM2SHORT(23, TRUE),
                                  MPFROMSHORT(MIA_DISABLED))));
    // Clearing one bit leaves the others.
    EXPECT_EQ(TRUE, LONGFROMMR(send(m_pulldown, MM_SETITEMATTR, MPFROM2SHORT(21, FALSE),
                                    MPFROM2SHORT(MIA_DISABLED, 0))));
    EXPECT_EQ(0, m_pulldown.itemAt(0)->attribute);
    // Item 23 is two menus down, and without the search flag the call must fail.
    EXPECT_EQ(FALSE, LONGFROMMR(send(m_bar, MM_SETITEMATTR, MPFROM2SHORT(23, FALSE),
                                     MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED))));
}

TEST_F(SubmenuSearch, SetItemChangesStateButNotText) {
    // The item is found by the id in the record, 20. The position 0 in the record does not move
    // it: it is still read from position 1 below.
    MENUITEM record{0, MIS_TEXT, MIA_DISABLED, 20, NULLHANDLE, 9};
    EXPECT_EQ(TRUE, LONGFROMMR(send(m_bar, MM_SETITEM, MPFROM2SHORT(0, FALSE), MPFROMP(&record))));
    const pm::MenuItem& item = *m_bar.itemAt(1);
    EXPECT_EQ(MIS_TEXT, item.style);
    EXPECT_EQ(MIA_DISABLED, item.attribute);
    EXPECT_EQ(NULLHANDLE, item.subMenu);
    EXPECT_EQ(9u, item.hItem);
    EXPECT_EQ("~Edit", item.text);
}

TEST_F(MenuMessages, DeleteFirstOfDuplicateIds) {
    MenuModel menu;
    insert(menu, MIT_END, MIS_TEXT, 0, 5, "first");
    insert(menu, MIT_END, MIS_TEXT, 0, 6, "other");
    insert(menu, MIT_END, MIS_TEXT, 0, 5, "second");
    // Only the first of the two items with id 5 goes, which leaves 2; the texts tell which one
    // stayed.
    EXPECT_EQ(2u, LONGFROMMR(send(menu, MM_DELETEITEM, MPFROM2SHORT(5, TRUE), MPVOID)));
    EXPECT_EQ("other", menu.itemAt(0)->text);
    EXPECT_EQ("second", menu.itemAt(1)->text);
}

// The scan that removes disabled items from a menu: delete at a position and
// look at the same position again, for as many steps as there were items.
std::vector<USHORT> removeDisabledByScan(MenuModel& menu, const pm::SubmenuResolver& resolve) {
    auto send = [&](ULONG msg, MPARAM mp1, MPARAM mp2) {
        return pm::menuModelMessage(menu, msg, mp1, mp2, resolve);
    };
    // Fixed before the first deletion, so that each original item gets one step.
    const auto count = static_cast<SHORT>(LONGFROMMR(send(MM_QUERYITEMCOUNT, MPVOID, MPVOID)));
    SHORT position = 0;
    for (SHORT step = 0; step < count; ++step) {
        const USHORT id = SHORT1FROMMR(send(MM_ITEMIDFROMPOSITION, MPFROMSHORT(position), MPVOID));
        MENUITEM item{};
        send(MM_QUERYITEM, MPFROM2SHORT(id, FALSE), MPFROMP(&item));
        if ((item.afAttribute & MIA_DISABLED) != 0) {
            send(MM_DELETEITEM, MPFROM2SHORT(id, TRUE), MPVOID);
        } else {
            // Only a kept item moves the position on. After a deletion the next item has already
            // slid into it.
            ++position;
        }
    }
    std::vector<USHORT> left;
    for (const pm::MenuItem& item : menu.items()) {
        left.push_back(item.id);
    }
    return left;
}

struct ScanRow {
    const char* name;
    std::vector<USHORT> expectedLeft;
    std::vector<bool> disabled; // item i has id i + 1
};

class DisabledScanTest : public testing::TestWithParam<ScanRow> {};

// Ids run from 1 in row order, so the ids left over show which items the scan removed.
TEST_P(DisabledScanTest, RemovesEveryDisabledItem) {
    const ScanRow& row = GetParam();
    MenuModel menu;
    for (std::size_t i = 0; i < row.disabled.size(); ++i) {
        pm::MenuItem item;
        item.style = MIS_TEXT;
        item.id = static_cast<USHORT>(i + 1);
        item.attribute = row.disabled[i] ? MIA_DISABLED : 0;
        menu.insert(item);
    }
    // These menus have no submenus, so an empty resolver is enough.
    EXPECT_EQ(row.expectedLeft, removeDisabledByScan(menu, {}));
}

// In ThreeInARowInside, step 1 keeps id 1 and moves to position 1. Steps 2 to 4 delete ids 2, 3
// and 4 there, and step 5 finds id 5 in the same place, leaving {1, 5}. The empty menu takes no
// step at all.
INSTANTIATE_TEST_SUITE_P(
    Menus, DisabledScanTest,
    testing::Values(ScanRow{"NoneDisabled", {1, 2, 3}, {false, false, false}},
                    ScanRow{"AllDisabled", {}, {true, true, true, true}},
                    ScanRow{"ThreeInARowInside", {1, 5}, {false, true, true, true, false}},
                    ScanRow{"TwoAtTheStart", {3, 4}, {true, true, false, false}},
                    ScanRow{"TwoAtTheEnd", {1, 2}, {false, false, true, true}},
                    ScanRow{"Alternating", {2, 4}, {true, false, true, false, true}},
                    ScanRow{"EmptyMenu", {}, {}}),
    testsupport::RowName());

TEST(MenuModel, MnemonicFindsEnabledItemIgnoringCase) {
    MenuModel menu;
    menu.insert({MIS_TEXT, MIA_DISABLED, 1, NULLHANDLE, 0, "~Restore"});
    menu.insert({MIS_TEXT, 0, 2, NULLHANDLE, 0, "~Move"});
    menu.insert({MIS_SEPARATOR, 0, 3, NULLHANDLE, 0, ""});
    menu.insert({MIS_TEXT, 0, 4, NULLHANDLE, 0, "Mi~nimize"});
    menu.insert({MIS_TEXT, 0, 5, NULLHANDLE, 0, "~Restart"});
    // The result is a position and not an id: "~Move" has id 2 but position 1. "Mi~nimize" does
    // not compete for m, as its mnemonic is n.
    EXPECT_EQ(std::optional<std::size_t>{1}, menu.positionFromMnemonic('m'));
    EXPECT_EQ(std::optional<std::size_t>{3}, menu.positionFromMnemonic('N'));
    // "~Restore" comes first with the same letter but is disabled, so the search goes on to
    // "~Restart".
    EXPECT_EQ(std::optional<std::size_t>{4}, menu.positionFromMnemonic('r'));
    EXPECT_EQ(std::nullopt, menu.positionFromMnemonic('x'));
}

TEST(MenuModel, IsMenuModelMessage) {
    EXPECT_TRUE(pm::isMenuModelMessage(MM_INSERTITEM));
    EXPECT_TRUE(pm::isMenuModelMessage(MM_ITEMPOSITIONFROMID));
    EXPECT_FALSE(pm::isMenuModelMessage(WM_COMMAND));
    MenuModel menu;
    // A message the model does not handle gives a null result.
    EXPECT_EQ(nullptr, pm::menuModelMessage(menu, WM_COMMAND, MPFROMSHORT(1), MPVOID, {}));
}

} // namespace
