/*
 * Sets up what the Qt host tests share: two extra dialogs, a resource table that offers them
 * beside the application's own, and a dialog procedure that records messages. The fixture installs
 * that table, opens the model's session and queue, and hands tests dialogs that have settled,
 * because its loaders end in pump(). Recorded messages go to one list for the whole program, which
 * SetUp empties. TearDown removes the windows while their queue still exists, and only then closes
 * the session.
 */
#include "qt_test_support.h"

#include "pm/res/resource.h"
#include "pm/win/message_queue.h"
#include "resources/dlg.h"
#include "resources/resources.h"
#include "shell/main_dialog.h"

#include <QApplication>
#include <QCoreApplication>

namespace pm::qt::test {
namespace {

constexpr ULONG kFrameStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER;
constexpr ULONG kControlsFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_NOBYTEALIGN;
constexpr ULONG kBareFlags = FCF_NOBYTEALIGN;
// The 10 is the edit limit: of twelve characters inserted, the field keeps the first ten.
constexpr ENTRYFDATA kLimit10 = {12, 10, 0, 0, 0};

// The first item is the frame, the others its children. Their order matters: kLimitedField is the
// first item with WS_TABSTOP, so it has the focus after loading.
constexpr DialogItem kControlsItems[] = {
    {WC_FRAME, kControlsDialog, "Controls", kFrameStyle, 0, 0, 200, 120, {}, &kControlsFlags},
    {WC_STATIC,
     kGroupBox,
     "Group",
     SS_GROUPBOX | WS_GROUP | WS_VISIBLE,
     5,
     70,
     190,
     30,
     {"9.WarpSans Bold", {}}},
    {WC_ENTRYFIELD,
     kLimitedField,
     "",
     ES_LEFT | ES_MARGIN | WS_TABSTOP | WS_VISIBLE,
     15,
     78,
     120,
     8,
     {},
     &kLimit10},
    {WC_STATIC,
     kFieldLabel,
     "Result",
     SS_TEXT | DT_RIGHT | DT_VCENTER | WS_GROUP | WS_VISIBLE,
     10,
     55,
     50,
     8,
     {"9.WarpSans", {}}},
    {WC_ENTRYFIELD, kReadOnlyField, "42",
     ES_CENTER | ES_MARGIN | ES_READONLY | WS_TABSTOP | WS_VISIBLE, 65, 55, 20, 8},
    {WC_ENTRYFIELD, kRightField, "r", ES_RIGHT | ES_MARGIN | WS_TABSTOP | WS_VISIBLE, 100, 55, 40,
     8},
    {WC_STATIC,
     kWrappedText,
     "A longer sentence that has to wrap within its box",
     SS_TEXT | DT_CENTER | DT_WORDBREAK | WS_VISIBLE,
     10,
     25,
     80,
     25,
     {"10.Tms Rmn", kWrappedTextColour}},
    {WC_BUTTON, kOkButton, "~OK",
     BS_PUSHBUTTON | BS_DEFAULT | BS_NOPOINTERFOCUS | WS_GROUP | WS_VISIBLE, 100, 5, 40, 12},
    {WC_BUTTON, kPlainButton, "Plain", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 150, 5, 40, 12},
};

constexpr DialogItem kBareItems[] = {
    {WC_FRAME, kBareDialog, "Bare", kFrameStyle, 0, 0, 160, 90, {}, &kBareFlags},
    {WC_STATIC, 0xFFFF, "Body text", SS_TEXT | DT_CENTER | DT_VCENTER | WS_VISIBLE, 1, 40, 158, 12},
    {WC_BUTTON, DID_OK, "OK",
     BS_PUSHBUTTON | BS_DEFAULT | BS_NOPOINTERFOCUS | WS_GROUP | WS_VISIBLE, 60, 10, 40, 12},
};

const ResourceTable& testResources() {
    const ResourceTable& app = lettersum::lettersumResources();
    static const DialogTemplate dialogs[] = {
        lettersum::mainDialogTemplate(),
        lettersum::productInfoTemplate(),
        {kControlsDialog, kControlsItems},
        {kBareDialog, kBareItems},
    };
    // Static, because the registry is handed only the table's address and look-ups read it long
    // after this call.
    static const ResourceTable table = {dialogs,        app.strings,       app.messages,
                                        app.helpTables, app.helpSubtables, app.binaries};
    return table;
}

} // namespace

std::vector<Received>& received() {
    static std::vector<Received> messages;
    return messages;
}

// The pointer leads into the vector of received(), so the next recorded message or a clear can
// leave it dangling.
const Received* firstCommand() {
    for (const Received& r : received()) {
        if (r.msg == WM_COMMAND) {
            return &r;
        }
    }
    return nullptr;
}

MRESULT recordingDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CONTROL:
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_BUTTON1DOWN:
        received().push_back({hwnd, msg, LONGFROMMP(mp1), LONGFROMMP(mp2)});
        break;
    default:
        break;
    }
    // Recording is kept apart from answering, so a message such as WM_SYSCOMMAND can be noted and
    // still reach WinDefDlgProc.
    switch (msg) {
    case WM_CONTROL:
        return nullptr;
    case WM_COMMAND:
        // Other commands, DID_OK included, are swallowed, so the dialog stays up for the test to
        // inspect.
        if (SHORT1FROMMP(mp1) == DID_CANCEL) {
            WinDismissDlg(hwnd, DID_CANCEL);
        }
        return nullptr;
    case WM_BUTTON1DOWN:
        // The upper 16 bits of mp2 are cut off before TF_MOVE is added, so they cannot reach the
        // tracking request as flags.
        return WinSendMsg(hwnd, WM_TRACKFRAME, MPFROMLONG((LONGFROMMP(mp2) & 0xFFFF) | TF_MOVE),
                          nullptr);
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

void QtHostTest::SetUp() {
    received().clear();
    setExecutableResources(&testResources());
    m_hab = WinInitialize(0);
    ASSERT_NE(NULLHANDLE, m_hab);
    m_hmq = WinCreateMsgQueue(m_hab, 0);
    ASSERT_NE(NULLHANDLE, m_hmq);
    // qtHost() and widgetOf() dereference this pointer unchecked, so it is asserted before a test
    // body runs.
    ASSERT_NE(nullptr, QtHost::instance());
}

void QtHostTest::TearDown() {
    for (HWND hwnd : topLevelWindows()) {
        WinDestroyWindow(hwnd);
    }
    pump();
    // GoogleTest calls TearDown even after a failed assertion in SetUp, so either handle may still
    // be null here.
    if (m_hmq != NULLHANDLE) {
        WinDestroyMsgQueue(m_hmq);
    }
    if (m_hab != NULLHANDLE) {
        WinTerminate(m_hab);
    }
    setExecutableResources(&lettersum::lettersumResources());
}

HWND QtHostTest::loadDialog(USHORT id, PFNWP procedure, HWND owner) {
    const HWND dialog = WinLoadDlg(HWND_DESKTOP, owner, procedure, NULLHANDLE, id, nullptr);
    pump();
    return dialog;
}

HWND QtHostTest::loadDialogAt(USHORT id, LONG x, LONG y) {
    const HWND dialog = loadDialog(id);
    // With SWP_MOVE alone the zero width and height are ignored.
    WinSetWindowPos(dialog, HWND_TOP, x, y, 0, 0, SWP_MOVE);
    pump();
    return dialog;
}

void MainDialogTest::SetUp() {
    QtHostTest::SetUp();
    m_dialog = loadDialog(IDD_MAIN, MainDlgProc);
    ASSERT_NE(NULLHANDLE, m_dialog);
    m_text = qobject_cast<QLineEdit*>(widgetOf(item(m_dialog, IDC_TEXT)));
    m_compound = qobject_cast<QLineEdit*>(widgetOf(item(m_dialog, IDC_COMPOUND)));
    m_single = qobject_cast<QLineEdit*>(widgetOf(item(m_dialog, IDC_SINGLE)));
    ASSERT_NE(nullptr, m_text);
    ASSERT_NE(nullptr, m_compound);
    ASSERT_NE(nullptr, m_single);
}

void pump() {
    // A few quiet rounds in a row: Qt may post events of its own (layouts,
    // paints, deferred deletes) in answer to what the model did.
    int quiet = 0;
    // The cap of 200 rounds stops a test whose events never run dry from hanging. If only the
    // first round dispatches a message, the next three count quiet to 3 and the loop ends after
    // four.
    for (int round = 0; round < 200 && quiet < 3; ++round) {
        // processEvents leaves deferred deletes alone when no event loop is running, so they are
        // sent explicitly; without this, widgets given to deleteLater would linger.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        bool dispatched = false;
        while (auto message = takeMessage()) {
            dispatchMessage(*message);
            dispatched = true;
        }
        quiet = dispatched ? 0 : quiet + 1;
    }
}

QWidget* widgetOf(HWND hwnd) {
    return QtHost::instance()->widget(hwnd);
}

HWND item(HWND dialog, USHORT id) {
    return WinWindowFromID(dialog, id);
}

QRect globalRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace pm::qt::test
