#include "pm/web/web_host.h"

#include "pm/dos/codepage.h"
#include "pm/web/event_delivery.h"
#include "pm/web/page.h"
#include "pm/web/page_storage.h"
#include "pm/web/window_description.h"
#include "pm/win/window.h"

#include <algorithm>

namespace pm::web {
namespace {

unsigned id(HWND hwnd) {
    return static_cast<unsigned>(hwnd);
}

} // namespace

WebHost::WebHost() {
    const PageSize size = pageDesktopSize();
    m_screen = Size{size.width, size.height};
    m_metrics.border = 3;
    const FontMeasure title = pageMeasureFont(cssFontFor(""));
    m_metrics.titleBarHeight = std::max(18, int(title.height) + 6);
}

WebHost::~WebHost() = default;

Size WebHost::screenSize() const {
    return m_screen;
}

DialogUnitScale WebHost::dialogUnitScale(std::string_view fontNameSize) const {
    // Whole-pel character metrics, as the classic dialog manager used them.
    const FontMeasure m = pageMeasureFont(cssFontFor(fontNameSize));
    return DialogUnitScale{int(m.averageWidth + 0.5) / 4.0, int(m.height + 0.5) / 8.0};
}

FrameMetrics WebHost::frameMetrics() const {
    return m_metrics;
}

void WebHost::windowCreated(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr) {
        return;
    }
    const unsigned parent = window->parent == HWND_DESKTOP ? 0 : id(window->parent);
    pageCreate(id(hwnd), parent, viewKind(*window));
    describe(hwnd);
}

void WebHost::windowChanged(HWND hwnd, Change what) {
    const Window* changed = findWindow(hwnd);
    if (changed != nullptr && changed->kind == WindowKind::EntryField &&
        (static_cast<unsigned>(what) & ~static_cast<unsigned>(Change::Text | Change::Selection)) ==
            0) {
        // A key press changes a field's text and cursor only: the page
        // takes them alone, not the field's whole description.
        pageSetFieldText(id(hwnd), utf8FromProcessCp(changed->text), changed->entry.selMin,
                         changed->entry.selMax);
        return;
    }
    if (what == Change::SwitchEntry) {
        pageSwitchEntries(describeSwitchEntries());
        return;
    }
    describe(hwnd);
    if (has(what, Change::Position)) {
        // Children are placed from their parent's top edge, which moves
        // when the parent's height changes.
        if (const Window* window = findWindow(hwnd)) {
            for (HWND child : window->children) {
                describe(child);
            }
        }
    }
    if (has(what, Change::Text) || has(what, Change::Activation)) {
        // A frame's title bar shows the frame's text and activation.
        if (const Window* window = findWindow(hwnd); window && window->kind == WindowKind::Frame) {
            describe(WinWindowFromID(hwnd, FID_TITLEBAR));
        }
    }
    if (has(what, Change::Focus) && focusWindow() == hwnd) {
        pageFocus(id(hwnd));
    }
    if (has(what, Change::Style) || has(what, Change::Visibility)) {
        // Minimised, the frame's icon holds the focus that lies inside it;
        // restored, the window that has it takes it back. A window given
        // the focus before its frame shows (a message box's default
        // button) takes it once the frame shows: a hidden element cannot.
        if (const HWND focus = focusWindow(); focus != NULLHANDLE && isDescendant(focus, hwnd)) {
            pageFocus(id(focus));
        }
    }
}

void WebHost::windowDestroyed(HWND hwnd) {
    pageDestroy(id(hwnd));
}

void WebHost::describe(HWND hwnd) {
    if (const Window* window = findWindow(hwnd)) {
        pageSync(id(hwnd), describeWindow(*window, m_screen.cy));
    }
}

bool WebHost::waitForInput() {
    PageEvent event = pageNextEvent();
    while (event.type == EventType::None) {
        pageWaitForEvent();
        event = pageNextEvent();
    }
    deliverEvent(event);
    return true;
}

void WebHost::trackFrame(HWND frame, ULONG flags) {
    trackFrameWithPointer(frame, flags);
}

std::unique_ptr<Host> connectHost() {
    installPageStorage();
    return std::make_unique<WebHost>();
}

} // namespace pm::web
