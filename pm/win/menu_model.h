// The items of one menu and the MM_ messages that query and change them.
//
// Pure data: no window, no drawing, no host. The WC_MENU window class keeps
// one MenuModel per menu window and forwards its MM_ messages to
// menuModelMessage(). A submenu is another menu window, named by the HWND in
// its parent item; the caller resolves that HWND to its model, so searches
// "including submenus" can descend without this file knowing any window.
// Nothing here is global: every model holds only its own items.
//
// Positions are indexes: the first item is at position 0, and deleting an
// item moves every item behind it one position up, so a scan that deletes
// the item at a position examines the same position again to see the next
// one.
#pragma once

#include "pm/api/menus.h"
#include "pm/api/win.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

/// One menu item. Its position is its index in the menu.
struct MenuItem {
    USHORT style = 0;     // MIS_ bits
    USHORT attribute = 0; // MIA_ bits
    USHORT id = 0;
    HWND subMenu = NULLHANDLE; // the pull-down of a MIS_SUBMENU item
    ULONG hItem = 0;           // the item's handle (a bitmap for MIS_BITMAP)
    std::string text;          // process code page; '~' marks the mnemonic
};

/// An item text split into what is shown and its mnemonic. A '~' marks the
/// character after it as the mnemonic (only the first one counts); "~~"
/// shows one '~'; a '~' at the end is dropped.
struct MnemonicText {
    std::string display;
    std::size_t mnemonicIndex = std::string::npos; // index into display, npos: none

    /// The mnemonic character as written, 0 when there is none.
    char mnemonic() const {
        return mnemonicIndex == std::string::npos ? '\0' : display[mnemonicIndex];
    }
};

MnemonicText parseMnemonic(std::string_view text);
/// The text as shown: without the marking tildes.
std::string displayText(std::string_view text);
/// The mnemonic character of a text, 0 when it has none.
char mnemonicOf(std::string_view text);

class MenuModel {
public:
    static constexpr std::size_t end = static_cast<std::size_t>(-1);

    std::size_t count() const { return m_items.size(); }
    std::span<const MenuItem> items() const { return m_items; }
    const MenuItem* itemAt(std::size_t position) const;
    MenuItem* itemAt(std::size_t position);
    /// Position of the first item with `id` on this level, not in submenus.
    std::optional<std::size_t> positionOf(USHORT id) const;

    /// Inserts before `position`; a position at or past the end appends.
    /// Returns the position the item got.
    std::size_t insert(MenuItem item, std::size_t position = end);
    bool removeAt(std::size_t position);
    void clear() { m_items.clear(); }

    /// The first item, in position order, that is neither a separator nor
    /// disabled and whose mnemonic matches `c` regardless of case.
    std::optional<std::size_t> positionFromMnemonic(char c) const;

    /// The menu window this model belongs to, for whoever reports changes.
    HWND window() const { return m_window; }
    void setWindow(HWND hwnd) { m_window = hwnd; }

private:
    std::vector<MenuItem> m_items;
    HWND m_window = NULLHANDLE;
};

/// Resolves a submenu's HWND to its model; nullptr when it is no menu.
using SubmenuResolver = std::function<MenuModel*(HWND)>;

/// Optional notifications of menuModelMessage for the menu window class.
struct MenuModelEvents {
    /// Items of this model (the one addressed or a submenu) were changed.
    std::function<void(MenuModel&)> changed;
    /// MM_DELETEITEM removed an item that carried this submenu; the window
    /// class destroys that window, as deleting an item deletes its pull-down.
    std::function<void(HWND)> submenuDeleted;
};

/// Whether menuModelMessage handles `msg`.
bool isMenuModelMessage(ULONG msg);

/// Processes one MM_ message for `menu`. A flag "include submenus" in the
/// high word of mp1 makes a search by id descend, depth first in position
/// order, into the submenus that `submenuOf` resolves; a found item is
/// described relative to the menu that holds it.
///
///   MM_QUERYITEM          mp1 id | include submenus << 16, mp2 MENUITEM* to
///                         fill (iPosition in its own menu): TRUE when found.
///   MM_QUERYITEMCOUNT     the number of items.
///   MM_ITEMIDFROMPOSITION mp1 position: the id there, MIT_ERROR out of range.
///   MM_ITEMPOSITIONFROMID mp1 id | include submenus << 16: the position in
///                         the menu holding it, MIT_NONE when absent.
///   MM_INSERTITEM         mp1 MENUITEM* (iPosition: MIT_END or past the end
///                         appends), mp2 the text (nullptr: none, also for
///                         MIS_TEXT): the position given, MIT_ERROR for no
///                         record or a negative position other than MIT_END.
///   MM_DELETEITEM         mp1 id | include submenus << 16: deletes the
///                         first such item; the count of items left in the
///                         menu it was deleted from (this menu's count when
///                         none was found).
///   MM_SETITEM            mp1 0 | include submenus << 16, mp2 MENUITEM*:
///                         style, attribute, submenu and handle of the item
///                         with that record's id: TRUE when found.
///   MM_QUERYITEMTEXT      mp1 id | buffer size << 16, mp2 buffer; submenus
///                         are searched: the characters copied, the text cut
///                         to size - 1 and zero-terminated ("" when absent);
///                         0 and nothing written for no buffer or size 0.
///   MM_SETITEMATTR        mp1 id | include submenus << 16, mp2 mask | bits
///                         << 16: sets the masked attribute bits: TRUE when
///                         found.
///   MM_QUERYITEMATTR      mp1 id | include submenus << 16, mp2 mask: the
///                         item's attribute bits under the mask, 0 when
///                         absent.
///
/// Any other message returns 0. Ids are returned as unsigned 16-bit values;
/// MIT_ERROR and MIT_NONE come back sign-extended (-1 in every width).
MRESULT menuModelMessage(MenuModel& menu, ULONG msg, MPARAM mp1, MPARAM mp2,
                         const SubmenuResolver& submenuOf, const MenuModelEvents& events = {});

} // namespace pm
