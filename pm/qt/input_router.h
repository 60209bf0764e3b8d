// The user's keys and pointer on the way into the model. An application
// event filter sees every key and mouse event of the host's widgets: the
// keys the dialog manager and the frames own (Tab, Shift+Tab, Esc, Enter,
// F1, arrows, and the system-menu keys Alt+Space, F10, Shift+F10 and the Menu
// key) go to the model instead of to Qt, and input to the owner of a running
// modal dialog is dropped. Everything else (typing
// into a field, clicking a button) the widgets handle and report themselves.
//
// It also tracks a frame moving with the pointer (WM_TRACKFRAME): from the
// press, even when the model starts tracking only after the pointer moved
// or was released, until button 1 comes up; Esc puts the frame back. Where
// the program cannot place windows (Wayland) the compositor is asked to
// move the window instead. A move asked for by a key (the system menu's
// Move chosen from the keyboard) is a keyboard move: the arrows move the
// frame 8 pels a step (1 with Ctrl), Enter keeps the place, Esc puts it
// back, and no key reaches a control meanwhile; under an X11 window manager
// that offers its own keyboard move (_NET_WM_MOVERESIZE), that one runs.
#pragma once

#include "pm/pm.h"

#include <QObject>
#include <QPoint>

class QEventLoop;
class QKeyEvent;

namespace pm::qt {

class QtHost;

inline constexpr LONG kKeyboardMoveStep = 8;

class InputRouter final : public QObject {
public:
    explicit InputRouter(QtHost& host);
    ~InputRouter() override;

    void trackFrame(HWND frame, ULONG flags);
    bool isTracking() const { return m_trackLoop != nullptr; }
    /// Ends a frame's following the pointer, if one is going on.
    void endTracking();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool filterKey(QObject* watched, QKeyEvent* event);
    bool filterPointer(QObject* watched, QEvent* event);
    void followPointer(const QPoint& global);
    void moveByKey(const QKeyEvent* event);

    QtHost& m_host;

    // The pointer as the last mouse events left it, in global Qt pixels.
    QPoint m_pressGlobal;
    QPoint m_pointerGlobal;
    bool m_button1Down = false;
    bool m_lastInputWasKey = false;
    bool m_keyboardTrack = false;

    QEventLoop* m_trackLoop = nullptr;
    HWND m_trackFrame = NULLHANDLE;
    QPoint m_trackStart;
    LONG m_trackX = 0;
    LONG m_trackY = 0;
};

} // namespace pm::qt
