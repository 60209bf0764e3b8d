/*
 * Builds a frame's system menu and keeps its commands enabled or disabled as the frame changes
 * state. Both fillSystemMenu and updateSystemMenu ask systemCommandApplies, so a new menu and a
 * refreshed one follow the same rules. Filling replaces the whole model, while updating walks the
 * items present and touches a single attribute bit.
 */
#include "pm/win/system_menu.h"

#include <array>

namespace pm {

namespace {

struct Command {
    USHORT id;
    const char* text;
};

constexpr std::array<Command, 5> commandsBeforeSeparator{{
    {SC_RESTORE, "~Restore"},
    {SC_MOVE, "~Move"},
    {SC_SIZE, "~Size"},
    {SC_MINIMIZE, "Mi~nimize"},
    {SC_MAXIMIZE, "Ma~ximize"},
}};
constexpr Command closeCommand{SC_CLOSE, "~Close"};

constexpr USHORT commandStyle = MIS_TEXT | MIS_SYSCOMMAND;

// Only the pull-down's own commands follow the frame's state; an item the
// application added keeps whatever attribute the application gave it.
bool isPulldownCommand(const MenuItem& item) {
    // The id alone is not enough: an item that reuses an SC_ id without this style counts as the
    // application's.
    if ((item.style & MIS_SYSCOMMAND) == 0) {
        return false;
    }
    if (item.id == closeCommand.id) {
        return true;
    }
    for (const Command& command : commandsBeforeSeparator) {
        if (item.id == command.id) {
            return true;
        }
    }
    return false;
}

MenuItem commandItem(const Command& command, ULONG flags, bool minimized, bool maximized) {
    MenuItem item;
    item.style = commandStyle;
    item.id = command.id;
    item.text = command.text;
    item.attribute =
        systemCommandApplies(command.id, flags, minimized, maximized) ? 0 : MIA_DISABLED;
    return item;
}

} // namespace

bool systemCommandApplies(USHORT command, ULONG frameCreateFlags, bool minimized, bool maximized) {
    // For example, a minimised frame with all three creation flags and not maximised can be
    // restored, moved, maximised and closed, but not sized or minimised.
    switch (command) {
    case SC_RESTORE:
        return minimized || maximized;
    case SC_MOVE:
        return !maximized;
    case SC_SIZE:
        return (frameCreateFlags & FCF_SIZEBORDER) != 0 && !minimized && !maximized;
    case SC_MINIMIZE:
        return (frameCreateFlags & FCF_MINBUTTON) != 0 && !minimized;
    case SC_MAXIMIZE:
        return (frameCreateFlags & FCF_MAXBUTTON) != 0 && !maximized;
    default:
        return true;
    }
}

void fillSystemMenu(MenuModel& pulldown, ULONG frameCreateFlags, bool minimized, bool maximized) {
    // This also drops items the application added, so a mere change of state must go through
    // updateSystemMenu instead.
    pulldown.clear();
    for (const Command& command : commandsBeforeSeparator) {
        pulldown.insert(commandItem(command, frameCreateFlags, minimized, maximized));
    }
    MenuItem separator;
    separator.style = MIS_SEPARATOR;
    separator.id = systemMenuSeparatorId;
    pulldown.insert(separator);
    pulldown.insert(commandItem(closeCommand, frameCreateFlags, minimized, maximized));
}

bool updateSystemMenu(MenuModel& pulldown, ULONG frameCreateFlags, bool minimized, bool maximized) {
    bool changed = false;
    for (std::size_t i = 0; i < pulldown.count(); ++i) {
        MenuItem& item = *pulldown.itemAt(i);
        if (!isPulldownCommand(item)) {
            continue;
        }
        const bool applies = systemCommandApplies(item.id, frameCreateFlags, minimized, maximized);
        // Only MIA_DISABLED is set or cleared; other attribute bits of the item survive. The cast
        // undoes the promotion to int.
        const auto attribute = static_cast<USHORT>(applies ? item.attribute & ~MIA_DISABLED
                                                           : item.attribute | MIA_DISABLED);
        // Comparing first means that a second call with the same state returns false.
        if (attribute != item.attribute) {
            item.attribute = attribute;
            changed = true;
        }
    }
    return changed;
}

void fillSystemMenuBar(MenuModel& systemMenu, HWND pulldown) {
    systemMenu.clear();
    MenuItem item;
    item.style = MIS_SUBMENU;
    item.id = SC_SYSMENU;
    item.subMenu = pulldown;
    systemMenu.insert(item);
}

} // namespace pm
