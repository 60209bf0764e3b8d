// The Qt host: makes every window of the model a Qt widget on a real
// display and feeds the user's input back into the model.
//
// Model windows map to views (pm/qt/window_view.h) by kind: frames and their
// title bar, system-menu and minimise buttons are drawn by us; entry fields
// are QLineEdits, push buttons QPushButtons, statics labels and drawn group
// boxes and icons; an open pull-down is a QMenu. The host places widgets
// (pels are Qt's logical pixels; the model's origin is lower-left), shows,
// enables and focuses them as the model says, and turns the keys the dialog
// manager owns (Tab, Esc, Enter, F1, arrows, Alt+Space) into model input.
//
// Not here: any rule of the window services. The host never decides what a
// key or click means beyond handing it to pm/input.h.
#pragma once

#include "pm/host.h"

#include <QApplication>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <memory>
#include <unordered_map>

class QEventLoop;
class QKeyEvent;

namespace pm::qt {

class WindowView;

class QtHost final : public QObject, public Host {
public:
    /// `app` is the application object the host created, or nullptr when it
    /// uses one that already exists (tests make their own).
    explicit QtHost(std::unique_ptr<QApplication> app);
    ~QtHost() override;

    /// The host while one exists.
    static QtHost* instance();

    Size screenSize() const override;
    DialogUnitScale dialogUnitScale(std::string_view fontNameSize) const override;
    FrameMetrics frameMetrics() const override;
    void windowCreated(HWND hwnd) override;
    void windowChanged(HWND hwnd, Change what) override;
    void windowDestroyed(HWND hwnd) override;
    bool waitForInput() override;
    void trackFrame(HWND frame, ULONG flags) override;

    /// The widget showing hwnd, nullptr when it has none.
    QWidget* widget(HWND hwnd) const;
    WindowView* view(HWND hwnd) const;
    /// The button a pull-down opens below: the menu window whose item holds it.
    QWidget* openerOf(HWND pulldown) const;
    bool isTracking() const { return m_trackLoop != nullptr; }
    bool isPopupView(HWND hwnd) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowView* createView(HWND hwnd);
    void place(HWND hwnd);
    void placeChildren(HWND hwnd);
    void applyVisibility(HWND hwnd);
    void applyFocus(HWND hwnd);
    void restackTopLevels();
    void nameFieldsByLabels(HWND parent);
    bool filterKey(QObject* watched, QKeyEvent* event);
    bool filterPointer(QObject* watched, QEvent* event);
    void followPointer(const QPoint& global);

    std::unique_ptr<QApplication> m_app;
    std::unordered_map<HWND, WindowView*> m_views;
    FrameMetrics m_metrics;

    // The pointer as the last mouse events left it, in global Qt pixels:
    // frame tracking starts from the press even when it begins late.
    QPoint m_pressGlobal;
    QPoint m_pointerGlobal;
    bool m_button1Down = false;

    QEventLoop* m_trackLoop = nullptr;
    HWND m_trackFrame = NULLHANDLE;
    QPoint m_trackStart;
    LONG m_trackX = 0;
    LONG m_trackY = 0;
};

} // namespace pm::qt
