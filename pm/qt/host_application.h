// The application object of the Qt host: a QApplication that sees each key
// the moment it arrives from the window system, before any event filter.
// A screen reader's bridge filters every key and holds it until the reader
// has answered (up to 100 ms), so the widgets hear of a key later than the
// user pressed it; the announcers (pm/qt/announcer.h) count their pause from
// the arrival instead. It changes nothing about where events go.
#pragma once

#include <QApplication>

namespace pm::qt {

class HostApplication final : public QApplication {
public:
    HostApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace pm::qt
