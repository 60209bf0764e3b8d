/*
 * Runs the shell against scripted input and records what it did, either in this process or in a
 * forked child. In-process, the globals are reset, tones and sleeps are redirected into vectors,
 * and the steps are handed over before the shell is entered. In the child, the same sinks write
 * text lines to a pipe, and the parent parses them back into a report. The sinks belong to the
 * whole process, so whoever installs them here must not leave them pointing at dead objects.
 */
#include "shell_run.h"

#include "pm/dos/kernel.h"
#include "pm/win/dialogs/message_box.h"
#include "pm/win/window.h"
#include "resources/dlg.h"
#include "resources/resources.h"
#include "shell/help.h"
#include "shell/startup.h"
#include "shell/window_position.h"
#include "support/child_process.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace shelltest {

namespace fs = std::filesystem;

namespace {

constexpr PCSZ profileApp = "LETTERSUM";

} // namespace

// m_exePath is built from m_dir, which works because m_dir is declared first in the class. No file
// is created at that path.
ShellRun::ShellRun()
    : m_exePath(m_dir.path() / "lettersum"), m_resources(&lettersum::lettersumResources()) {
}

// The sinks installed by run() capture this, so a tone played after destruction would write into
// freed vectors.
ShellRun::~ShellRun() {
    pm::setToneSink({});
    pm::setSleepSink({});
}

fs::path ShellRun::profilePath() const {
    return m_dir.path() / "lettersum.INI";
}

// The steps are used up by a run, while tones and sleeps pile up over several runs of one object.
int ShellRun::run() {
    resetShellGlobals();
    pm::setExecutableResources(m_resources);
    pm::setToneSink([this](ULONG frequency, ULONG duration) {
        m_tones.push_back({frequency, duration});
    });
    pm::setSleepSink([this](ULONG msec) { m_sleeps.push_back(msec); });
    pm::test::setHostSettings(m_settings);
    pm::test::setInitialScript(std::move(m_steps));
    // A moved-from vector has no guaranteed content; clearing it makes the next run start with no
    // steps.
    m_steps.clear();
    const std::string exe = m_exePath.string();
    return RunLettersum(exe.c_str());
}

// Returns nothing because ASSERT_NE leaves the function with a plain return; the calling test
// carries on after such a failure.
void ShellRun::writeEntry(const char* key, const Bytes& bytes) const {
    const std::string path = profilePath().string();
    const HINI profile = PrfOpenProfile(NULLHANDLE, path.c_str());
    ASSERT_NE(NULLHANDLE, profile) << path;
    EXPECT_TRUE(PrfWriteProfileData(profile, profileApp, key, bytes.data(),
                                    static_cast<ULONG>(bytes.size())));
    PrfCloseProfile(profile);
}

std::optional<Bytes> ShellRun::readEntry(const char* key) const {
    const std::string path = profilePath().string();
    if (!fs::exists(profilePath())) {
        return std::nullopt;
    }
    const HINI profile = PrfOpenProfile(NULLHANDLE, path.c_str());
    if (profile == NULLHANDLE) {
        return std::nullopt;
    }
    // cb carries the buffer size in and the stored length out, so a 4-byte entry comes back as a
    // vector of 4.
    Bytes bytes(1024);
    ULONG cb = static_cast<ULONG>(bytes.size());
    const BOOL found = PrfQueryProfileData(profile, profileApp, key, bytes.data(), &cb);
    PrfCloseProfile(profile);
    if (!found) {
        return std::nullopt;
    }
    bytes.resize(cb);
    return bytes;
}

// Only overwrites the handles and closes nothing, so an earlier run must have released them
// already.
void resetShellGlobals() {
    hab = NULLHANDLE;
    hmq = NULLHANDLE;
    hini = NULLHANDLE;
    ulSettings = 0;
    hwndHelp = NULLHANDLE;
    fHelpEnabled = FALSE;
}

// Kind and isDialog are tested as well as the id, since other windows may carry the same number.
HWND dialogWithId(USHORT id) {
    for (HWND hwnd : pm::topLevelWindows()) {
        const pm::Window* window = pm::findWindow(hwnd);
        if (window != nullptr && window->kind == pm::WindowKind::Frame && window->id == id &&
            window->frame.dialog.isDialog) {
            return hwnd;
        }
    }
    return NULLHANDLE;
}

HWND mainDialog() {
    return dialogWithId(IDD_MAIN);
}

HWND productInfoDialog() {
    return dialogWithId(IDD_PRODUCTINFO);
}

HWND messageBox() {
    for (HWND hwnd : pm::topLevelWindows()) {
        if (WinWindowFromID(hwnd, pm::messageBoxTextId) != NULLHANDLE) {
            return hwnd;
        }
    }
    return NULLHANDLE;
}

Bytes bytesOf(const SWP& swp) {
    Bytes bytes(sizeof swp);
    std::memcpy(bytes.data(), &swp, sizeof swp);
    return bytes;
}

// A record shorter than SWP leaves the remaining fields zero, and surplus bytes are ignored.
SWP swpFrom(const Bytes& bytes) {
    SWP swp{};
    std::memcpy(&swp, bytes.data(), std::min(bytes.size(), sizeof swp));
    return swp;
}

namespace {

// One record a line on the pipe.
void writeLine(int fd, const std::string& line) {
    const std::string out = line + "\n";
    std::size_t done = 0;
    // write() may accept only part of the line, so the loop resumes at the first unsent byte.
    while (done < out.size()) {
        const ssize_t n = ::write(fd, out.data() + done, out.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

ChildReport runInChild(const std::function<int()>& body, const ChildHooks& hooks) {
    const testsupport::ChildEnd end = testsupport::runInChild([&](int out) {
        const auto writeNotes = [out](const std::function<std::vector<std::string>()>& notes) {
            if (notes) {
                for (const std::string& note : notes()) {
                    writeLine(out, "note " + note);
                }
            }
        };
        // Installed after the fork, so the parent's own sinks stay as they were.
        pm::setToneSink([out, &hooks, writeNotes](ULONG frequency, ULONG duration) {
            writeNotes(hooks.atTone);
            writeLine(out, "tone " + std::to_string(frequency) + " " + std::to_string(duration));
        });
        pm::setSleepSink([out](ULONG msec) { writeLine(out, "sleep " + std::to_string(msec)); });
        pm::setExitHook([&hooks, writeNotes](ULONG) { writeNotes(hooks.atExit); });
        const int result = body();
        // Reached only when the body returns; a body that ends the process through DosExit leaves
        // no such line.
        writeLine(out, "returned " + std::to_string(result));
        return result;
    });
    ChildReport report;
    // Real exit codes are not negative, so -1 marks a child that did not exit normally.
    report.exitCode = end.exited ? end.code : -1;
    std::istringstream lines(end.report);
    std::string line;
    while (std::getline(lines, line)) {
        report.events.push_back(line);
        std::istringstream fields(line);
        std::string kind;
        Tone tone{};
        // "tone 1900 100" becomes {1900, 100}; "sleep 50" fails the kind test and stays only in
        // events.
        if (fields >> kind && kind == "tone" && fields >> tone.frequency >> tone.duration) {
            report.tones.push_back(tone);
        }
    }
    return report;
}

} // namespace shelltest
