// Who decides a top-level frame's size and position. The model does: a
// frame without a sizing border has one size, and the desktop is told so
// (equal minimum and maximum size, which window managers read as "cannot be
// resized or maximised"). What a window manager forces on a frame anyway
// (maximising, tiling, fitting, a resize of its own) is undone: the frame
// goes back to the model's place and size, and the model never hears of it,
// so it is never saved. A window manager that only moves a frame (a move
// key or a drag of its own) moves it in the model too.
#pragma once

#include "pm/pm.h"

#include <QElapsedTimer>
#include <QSize>

class QWidget;

namespace pm {
struct Window;
}

namespace pm::qt {

/// Whether the frame's size is the model's alone: no sizing border.
bool hasFixedSize(const Window& frame);

/// Sets the size constraints of a top-level frame's widget for `size`.
void constrainTopLevelSize(QWidget* widget, const Window& frame, QSize size);

/// Looks at a top-level frame after the window system changed its geometry
/// or state, once the burst of events is over.
class ForcedGeometryCheck {
public:
    explicit ForcedGeometryCheck(QWidget* frame) : m_frame(frame) {}

    /// Asks for a look at the frame once the events now queued are handled.
    void schedule();

private:
    void check();
    bool mayUndo();
    void lookAgainWhenTheRateWindowEnds();

    QWidget* m_frame;
    bool m_pending = false;
    // A window manager that insists would otherwise be answered forever:
    // at most a few undos a second, and one more look when the second is
    // over.
    QElapsedTimer m_undoWindow;
    int m_undosInWindow = 0;
    bool m_lookAgainPending = false;
};

} // namespace pm::qt
