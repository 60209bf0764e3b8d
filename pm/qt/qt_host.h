// The Qt host: makes every window of the model a Qt widget on a real
// display and feeds the user's input back into the model.
//
// Model windows map to views (pm/qt/window_view.h) by kind: frames and their
// title bar, system-menu and minimise buttons are drawn by us; entry fields
// are QLineEdits, push buttons QPushButtons, statics labels and drawn group
// boxes and icons; an open pull-down is a QMenu. The host places widgets
// (pels are Qt's logical pixels; the model's origin is lower-left), shows,
// enables and focuses them as the model says; pm/qt/input_router.h takes the
// keys the dialog manager owns to the model and tracks frames.
//
// Not here: how the host connects to the display (pm/qt/host_connection.cpp,
// pm/qt/display_probe.h, pm/qt/connection_step.h), how fields are named for
// assistive technology (pm/qt/field_naming.h), and any rule of the window
// services. The host never decides what a
// key or click means beyond handing it to pm/win/input.h.
#pragma once

#include "pm/host.h"
#include "pm/qt/input_router.h"

#include <QApplication>
#include <QIcon>
#include <QWidget>
#include <memory>
#include <unordered_map>

namespace pm::qt {

class WindowView;

class QtHost final : public Host {
public:
    /// `app` is the application object the host created, or nullptr when it
    /// uses one that already exists (tests make their own).
    explicit QtHost(std::unique_ptr<QApplication> app);
    ~QtHost() override;

    /// The host made last of those that exist.
    static QtHost* instance();

    Size screenSize() const override;
    RECTL workArea() const override;
    std::vector<ScreenArea> screens() const override;
    DialogUnitScale dialogUnitScale(std::string_view fontNameSize) const override;
    FrameMetrics frameMetrics() const override;
    void windowCreated(HWND hwnd) override;
    void windowChanged(HWND hwnd, Change what) override;
    void windowDestroyed(HWND hwnd) override;
    bool waitForInput() override;
    void trackFrame(HWND frame, ULONG flags) override;
    /// A short tone on the sound device (DosBeep), one pitch per kind.
    void alarm(ULONG type) override;

    /// The widget showing hwnd, nullptr when it has none.
    QWidget* widget(HWND hwnd) const;
    WindowView* view(HWND hwnd) const;
    /// The button a pull-down opens below: the menu window whose item holds it.
    QWidget* openerOf(HWND pulldown) const;
    bool isTracking() const { return m_input.isTracking(); }
    bool isPopupView(HWND hwnd) const;
    /// The icon the desktop shows for a frame without an icon of its own:
    /// the program's own (pm/qt/icon_conversion.h), so no window is iconless.
    const QIcon& programIcon() const { return m_programIcon; }
    /// The display went away (pm/qt/display_loss.h): ends what waits on
    /// Qt's events, such as a frame following the pointer.
    void displayWentAway();

private:
    WindowView* createView(HWND hwnd);
    void place(HWND hwnd);
    void placeChildren(HWND hwnd);
    void applyVisibility(HWND hwnd);
    void applyFocus(HWND hwnd);
    void restackTopLevels();

    std::unique_ptr<QApplication> m_app;
    QtHost* m_previous; // the instance before this one, again the instance after it
    std::unordered_map<HWND, WindowView*> m_views;
    FrameMetrics m_metrics;
    QIcon m_programIcon;
    InputRouter m_input;
};

} // namespace pm::qt
