/*
 * Stands in for a real screen: input comes from a list of steps run one at a time, and what the
 * window layer reports is stored for the test to read. One shared set of controls links the free
 * functions to the host. Settings, failure flag and initial script must be set before
 * connectScriptedHost() builds the host, which then registers itself there for scriptedHost() to
 * find.
 */
#include "pm/test/scripted_host.h"

#include "pm/res/resource.h"
#include "pm/win/message_queue.h"

namespace pm::test {

namespace {

struct Controls {
    HostSettings settings;
    bool connectFails = false;
    ScriptedHost* connected = nullptr;
    std::vector<ScriptedHost::Step> initialScript;
};

Controls& controls() {
    static Controls c;
    return c;
}

} // namespace

ScriptedHost::ScriptedHost(const HostSettings& settings) : m_settings(settings) {
    controls().connected = this;
}

ScriptedHost::~ScriptedHost() {
    // A host created later has overwritten the pointer; an older one going away must not clear it.
    if (controls().connected == this) {
        controls().connected = nullptr;
    }
}

DialogUnitScale ScriptedHost::dialogUnitScale(std::string_view fontNameSize) const {
    m_fontsAsked.emplace_back(fontNameSize);
    return m_settings.scale;
}

void ScriptedHost::windowCreated(HWND hwnd) {
    m_events.push_back({HostEvent::Kind::Created, hwnd, Change{}});
}

void ScriptedHost::windowChanged(HWND hwnd, Change what) {
    m_events.push_back({HostEvent::Kind::Changed, hwnd, what});
}

void ScriptedHost::windowDestroyed(HWND hwnd) {
    m_events.push_back({HostEvent::Kind::Destroyed, hwnd, Change{}});
}

bool ScriptedHost::waitForInput() {
    ++m_waits;
    if (m_nextStep >= m_steps.size()) {
        return false;
    }
    // Taken before it runs: a step may itself run a modal loop that waits.
    Step step = std::move(m_steps[m_nextStep++]);
    // m_nextStep is already past this step, so a nested wait runs the following one, and the step
    // may call addStep() even if m_steps reallocates.
    step();
    return true;
}

void ScriptedHost::setDrag(LONG dx, LONG dy) {
    m_dragPending = true;
    m_dragX = dx;
    m_dragY = dy;
}

void ScriptedHost::trackFrame(HWND frame, ULONG flags) {
    m_trackCalls.push_back({frame, flags});
    if (!m_dragPending) {
        return; // button 1 released where it was pressed
    }
    m_dragPending = false;
    SWP swp{};
    if (!WinQueryWindowPos(frame, &swp)) {
        return;
    }
    LONG x = swp.x;
    LONG y = swp.y;
    LONG cx = swp.cx;
    LONG cy = swp.cy;
    // TF_MOVE is made of the four edge bits, so the whole mask is compared; a non-zero test would
    // take sizing by one edge for a move.
    if ((flags & TF_MOVE) == TF_MOVE) {
        x += m_dragX;
        y += m_dragY;
    } else {
        // Dragging the left or bottom edge shifts the origin and takes the same amount off the
        // size, so the opposite edge stays put: x 100, cx 200 and a drag of 10 give x 110, cx 190,
        // right edge still 300.
        if ((flags & TF_LEFT) != 0) {
            x += m_dragX;
            cx -= m_dragX;
        }
        if ((flags & TF_RIGHT) != 0) {
            cx += m_dragX;
        }
        if ((flags & TF_BOTTOM) != 0) {
            y += m_dragY;
            cy -= m_dragY;
        }
        if ((flags & TF_TOP) != 0) {
            cy += m_dragY;
        }
    }
    WinSetWindowPos(frame, HWND_TOP, x, y, cx, cy, SWP_MOVE | SWP_SIZE);
}

void setHostSettings(const HostSettings& settings) {
    controls().settings = settings;
}

void setInitialScript(std::vector<ScriptedHost::Step> steps) {
    controls().initialScript = std::move(steps);
}

void setConnectFails(bool fails) {
    controls().connectFails = fails;
}

void setQueueCreationFails(bool fails) {
    // The pm:: is needed: unqualified, the name would find this function and recurse without end.
    pm::setQueueCreationFails(fails);
}

ScriptedHost* scriptedHost() {
    return controls().connected;
}

ScopedPlatform::ScopedPlatform(const HostSettings& settings) {
    setExecutableResources(nullptr);
    setHostSettings(settings);
    m_hab = WinInitialize(0);
    m_hmq = WinCreateMsgQueue(m_hab, 0);
}

ScopedPlatform::~ScopedPlatform() {
    WinDestroyMsgQueue(m_hmq);
    WinTerminate(m_hab);
    setExecutableResources(nullptr);
}

std::unique_ptr<Host> connectScriptedHost() {
    if (controls().connectFails) {
        return nullptr;
    }
    auto host = std::make_unique<ScriptedHost>(controls().settings);
    std::vector<ScriptedHost::Step> steps;
    // A failed connection returns before this point and leaves the script stored for the next
    // attempt.
    steps.swap(controls().initialScript);
    for (ScriptedHost::Step& step : steps) {
        host->addStep(std::move(step));
    }
    return host;
}

} // namespace pm::test
