// The kernel API: code pages, tones, sleep and exit, with their return
// codes, and the path of the program's own executable.
#pragma once

#include "pm/api/base.h"

#include <string>

// ---------------------------------------------------------------- kernel

inline constexpr ULONG EXIT_THREAD = 0;
inline constexpr ULONG EXIT_PROCESS = 1;
inline constexpr APIRET NO_ERROR = 0;
inline constexpr APIRET ERROR_INVALID_CODE_PAGE = 470;
inline constexpr APIRET ERROR_INVALID_PARAMETER = 87;
inline constexpr APIRET ERROR_INVALID_FREQUENCY = 395; // DosBeep: outside 37 to 32767 Hz
inline constexpr APIRET ERROR_CPLIST_TOO_SMALL = 473;

// Kernel.
APIRET DosSetProcessCp(ULONG ulCodePage);
APIRET DosQueryCp(ULONG cb, PULONG arCP, PULONG pcCP);
APIRET DosBeep(ULONG frequency, ULONG duration);
APIRET DosSleep(ULONG msec);
[[noreturn]] void DosExit(ULONG action, ULONG result);

namespace pm {

/// The absolute path of the running program's executable file; empty when
/// the system cannot tell.
std::string executablePath();

} // namespace pm
