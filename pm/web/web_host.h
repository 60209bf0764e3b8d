// The web host: the window model shown as elements of a web page, for the
// program built with Emscripten. Each window the model reports becomes an
// element made by the page's view of its kind (pm/web/js); every change is
// handed to that view as a description of the window (window_description.h).
// Input comes back through the page's queue of events (event_delivery.h).
//
// The layer's blocking calls wait here without blocking the page: the
// program runs under Asyncify, so waitForInput and trackFrame unwind to the
// browser until an event arrives and resume with it.
//
// Not here: how anything looks or which keys the page takes (pm/web/js),
// the profile's storage (page_storage.h).
#pragma once

#include "pm/host.h"

#include <memory>
#include <string>
#include <string_view>

namespace pm::web {

class WebHost final : public Host {
public:
    WebHost();
    ~WebHost() override;

    Size screenSize() const override;
    DialogUnitScale dialogUnitScale(std::string_view fontNameSize) const override;
    FrameMetrics frameMetrics() const override;

    void windowCreated(HWND hwnd) override;
    void windowChanged(HWND hwnd, Change what) override;
    void windowDestroyed(HWND hwnd) override;

    bool waitForInput() override;
    void trackFrame(HWND frame, ULONG flags) override;

private:
    void describe(HWND hwnd);

    Size m_screen;
    FrameMetrics m_metrics;
};

/// The web host's factory: the page is always there, so it always connects.
/// It also gives the profile services the page's storage.
std::unique_ptr<Host> connectHost();

} // namespace pm::web
