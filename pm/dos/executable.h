// The program's own executable file, as the system knows it (Linux:
// /proc/self/exe), for the services that look beside it or compare a file
// with it. The application asks through pm::executablePath in the kernel
// API (pm/api/kernel.h).
//
// Not here: what the path is used for (profile names, the help library,
// the program's icon).
#pragma once

#include "pm/api/kernel.h"

#include <filesystem>

namespace pm {

/// True when path names the running program's executable: the same device
/// and inode, so a symbolic or hard link to it counts, a copy does not.
bool isOwnExecutable(const std::filesystem::path& path);

} // namespace pm
