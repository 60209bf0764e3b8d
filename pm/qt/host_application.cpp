#include "pm/qt/host_application.h"

#include "pm/qt/announcer.h"

namespace pm::qt {

HostApplication::HostApplication(int& argc, char** argv) : QApplication(argc, argv) {
}

bool HostApplication::notify(QObject* receiver, QEvent* event) {
    // Spontaneous: from the window system, not a copy that a filter posts
    // again once it let the key go.
    if (event->spontaneous() &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        Announcer::keyArrived();
    }
    return QApplication::notify(receiver, event);
}

} // namespace pm::qt
