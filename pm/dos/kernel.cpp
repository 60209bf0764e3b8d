#include "pm/dos/kernel.h"

#include "pm/dos/pause.h"
#include "pm/dos/tone_device.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>
#include <utility>

namespace pm {
namespace {

// The one code page this system has; also the code page before any call.
constexpr ULONG kCodePage850 = 850;

// The tone range the call accepts, in Hz.
constexpr ULONG kLowestTone = 37;
constexpr ULONG kHighestTone = 32767;

struct KernelState {
    ULONG codePage = kCodePage850;
    ToneSink toneSink;
    SleepSink sleepSink;
    ExitHook exitHook;
};

KernelState& state() {
    static KernelState s;
    return s;
}

} // namespace

ToneSink setToneSink(ToneSink sink) {
    return std::exchange(state().toneSink, std::move(sink));
}

SleepSink setSleepSink(SleepSink sink) {
    return std::exchange(state().sleepSink, std::move(sink));
}

ExitHook setExitHook(ExitHook hook) {
    return std::exchange(state().exitHook, std::move(hook));
}

ULONG processCodePage() {
    return state().codePage;
}

} // namespace pm

APIRET DosSetProcessCp(ULONG ulCodePage) {
    if (ulCodePage != pm::kCodePage850)
        return ERROR_INVALID_CODE_PAGE;
    pm::state().codePage = ulCodePage;
    return NO_ERROR;
}

APIRET DosQueryCp(ULONG cb, PULONG arCP, PULONG pcCP) {
    if (arCP == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (cb < sizeof(ULONG))
        return ERROR_CPLIST_TOO_SMALL;
    arCP[0] = pm::state().codePage;
    if (pcCP != nullptr)
        *pcCP = sizeof(ULONG);
    return NO_ERROR;
}

APIRET DosBeep(ULONG frequency, ULONG duration) {
    if (frequency < pm::kLowestTone || frequency > pm::kHighestTone)
        return ERROR_INVALID_FREQUENCY;
    if (const auto& sink = pm::state().toneSink) {
        sink(frequency, duration);
        return NO_ERROR;
    }
    pm::playTone(frequency, std::chrono::milliseconds(duration));
    return NO_ERROR;
}

APIRET DosSleep(ULONG msec) {
    if (const auto& sink = pm::state().sleepSink) {
        sink(msec);
        return NO_ERROR;
    }
    pm::pauseFor(std::chrono::milliseconds(msec));
    return NO_ERROR;
}

// EXIT_THREAD ends the process too: a program of this system has one thread.
void DosExit(ULONG /*action*/, ULONG result) {
    // Taken out first, so that a hook that itself calls DosExit ends the
    // process instead of calling itself again.
    if (const pm::ExitHook hook = std::exchange(pm::state().exitHook, {})) {
        try {
            hook(result);
        } catch (...) {
            // A hook's failure must not keep the process alive.
        }
    }
    // The C++ standard streams write through C's as long as a program keeps
    // them synchronised (the default, and no part of this system changes
    // it), so this flushes both; <iostream> is not included here, as it
    // would set up the C++ streams and their locale in every run.
    std::fflush(nullptr);
    _exit(static_cast<int>(result & 0xFF));
}
