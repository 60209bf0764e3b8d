// The main of the Qt host's tests: an offscreen display of a chosen size
// (and, where asked, Qt's scale factor) before the application object
// exists, so every test sees the same screen whatever machine it runs on.
//
// LETTERSUM_TEST_SCREEN_WIDTH / _HEIGHT give the screen in pels;
// LETTERSUM_TEST_SCALE, when defined, Qt's scale factor.
#include "pm/qt/host_application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir configDir;
    const QString configPath = configDir.filePath(QStringLiteral("screens.json"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly)) {
        return 2;
    }
    config.write(QStringLiteral("{\"screens\":[{\"name\":\"test\",\"x\":0,\"y\":0,"
                                "\"width\":%1,\"height\":%2,\"logicalDpi\":96}]}")
                     .arg(LETTERSUM_TEST_SCREEN_WIDTH)
                     .arg(LETTERSUM_TEST_SCREEN_HEIGHT)
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + configPath).toUtf8());
#ifdef LETTERSUM_TEST_SCALE
    qputenv("QT_SCALE_FACTOR", LETTERSUM_TEST_SCALE);
#endif
    // No session bus for the platform theme or accessibility to start.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    qunsetenv("QT_STYLE_OVERRIDE");

    testing::InitGoogleTest(&argc, argv);
    int qtArgc = 1;
    char name[] = "qt_test";
    char* qtArgv[] = {name, nullptr};
    // The host's own application object, as the program makes it.
    pm::qt::HostApplication app(qtArgc, qtArgv);
    return RUN_ALL_TESTS();
}
