// Key to pixels on a real X display: Lettersum and the minimal line-edit
// program run side by side on one display without a window manager; keys
// go to each in turn through XTest, and the X server itself tells when the
// key arrived and when the window's pixels changed.
//
// - When the key arrived: an XInput2 raw key press, selected on the root
//   window. Raw events go to every client that selects them and take
//   nothing from the focused program.
// - When the pixels changed: XDamage on the program's top-level window, at
//   the level of raw rectangles, so every drawing the server does into the
//   window is one event. Qt widgets draw into their top-level window, so
//   this covers the entry field and both result fields.
// - First change: the first damage after the key. Last repaint: the last
//   damage within the settle window after the key (kSettle, 200 ms).
// - Both are the times this program read the events, on one connection to
//   one server: the delivery delay is the same for the key and the damage
//   and falls out of the difference. The server's own timestamps (whole
//   milliseconds) are kept beside them as a check.
//
// The settle window: Qt answers a key within the same turn of its event
// loop (the edit, the model's EN_CHANGE, both results, one repaint), so
// everything the key press causes lands within milliseconds; 200 ms leaves
// room for a loaded machine and still ends long before the next cursor
// toggle could come (below). The key is let go only after the window: Qt
// redraws the cursor on a key release, which is the release's own response.
//
// The cursor blink: a focused line edit toggles its cursor every half of
// the cursor flash time (500 ms here, measured before the trials), each
// toggle a damage rectangle of the cursor's box, ten pels wide. Blinking
// stays on, as a user has it; the driver knows its phase instead: it waits
// for a toggle of the window while the other window is quiet, and sends the
// key kAfterBlink after it, so the next toggle is at least half a period
// minus kAfterBlink away, far outside the settle window. As a proof, any
// cursor-sized damage inside the window makes the driver throw that key
// away and measure another; the count is printed.
//
// Usage (bench/qt/qt_key_to_pixels.sh starts Xvfb and copies the programs):
//   bench_qt_key_to_pixels [--trials N] [--json FILE] [--trace]
//       LETTERSUM_PROGRAM MINIMAL_PROGRAM
#include "spawn_program.h"
#include "x_session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using bench::Clock;
using bench::Damage;
using bench::Display;
using Ms = std::chrono::duration<double, std::milli>;

constexpr auto kSettle = std::chrono::milliseconds(200);
constexpr auto kAfterBlink = std::chrono::milliseconds(20);
// Before a key the other window has drawn nothing for this long (Qt
// redraws a window that lost the focus a moment later).
constexpr auto kQuiet = std::chrono::milliseconds(300);
constexpr int kWarmUpKeys = 2;

constexpr uint32_t kKeysymBackSpace = 0xFF08;

// Qt redraws a line edit's cursor as a box ten pels wide; nothing a key
// press changes in these programs is that narrow.
bool isCursorToggle(const xcb_rectangle_t& area) {
    return area.width <= 12;
}

struct Program {
    std::string name;
    std::string path;
    pid_t pid = 0;
    xcb_window_t window = XCB_NONE;
    xcb_damage_damage_t damage = XCB_NONE;
    int keys = 0;         // keys sent so far: 'a' and BackSpace in turn
    double blinkHalf = 0; // ms between two cursor toggles
    std::vector<double> firstChange, lastRepaint, firstChangeServer, lastRepaintServer;
    int blinksInWindow = 0; // keys measured again because a cursor toggle fell in the window
    std::vector<double> processorMs; // the program's processor time, key press to window end
    std::vector<int> damagesPerKey;
    std::vector<xcb_rectangle_t> bounds; // per key: what the repaint covered
};

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double quantile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[size_t(q * double(values.size() - 1) + 0.5)];
}

xcb_rectangle_t unite(const xcb_rectangle_t& a, const xcb_rectangle_t& b) {
    if (a.width == 0 || a.height == 0) {
        return b;
    }
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return {int16_t(left), int16_t(top), uint16_t(right - left), uint16_t(bottom - top)};
}

class Driver {
public:
    Driver(Display& display, bool trace) : m_display(display), m_trace(trace) {}

    bool start(Program& program, std::string& why) {
        program.pid = bench::spawnInItsDirectory(program.path);
        if (program.pid <= 0) {
            why = "cannot start " + program.path;
            return false;
        }
        const bool mapped = m_display.pumpUntil(Clock::now() + std::chrono::seconds(20),
                                                [&](const Display::Event& e) {
                                                    if (e.kind == Display::Event::Mapped) {
                                                        program.window = e.window;
                                                        return true;
                                                    }
                                                    return false;
                                                });
        if (!mapped) {
            why = program.name + " showed no window";
            return false;
        }
        program.damage = m_display.watch(program.window);
        return true;
    }

    // The programs must not overlap, or one would hide the other's pixels.
    void placeApart(const Program& fixed, const Program& moved) {
        const auto a = m_display.geometry(fixed.window);
        const auto b = m_display.geometry(moved.window);
        if (!a || !b) {
            return;
        }
        const int belowY = a->y + a->height + 20;
        if (belowY + b->height <= 768) {
            m_display.move(moved.window, a->x, belowY);
        } else {
            m_display.move(moved.window, a->x, std::max(0, a->y - b->height - 20));
        }
    }

    // Types a few words, unmeasured, so that the keys land in a text of
    // some length and every glyph on the way is cached.
    bool type(Program& program, const std::string& text, std::string& why) {
        focus(program);
        for (char c : text) {
            const xcb_keycode_t code = m_display.keycodeFor(c == ' ' ? 0x20 : uint32_t(c));
            if (code == 0) {
                why = std::string("no key for '") + c + "'";
                return false;
            }
            m_display.key(code, true);
            m_display.key(code, false);
            idle(std::chrono::milliseconds(15));
        }
        return true;
    }

    bool calibrateBlink(Program& program, std::string& why) {
        focus(program);
        std::vector<double> gaps;
        std::optional<Clock::time_point> last;
        m_display.pumpUntil(Clock::now() + std::chrono::seconds(4), [&](const Display::Event& e) {
            if (e.kind == Display::Event::Damaged && e.window == program.window &&
                isCursorToggle(e.damage.area)) {
                if (last) {
                    gaps.push_back(Ms(e.damage.at - *last).count());
                }
                last = e.damage.at;
            }
            return gaps.size() >= 4;
        });
        if (gaps.size() < 2) {
            why = program.name + ": no cursor blink seen while idle";
            return false;
        }
        program.blinkHalf = median(gaps);
        if (program.blinkHalf - double(kAfterBlink.count()) <= double(kSettle.count())) {
            why = program.name + ": the cursor blinks too fast for the settle window";
            return false;
        }
        return true;
    }

    // One key press into the program's entry field; `keep` adds its figures
    // to the program's. A key whose settle window held a cursor toggle is
    // measured again with the next key.
    bool trial(Program& program, bool keep, std::string& why) {
        focus(program);
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!waitForBlink(program, why)) {
                return false;
            }
            std::vector<Damage> damages;
            Damage key;
            double processorMs = 0;
            if (!pressAndRelease(program, key, damages, processorMs, why)) {
                return false;
            }
            if (std::any_of(damages.begin(), damages.end(),
                            [](const Damage& d) { return isCursorToggle(d.area); })) {
                ++program.blinksInWindow;
                continue;
            }
            if (keep) {
                record(program, key, damages);
                program.processorMs.push_back(processorMs);
            }
            return true;
        }
        why = program.name + ": the cursor kept blinking inside the settle window";
        return false;
    }

    bool findKeys(std::string& why) {
        m_keyA = m_display.keycodeFor('a');
        m_keyBackSpace = m_display.keycodeFor(kKeysymBackSpace);
        if (m_keyA == 0 || m_keyBackSpace == 0) {
            why = "the keyboard map has no 'a' or BackSpace";
            return false;
        }
        return true;
    }

private:
    void focus(const Program& program) {
        if (m_focused != program.window) {
            m_display.focus(program.window);
            m_focused = program.window;
            m_lastOther = Clock::now();
        }
    }

    // The phase of the blink: a cursor toggle of this window while the
    // other window has drawn nothing for kQuiet, then kAfterBlink without
    // any drawing at all. The next toggle is half a blink period away.
    bool waitForBlink(const Program& program, std::string& why) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            const bool blinked = m_display.pumpUntil(
                Clock::now() + std::chrono::seconds(2), [&](const Display::Event& e) {
                    if (e.kind != Display::Event::Damaged) {
                        return false;
                    }
                    if (e.window != program.window) {
                        m_lastOther = e.damage.at;
                        return false;
                    }
                    return isCursorToggle(e.damage.area) && e.damage.at - m_lastOther >= kQuiet;
                });
            if (blinked &&
                !m_display.pumpUntil(Clock::now() + kAfterBlink, [](const Display::Event& e) {
                    return e.kind == Display::Event::Damaged;
                })) {
                return true;
            }
        }
        why = program.name + ": no quiet cursor blink to start from";
        return false;
    }

    // Presses the next key ('a' and BackSpace in turn, so the text keeps its
    // length), collects the window's damage for the settle window after the
    // server saw the key, then lets the key go.
    bool pressAndRelease(Program& program, Damage& key, std::vector<Damage>& damages,
                         double& processorMs, std::string& why) {
        const xcb_keycode_t code = program.keys++ % 2 == 0 ? m_keyA : m_keyBackSpace;
        const double cpuBefore = bench::processorSeconds(program.pid);
        const Clock::time_point sent = Clock::now();
        m_display.key(code, true);
        bool seen = false;
        const auto collect = [&](const Display::Event& e) {
            if (e.kind == Display::Event::RawKey && !seen) {
                key = e.damage;
                seen = true;
            } else if (e.kind == Display::Event::Damaged && e.window == program.window && seen) {
                damages.push_back(e.damage);
            }
            return false;
        };
        m_display.pumpUntil(sent + std::chrono::seconds(1), [&](const Display::Event& e) {
            collect(e);
            return seen;
        });
        if (!seen) {
            why = "the server reported no key press";
            return false;
        }
        m_display.pumpUntil(key.at + kSettle, collect);
        processorMs = (bench::processorSeconds(program.pid) - cpuBefore) * 1000;
        m_display.key(code, false);
        // Qt redraws the cursor when the key is let go: no part of the key
        // press's response; it restarts the blink timer.
        idle(std::chrono::milliseconds(50));
        if (m_trace) {
            for (const Damage& d : damages) {
                std::printf("  %-9s key %3d  +%8.3f ms  server +%u ms  %dx%d+%d+%d\n",
                            program.name.c_str(), program.keys, Ms(d.at - key.at).count(),
                            d.serverTime - key.serverTime, d.area.width, d.area.height, d.area.x,
                            d.area.y);
            }
        }
        if (damages.empty()) {
            why = program.name + ": the key changed no pixels";
            return false;
        }
        return true;
    }

    static void record(Program& program, const Damage& key, const std::vector<Damage>& damages) {
        xcb_rectangle_t bounds{};
        for (const Damage& d : damages) {
            bounds = unite(bounds, d.area);
        }
        program.firstChange.push_back(Ms(damages.front().at - key.at).count());
        program.lastRepaint.push_back(Ms(damages.back().at - key.at).count());
        program.firstChangeServer.push_back(double(damages.front().serverTime - key.serverTime));
        program.lastRepaintServer.push_back(double(damages.back().serverTime - key.serverTime));
        program.damagesPerKey.push_back(int(damages.size()));
        program.bounds.push_back(bounds);
    }

    void idle(Clock::duration time) {
        m_display.pumpUntil(Clock::now() + time, [&](const Display::Event& e) {
            if (e.kind == Display::Event::Damaged && e.window != m_focused) {
                m_lastOther = e.damage.at;
            }
            return false;
        });
    }

    Display& m_display;
    bool m_trace;
    xcb_window_t m_focused = XCB_NONE;
    Clock::time_point m_lastOther{};
    xcb_keycode_t m_keyA = 0;
    xcb_keycode_t m_keyBackSpace = 0;
};

void stop(Program& program) {
    if (program.pid > 0) {
        kill(program.pid, SIGTERM);
        int status = 0;
        waitpid(program.pid, &status, 0);
        program.pid = 0;
    }
}

void printProgram(const Program& p) {
    std::printf("%-9s first change: median %.3f ms (quartiles %.3f-%.3f)   last repaint: median "
                "%.3f ms (%.3f-%.3f)\n",
                p.name.c_str(), median(p.firstChange), quantile(p.firstChange, 0.25),
                quantile(p.firstChange, 0.75), median(p.lastRepaint), quantile(p.lastRepaint, 0.25),
                quantile(p.lastRepaint, 0.75));
    const std::vector<double> counts(p.damagesPerKey.begin(), p.damagesPerKey.end());
    const xcb_rectangle_t& b = p.bounds.back();
    std::printf("%-9s   processor time per key %.3f ms; server clock: first %.0f ms, last %.0f ms; "
                "damage rectangles per key: median %.0f, within %dx%d+%d+%d; cursor blinks every "
                "%.0f ms, %d keys measured again for a blink in the window\n",
                "", median(p.processorMs), median(p.firstChangeServer), median(p.lastRepaintServer),
                median(counts), b.width, b.height, b.x, b.y, p.blinkHalf, p.blinksInWindow);
}

void writeJson(const std::string& file, const Program& ls, const Program& mini, int trials,
               double roundTrip) {
    std::ofstream out(file);
    auto program = [&](const Program& p) {
        out << "{\"first_change_ms\": " << median(p.firstChange)
            << ", \"last_repaint_ms\": " << median(p.lastRepaint)
            << ", \"first_change_server_ms\": " << median(p.firstChangeServer)
            << ", \"last_repaint_server_ms\": " << median(p.lastRepaintServer)
            << ", \"processor_ms\": " << median(p.processorMs)
            << ", \"blink_half_period_ms\": " << p.blinkHalf << "}";
    };
    out << "{\"trials\": " << trials << ", \"round_trip_ms\": " << roundTrip
        << ", \"settle_ms\": " << kSettle.count() << ", \"lettersum\": ";
    program(ls);
    out << ", \"minimal\": ";
    program(mini);
    out << "}\n";
}

} // namespace

int main(int argc, char** argv) {
    int trials = 31;
    std::string json;
    bool trace = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--trials" && i + 1 < argc) {
            trials = std::atoi(argv[++i]);
        } else if (arg == "--json" && i + 1 < argc) {
            json = argv[++i];
        } else if (arg == "--trace") {
            trace = true;
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.size() != 2 || trials < 1) {
        std::fprintf(stderr, "usage: %s [--trials N] [--json FILE] [--trace] LETTERSUM MINIMAL\n",
                     argv[0]);
        return 2;
    }
    Display display;
    std::string why;
    if (!display.open(why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    Program ls;
    ls.name = "lettersum";
    ls.path = paths[0];
    Program mini;
    mini.name = "minimal";
    mini.path = paths[1];
    Driver driver(display, trace);
    bool ok = driver.findKeys(why) && driver.start(ls, why) && driver.start(mini, why);
    if (ok) {
        driver.placeApart(ls, mini);
        ok = driver.type(ls, "lettersum for everyone ", why) &&
             driver.type(mini, "lettersum for everyone ", why) && driver.calibrateBlink(ls, why) &&
             driver.calibrateBlink(mini, why);
    }
    // Rounds alternate which program goes first, so neither always follows
    // the other's key.
    for (int round = 0; ok && round < trials + kWarmUpKeys; ++round) {
        const bool keep = round >= kWarmUpKeys;
        Program& first = round % 2 == 0 ? ls : mini;
        Program& second = round % 2 == 0 ? mini : ls;
        ok = driver.trial(first, keep, why) && driver.trial(second, keep, why);
    }
    std::vector<double> trips;
    for (int i = 0; ok && i < 101; ++i) {
        trips.push_back(display.roundTripMs());
    }
    stop(ls);
    stop(mini);
    if (!ok) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    timespec resolution{};
    clock_getres(CLOCK_MONOTONIC, &resolution);
    const double roundTrip = median(trips);
    std::printf("key to pixels: %d keys for each program, alternating, medians\n", trials);
    std::printf("resolution: clock %ld ns; server timestamps 1 ms; reading an event takes up to "
                "one round trip to the server, median %.3f ms; settle window %lld ms\n",
                long(resolution.tv_nsec), roundTrip, static_cast<long long>(kSettle.count()));
    printProgram(ls);
    printProgram(mini);
    const double first = median(ls.firstChange) / median(mini.firstChange);
    const double last = median(ls.lastRepaint) / median(mini.firstChange);
    std::printf("key to first pixel change: ratio %.2f (goal <= 1.1)\n", first);
    std::printf("key to last repaint vs the minimal program's first change: ratio %.2f (goal <= "
                "1.5)\n",
                last);
    if (!json.empty()) {
        writeJson(json, ls, mini, trials, roundTrip);
    }
    return 0;
}
