#include "pm/qt/connection_step.h"

#include <QByteArray>
#include <QString>
#include <csetjmp>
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
sigjmp_buf s_leaveStep;
bool s_inStep = false;
bool s_failed = false;
std::vector<HeldMessage> s_held;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg && s_inStep) {
        // Qt would abort once this returns. Only the frames of the plugin
        // loading lie between here and the step, and the process ends
        // soon after, so what they hold is left as it is.
        siglongjmp(s_leaveStep, 1);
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
    if (s_failed) {
        return nullptr;
    }
    const QtMessageHandler previous = qInstallMessageHandler(holdMessage);
    // Volatile: read again after a jump back into this frame.
    QApplication* volatile app = nullptr;
    if (sigsetjmp(s_leaveStep, 0) == 0) {
        s_inStep = true;
        app = create();
    } else {
        app = nullptr;
        s_failed = true;
    }
    s_inStep = false;
    qInstallMessageHandler(previous);
    if (app == nullptr) {
        s_held.clear();
        return nullptr;
    }
    replay(previous);
    return std::unique_ptr<QApplication>(app);
}

bool connectionStepFailed() {
    return s_failed;
}

} // namespace pm::qt
