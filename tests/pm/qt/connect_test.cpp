// Connecting to a display: the platform chosen before the application
// object exists, and a clean failure (no abort) when no display answers.
#include "pm/host.h"
#include "pm/qt/display_probe.h"
#include "pm/qt/qt_host_factory.h"
#include "support/child_process.h"

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace pm::qt {
namespace {

void clearDisplays() {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
}

TEST(ChoosePlatform, NoDisplayAtAllIsUnreachable) {
    clearDisplays();
    const PlatformChoice choice = choosePlatform();
    EXPECT_FALSE(choice.reachable);
}

TEST(ChoosePlatform, AnX11DisplayNobodyServesIsUnreachable) {
    clearDisplays();
    setenv("DISPLAY", ":97", 1);
    EXPECT_FALSE(x11DisplayReachable());
    EXPECT_FALSE(choosePlatform().reachable);
}

TEST(ChoosePlatform, XcbAskedForWithoutAServerIsUnreachable) {
    clearDisplays();
    setenv("DISPLAY", ":97", 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    EXPECT_FALSE(choosePlatform().reachable);
}

TEST(ChoosePlatform, AWaylandSocketNobodyServesIsUnreachable) {
    clearDisplays();
    setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
    setenv("WAYLAND_DISPLAY", "wayland-97", 1);
    EXPECT_FALSE(waylandDisplayReachable());
    EXPECT_FALSE(choosePlatform().reachable);
}

TEST(ChoosePlatform, APlatformWithoutServerIsKeptAsGiven) {
    clearDisplays();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const PlatformChoice choice = choosePlatform();
    EXPECT_TRUE(choice.reachable);
    EXPECT_EQ("offscreen", choice.platform);
}

TEST(ConnectHost, NoDisplayGivesNoHostAndNoApplication) {
    clearDisplays();
    setenv("DISPLAY", ":97", 1);
    EXPECT_EQ(nullptr, connectHost());
    EXPECT_EQ(nullptr, QCoreApplication::instance());
}

TEST(ConnectHost, WinInitializeFailsWithoutDisplay) {
    clearDisplays();
    EXPECT_EQ(NULLHANDLE, WinInitialize(0));
    EXPECT_EQ(nullptr, QCoreApplication::instance());
}

TEST(ConnectHost, TheApplicationSeesNoArgumentsOfTheUser) {
    clearDisplays();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    const std::unique_ptr<Host> host = connectHost();
    ASSERT_NE(nullptr, host);
    ASSERT_NE(nullptr, QCoreApplication::instance());
    EXPECT_EQ(QStringList{QStringLiteral("lettersum")}, QCoreApplication::arguments());
    EXPECT_EQ(QStringLiteral("offscreen"), QGuiApplication::platformName());
}

// A child process that tries to connect: how it ended, and in its report
// what it wrote on its standard error.
testsupport::ChildEnd connectInChild() {
    return testsupport::runInChild([](int report) {
        dup2(report, STDERR_FILENO);
        const std::unique_ptr<Host> host = connectHost();
        // A second attempt after a failed one must fail too, at once.
        const bool again = host == nullptr && connectHost() == nullptr;
        return host == nullptr ? (again ? 10 : 11) : 12;
    });
}

TEST(ConnectHost, APlatformPluginThatCannotLoadGivesNoHostAndNoAbort) {
    clearDisplays();
    setenv("QT_QPA_PLATFORM", "nonexistent", 1);
    const testsupport::ChildEnd end = connectInChild();
    EXPECT_EQ(0, end.signal) << "the child was killed by a signal";
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(10, end.code) << "11: a second attempt connected; 12: the first connected";
    EXPECT_EQ("", end.report) << "Qt's messages of a failed connection are not shown";
}

TEST(ConnectHost, MessagesOfASuccessfulConnectionStillReachTheHandler) {
    clearDisplays();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    // Makes Qt report, while it connects, which plugins it looks at.
    setenv("QT_DEBUG_PLUGINS", "1", 1);
    static std::vector<std::string> seen;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            seen.push_back(text.toStdString());
        });
    const std::unique_ptr<Host> host = connectHost();
    qInstallMessageHandler(previous);
    unsetenv("QT_DEBUG_PLUGINS");
    ASSERT_NE(nullptr, host);
    const bool offscreenNamed = std::any_of(seen.begin(), seen.end(), [](const std::string& text) {
        return text.find("offscreen") != std::string::npos;
    });
    EXPECT_TRUE(offscreenNamed) << seen.size() << " messages, none about the offscreen plugin";
}

} // namespace
} // namespace pm::qt
