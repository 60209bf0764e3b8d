// Connects the Qt host to a display: finds a display that answers
// (pm/qt/display_probe.h), sets up Qt's environment for it, and creates the
// application object in the connection step (pm/qt/connection_step.h), so
// that a display that turns Qt away ends the program as no display does,
// never by an abort; then watches for the display going away
// (pm/qt/display_loss.h). A test that made its own application object gets
// a host on that one.

#include "pm/host.h"
#include "pm/qt/connection_step.h"
#include "pm/qt/display_loss.h"
#include "pm/qt/display_probe.h"
#include "pm/qt/host_application.h"
#include "pm/qt/qt_host.h"
#include "pm/qt/qt_host_factory.h"

#include <QApplication>

std::unique_ptr<pm::Host> pm::qt::connectHost() {
    if (QCoreApplication::instance() != nullptr) {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
            return nullptr;
        }
        return std::make_unique<qt::QtHost>(nullptr);
    }
    const qt::PlatformChoice choice = qt::choosePlatform();
    if (!choice.reachable) {
        return nullptr;
    }
    // The watch for a display that goes away needs Qt's glib event
    // dispatcher (pm/qt/display_loss.h), which is Qt's default.
    qunsetenv("QT_NO_GLIB");
    if (!choice.platform.empty()) {
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(choice.platform));
    }
    if (choice.waylandSocket >= 0) {
        // The Wayland client library takes this connection instead of
        // making a new one, and clears the variable.
        qputenv("WAYLAND_SOCKET", QByteArray::number(choice.waylandSocket));
    }
    // The program takes no options: Qt sees only the program's name, so no
    // -platform, -style or the like can come from the user's command line.
    static int argc = 1;
    static char name[] = "lettersum";
    static char* argv[] = {name, nullptr};
    // Wayland matches windows to the desktop entry by the desktop id, the
    // app id Qt gives it. X11 shows the class of WM_CLASS where it has no
    // entry to ask (Alt+Tab), and matches the entry by its StartupWMClass:
    // Qt takes the class from the application name, the instance from the
    // program's name ("lettersum"), and AT-SPI the application's name too.
    QCoreApplication::setApplicationName(QStringLiteral(PM_QT_WINDOW_CLASS));
    QGuiApplication::setDesktopFileName(QStringLiteral(PM_QT_DESKTOP_ID));
    // The display may still turn Qt's own connection away, or the plugin
    // fail to load: the process then ends as without a display, never by an
    // abort (pm/qt/connection_step.h).
    std::unique_ptr<QApplication> app =
        qt::connectOnce([]() -> QApplication* { return new qt::HostApplication(argc, argv); });
    auto host = std::make_unique<qt::QtHost>(std::move(app));
    qt::watchDisplayConnection([] {
        if (qt::QtHost* current = qt::QtHost::instance()) {
            current->displayWentAway();
        }
    });
    return host;
}
