// One key press in the main dialog's entry field until both result fields
// show the new numbers, in process on Qt's offscreen platform: the Qt key
// event, the QLineEdit's edit, the model's EN_CHANGE, the dialog procedure's
// analysis and both result widgets updated. Goal: under a millisecond.
//
// The same key followed by the repaint it causes, beside a lone QLineEdit
// taking the same key in the same process: the painting work of the
// dialog against the smallest program's, without a display's noise (run
// it under valgrind --tool=callgrind for instruction counts per repaint).
#include "pm/pm.h"
#include "pm/qt/qt_host.h"
#include "pm/win/window.h"
#include "resources/dlg.h"
#include "shell/main_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ranges>
#include <string>

namespace {

// Counts the paint events of every widget, to prove that a repaint ran.
class PaintCounter final : public QObject {
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        m_paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    long paints() const { return m_paints; }

private:
    long m_paints = 0;
};

// One key, and with `repaint` the update requests it caused. Kept out of
// line so that callgrind counts exactly these keys (see main).
[[gnu::noinline]] void oneKey(QLineEdit* field, Qt::Key key, bool repaint) {
    QTest::keyClick(field, key);
    if (repaint) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
}

// Types and deletes in turn, so the text keeps its length, once for each
// step of `keys`. A few keys go first unmeasured: the first 'a' and the
// first digits of a result are drawn into the glyph cache once.
template <class Keys>
long typeKeys(Keys&& keys, QLineEdit* field, bool repaint) {
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(field, i % 2 == 0 ? Qt::Key_A : Qt::Key_Backspace);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    PaintCounter counter;
    int i = 0;
    for ([[maybe_unused]] auto _ : keys) {
        oneKey(field, i++ % 2 == 0 ? Qt::Key_A : Qt::Key_Backspace, repaint);
    }
    return counter.paints();
}

void typeInTurn(benchmark::State& state, QLineEdit* field, bool repaint) {
    const long paints = typeKeys(state, field, repaint);
    state.counters["paints_per_key"] =
        benchmark::Counter(double(paints), benchmark::Counter::kAvgIterations);
    if (repaint && paints == 0) {
        state.SkipWithError("no widget repainted");
    }
}

void keyPressInMainDialog(benchmark::State& state, bool repaint) {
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
    typeInTurn(state, text, repaint);
    benchmark::DoNotOptimize(compound->text().size() + single->text().size());
    if (compound->text().isEmpty() || single->text().isEmpty()) {
        state.SkipWithError("the result fields stayed empty");
    }
    WinDestroyWindow(dialog);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}
void BM_KeyPressToBothResults(benchmark::State& state) {
    keyPressInMainDialog(state, false);
}
BENCHMARK(BM_KeyPressToBothResults)->Unit(benchmark::kMicrosecond);

void BM_KeyPressAndRepaint(benchmark::State& state) {
    keyPressInMainDialog(state, true);
}
BENCHMARK(BM_KeyPressAndRepaint)->Unit(benchmark::kMicrosecond);

void BM_MinimalLineEditKeyPressAndRepaint(benchmark::State& state) {
    QLineEdit edit;
    edit.show();
    edit.setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(&edit, QStringLiteral("Lettersum for everyone"));
    typeInTurn(state, &edit, true);
}
BENCHMARK(BM_MinimalLineEditKeyPressAndRepaint)->Unit(benchmark::kMicrosecond);

// bench_qt_keypress --profile-keys N dialog|lineedit types N keys with their
// repaints into the main dialog or the lone line edit and ends, for
//   valgrind --tool=callgrind --toggle-collect='*oneKey*' bench_qt_keypress ...
// whose instruction count divided by N is the cost of one key.
int profileKeys(int keys, const std::string& target) {
    if (target == "lineedit") {
        QLineEdit edit;
        edit.show();
        edit.setFocus();
        QCoreApplication::processEvents();
        QTest::keyClicks(&edit, QStringLiteral("Lettersum for everyone"));
        return typeKeys(std::views::iota(0, keys), &edit, true) > 0 ? 0 : 1;
    }
    const HAB hab = WinInitialize(0);
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    const HWND dialog =
        WinLoadDlg(HWND_DESKTOP, NULLHANDLE, MainDlgProc, NULLHANDLE, IDD_MAIN, nullptr);
    auto* text = qobject_cast<QLineEdit*>(
        pm::qt::QtHost::instance()->widget(WinWindowFromID(dialog, IDC_TEXT)));
    int result = 1;
    if (text != nullptr) {
        QCoreApplication::processEvents();
        QTest::keyClicks(text, QStringLiteral("Lettersum for everyone"));
        result = typeKeys(std::views::iota(0, keys), text, true) > 0 ? 0 : 1;
    }
    WinDestroyWindow(dialog);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    int qtArgc = 1;
    char name[] = "bench_qt_keypress";
    char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    if (argc == 4 && std::string(argv[1]) == "--profile-keys") {
        return profileKeys(std::atoi(argv[2]), argv[3]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
