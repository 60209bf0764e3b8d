// Runs the whole program in-process on the scripted host, as a user would
// use it: a fresh directory holds the program's path (so its profile lies
// there too), the script's steps act and check from inside the modal loops,
// and the tones are recorded instead of played. The shell's globals are
// reset before each run, as a new process would have them.
//
// Also: finding the program's windows from inside a step, preparing and
// reading the profile's entries, and running the program in a forked child
// for the paths that end the process.
#pragma once

#include "pm/pm.h"
#include "pm/res/resource.h"
#include "pm/test/scripted_host.h"
#include "support/temp_folder.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace shelltest {

struct Tone {
    ULONG frequency;
    ULONG duration;
    friend bool operator==(const Tone&, const Tone&) = default;
};

using Bytes = std::vector<std::uint8_t>;

class ShellRun {
public:
    using Step = std::function<void()>;

    ShellRun();
    ~ShellRun();

    /// The program's path (in the run's own directory) and its profile.
    const std::filesystem::path& exePath() const { return m_exePath; }
    std::filesystem::path profilePath() const;
    const std::filesystem::path& dir() const { return m_dir.path(); }

    pm::test::HostSettings& settings() { return m_settings; }
    /// The executable's resources for the run; the program's own by default.
    void setResources(const pm::ResourceTable* resources) { m_resources = resources; }
    void addStep(Step step) { m_steps.push_back(std::move(step)); }

    /// Runs the program with the script; returns what it returned.
    int run();

    const std::vector<Tone>& tones() const { return m_tones; }
    const std::vector<ULONG>& sleeps() const { return m_sleeps; }

    // Profile entries under "LETTERSUM", read and written outside a run.
    void writeEntry(const char* key, const Bytes& bytes) const;
    std::optional<Bytes> readEntry(const char* key) const;

private:
    testsupport::TempFolder m_dir;
    std::filesystem::path m_exePath;
    pm::test::HostSettings m_settings;
    const pm::ResourceTable* m_resources;
    std::vector<Step> m_steps;
    std::vector<Tone> m_tones;
    std::vector<ULONG> m_sleeps;
};

/// Resets the shell's globals to their values at process start.
void resetShellGlobals();

/// The open dialog frame with this id (topmost first); NULLHANDLE if none.
HWND dialogWithId(USHORT id);
HWND mainDialog();
HWND productInfoDialog();
/// The topmost message box, NULLHANDLE if none is open.
HWND messageBox();

/// The bytes of an SWP record, as the profile holds them.
Bytes bytesOf(const SWP& swp);
SWP swpFrom(const Bytes& bytes);

/// What a forked child reported: its exit code, the tones it played, and
/// everything in order as lines: "tone <Hz> <ms>", "sleep <ms>",
/// "note <text>" from the exit hook, "returned <n>" when the body returned.
struct ChildReport {
    int exitCode = -1;
    std::vector<Tone> tones;
    std::vector<std::string> events;
};

/// Notes a child adds to its report: at every tone, before the tone's own
/// line, and when DosExit is called.
struct ChildHooks {
    std::function<std::vector<std::string>()> atTone;
    std::function<std::vector<std::string>()> atExit;
};

/// Runs `body` in a forked child whose tone sink, sleep sink and exit hook
/// report to the parent.
ChildReport runInChild(const std::function<int()>& body, const ChildHooks& hooks);

} // namespace shelltest
