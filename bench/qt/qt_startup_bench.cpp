// Whole-process start-up: from starting a program to its first top-level
// window being mapped on the X display, and the program's peak memory,
// for Lettersum and for a minimal Qt program with one line edit, measured
// in the same run on the same display. Needs an X display (bench/qt/qt_startup.sh
// starts Xvfb); the programs come from the environment:
//   LETTERSUM_PROGRAM  the lettersum executable (APP.HLP beside it)
//   MINIMAL_PROGRAM    the minimal line-edit program
#include "spawn_program.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

struct Run {
    double seconds = 0;    // start to window mapped
    double cpuSeconds = 0; // processor time the program used until then
    long peakRssKib = 0;   // the process's peak resident set
    bool ok = false;
};

// Waits for a MapNotify of a child of the root window; false on timeout.
bool waitForMap(xcb_connection_t* connection, std::chrono::steady_clock::time_point deadline) {
    while (std::chrono::steady_clock::now() < deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
            std::free(event);
            if (mapped) {
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

Run runOnce(const std::string& program) {
    Run run;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return run;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = bench::spawnInItsDirectory(program);
    if (pid == 0) {
        xcb_disconnect(connection);
        return run;
    }
    run.ok = waitForMap(connection, start + std::chrono::seconds(20));
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = bench::processorSeconds(pid);
    // Let it paint and settle before it ends, so its peak memory is that of
    // a program showing its window.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.peakRssKib = usage.ru_maxrss;
    xcb_disconnect(connection);
    return run;
}

void startProgram(benchmark::State& state, const char* variable) {
    const char* program = std::getenv(variable);
    if (program == nullptr) {
        state.SkipWithError("program not named in the environment");
        return;
    }
    long peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        const Run run = runOnce(program);
        if (!run.ok) {
            state.SkipWithError("no window appeared");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakRssKib);
        cpu += run.cpuSeconds;
    }
    state.counters["peak_rss_kib"] = double(peak);
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}

void BM_StartLettersum(benchmark::State& state) {
    startProgram(state, "LETTERSUM_PROGRAM");
}
void BM_StartMinimalLineEdit(benchmark::State& state) {
    startProgram(state, "MINIMAL_PROGRAM");
}

// One start per repetition; bench/qt/qt_startup.sh asks for many repetitions,
// randomly interleaved so that both programs see the same machine load, and
// compares the medians.
BENCHMARK(BM_StartMinimalLineEdit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartLettersum)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
