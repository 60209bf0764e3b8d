// One key press in the main dialog's entry field until both result fields
// show the new numbers, in process on Qt's offscreen platform: the Qt key
// event, the QLineEdit's edit, the model's EN_CHANGE, the dialog procedure's
// analysis and both result widgets updated. Goal: under a millisecond.
#include "pm/pm.h"
#include "pm/qt/qt_host.h"
#include "pm/win/window.h"
#include "resources/dlg.h"
#include "shell/main_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>
#include <benchmark/benchmark.h>

namespace {

void BM_KeyPressToBothResults(benchmark::State& state) {
    const HAB hab = WinInitialize(0);
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    const HWND dialog =
        WinLoadDlg(HWND_DESKTOP, NULLHANDLE, MainDlgProc, NULLHANDLE, IDD_MAIN, nullptr);
    auto* host = pm::qt::QtHost::instance();
    auto* text = qobject_cast<QLineEdit*>(host->widget(WinWindowFromID(dialog, IDC_TEXT)));
    auto* compound = qobject_cast<QLineEdit*>(host->widget(WinWindowFromID(dialog, IDC_COMPOUND)));
    auto* single = qobject_cast<QLineEdit*>(host->widget(WinWindowFromID(dialog, IDC_SINGLE)));
    if (text == nullptr || compound == nullptr || single == nullptr) {
        state.SkipWithError("the main dialog has no widgets");
        return;
    }
    QCoreApplication::processEvents();
    QTest::keyClicks(text, QStringLiteral("Lettersum for everyone"));
    int i = 0;
    for (auto _ : state) {
        // Typing and deleting in turn keeps the text the same length.
        if (i++ % 2 == 0) {
            QTest::keyClick(text, Qt::Key_A);
        } else {
            QTest::keyClick(text, Qt::Key_Backspace);
        }
        benchmark::DoNotOptimize(compound->text().size() + single->text().size());
    }
    if (compound->text().isEmpty() || single->text().isEmpty()) {
        state.SkipWithError("the result fields stayed empty");
    }
    WinDestroyWindow(dialog);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}
BENCHMARK(BM_KeyPressToBothResults)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    int qtArgc = 1;
    char name[] = "bench_qt_keypress";
    char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
