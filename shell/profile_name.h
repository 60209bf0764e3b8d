// Where the profile file lies: beside the executable, named after it with
// the extension ".INI". Pure string work plus one query of the running
// executable's path; opening the file is the profile service's business.
#pragma once

#include <string>
#include <string_view>

/// The profile file for the executable at `exePath`. A '.' in the last path
/// component that is not its first character starts the extension, which is
/// replaced by ".INI"; a file name without an extension gets ".INI"
/// appended. Both '/' and '\' end a directory name. The result is never the
/// executable's own path and never the path of one of its directories.
std::string ProfileNameFromPath(std::string_view exePath);

/// The full path of the running executable as the system reports it, so
/// that a relative argument zero or a bare name found through PATH still
/// names the file beside the executable. Falls back on `pszArg0` when the
/// system cannot tell, and on "lettersum" when that is missing too.
std::string ExecutablePath(const char* pszArg0);
