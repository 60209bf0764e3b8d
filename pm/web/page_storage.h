// The profile in the page's own storage. The program's folder in the page's
// file system (/lettersum, where the profile beside the program lives) is
// kept in the browser's IndexedDB by Emscripten's IDBFS: the page loads it
// before the program starts (pm/web/js/storage.js) and writes it back after
// every change the profile services commit. The profile keeps the layer's
// own file format and write path (pm/prf/profile_store): a new profile is
// written beside the old and renamed over it, and each write-back is one
// IndexedDB transaction, which the browser commits whole or not at all, so
// a tab closed mid-write leaves the old profile or the new one.
//
// Storage the page may not use (private mode, no quota, a denied
// permission) is storage that cannot be opened: every open in the
// program's folder fails with EACCES, so the profile does not open and the
// program fails its start as on a desktop whose profile cannot be opened.
//
// Not here: the profile format or the Prf* rules (pm/prf).
#pragma once

namespace pm::web {

/// Installs the page's file operations for the profile services.
void installPageStorage();

} // namespace pm::web
