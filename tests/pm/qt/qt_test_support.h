// Shared pieces of the Qt host's tests: a fixture that connects the layer
// to the Qt host on the offscreen screen, a resource table with the
// application's resources and a few test dialogs, and helpers to let Qt and
// the model's queue run until both are idle.
#pragma once

#include "pm/pm.h"
#include "pm/qt/qt_host.h"
#include "pm/qt/window_view.h"
#include "pm/win/window.h"

#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace pm::qt::test {

// Test dialogs, next to the application's IDD_MAIN and IDD_PRODUCTINFO.
inline constexpr USHORT kControlsDialog = 900; // title bar, system menu, minimise button
inline constexpr USHORT kBareDialog = 901;     // border only, like the product information
inline constexpr USHORT kLimitedField = 910;   // entry field, limit 10
inline constexpr USHORT kReadOnlyField = 911;  // centred, read-only
inline constexpr USHORT kFieldLabel = 912;     // the label before kReadOnlyField
inline constexpr USHORT kWrappedText = 913;    // DT_CENTER | DT_WORDBREAK, red
inline constexpr USHORT kGroupBox = 914;
inline constexpr USHORT kOkButton = DID_OK; // BS_DEFAULT | BS_NOPOINTERFOCUS
inline constexpr USHORT kPlainButton = 915; // takes the focus when clicked
inline constexpr USHORT kRightField = 916;  // ES_RIGHT
inline constexpr ULONG kWrappedTextColour = 0xC00000;

/// One message a recording dialog procedure received.
struct Received {
    HWND hwnd;
    ULONG msg;
    ULONG mp1;
    ULONG mp2;
};

/// Messages that recordingDlgProc saw since the last clear.
std::vector<Received>& received();
/// The first command received, if any.
const Received* firstCommand();
/// Records WM_CONTROL, WM_COMMAND, WM_SYSCOMMAND and WM_BUTTON1DOWN, dismisses
/// on DID_CANCEL, and answers WM_BUTTON1DOWN with WM_TRACKFRAME like a
/// dialog without a title bar does.
MRESULT recordingDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

class QtHostTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QtHost& qtHost() { return *QtHost::instance(); }
    /// Loads a dialog modeless, shows it and lets everything settle.
    HWND loadDialog(USHORT id, PFNWP procedure = recordingDlgProc, HWND owner = NULLHANDLE);
    /// Loads a dialog as loadDialog does, moves its lower-left corner to
    /// (x, y) and lets that settle.
    HWND loadDialogAt(USHORT id, LONG x, LONG y);

    HAB m_hab = NULLHANDLE;
    HMQ m_hmq = NULLHANDLE;
};

/// The application's main dialog, loaded modeless with its own dialog
/// procedure, and its entry field and two result fields.
class MainDialogTest : public QtHostTest {
protected:
    void SetUp() override;

    HWND m_dialog = NULLHANDLE;
    QLineEdit* m_text = nullptr;
    QLineEdit* m_compound = nullptr;
    QLineEdit* m_single = nullptr;
};

/// Lets Qt handle its pending events and the model dispatch its queue, over
/// and over until neither has anything left.
void pump();

QWidget* widgetOf(HWND hwnd);
template <class View>
View* viewOf(HWND hwnd) {
    return dynamic_cast<View*>(QtHost::instance()->view(hwnd));
}
HWND item(HWND dialog, USHORT id);

/// The widget's rectangle in global Qt coordinates.
QRect globalRect(const QWidget* widget);

} // namespace pm::qt::test
