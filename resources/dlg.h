// Every identifier of the application's resources: dialogs and their items,
// the system-menu command, strings, messages, help tables and help panels.
// The resource definitions and the shell both include this header, so each
// number is written once. It defines no resources itself and needs nothing
// but <cstdint>.
#pragma once

#include <cstdint>

// Dialogs and their items. A dialog's id is also the id of its frame.
inline constexpr std::uint16_t IDD_MAIN = 10000;
inline constexpr std::uint16_t IDC_TEXT = 10001;
inline constexpr std::uint16_t IDC_SINGLE = 10002;
inline constexpr std::uint16_t IDC_COMPOUND = 10003;
inline constexpr std::uint16_t IDC_TEXT_GROUP = 10004;
inline constexpr std::uint16_t IDC_RESULT_GROUP = 10005;

inline constexpr std::uint16_t IDD_PRODUCTINFO = 50000;
inline constexpr std::uint16_t IDC_VERSION = 50001;
// No item of the product-information template carries this id, so a text
// set into it is shown nowhere.
inline constexpr std::uint16_t IDC_DATE = 50002;
inline constexpr std::uint16_t IDC_NOTICE = 50003;

// Static texts that nothing addresses.
inline constexpr std::uint16_t IDC_STATIC = 65535;

// The system-menu command; it shares its number with the dialog it opens.
inline constexpr std::uint16_t IDM_PRODUCTINFO = 50000;

// String table, bundle 1.
inline constexpr std::uint16_t IDS_MESSAGE = 1;
inline constexpr std::uint16_t IDS_APPNAME = 2;
inline constexpr std::uint16_t IDS_HELPLIBRARY = 3;
inline constexpr std::uint16_t IDS_OPEN = 4;
inline constexpr std::uint16_t IDS_HELPTITLE = 5;
inline constexpr std::uint16_t IDS_SAVE = 6;
inline constexpr std::uint16_t IDS_UNTITLED = 7;
inline constexpr std::uint16_t IDS_ERROR = 8;
inline constexpr std::uint16_t IDS_PRODUCTINFO = 10;

// Message table, bundle 1.
inline constexpr std::uint16_t IDMSG_INITFAILED = 1;
inline constexpr std::uint16_t IDMSG_MAINWINFAILED = 2;
inline constexpr std::uint16_t IDMSG_HELPFAILED = 3;

// Help table and its subtables.
inline constexpr std::uint16_t HELP_TABLE = 1000;
inline constexpr std::uint16_t HELP_SUBTABLE_COMMANDS = 2000;
inline constexpr std::uint16_t HELP_SUBTABLE_PRODUCTINFO = 3000;

// The application window the commands subtable serves. No dialog of the
// program carries this id.
inline constexpr std::uint16_t HELP_APPWINDOW_COMMANDS = 1;

// Help panels named by the help table itself; the commands subtable names
// the panels 2210 to 2970 in its rows.
inline constexpr std::uint16_t PANEL_COMMANDS = 2100;
inline constexpr std::uint16_t PANEL_PRODUCTINFO = 3100;
inline constexpr std::uint16_t PANEL_PRODUCTINFO_OK = 3110;
