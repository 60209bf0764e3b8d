// Whole-process start-up: from starting a program to its first top-level
// window being mapped on the X display and to the program's first drawing
// into it (XDamage), and the program's peak memory,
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
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace {

struct Run {
    double seconds = 0;           // start to window mapped
    double firstPaintSeconds = 0; // start to the first drawing into that window
    double cpuSeconds = 0;        // processor time the program used until mapped
    long peakRssKib = 0;          // the process's peak resident set
    bool ok = false;
};

// Waits for the next event `wanted` accepts; nullptr on timeout.
template <typename F>
xcb_generic_event_t* waitFor(xcb_connection_t* connection,
                             std::chrono::steady_clock::time_point deadline, F wanted) {
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if (wanted(event)) {
                return event;
            }
            std::free(event);
        }
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            return nullptr;
        }
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&fd, 1, int(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    }
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Run runOnce(const std::string& program) {
    Run run;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_query_extension_reply_t* damage =
        xcb_connection_has_error(connection) == 0
            ? xcb_get_extension_data(connection, &xcb_damage_id)
            : nullptr;
    if (damage == nullptr || !damage->present) {
        xcb_disconnect(connection);
        return run;
    }
    std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1),
                                             nullptr));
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
    xcb_generic_event_t* mapped =
        waitFor(connection, start + std::chrono::seconds(20),
                [](xcb_generic_event_t* e) { return (e->response_type & 0x7F) == XCB_MAP_NOTIFY; });
    run.seconds = secondsSince(start);
    run.cpuSeconds = bench::processorSeconds(pid);
    if (mapped != nullptr) {
        // The server clears a newly mapped window to its background once;
        // the program draws only after the server has told it the window is
        // exposed, well after this request has arrived. So the program's
        // first drawing is the second rectangle of damage.
        const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(mapped)->window;
        std::free(mapped);
        xcb_damage_create(connection, xcb_generate_id(connection), window,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(connection);
        const uint8_t damageNotify = damage->first_event + XCB_DAMAGE_NOTIFY;
        int rectangles = 0;
        xcb_generic_event_t* painted =
            waitFor(connection, start + std::chrono::seconds(20), [&](xcb_generic_event_t* e) {
                return (e->response_type & 0x7F) == damageNotify && ++rectangles == 2;
            });
        run.firstPaintSeconds = secondsSince(start);
        run.ok = painted != nullptr;
        std::free(painted);
    }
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
    double firstPaint = 0;
    for (auto _ : state) {
        const Run run = runOnce(program);
        if (!run.ok) {
            state.SkipWithError("no window appeared and was painted");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakRssKib);
        cpu += run.cpuSeconds;
        firstPaint += run.firstPaintSeconds;
    }
    state.counters["peak_rss_kib"] = double(peak);
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["first_paint_ms"] =
        benchmark::Counter(firstPaint * 1000, benchmark::Counter::kAvgIterations);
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
