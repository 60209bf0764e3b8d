// The help manager's API: help instances, their creation record, the help
// messages (HM_) and the help manager's return codes.
//
// Not here: the help tables (pm/api/resources.h).
#pragma once

#include "pm/api/base.h"

// Help manager messages.
inline constexpr ULONG HM_DISPLAY_HELP = 0x0222;
inline constexpr USHORT HM_RESOURCEID = 0;
inline constexpr USHORT HM_PANELNAME = 1;

// ------------------------------------------------------------------- help

struct HELPTABLE; // a help table in memory; resource help tables are named by id
using PHELPTABLE = HELPTABLE*;

inline constexpr ULONG CMIC_HIDE_PANEL_ID = 0;
inline constexpr ULONG CMIC_SHOW_PANEL_ID = 1;

/// Help-instance creation record. A help table that is a resource is named
/// by the value 0xFFFF0000 | id in phtHelpTable. The record holds addresses,
/// so cb is sizeof(HELPINIT) on this system.
struct HELPINIT {
    ULONG cb;
    ULONG ulReturnCode;
    PSZ pszTutorialName;
    PHELPTABLE phtHelpTable;
    HMODULE hmodHelpTableModule;
    HMODULE hmodAccelActionBarModule;
    ULONG idAccelTable;
    ULONG idActionBar;
    PSZ pszHelpWindowTitle;
    ULONG fShowPanelId;
    PSZ pszHelpLibraryName;
};
using PHELPINIT = HELPINIT*;

/// The help-table value that names a help table resource.
inline PHELPTABLE HelpTableFromResourceId(USHORT id) {
    return reinterpret_cast<PHELPTABLE>(static_cast<std::uintptr_t>(MAKEULONG(id, 0xFFFF)));
}

// Return codes of the help manager (ulReturnCode, HM_DISPLAY_HELP results).
inline constexpr ULONG HMERR_NO_ERROR = 0;
inline constexpr ULONG HMERR_LOAD_DLL = 0x1001;      // the help library cannot be loaded
inline constexpr ULONG HMERR_NO_HELP_TABLE = 0x1002; // the help table cannot be read
inline constexpr ULONG HMERR_NO_SUCH_PANEL = 0x1003; // the library holds no such panel
inline constexpr ULONG HMERR_NOT_USABLE = 0x1004;    // the instance cannot serve

// Help manager.
HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinitHMInitStructure);
BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp);
BOOL WinDestroyHelpInstance(HWND hwndHelpInstance);
