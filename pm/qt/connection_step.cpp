#include "pm/qt/connection_step.h"

#include "pm/pm.h"

#include <QByteArray>
#include <QString>
#include <csignal>
#include <unistd.h>
#include <vector>

namespace pm::qt {
namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int line;
    QString text;
};

// The step is entered once, on the one thread, before anything else of Qt
// runs: plain globals serve.
bool s_inStep = false;
std::vector<HeldMessage> s_held;

// What the application does when WinInitialize fails: its start-up
// failure signal for the first step (one tone per step, 2000 Hz for the
// first), then DosExit with the step's number.
constexpr ULONG kNoDisplayTone = 2000;
constexpr ULONG kToneDuration = 100;
constexpr ULONG kAfterTone = 50;
constexpr ULONG kNoDisplayExitCode = 1;

[[noreturn]] void endAsWithoutDisplay() {
    // Safe to do from inside Qt's message handler, with Qt's plugin loading
    // below on the stack: nothing returns into Qt, and nothing of Qt is
    // used or taken apart. DosExit ends the process with _exit, so no exit
    // handler or static destructor runs over the half-built application
    // object, and no lock Qt holds here is ever waited for. The tone goes
    // to the sound device, which Qt does not use. Nothing but this step
    // exists yet: WinInitialize is the program's first call of the layer, so
    // no window, queue or profile is left behind, and the messages held
    // back are dropped, as a failed start shows nothing but its tone.
    DosBeep(kNoDisplayTone, kToneDuration);
    DosSleep(kAfterTone);
    DosExit(EXIT_PROCESS, kNoDisplayExitCode);
}

// Qt's xcb plugin uses some of the display's replies without checking them
// while it connects: a display that goes away in the middle (the server
// killed a moment after it accepted the connection) makes it read through a
// null reply. That is the same failure as a display that turned Qt away,
// met a little later, so it ends the same way; a signal handler may call
// only async-signal-safe functions, so without the tone (the sound device's
// library is not one). Only while the step runs: Qt's code alone runs then.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS};
struct sigaction s_previousFault[std::size(kFaultSignals)];

extern "C" void endOnFault(int) {
    _exit(int(kNoDisplayExitCode));
}

void guardFaults() {
    struct sigaction action = {};
    action.sa_handler = endOnFault;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kFaultSignals); ++i) {
        sigaction(kFaultSignals[i], &action, &s_previousFault[i]);
    }
}

void unguardFaults() {
    for (std::size_t i = 0; i < std::size(kFaultSignals); ++i) {
        sigaction(kFaultSignals[i], &s_previousFault[i], nullptr);
    }
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg && s_inStep) {
        // Qt would abort once this returns.
        endAsWithoutDisplay();
    }
    s_held.push_back({type, QByteArray(context.category), QByteArray(context.file),
                      QByteArray(context.function), context.line, text});
}

void replay(QtMessageHandler previous) {
    for (const HeldMessage& held : s_held) {
        const QMessageLogContext context(
            held.file.isEmpty() ? nullptr : held.file.constData(), held.line,
            held.function.isEmpty() ? nullptr : held.function.constData(),
            held.category.isEmpty() ? nullptr : held.category.constData());
        if (previous != nullptr) {
            previous(held.type, context, held.text);
        }
    }
    s_held.clear();
}

} // namespace

std::unique_ptr<QApplication> connectOnce(const std::function<QApplication*()>& create) {
    const QtMessageHandler previous = qInstallMessageHandler(holdMessage);
    s_inStep = true;
    guardFaults();
    QApplication* app = create();
    unguardFaults();
    s_inStep = false;
    qInstallMessageHandler(previous);
    replay(previous);
    return std::unique_ptr<QApplication>(app);
}

} // namespace pm::qt
