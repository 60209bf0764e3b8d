// Connecting to a display: the platform chosen before the application
// object exists, and a clean failure (no abort) when no display answers.
#include "pm/host.h"
#include "pm/qt/display_probe.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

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

} // namespace
} // namespace pm::qt
