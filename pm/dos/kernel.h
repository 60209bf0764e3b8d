// Seams of the kernel services (DosSetProcessCp, DosQueryCp, DosBeep,
// DosSleep, DosExit; the calls themselves are declared in pm/pm.h).
//
// Tests replace the effects that cannot be observed, or that would end the
// test, with recorders:
// - the tone sink receives every DosBeep(frequency, duration) instead of
//   the sound device, and the call returns at once;
// - the sleep sink receives every DosSleep(ms) instead of waiting;
// - the exit hook runs first thing in DosExit with the exit code. DosExit
//   still ends the process when the hook returns, so a test that exercises
//   a path ending in DosExit runs it in a forked child and checks the exit
//   status (the hook can, for instance, write a record to a pipe).
//
// Ending the process: DosExit flushes the C and C++ standard streams and
// ends the process with _exit, so no static destructors or atexit handlers
// run. DosExit may be called from deep inside a window procedure while
// windows and a host still exist; tearing those down from static
// destructors would run code on half-destroyed objects.
#pragma once

#include "pm/api/kernel.h"

#include <functional>

namespace pm {

using ToneSink = std::function<void(ULONG frequency, ULONG duration)>;
using SleepSink = std::function<void(ULONG msec)>;
using ExitHook = std::function<void(ULONG result)>;

/// Installs a recorder for DosBeep; an empty function restores the sound
/// device. Returns the one it replaces.
ToneSink setToneSink(ToneSink sink);

/// Installs a recorder for DosSleep; an empty function restores waiting.
SleepSink setSleepSink(SleepSink sink);

/// Installs the hook DosExit calls before it ends the process.
ExitHook setExitHook(ExitHook hook);

/// The code page DosSetProcessCp selected (850 before any call).
ULONG processCodePage();

} // namespace pm
