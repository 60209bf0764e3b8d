// Help in each of its states, as the user meets it in the product
// information dialog (usable: the panel; no library, no help strings:
// nothing at all; a library without the panel: a "Help failed" box each
// time), F1 in the main dialog (a window without help), the help functions
// on their own, and message boxes.
#include "pm/help/help_manager.h"
#include "pm/res/resource.h"
#include "pm/test/scripted_host.h"
#include "pm/test/user_actions.h"
#include "pm/win/dialogs/message_box.h"
#include "pm/win/window.h"
#include "resources/dlg.h"
#include "resources/resources.h"
#include "shell/help.h"
#include "shell/startup.h"
#include "shell_run.h"
#include "support/row_name.h"

#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using shelltest::ShellRun;

const fs::path helpLibrarySource = LETTERSUM_HELP_LIBRARY_SOURCE;

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program's help library without the panel `id`.
std::string libraryWithoutPanel(int id) {
    const std::string text = fileText(helpLibrarySource);
    // The space after the number keeps a shorter id from matching a longer one: "panel 310 " is
    // not found in "panel 3100 ". If the panel does not exist, the text comes back unchanged.
    const std::string start = "panel " + std::to_string(id) + " ";
    const std::size_t from = text.find(start);
    const std::size_t to = text.find("\npanel ", from);
    // Skips the newline that was matched, so the next panel starts on the line where the removed
    // one stood. When the removed panel is the last, nothing follows it.
    return text.substr(0, from) + (to == std::string::npos ? "" : text.substr(to + 1));
}

// Which APP.HLP the program finds in its current directory: the real one, none, or one that parses
// but lacks panel 3100.
enum class Library { Complete, Missing, WithoutPanel3100 };

// Runs from a directory of its own, which holds the help library as the
// test wants it; the test program's own directory holds none.
class InDirectory {
public:
    // The previous directory is stored before the change, as the destructor needs it. The current
    // directory belongs to the whole process, so two of these must not be alive in different
    // threads.
    explicit InDirectory(Library library) : m_previous(fs::current_path()) {
        fs::current_path(m_dir.path());
        if (library == Library::Complete) {
            fs::copy_file(helpLibrarySource, m_dir.path() / "APP.HLP");
        }
        if (library == Library::WithoutPanel3100) {
            // The stream is a temporary and closes at the end of this statement, so the file is
            // complete before a test reads it.
            std::ofstream(m_dir.path() / "APP.HLP", std::ios::binary) << libraryWithoutPanel(3100);
        }
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time m_dir goes away.
    ~InDirectory() { fs::current_path(m_previous); }

private:
    testsupport::TempFolder m_dir;
    fs::path m_previous;
};

// What a test compares of a message box. The defaulted comparison covers all five fields, so a
// difference in any of them fails the test.
struct BoxView {
    std::string caption;
    std::string text;
    std::vector<USHORT> buttons;
    pm::SystemIcon icon = pm::SystemIcon::None;
    bool movable = false;
    friend bool operator==(const BoxView&, const BoxView&) = default;
};

// Reads the live windows, so it has to run while the box is open, before OK is clicked. The
// buttons are listed in the order of the frame's children.
BoxView viewBox(HWND box) {
    BoxView view;
    view.caption = pm::test::textOf(box);
    view.text = pm::test::textOf(WinWindowFromID(box, pm::messageBoxTextId));
    if (const pm::Window* frame = pm::findWindow(box)) {
        view.movable = frame->frame.movable;
        for (HWND child : frame->children) {
            const pm::Window* window = pm::findWindow(child);
            if (window != nullptr && window->kind == pm::WindowKind::Button) {
                view.buttons.push_back(window->id);
            }
        }
    }
    if (const auto icon = pm::test::view(WinWindowFromID(box, pm::messageBoxIconId))) {
        view.icon = icon->systemIcon;
    }
    return view;
}

// What the user saw after one help request in the product information.
struct HelpOutcome {
    ULONG panelShown = 0; // the help window's panel, 0: no help window
    std::optional<BoxView> box;
    bool productInfoOpen = false;
};

struct HelpRun {
    HWND instance = NULLHANDLE;
    BOOL enabled = FALSE;
    std::vector<HelpOutcome> outcomes;
};

// 0 has two sources: no help window, or a help window whose panel has id 0, as the notice for a
// window without help does. A test that must tell them apart looks at the title too.
ULONG panelShownBy(HWND instance) {
    const pm::HelpPanel* panel = pm::helpPanelForWindow(pm::helpWindowOf(instance));
    return panel == nullptr ? 0 : panel->id;
}

// Opens the product information, asks twice for help there, closes
// whatever box comes, and ends the program.
HelpRun askForHelpTwice(ShellRun& run) {
    HelpRun result;
    // The steps are queued here and carried out inside run.run() below. They hold result by
    // reference, so it must outlive the run. The globals are read in a step because they describe
    // the running program, not the time before it starts.
    run.addStep([&] {
        result.instance = hwndHelp;
        result.enabled = fHelpEnabled;
        pm::test::chooseSystemCommand(shelltest::mainDialog(), IDM_PRODUCTINFO);
    });
    for (int request = 0; request < 2; ++request) {
        run.addStep([] { pm::test::pressKey(VK_F1); });
        // Runs in the box's modal loop when one opened.
        run.addStep([&] {
            HelpOutcome outcome;
            outcome.panelShown = panelShownBy(hwndHelp);
            // An open box has to be closed here, since its modal loop would otherwise stay between
            // the remaining steps and the dialog.
            if (const HWND box = shelltest::messageBox()) {
                outcome.box = viewBox(box);
                pm::test::clickButton(box, MBID_OK);
            }
            result.outcomes.push_back(outcome);
        });
        // A step of its own, so that the click on OK has taken effect: the box must be gone and
        // the dialog under it still open.
        run.addStep([&] {
            result.outcomes.back().productInfoOpen = shelltest::productInfoDialog() != NULLHANDLE &&
                                                     shelltest::messageBox() == NULLHANDLE;
        });
    }
    run.addStep([] { pm::test::pressKey(VK_ESC); });
    run.addStep([] { pm::test::pressKey(VK_ESC); });
    EXPECT_EQ(0, run.run());
    return result;
}

// Shared by the help state rows and the first ShowMessage row, so both expect exactly the same
// box.
const BoxView helpFailedBox = {"Error", "Help failed", {MBID_OK}, pm::SystemIcon::Error, true};

// The program's string bundle with the help title (IDS_HELPTITLE) or the
// help library's name (IDS_HELPLIBRARY) left empty.
constexpr std::array<PCSZ, 16> noHelpTitle = {"",
                                              "Message",
                                              "App",
                                              "APP.HLP",
                                              "Open",
                                              "",
                                              "Save",
                                              "Untitled",
                                              "Error",
                                              "",
                                              "~Product information"};
// The place in the array selects the string: place 3 holds the library's name and place 5 the help
// title, so this table and the one above differ in just those two. Eleven of the 16 places are
// given; the other five are null pointers.
constexpr std::array<PCSZ, 16> noLibraryName = {"",
                                                "Message",
                                                "App",
                                                "",
                                                "Open",
                                                "App Help",
                                                "Save",
                                                "Untitled",
                                                "Error",
                                                "",
                                                "~Product information"};

// One state of help, and what two help requests in the product information
// meet in it: the same each time.
struct HelpStateRow {
    // The expectations for one state stand before the conditions that bring it about.
    // instanceExpected and enabledExpected are separate because an instance can exist while help
    // is disabled.
    const char* name;
    bool instanceExpected;
    BOOL enabledExpected;
    ULONG panelExpected; // 0: no help window
    std::optional<BoxView> boxExpected;
    Library library;
    const std::array<PCSZ, 16>* strings; // nullptr: the program's own
};

// Shows a row by its name in test listings.
void PrintTo(const HelpStateRow& row, std::ostream* out) {
    *out << row.name;
}

class HelpStateTest : public testing::TestWithParam<HelpStateRow> {};

TEST_P(HelpStateTest, TwoRequestsInTheProductInformation) {
    const HelpStateRow& row = GetParam();
    // The directory must be set before the program starts, as that is where it looks for APP.HLP.
    // Being declared before run, it is also restored after run has been destroyed.
    InDirectory here(row.library);
    pm::ResourceTable resources = lettersum::lettersumResources();
    std::array<pm::TextBundle, 1> strings{};
    // The program's resources are copied and the copy is changed, so other tests keep the real
    // strings. Both the array and the table live in the test body, longer than the run that uses
    // them.
    if (row.strings != nullptr) {
        strings[0] = {1, *row.strings};
        resources.strings = strings;
    }
    ShellRun run;
    run.setResources(&resources);
    const HelpRun result = askForHelpTwice(run);
    // An instance that came with a return code is kept, with help disabled.
    EXPECT_EQ(row.instanceExpected, result.instance != NULLHANDLE);
    EXPECT_EQ(row.enabledExpected, result.enabled);
    ASSERT_EQ(2u, result.outcomes.size());
    // Both requests must look the same: a failure may not switch help off or go unreported the
    // second time.
    for (const HelpOutcome& outcome : result.outcomes) {
        EXPECT_EQ(row.panelExpected, outcome.panelShown);
        EXPECT_EQ(row.boxExpected, outcome.box);
        EXPECT_TRUE(outcome.productInfoOpen);
    }
}

// Where the failure occurs decides what the user sees. An empty title or library name stops help
// before an instance exists; a missing file leaves an instance with help disabled; a missing panel
// is noticed at the request, with help still enabled, and that case alone brings up the box.
INSTANTIATE_TEST_SUITE_P(
    States, HelpStateTest,
    testing::Values(HelpStateRow{"UsableShowsTheProductInformationPanel", true, TRUE,
                                 PANEL_PRODUCTINFO, std::nullopt, Library::Complete, nullptr},
                    HelpStateRow{"NoLibraryDoesNothingAtAll", true, FALSE, 0, std::nullopt,
                                 Library::Missing, nullptr},
                    HelpStateRow{"LibraryWithoutThePanelShowsHelpFailedEveryTime", true, TRUE, 0,
                                 helpFailedBox, Library::WithoutPanel3100, nullptr},
                    HelpStateRow{"NoHelpTitleMakesNoInstanceAndShowsNothing", false, FALSE, 0,
                                 std::nullopt, Library::Complete, &noHelpTitle},
                    HelpStateRow{"NoLibraryNameMakesNoInstanceAndShowsNothing", false, FALSE, 0,
                                 std::nullopt, Library::Complete, &noLibraryName}),
    testsupport::RowName());

// F1 in the main dialog, with the focus on each of its fields in turn: no
// row of the help table names the main dialog, so the help window shows
// the help manager's notice for a window without help (no panel of the
// library, no "Help failed" box), and Esc there gives the keyboard back to
// the dialog.
TEST(HelpInTheMainDialogTest, F1ShowsTheNoticeOfAWindowWithoutHelp) {
    InDirectory here(Library::Complete);
    struct Request {
        USHORT focus = 0;
        ULONG panelShown = 0;
        std::string title;
        bool box = false;
        bool helpWindowClosed = false;
    };
    std::vector<Request> requests;
    ShellRun run;
    // Three steps for each field: note the focus and press F1, look at the help window and press
    // Esc, then check that it closed and press Tab. The next round starts on the field that Tab
    // reached, so the order of the steps matters.
    for (int field = 0; field < 3; ++field) {
        run.addStep([&] {
            Request request;
            if (const pm::Window* focus = pm::findWindow(WinQueryFocus(HWND_DESKTOP))) {
                request.focus = focus->id;
            }
            // Stored before F1 is pressed, so the two later steps can complete the same entry
            // through back().
            requests.push_back(request);
            pm::test::pressKey(VK_F1);
        });
        run.addStep([&] {
            Request& request = requests.back();
            request.panelShown = panelShownBy(hwndHelp);
            // The notice is a panel too, so its title can be read although its id is 0. The title
            // is what tells it from having no help window.
            if (const pm::HelpPanel* panel = pm::helpPanelForWindow(pm::helpWindowOf(hwndHelp))) {
                request.title = panel->title;
            }
            request.box = shelltest::messageBox() != NULLHANDLE;
            pm::test::pressKey(VK_ESC);
        });
        run.addStep([&] {
            requests.back().helpWindowClosed = pm::helpWindowOf(hwndHelp) == NULLHANDLE;
            pm::test::pressKey(VK_TAB);
        });
    }
    run.addStep([] { pm::test::pressKey(VK_ESC); });
    EXPECT_EQ(0, run.run());
    // The focus starts in the text field, and Tab then leads to the compound and the single
    // number. The Tab after the third field has no check.
    const std::vector<USHORT> expectedFocus = {IDC_TEXT, IDC_COMPOUND, IDC_SINGLE};
    ASSERT_EQ(expectedFocus.size(), requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expectedFocus[i], requests[i].focus);
        EXPECT_EQ(0u, requests[i].panelShown);
        EXPECT_EQ("Help not available", requests[i].title);
        EXPECT_FALSE(requests[i].box);
        EXPECT_TRUE(requests[i].helpWindowClosed);
    }
}

// The help functions on a dialog frame of the test's own.
class HelpFunctionsTest : public testing::Test {
protected:
    void SetUp() override {
        pm::setExecutableResources(&lettersum::lettersumResources());
        // The globals are cleared before hab is set, so the reset cannot undo it. TearDown clears
        // them again, so a help handle from one test does not reach the next.
        shelltest::resetShellGlobals();
        hab = m_platform.hab();
        ULONG flags = FCF_TITLEBAR | FCF_SYSMENU;
        m_frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "owner", WS_VISIBLE, 0, 0, 300, 200,
                                  NULLHANDLE, HWND_TOP, IDD_MAIN, &flags, nullptr);
    }
    void TearDown() override { shelltest::resetShellGlobals(); }

    // As a member it is built before SetUp and destroyed after TearDown, so hab and the frame stay
    // valid for the whole test.
    pm::test::ScopedPlatform m_platform;
    HWND m_frame = NULLHANDLE;
};

TEST_F(HelpFunctionsTest, UnusableInstanceIsKeptUntilDestroyHelpEndsIt) {
    InDirectory here(Library::Missing);
    // InitHelp returns FALSE but still leaves a handle in hwndHelp. The caller therefore has to
    // call DestroyHelp after a failure as well, or the instance stays.
    EXPECT_EQ(FALSE, InitHelp(m_frame));
    // Kept aside because DestroyHelp clears hwndHelp, and the test still needs the handle to see
    // that the window itself is gone.
    const HWND instance = hwndHelp;
    ASSERT_NE(NULLHANDLE, instance);
    EXPECT_EQ(FALSE, fHelpEnabled);
    EXPECT_EQ("App Help", std::string(szHelpTitle));
    EXPECT_EQ("APP.HLP", std::string(szHelpLibrary));
    ASSERT_NE(nullptr, pm::findWindow(instance));
    DestroyHelp();
    EXPECT_EQ(NULLHANDLE, hwndHelp);
    EXPECT_EQ(nullptr, pm::findWindow(instance));
}

TEST_F(HelpFunctionsTest, UsableInstanceServesTheDialogAndEnds) {
    InDirectory here(Library::Complete);
    EXPECT_EQ(TRUE, InitHelp(m_frame));
    EXPECT_EQ(TRUE, fHelpEnabled);
    // The instance has to be tied to the frame, not just created: a help request looks for it
    // through the window it comes from.
    EXPECT_EQ(hwndHelp, pm::helpInstanceFor(m_frame));
    DisplayHelpPanel(PANEL_COMMANDS);
    EXPECT_EQ(PANEL_COMMANDS, panelShownBy(hwndHelp));
    const HWND instance = hwndHelp;
    DestroyHelp();
    EXPECT_EQ(NULLHANDLE, hwndHelp);
    EXPECT_EQ(nullptr, pm::findWindow(instance));
}

// DestroyHelp may be called with no instance, and repeatedly, so shutdown code need not track
// whether InitHelp succeeded.
TEST_F(HelpFunctionsTest, DestroyHelpWithoutInstanceCallsNothing) {
    DestroyHelp();
    EXPECT_EQ(NULLHANDLE, hwndHelp);
    DestroyHelp();
    EXPECT_EQ(NULLHANDLE, hwndHelp);
}

TEST_F(HelpFunctionsTest, DisabledHelpShowsNoPanelAndNoBox) {
    // The complete library is present, so a missing file cannot be the reason that nothing
    // appears; help is simply not enabled yet.
    InDirectory here(Library::Complete);
    bool boxSeen = false;
    m_platform.host().addStep([&] { boxSeen = true; });
    DisplayHelpPanel(PANEL_PRODUCTINFO); // before any InitHelp
    EXPECT_FALSE(boxSeen);
    // A message box would run a modal loop and use up the queued step. One step left means that no
    // such loop ran.
    EXPECT_EQ(1u, m_platform.host().stepsLeft());
}

// A message table of the test's own for ShowMessage.
const std::string longMessage = std::string(300, 'm');
// The place in the array is the message id, so the rows below use 4, 5 and 6 for the test's own
// texts. One entry points into longMessage, which must stay defined above this table: objects in a
// file are initialised in order.
const std::array<PCSZ, 16> testMessages = {"",
                                           "Initialization failed.",
                                           "Failed to create main window.",
                                           "Help failed",
                                           "%s has %d letters",
                                           longMessage.c_str(),
                                           "%s"};
const std::array<pm::TextBundle, 1> testMessageBundles = {{{1, testMessages}}};

struct MessageRow {
    const char* name;
    BoxView expected;
    ULONG flStyle;
    USHORT idMessage;
    const char* argument; // for %s, nullptr: none
};

// Shows a row by its name in test listings.
void PrintTo(const MessageRow& row, std::ostream* out) {
    *out << row.name;
}

// HelpFunctionsTest is already a testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would add a second Test base.
class ShowMessageTest : public HelpFunctionsTest, public testing::WithParamInterface<MessageRow> {};

TEST_P(ShowMessageTest, CaptionByErrorBitAlwaysMoveable) {
    const MessageRow& row = GetParam();
    pm::ResourceTable resources = lettersum::lettersumResources();
    resources.messages = testMessageBundles;
    pm::setExecutableResources(&resources);

    std::optional<BoxView> seen;
    // Queued before ShowMessage is called, because that call does not return until the box is
    // closed, and this step is what closes it.
    m_platform.host().addStep([&] {
        if (const HWND box = shelltest::messageBox()) {
            seen = viewBox(box);
            pm::test::clickButton(box, MBID_OK);
        }
    });
    // The 3 is for the %d of message 4; message 6 has no place for it. Rows without an argument
    // use the short call, so plain texts are tested without any.
    const ULONG result = row.argument == nullptr
                             ? ShowMessage(row.flStyle, row.idMessage)
                             : ShowMessage(row.flStyle, row.idMessage, row.argument, 3);
    // Put back before the first ASSERT can leave the test, because resources is a local variable
    // and the global setting must not outlive it.
    pm::setExecutableResources(&lettersum::lettersumResources());

    EXPECT_EQ(MBID_OK, result);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(row.expected, *seen);
    // The text and caption remain in the globals after the box has closed, cut in the same way as
    // what was shown.
    EXPECT_EQ(row.expected.text, std::string(szMsgText));
    EXPECT_EQ(row.expected.caption, std::string(szMsgCaption));
}

// The error icon style gives the caption "Error"; no icon and a warning give "Message". The box
// can be moved whether or not the style asks for it. Long texts stop at 249 characters: message 5
// has 300, and in the last row the text passes the limit through formatting.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ShowMessageTest,
    testing::Values(
        MessageRow{"HelpFailedError", helpFailedBox, MB_ERROR, IDMSG_HELPFAILED, nullptr},
        MessageRow{"NoErrorBitIsMessage",
                   {"Message", "Help failed", {MBID_OK}, pm::SystemIcon::None, true},
                   MB_OK,
                   IDMSG_HELPFAILED,
                   nullptr},
        MessageRow{"WarningIsMessage",
                   {"Message", "Initialization failed.", {MBID_OK}, pm::SystemIcon::Warning, true},
                   MB_WARNING,
                   IDMSG_INITFAILED,
                   nullptr},
        MessageRow{
            "ErrorAlreadyMoveable",
            {"Error", "Failed to create main window.", {MBID_OK}, pm::SystemIcon::Error, true},
            MB_ERROR | MB_MOVEABLE,
            IDMSG_MAINWINFAILED,
            nullptr},
        MessageRow{"FormattedWithArguments",
                   {"Message", "fox has 3 letters", {MBID_OK}, pm::SystemIcon::None, true},
                   MB_OK,
                   4,
                   "fox"},
        MessageRow{"LongMessageCutTo249",
                   {"Message", std::string(249, 'm'), {MBID_OK}, pm::SystemIcon::None, true},
                   MB_OK,
                   5,
                   nullptr},
        MessageRow{"LongFormattedTextCutTo249",
                   {"Error", std::string(249, 'x'), {MBID_OK}, pm::SystemIcon::Error, true},
                   MB_ERROR,
                   6,
                   "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                   "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                   "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                   "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"}),
    testsupport::RowName());

} // namespace
