// The scripted host: a deterministic screen for tests of the layer and of
// the application. A test program installs it before WinInitialize
// (pm::installHost(pm::test::connectScriptedHost)); the tests' main
// (pm/test/scripted_test_main.cpp) does so for every GoogleTest program.
//
// - Screen: any size (HostSettings::screen, default 1024 x 768), with a work
//   area of the test's choosing (HostSettings::workArea, default the screen);
//   several screens where HostSettings::screens lists them (the screen size
//   is then the desktop's, the screens' bounding box).
// - Dialog units: fixed factors for every font, by default 2.0 pels per unit
//   horizontally and 2.0 vertically; the fonts asked for are recorded.
// - Frame metrics: by default a border of 3 pels and a title bar of 20.
// - Input: a script of steps. Each call of waitForInput() (a modal loop
//   whose queue is empty) runs the next step and returns true; when no step
//   is left it returns false, and every running modal loop ends with
//   DID_ERROR. A step acts as a user would (pm/test/user_actions.h) and may
//   check the state with test assertions; it runs inside the modal loop of
//   the dialog that is open at that moment.
// - Frame tracking: trackFrame() applies the drag set with setDrag() (or
//   dragWithButton1()) as one pointer movement, then "releases" button 1.
// - Everything the host hears (creations, changes, destructions) is
//   recorded in order.
//
// Failure seams for start-up tests: setConnectFails(true) makes
// connectScriptedHost() return nullptr, so WinInitialize fails;
// setQueueCreationFails(true) makes WinCreateMsgQueue fail.
#pragma once

#include "pm/host.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pm::test {

struct HostSettings {
    Size screen{1024, 768};
    std::optional<RECTL> workArea;   // none: the whole screen
    std::vector<ScreenArea> screens; // none: one, the screen with its work area
    DialogUnitScale scale{2.0, 2.0};
    FrameMetrics metrics{kDefaultFrameBorder, kDefaultTitleBarHeight};
};

struct HostEvent {
    enum class Kind { Created, Changed, Destroyed };
    Kind kind;
    HWND hwnd;
    Change what; // Changed only
};

struct TrackCall {
    HWND frame;
    ULONG flags;
};

class ScriptedHost final : public Host {
public:
    using Step = std::function<void()>;

    explicit ScriptedHost(const HostSettings& settings);
    ~ScriptedHost() override;

    Size screenSize() const override { return m_settings.screen; }
    RECTL workArea() const override {
        if (!m_settings.screens.empty()) {
            return m_settings.screens.front().workArea;
        }
        return m_settings.workArea.value_or(
            RECTL{0, 0, m_settings.screen.cx, m_settings.screen.cy});
    }
    std::vector<ScreenArea> screens() const override {
        return m_settings.screens.empty() ? Host::screens() : m_settings.screens;
    }
    DialogUnitScale dialogUnitScale(std::string_view fontNameSize) const override;
    FrameMetrics frameMetrics() const override { return m_settings.metrics; }
    void windowCreated(HWND hwnd) override;
    void windowChanged(HWND hwnd, Change what) override;
    void windowDestroyed(HWND hwnd) override;
    bool waitForInput() override;
    void trackFrame(HWND frame, ULONG flags) override;

    void setScreenSize(Size size) { m_settings.screen = size; }

    /// Appends a step to the script.
    void addStep(Step step) { m_steps.push_back(std::move(step)); }
    std::size_t stepsLeft() const { return m_steps.size() - m_nextStep; }
    /// Calls of waitForInput() so far.
    int waits() const { return m_waits; }

    /// The pointer movement of the next frame tracking, in pels.
    void setDrag(LONG dx, LONG dy);

    const std::vector<HostEvent>& events() const { return m_events; }
    void clearEvents() { m_events.clear(); }
    const std::vector<TrackCall>& trackCalls() const { return m_trackCalls; }
    const std::vector<std::string>& fontsAsked() const { return m_fontsAsked; }

private:
    HostSettings m_settings;
    std::vector<Step> m_steps;
    std::size_t m_nextStep = 0;
    int m_waits = 0;
    bool m_dragPending = false;
    LONG m_dragX = 0;
    LONG m_dragY = 0;
    std::vector<HostEvent> m_events;
    std::vector<TrackCall> m_trackCalls;
    mutable std::vector<std::string> m_fontsAsked;
};

/// The scripted host's factory, for pm::installHost: a new host with the
/// settings and the initial script given below; nullptr while
/// setConnectFails(true) holds.
std::unique_ptr<Host> connectScriptedHost();

/// Settings of the host that the next connectScriptedHost() creates.
void setHostSettings(const HostSettings& settings);
/// Steps the next connected host starts its script with, for a program that
/// calls WinInitialize itself (an application's main run in-process). The
/// steps are handed over once; later connections start empty.
void setInitialScript(std::vector<ScriptedHost::Step> steps);
void setConnectFails(bool fails);
void setQueueCreationFails(bool fails);

/// The connected scripted host, nullptr outside WinInitialize ... WinTerminate.
ScriptedHost* scriptedHost();

/// WinInitialize and WinCreateMsgQueue for a test's lifetime; the
/// destructor destroys the queue and terminates (which destroys any window
/// left). Clears the executable's resources on both ends.
class ScopedPlatform {
public:
    explicit ScopedPlatform(const HostSettings& settings = {});
    ~ScopedPlatform();
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

    HAB hab() const { return m_hab; }
    HMQ hmq() const { return m_hmq; }
    ScriptedHost& host() const { return *scriptedHost(); }

private:
    HAB m_hab = NULLHANDLE;
    HMQ m_hmq = NULLHANDLE;
};

} // namespace pm::test
