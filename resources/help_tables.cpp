// The help table and its two subtables. The commands subtable serves an
// application window with the id 1, which no window of the program carries,
// and its rows name command ids the program does not have: no row names the
// main dialog, so F1 there gets the help manager's answer for a window
// without help. The help library holds a panel for every panel id named here.
#include "resources/dlg.h"
#include "resources/resources.h"

namespace lettersum {

namespace {

// clang-format off
constexpr pm::HelpTableRow tableRows[] = {
    {HELP_APPWINDOW_COMMANDS, HELP_SUBTABLE_COMMANDS, PANEL_COMMANDS},
    {IDD_PRODUCTINFO, HELP_SUBTABLE_PRODUCTINFO, PANEL_PRODUCTINFO},
};
// clang-format on

// Item id, panel id; the order is that of the table, 9400 before 9200.
// clang-format off
constexpr pm::HelpSubtableRow commandRows[] = {
    {1000, 2210}, {1100, 2220}, {1200, 2230}, {1300, 2240}, {1400, 2250}, {2000, 2310},
    {2100, 2320}, {2200, 2330}, {2300, 2340}, {2400, 2350}, {2500, 2360}, {9000, 2910},
    {9400, 2920}, {9200, 2930}, {9100, 2940}, {9500, 2960}, {9600, 2970},
};
// clang-format on

// clang-format off
constexpr pm::HelpSubtableRow productInfoRows[] = {
    {DID_OK, PANEL_PRODUCTINFO_OK},
};
// clang-format on

} // namespace

pm::HelpTable helpTable() {
    return {HELP_TABLE, tableRows};
}

pm::HelpSubtable commandsHelpSubtable() {
    return {HELP_SUBTABLE_COMMANDS, commandRows};
}

pm::HelpSubtable productInfoHelpSubtable() {
    return {HELP_SUBTABLE_PRODUCTINFO, productInfoRows};
}

} // namespace lettersum
