// The application's resources, as the platform layer's typed resource table:
// the main and product-information dialog templates, the string and message
// bundles, the help table and its subtables, the icon and the dialog include.
// Linking the resources object library binds them into a program: its table
// is registered as the executable's resources before main runs. The pieces
// are reachable one by one for tests; nothing here reads the help library.
#pragma once

#include "pm/pm.h"

#include <cstdint>
#include <span>

namespace lettersum {

pm::DialogTemplate mainDialogTemplate();
pm::DialogTemplate productInfoTemplate();

/// Strings 0 to 15 and messages 0 to 15, the empty ones included.
pm::TextBundle stringBundle();
pm::TextBundle messageBundle();

pm::HelpTable helpTable();
pm::HelpSubtable commandsHelpSubtable();
pm::HelpSubtable productInfoHelpSubtable();

/// The icon in the bitmap-array format (RT_POINTER 1).
std::span<const std::uint8_t> applicationIcon();

/// The dialog include (RT_DLGINCLUDE 1): the identifier header's file name,
/// zero-terminated.
std::span<const std::uint8_t> dialogInclude();

/// Everything above as one table; the same object that is registered.
const pm::ResourceTable& lettersumResources();

} // namespace lettersum
