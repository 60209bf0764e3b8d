/*
 * Keeps the items of a menu in a vector and answers the MM_ messages sent to it.
 * menuModelMessage() unpacks the parameters, has findItem() look up the id, if asked through the
 * submenus the caller's resolver yields, and then reads or changes the item in whichever menu
 * holds it. Changes made by message are reported through MenuModelEvents once the model is
 * updated, so a callback sees the new state; direct calls to insert() or removeAt() report
 * nothing. Mnemonics are worked out from the stored text on each request, not kept with the item.
 */
#include "pm/win/menu_model.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace pm {

// Copies the text in one pass, deciding at each '~' by the character after it. "A~~B~C" gives the
// display "A~BC" with mnemonicIndex 3: the doubled tilde adds one character, the single one adds
// none.
MnemonicText parseMnemonic(std::string_view text) {
    MnemonicText result;
    result.display.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '~') {
            result.display += text[i];
            continue;
        }
        if (i + 1 == text.size()) {
            break;
        }
        if (text[i + 1] == '~') {
            result.display += '~';
            ++i;
            continue;
        }
        // A character other than '~' is known to follow here, and the next pass appends it, so the
        // current display size is its index and mnemonic() can read it without a range check.
        // Later marks are still removed from the display but leave the index alone.
        if (result.mnemonicIndex == std::string::npos) {
            result.mnemonicIndex = result.display.size();
        }
    }
    return result;
}

std::string displayText(std::string_view text) {
    return parseMnemonic(text).display;
}

char mnemonicOf(std::string_view text) {
    return parseMnemonic(text).mnemonic();
}

// The pointer leads into the vector, so an insert, removal or clear on this menu can invalidate
// it; look the item up again afterwards.
const MenuItem* MenuModel::itemAt(std::size_t position) const {
    return position < m_items.size() ? &m_items[position] : nullptr;
}

MenuItem* MenuModel::itemAt(std::size_t position) {
    return position < m_items.size() ? &m_items[position] : nullptr;
}

std::optional<std::size_t> MenuModel::positionOf(USHORT id) const {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].id == id) {
            return i;
        }
    }
    return std::nullopt;
}

std::size_t MenuModel::insert(MenuItem item, std::size_t position) {
    // Clamping turns the default position `end`, the largest size_t, into the current count, so
    // the iterator below stays within the vector.
    position = std::min(position, m_items.size());
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(position), std::move(item));
    return position;
}

bool MenuModel::removeAt(std::size_t position) {
    if (position >= m_items.size()) {
        return false;
    }
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}

std::optional<std::size_t> MenuModel::positionFromMnemonic(char c) const {
    // The cast to unsigned char matters for code page characters above 0x7F: tolower() is
    // undefined for negative values other than EOF.
    const auto wanted = std::tolower(static_cast<unsigned char>(c));
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const MenuItem& item = m_items[i];
        if ((item.style & MIS_SEPARATOR) != 0 || (item.attribute & MIA_DISABLED) != 0) {
            continue;
        }
        const char m = mnemonicOf(item.text);
        // The zero check keeps c == '\0' from matching an item that merely has no mnemonic.
        if (m != '\0' && std::tolower(static_cast<unsigned char>(m)) == wanted) {
            return i;
        }
    }
    return std::nullopt;
}

namespace {

// Deep enough for any real menu; the bound also stops a menu that names
// itself (or an ancestor) as a submenu from recursing forever.
constexpr int maxSubmenuDepth = 16;

// Where a search ended: the menu that directly holds the item, which may be a submenu, and the
// index there. It stays valid only until that menu's items change.
struct Found {
    MenuModel* menu = nullptr;
    std::size_t position = 0;
};

// An item is compared before its own submenu is entered, and that submenu is searched before the
// next item. With duplicate ids, a match inside the submenu of item 0 therefore wins over item 1
// of the outer menu.
std::optional<Found> findItem(MenuModel& menu, USHORT id, bool includeSubmenus,
                              const SubmenuResolver& submenuOf, int depth = 0) {
    for (std::size_t i = 0; i < menu.count(); ++i) {
        const MenuItem& item = *menu.itemAt(i);
        if (item.id == id) {
            return Found{&menu, i};
        }
        if (!includeSubmenus || item.subMenu == NULLHANDLE || !submenuOf ||
            depth >= maxSubmenuDepth) {
            continue;
        }
        MenuModel* sub = submenuOf(item.subMenu);
        // Skips a handle that resolves to no menu, and a menu that names itself directly; longer
        // cycles end at the depth bound.
        if (sub == nullptr || sub == &menu) {
            continue;
        }
        if (auto found = findItem(*sub, id, true, submenuOf, depth + 1)) {
            return found;
        }
    }
    return std::nullopt;
}

// Widening through LONG keeps the sign: -1 becomes a ULONG with all bits set, not 0x0000FFFF, so
// callers can compare the result as SHORT or as LONG.
MRESULT resultFromShort(SHORT value) {
    return MRFROMLONG(static_cast<ULONG>(static_cast<LONG>(value)));
}

MRESULT resultFromBool(bool value) {
    return MRFROMLONG(value ? TRUE : FALSE);
}

void notifyChanged(const MenuModelEvents& events, MenuModel& menu) {
    if (events.changed) {
        events.changed(menu);
    }
}

// Positions travel as SHORT; a menu never grows past what they can name.
constexpr std::size_t maxItems = 0x7FFF;

MRESULT insertItem(MenuModel& menu, const MENUITEM* record, const char* text,
                   const MenuModelEvents& events) {
    // Negative positions are refused here because the cast to size_t further down would turn them
    // into huge indexes, which insert() would quietly treat as an append.
    if (record == nullptr || (record->iPosition < 0 && record->iPosition != MIT_END)) {
        return resultFromShort(MIT_ERROR);
    }
    // With the count below 0x7FFF, the new item's position is at most 0x7FFE, so the cast of the
    // result to SHORT cannot overflow.
    if (menu.count() >= maxItems) {
        return resultFromShort(MIT_MEMERROR);
    }
    MenuItem item;
    item.style = record->afStyle;
    item.attribute = record->afAttribute;
    item.id = record->id;
    item.subMenu = record->hwndSubMenu;
    item.hItem = record->hItem;
    // A separator or bitmap shows no text, whatever mp2 points to.
    if ((item.style & (MIS_SEPARATOR | MIS_BITMAP)) == 0 && text != nullptr) {
        item.text = text;
    }
    const std::size_t wanted =
        record->iPosition == MIT_END ? MenuModel::end : static_cast<std::size_t>(record->iPosition);
    const std::size_t position = menu.insert(std::move(item), wanted);
    notifyChanged(events, menu);
    return resultFromShort(static_cast<SHORT>(position));
}

// The high word of mp1 carries the buffer size here, leaving no room for a submenu flag, so the
// search descends regardless. The stored text is copied with its tildes.
MRESULT queryItemText(MenuModel& menu, USHORT id, USHORT size, char* buffer,
                      const SubmenuResolver& submenuOf) {
    if (buffer == nullptr || size == 0) {
        return MRFROMLONG(0);
    }
    const auto found = findItem(menu, id, true, submenuOf);
    if (!found) {
        buffer[0] = '\0';
        return MRFROMLONG(0);
    }
    const std::string& text = found->menu->itemAt(found->position)->text;
    // One byte is kept for the terminator; size is nonzero here, so the subtraction cannot wrap.
    // "~Open" with size 4 yields "~Op" and the result 3.
    const std::size_t n = std::min<std::size_t>(text.size(), size - 1u);
    if (n > 0) {
        std::memcpy(buffer, text.data(), n);
    }
    buffer[n] = '\0';
    return MRFROMLONG(static_cast<ULONG>(n));
}

} // namespace

// Must list the same messages as the switch in menuModelMessage().
bool isMenuModelMessage(ULONG msg) {
    switch (msg) {
    case MM_INSERTITEM:
    case MM_DELETEITEM:
    case MM_QUERYITEM:
    case MM_SETITEM:
    case MM_QUERYITEMCOUNT:
    case MM_QUERYITEMTEXT:
    case MM_SETITEMATTR:
    case MM_QUERYITEMATTR:
    case MM_ITEMIDFROMPOSITION:
    case MM_ITEMPOSITIONFROMID:
        return true;
    default:
        return false;
    }
}

MRESULT menuModelMessage(MenuModel& menu, ULONG msg, MPARAM mp1, MPARAM mp2,
                         const SubmenuResolver& submenuOf, const MenuModelEvents& events) {
    // Both values are decoded up front but hold only for messages that pack an id or position and
    // a flag into mp1. MM_INSERTITEM passes a pointer there and ignores them, and MM_SETITEM takes
    // the id from its record.
    const USHORT low = SHORT1FROMMP(mp1);
    const bool includeSubmenus = SHORT2FROMMP(mp1) != 0;

    switch (msg) {
    case MM_QUERYITEM: {
        // The record is written only on success, so a failed query leaves the caller's structure
        // as it was.
        auto* record = static_cast<MENUITEM*>(PVOIDFROMMP(mp2));
        const auto found = findItem(menu, low, includeSubmenus, submenuOf);
        if (!found || record == nullptr) {
            return resultFromBool(false);
        }
        const MenuItem& item = *found->menu->itemAt(found->position);
        record->iPosition = static_cast<SHORT>(found->position);
        record->afStyle = item.style;
        record->afAttribute = item.attribute;
        record->id = item.id;
        record->hwndSubMenu = item.subMenu;
        record->hItem = item.hItem;
        return resultFromBool(true);
    }
    case MM_QUERYITEMCOUNT:
        return MRFROMLONG(static_cast<ULONG>(menu.count()));
    case MM_ITEMIDFROMPOSITION: {
        // Read as signed, 0xFFFF is position -1 and gives MIT_ERROR rather than a lookup at 65535.
        const auto position = static_cast<SHORT>(low);
        const MenuItem* item =
            position < 0 ? nullptr : menu.itemAt(static_cast<std::size_t>(position));
        return item == nullptr ? resultFromShort(MIT_ERROR) : MRFROMSHORT(item->id);
    }
    case MM_ITEMPOSITIONFROMID: {
        const auto found = findItem(menu, low, includeSubmenus, submenuOf);
        return found ? resultFromShort(static_cast<SHORT>(found->position))
                     : resultFromShort(MIT_NONE);
    }
    case MM_INSERTITEM:
        return insertItem(menu, static_cast<const MENUITEM*>(PVOIDFROMMP(mp1)),
                          static_cast<const char*>(PVOIDFROMMP(mp2)), events);
    case MM_DELETEITEM: {
        const auto found = findItem(menu, low, includeSubmenus, submenuOf);
        if (!found) {
            return MRFROMLONG(static_cast<ULONG>(menu.count()));
        }
        // The handle must be copied before removeAt(), which destroys the item holding it. The
        // callbacks below must leave the model at found->menu alive, because its count is read
        // after them.
        const HWND subMenu = found->menu->itemAt(found->position)->subMenu;
        found->menu->removeAt(found->position);
        notifyChanged(events, *found->menu);
        if (subMenu != NULLHANDLE && events.submenuDeleted) {
            events.submenuDeleted(subMenu);
        }
        return MRFROMLONG(static_cast<ULONG>(found->menu->count()));
    }
    case MM_SETITEM: {
        const auto* record = static_cast<const MENUITEM*>(PVOIDFROMMP(mp2));
        if (record == nullptr) {
            return resultFromBool(false);
        }
        const auto found = findItem(menu, record->id, includeSubmenus, submenuOf);
        if (!found) {
            return resultFromBool(false);
        }
        // The item keeps its text, id and position. The change is reported even when the record
        // matches the old values, unlike in MM_SETITEMATTR.
        MenuItem& item = *found->menu->itemAt(found->position);
        item.style = record->afStyle;
        item.attribute = record->afAttribute;
        item.subMenu = record->hwndSubMenu;
        item.hItem = record->hItem;
        notifyChanged(events, *found->menu);
        return resultFromBool(true);
    }
    case MM_QUERYITEMTEXT:
        return queryItemText(menu, low, SHORT2FROMMP(mp1), static_cast<char*>(PVOIDFROMMP(mp2)),
                             submenuOf);
    case MM_SETITEMATTR: {
        const auto found = findItem(menu, low, includeSubmenus, submenuOf);
        if (!found) {
            return resultFromBool(false);
        }
        const USHORT mask = SHORT1FROMMP(mp2);
        const USHORT bits = SHORT2FROMMP(mp2);
        MenuItem& item = *found->menu->itemAt(found->position);
        // Bits outside the mask keep their value, and those inside come from `bits`: attribute
        // 0x0006 with mask 0x000C and bits 0x0008 becomes 0x000A.
        const auto updated = static_cast<USHORT>((item.attribute & ~mask) | (bits & mask));
        if (updated != item.attribute) {
            item.attribute = updated;
            notifyChanged(events, *found->menu);
        }
        return resultFromBool(true);
    }
    case MM_QUERYITEMATTR: {
        const auto found = findItem(menu, low, includeSubmenus, submenuOf);
        if (!found) {
            return MRFROMLONG(0);
        }
        const USHORT mask = SHORT1FROMMP(mp2);
        return MRFROMSHORT(
            static_cast<USHORT>(found->menu->itemAt(found->position)->attribute & mask));
    }
    default:
        return MRFROMLONG(0);
    }
}

} // namespace pm
