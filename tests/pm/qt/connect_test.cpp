// Connecting to a display: the platform chosen before the application
// object exists, and a clean failure (no abort) when no display answers.
#include "pm/dos/kernel.h"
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

// Checks how a platform is picked from the environment and what connecting makes of that choice.
// Each test calls clearDisplays first, because the variables belong to the whole test process and
// would otherwise carry over from the test before, and then sets just what its case needs. The
// ChoosePlatform tests look at the returned choice alone; the ConnectHost tests go on to connect
// and look at the host, the application object or Qt's messages. connectInChild does the
// connecting in a child process, so that an exit or a signal there can be examined without ending
// the test program.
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
    // The test rests on no X server answering as display 97 on the machine that runs it.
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
    // A relative WAYLAND_DISPLAY is looked up under this directory, so a directory that does not
    // exist rules out a socket of that name.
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
    // The instance is one for the whole process, so this also needs that no earlier test in the
    // same process left an application behind.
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
// what it wrote on its standard error (its tones among it, in the order
// they come).
testsupport::ChildEnd connectInChild() {
    return testsupport::runInChild([](int report) {
        // With the report in place of standard error, Qt's messages and the tones share one stream
        // and keep their order.
        dup2(report, STDERR_FILENO);
        setToneSink([](ULONG frequency, ULONG duration) {
            const std::string tone =
                "tone " + std::to_string(frequency) + " " + std::to_string(duration) + "\n";
            [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, tone.data(), tone.size());
        });
        const std::unique_ptr<Host> host = connectHost();
        // Neither value is the 1 that the test below expects: that code shows the process ended
        // inside connectHost, before this line.
        return host == nullptr ? 11 : 12;
    });
}

TEST(ConnectHost, APlatformPluginThatCannotLoadEndsAsWithoutDisplayAndNoAbort) {
    clearDisplays();
    setenv("QT_QPA_PLATFORM", "nonexistent", 1);
    const testsupport::ChildEnd end = connectInChild();
    EXPECT_EQ(0, end.signal) << "the child was killed by a signal";
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(1, end.code) << "12: it connected";
    EXPECT_EQ("tone 2000 100\n", end.report)
        << "one tone, and none of Qt's messages of a failed connection";
}

TEST(ConnectHost, MessagesOfASuccessfulConnectionStillReachTheHandler) {
    clearDisplays();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    // Makes Qt report, while it connects, which plugins it looks at.
    setenv("QT_DEBUG_PLUGINS", "1", 1);
    // A QtMessageHandler is a plain function pointer, so the lambda cannot capture; a static
    // vector is within its reach without that.
    static std::vector<std::string> seen;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            seen.push_back(text.toStdString());
        });
    const std::unique_ptr<Host> host = connectHost();
    // The handler and the variable are put back before the first ASSERT, which would leave the
    // test early and keep both in force for later tests.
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
