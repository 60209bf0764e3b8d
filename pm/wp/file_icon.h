// The icon of a file (WinLoadFileIcon, WinFreeFileIcon).
//
// A name without a directory is looked up in the current directory: the
// file of exactly that name, else any whose name differs only in case; a
// name ending in ".EXE" (any case) also matches an executable file with the
// same name minus the extension, as programs carry no extension here. Only
// this program's own executable (the same file as /proc/self/exe: same
// device and inode, so a symbolic or hard link to it counts, a copy does
// not) has an icon: its icon resource, RT_POINTER 1, decoded. Every other
// file has none. A name with a '/' is taken as a path as given.
//
// The kernel services (pm/dos/file_lookup.h, pm/dos/executable.h) find the
// files and recognise the program's own.
//
// Each successful call makes a new pointer handle (pm/wp/icon.h), which
// WinFreeFileIcon ends.
#pragma once

#include "pm/api/workplace.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace pm {

/// The files in `dir` that `name` matches, by the rules above, exact match
/// first.
std::vector<std::filesystem::path> filesMatchingIconName(const std::filesystem::path& dir,
                                                         std::string_view name);

} // namespace pm
