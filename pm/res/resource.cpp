#include "pm/res/resource.h"

namespace pm {

namespace {

// The executable's resources: one table for the process, set once at start
// (or by a test) and read by every load.
const ResourceTable* g_executableResources = nullptr;

// Resources are few; the first entry with the id wins, as in a table that
// a resource compiler would have refused to build with duplicates anyway.
template <typename T>
const T* findById(std::span<const T> entries, ULONG id) {
    for (const T& entry : entries) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

void setExecutableResources(const ResourceTable* table) {
    g_executableResources = table;
}

const ResourceTable* executableResources() {
    return g_executableResources;
}

const DialogTemplate* findDialog(ULONG id) {
    return g_executableResources ? findById(g_executableResources->dialogs, id) : nullptr;
}

const HelpTable* findHelpTable(ULONG id) {
    return g_executableResources ? findById(g_executableResources->helpTables, id) : nullptr;
}

const HelpSubtable* findHelpSubtable(ULONG id) {
    return g_executableResources ? findById(g_executableResources->helpSubtables, id) : nullptr;
}

const BinaryResource* findBinary(ULONG type, ULONG id) {
    if (g_executableResources == nullptr) {
        return nullptr;
    }
    for (const BinaryResource& entry : g_executableResources->binaries) {
        if (entry.type == type && entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace pm
