// The resources bound into an executable, by type and id: dialog templates,
// string and message bundles, help tables and subtables, icons. They are
// declarative data (their types are part of the API, pm/api/resources.h);
// resources/ defines the application's table and registers it, tests
// register tables of their own. Here: the look-ups the services make.
#pragma once

#include "pm/api/resources.h"

namespace pm {

// Look-ups in the executable's resources; nullptr when absent.
const DialogTemplate* findDialog(ULONG id);
const HelpTable* findHelpTable(ULONG id);
const HelpSubtable* findHelpSubtable(ULONG id);
const BinaryResource* findBinary(ULONG type, ULONG id);

} // namespace pm
