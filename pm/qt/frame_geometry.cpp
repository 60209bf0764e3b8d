#include "pm/qt/frame_geometry.h"

#include "pm/qt/desktop_integration.h"
#include "pm/qt/geometry.h"
#include "pm/qt/qt_host.h"
#include "pm/qt/window_view.h"
#include "pm/win/window.h"

#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace pm::qt {
namespace {

constexpr Qt::WindowStates kForcedStates = Qt::WindowMaximized | Qt::WindowFullScreen;
constexpr int kUndosPerSecond = 4;
constexpr qint64 kRateWindowMs = 1000;

} // namespace

bool hasFixedSize(const Window& frame) {
    return (frame.style & FS_SIZEBORDER) == 0;
}

void constrainTopLevelSize(QWidget* widget, const Window& frame, QSize size) {
    if (hasFixedSize(frame)) {
        if (widget->minimumSize() != size || widget->maximumSize() != size) {
            widget->setFixedSize(size);
        }
    } else {
        widget->setMinimumSize(0, 0);
        widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void ForcedGeometryCheck::schedule() {
    if (m_pending) {
        return;
    }
    m_pending = true;
    QTimer::singleShot(0, m_frame, [this] {
        m_pending = false;
        check();
    });
}

bool ForcedGeometryCheck::mayUndo() {
    if (!m_undoWindow.isValid() || m_undoWindow.elapsed() > kRateWindowMs) {
        m_undoWindow.start();
        m_undosInWindow = 0;
    }
    return ++m_undosInWindow <= kUndosPerSecond;
}

void ForcedGeometryCheck::lookAgainWhenTheRateWindowEnds() {
    // The last request of a burst may be one that went unanswered: what it
    // left (a full screen, say) is undone as soon as answering is allowed.
    if (m_lookAgainPending) {
        return;
    }
    m_lookAgainPending = true;
    const qint64 left = std::max<qint64>(0, kRateWindowMs - m_undoWindow.elapsed()) + 1;
    QTimer::singleShot(int(left), m_frame, [this] {
        m_lookAgainPending = false;
        check();
    });
}

void ForcedGeometryCheck::check() {
    QtHost* host = QtHost::instance();
    const HWND hwnd = hwndOfWidget(m_frame);
    const Window* window = findWindow(hwnd);
    if (host == nullptr || window == nullptr || window->isMinimized() || m_frame->isMinimized() ||
        host->isTracking()) {
        return;
    }
    const bool stateForced = (m_frame->windowState() & kForcedStates) != 0;
    const bool sizeForced =
        hasFixedSize(*window) && m_frame->size() != QSize(int(window->cx), int(window->cy));
    if (stateForced || sizeForced) {
        if (!mayUndo()) {
            lookAgainWhenTheRateWindowEnds();
            return;
        }
        if (stateForced) {
            m_frame->setWindowState(m_frame->windowState() & ~kForcedStates);
        }
        // Back to where and how large the model has it.
        host->windowChanged(hwnd, Change::Position);
        return;
    }
    // Moved alone: by a window manager, since nothing else moves our
    // frames behind the model's back; the model follows.
    if (!windowManagerRunning()) {
        return;
    }
    const ModelRect placed = modelRectFromQt(m_frame->geometry(), host->screenSize().cy);
    if (placed.x != window->x || placed.y != window->y) {
        WinSetWindowPos(hwnd, HWND_TOP, placed.x, placed.y, 0, 0, SWP_MOVE);
    }
}

} // namespace pm::qt
