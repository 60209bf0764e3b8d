// The resource types of the API: the resources an executable binds (dialog
// templates, text bundles, help tables, binary resources such as icons) as
// declarative data, and the call that makes a table the executable's.
//
// Not here: looking resources up (pm/res/resource.h).
#pragma once

#include "pm/api/base.h"

#include <cstdint>
#include <optional>
#include <span>

// ---------------------------------------------------------------- resources

inline constexpr ULONG RT_POINTER = 1;
inline constexpr ULONG RT_BITMAP = 2;
inline constexpr ULONG RT_MENU = 3;
inline constexpr ULONG RT_DIALOG = 4;
inline constexpr ULONG RT_STRING = 5;
inline constexpr ULONG RT_MESSAGE = 10;
inline constexpr ULONG RT_DLGINCLUDE = 11;
inline constexpr ULONG RT_HELPTABLE = 18;
inline constexpr ULONG RT_HELPSUBTABLE = 19;

namespace pm {

/// The presentation parameters a template item can carry.
struct PresParams {
    PCSZ fontNameSize = nullptr;          // PP_FONTNAMESIZE, e.g. "9.WarpSans Bold"
    std::optional<ULONG> foregroundColor; // PP_FOREGROUNDCOLOR, 0xRRGGBB
};

/// One window of a dialog template. Positions and sizes are dialog units,
/// measured from the lower-left corner of the dialog.
struct DialogItem {
    PCSZ className; // WC_FRAME, WC_STATIC, ...
    USHORT id;
    PCSZ text;
    ULONG style;
    SHORT x;
    SHORT y;
    SHORT cx;
    SHORT cy;
    PresParams presParams = {};
    const void* ctlData = nullptr; // frame: a ULONG of FCF_ flags; entry field: ENTRYFDATA
};

/// A dialog template: the frame first, then its children in creation
/// (and tab) order.
struct DialogTemplate {
    USHORT id;
    std::span<const DialogItem> items;
};

/// Sixteen texts: bundle n holds the ids 16 * (n - 1) to 16 * n - 1.
struct TextBundle {
    USHORT bundle;
    std::span<const PCSZ> texts; // 16 entries; nullptr or "" for an empty one
};

struct HelpTableRow {
    USHORT idAppWindow;
    USHORT idSubtable;
    USHORT idExtPanel;
};
struct HelpTable {
    USHORT id;
    std::span<const HelpTableRow> rows;
};

struct HelpSubtableRow {
    USHORT idItem;
    USHORT idPanel;
};
struct HelpSubtable {
    USHORT id;
    std::span<const HelpSubtableRow> rows;
};

/// A resource kept as bytes in its binary form (icons, the dialog include).
struct BinaryResource {
    ULONG type;
    USHORT id;
    std::span<const std::uint8_t> bytes;
};

struct ResourceTable {
    std::span<const DialogTemplate> dialogs;
    std::span<const TextBundle> strings;
    std::span<const TextBundle> messages;
    std::span<const HelpTable> helpTables;
    std::span<const HelpSubtable> helpSubtables;
    std::span<const BinaryResource> binaries; // RT_POINTER, RT_DLGINCLUDE
};

/// Makes `table` the executable's resources (module NULLHANDLE). The table
/// must outlive its use; nullptr removes it.
void setExecutableResources(const ResourceTable* table);
const ResourceTable* executableResources();

} // namespace pm
