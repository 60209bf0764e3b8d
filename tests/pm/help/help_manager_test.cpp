/*
 * Tests the help manager from the creation of an instance to its end, through the same window
 * calls and messages an application uses. An instance takes a library file and a help table; a
 * request looks up the active window in the table, then the item with the focus in a subtable, and
 * shows the panel found in a help window. The fixture sets up the folder, library and resource
 * tables that all tests share, and its helpers build windows and read back what is shown. The last
 * group runs real dialogs on a scripted host, where queued steps press keys and note what
 * happened.
 */
#include "pm/dos/codepage.h"
#include "pm/help/help_manager.h"
#include "pm/pm.h"
#include "pm/res/resource.h"
#include "pm/test/scripted_host.h"
#include "pm/test/user_actions.h"
#include "pm/win/window.h"
#include "pm/win/window_tree.h"
#include "support/row_name.h"
#include "support/temp_folder.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The ids below tie the tables together: a window id leads to a row of the help table, that row to
// a subtable and an extended panel, and the subtable from an item's id to its panel.
constexpr USHORT kTable = 1000;
constexpr USHORT kTableWithMissingSubtable = 1001;
constexpr USHORT kMainId = 10000;
constexpr USHORT kInfoId = 50000;
constexpr USHORT kCommandsWindowId = 1;

// Each row holds a window id, the id of its subtable and the extended panel, which is shown when
// the subtable has nothing for the focus item.
constexpr std::array<pm::HelpTableRow, 2> kRows = {
    {{kCommandsWindowId, 2000, 2100}, {kInfoId, 3000, 3100}}};
// Names subtable 3999, which kSubtables does not hold, so a table with this row cannot be used.
constexpr std::array<pm::HelpTableRow, 1> kBrokenRows = {{{kInfoId, 3999, 3100}}};
constexpr std::array<pm::HelpTable, 2> kTables = {
    {{kTable, kRows}, {kTableWithMissingSubtable, kBrokenRows}}};
// Item 1100 points to panel 4444, which kLibrary leaves out on purpose of the tests: the tables
// are sound, but the library cannot answer.
constexpr std::array<pm::HelpSubtableRow, 2> kCommands = {{{1000, 2210}, {1100, 4444}}};
constexpr std::array<pm::HelpSubtableRow, 1> kInfoItems = {{{DID_OK, 3110}}};
constexpr std::array<pm::HelpSubtable, 2> kSubtables = {{{2000, kCommands}, {3000, kInfoItems}}};

// The members are filled by position; only the help tables and subtables matter to most tests, so
// the other places stay empty.
const pm::ResourceTable kResources = {{}, {}, {}, kTables, kSubtables, {}};

// A dialog like the product-information dialog: its id has a row in the
// help table, and its first tab stop (the OK button) a row in the subtable.
constexpr ULONG kInfoFrameFlags = FCF_TITLEBAR | FCF_SYSMENU;
// The first entry describes the frame itself and the others its controls. The frame entry points
// to its creation flags, which therefore need static storage.
constexpr std::array kInfoDialogItems{
    pm::DialogItem{WC_FRAME,
                   kInfoId,
                   "Info",
                   WS_VISIBLE | FS_DLGBORDER,
                   10,
                   10,
                   100,
                   50,
                   {},
                   &kInfoFrameFlags},
    pm::DialogItem{WC_BUTTON, DID_OK, "OK", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, 5,
                   5, 40, 12},
    pm::DialogItem{WC_BUTTON, 77, "Other", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 50, 5, 40, 12},
};
constexpr std::array<pm::DialogTemplate, 1> kDialogs = {{{kInfoId, kInfoDialogItems}}};
// The same help tables with the dialog added, for the tests that run it through WinDlgBox.
const pm::ResourceTable kResourcesWithDialog = {kDialogs, {}, {}, kTables, kSubtables, {}};

// Two words serve special checks: "program" is emphasised, and the text of panel 3110 has
// characters outside ASCII, one of which code page 850 lacks. The literal is split after \x9F so
// that the "e" is not read as part of the hex escape.
constexpr const char* kLibrary = "# help library v1\n"
                                 "panel 2100 Lettersum\n"
                                 "About the *program*.\n"
                                 "panel 2210 New\n"
                                 "There is no New.\n"
                                 "panel 3100 Product information\n"
                                 "The version window.\n"
                                 "- Esc closes it.\n"
                                 "panel 3110 OK\n"
                                 "Closes the window. Gr\xC3\xBC\xC3\x9F"
                                 "e \xE2\x82\xAC.\n";

class HelpManagerTest : public testing::Test {
protected:
    // The library is named without a folder, so the current directory is moved to where the file
    // lies. That setting belongs to the whole process, which is why the old one is kept for
    // TearDown.
    void SetUp() override {
        m_previousDir = fs::current_path();
        m_dir = m_folder.path();
        fs::current_path(m_dir);
        // A name of this process alone, so that no file beside the test
        // program can answer for it.
        m_libraryName = "HM" + std::to_string(getpid()) + ".HLP";
        std::ofstream(m_dir / m_libraryName) << kLibrary;
        pm::setExecutableResources(&kResources);
    }

    void TearDown() override {
        // Windows go first, while the resources and the folder they were made with are still in
        // place. The help instances go with them, as they are windows too.
        pm::destroyAllWindows();
        pm::setExecutableResources(nullptr);
        // Leaves the test's folder before m_folder, a member, is destroyed after TearDown.
        fs::current_path(m_previousDir);
    }

    // Builds a complete record for WinCreateHelpInstance, which tests then spoil in one place. It
    // holds bare pointers to the title and the library name, so both strings live in the fixture.
    // A second call overwrites m_libraryArg, so a record should be used before the next one is
    // made.
    HELPINIT helpInit(const std::string& library, USHORT table = kTable) {
        m_libraryArg = library;
        HELPINIT init{};
        init.cb = sizeof init;
        // A value that is not a result of any test here, so an untouched field cannot pass for
        // HMERR_NO_ERROR.
        init.ulReturnCode = 0xDEAD;
        init.phtHelpTable = HelpTableFromResourceId(table);
        init.pszHelpWindowTitle = m_title.data();
        init.fShowPanelId = CMIC_HIDE_PANEL_ID;
        init.pszHelpLibraryName = m_libraryArg.data();
        return init;
    }

    // The record is local and gone on return, while the instance is used for the rest of the test.
    // The expectations do not stop the test, so a failure here shows first, ahead of those that
    // follow from it.
    HWND usableInstance() {
        HELPINIT init = helpInit(m_libraryName);
        const HWND hwnd = WinCreateHelpInstance(1, &init);
        EXPECT_NE(NULLHANDLE, hwnd);
        EXPECT_EQ(HMERR_NO_ERROR, init.ulReturnCode);
        return hwnd;
    }

    // Asks for a panel by message, as an application does, and returns the help manager's error
    // code. The second parameter says whether the first is a number or a name.
    static ULONG display(HWND instance, ULONG panel, USHORT kind = HM_RESOURCEID) {
        return LONGFROMMR(
            WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMLONG(panel), MPFROMSHORT(kind)));
    }

    // The owner matters more than the parent in these tests: all frames are children of the
    // desktop, and a request climbs from owner to owner to find the help instance.
    static HWND frame(USHORT id, HWND owner = NULLHANDLE) {
        ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
        return WinCreateWindow(HWND_DESKTOP, WC_FRAME, "app", WS_VISIBLE, 10, 10, 200, 100, owner,
                               HWND_TOP, id, &flags, nullptr);
    }

    static HWND button(HWND parent, USHORT id) {
        // The parent is passed as owner too, so that the way up from a button leads to its frame.
        return WinCreateWindow(parent, WC_BUTTON, "b", WS_VISIBLE | WS_TABSTOP, 5, 5, 40, 20,
                               parent, HWND_TOP, id, nullptr, nullptr);
    }

    // The focus is set last, so that it ends on the wanted window whatever the activation did with
    // it.
    static void activate(HWND frameWindow, HWND focus) {
        WinSetWindowPos(frameWindow, HWND_TOP, 0, 0, 0, 0, SWP_ACTIVATE | SWP_ZORDER);
        WinSetFocus(HWND_DESKTOP, focus);
    }

    // Texts longer than 1023 bytes would be cut off; the panels here are far shorter. The zeroed
    // buffer gives an empty string when no text is delivered.
    static std::string text(HWND hwnd) {
        char buffer[1024] = {};
        WinQueryWindowText(hwnd, sizeof buffer, buffer);
        return buffer;
    }

    // Returns 0xFFFF when no panel is shown. This keeps "no help window" apart from 0, the id
    // expected for the notice that help is not available.
    static USHORT shownPanel(HWND instance) {
        const pm::HelpPanel* panel = pm::helpPanelForWindow(pm::helpWindowOf(instance));
        return panel != nullptr ? panel->id : 0xFFFF;
    }

    fs::path m_previousDir;
    testsupport::TempFolder m_folder{"help_manager_test"};
    fs::path m_dir;
    std::string m_libraryName;
    std::string m_libraryArg;
    std::string m_title = "App Help";
};

// ------------------------------------------------------ instance states

TEST_F(HelpManagerTest, UsableInstanceShowsAPanelByResourceId) {
    const HWND instance = usableInstance();
    // Creating the instance opens nothing; the help window comes with the first panel.
    EXPECT_EQ(NULLHANDLE, pm::helpWindowOf(instance));
    EXPECT_EQ(HMERR_NO_ERROR, display(instance, 3100));
    const HWND help = pm::helpWindowOf(instance);
    ASSERT_NE(NULLHANDLE, help);
    EXPECT_EQ("App Help", text(help));
    EXPECT_TRUE(WinIsWindowVisible(help));
    EXPECT_EQ(help, WinQueryActiveWindow(HWND_DESKTOP));
    // The text control gets the whole panel as plain text, with the title as its first paragraph.
    // The window title above stays that of the application's help.
    EXPECT_EQ("Product information\n\nThe version window.\n\n- Esc closes it.",
              text(WinWindowFromID(help, pm::kHelpTextId)));
    const pm::HelpPanel* panel = pm::helpPanelForWindow(help);
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(3100, panel->id);
    // The panel is found from a control inside the help window as well as from the window itself,
    // and it is the same object.
    EXPECT_EQ(panel, pm::helpPanelForWindow(WinWindowFromID(help, pm::kHelpTextId)));
}

TEST_F(HelpManagerTest, PanelTextIsInTheProcessCodePage) {
    const HWND instance = usableInstance();
    ASSERT_EQ(HMERR_NO_ERROR, display(instance, 3110));
    const HWND help = pm::helpWindowOf(instance);
    // The euro sign has no code in code page 850 and is left out.
    EXPECT_EQ(pm::processCpFromUtf8("OK\n\nCloses the window. Gr\xC3\xBC\xC3\x9F"
                                    "e ."),
              text(WinWindowFromID(help, pm::kHelpTextId)));
    // Only the text of the window is converted. The panel behind it keeps its UTF-8 form with the
    // euro sign, so code that reads the panel loses no characters.
    EXPECT_EQ("Closes the window. Gr\xC3\xBC\xC3\x9F"
              "e \xE2\x82\xAC.",
              pm::helpPanelForWindow(help)->blocks.at(0).plainText());
}

TEST_F(HelpManagerTest, ShowPanelIdPutsTheIdBeforeTheTitle) {
    HELPINIT init = helpInit(m_libraryName);
    init.fShowPanelId = CMIC_SHOW_PANEL_ID;
    const HWND instance = WinCreateHelpInstance(1, &init);
    ASSERT_EQ(HMERR_NO_ERROR, display(instance, 2210));
    // The id and the title are set apart by two spaces.
    EXPECT_EQ("2210  New\n\nThere is no New.",
              text(WinWindowFromID(pm::helpWindowOf(instance), pm::kHelpTextId)));
}

TEST_F(HelpManagerTest, LibraryWithoutThePanelRefusesIt) {
    const HWND instance = usableInstance();
    EXPECT_EQ(HMERR_NO_SUCH_PANEL, display(instance, 4242));
    // 0x10000 + 3100 is 68636, whose low 16 bits are 3100. The full number has to be compared, or
    // this would show an existing panel.
    EXPECT_EQ(HMERR_NO_SUCH_PANEL, display(instance, 0x10000 + 3100));
    // The same number is refused when it is declared to be a name: panels are known by number
    // only.
    EXPECT_EQ(HMERR_NO_SUCH_PANEL, display(instance, 3100, HM_PANELNAME));
    // A refused request must not leave an empty help window behind.
    EXPECT_EQ(NULLHANDLE, pm::helpWindowOf(instance));
    // The instance stays usable.
    EXPECT_EQ(HMERR_NO_ERROR, display(instance, 3100));
}

TEST_F(HelpManagerTest, SecondPanelReusesTheHelpWindow) {
    const HWND instance = usableInstance();
    ASSERT_EQ(HMERR_NO_ERROR, display(instance, 3100));
    const HWND help = pm::helpWindowOf(instance);
    ASSERT_EQ(HMERR_NO_ERROR, display(instance, 2100));
    // The same handle as before: the second panel replaces the first inside the open window.
    EXPECT_EQ(help, pm::helpWindowOf(instance));
    EXPECT_EQ(2100, shownPanel(instance));
    EXPECT_EQ("Lettersum\n\nAbout the program.", text(WinWindowFromID(help, pm::kHelpTextId)));
}

// One reason why an instance cannot serve, with the code that creation must report in the record.
// Everything not named in a row is as in a working setup.
struct BrokenSetup {
    const char* name;
    ULONG expected;
    const char* libraryText; // nullptr: no file at all
    USHORT table;
    HMODULE tableModule;
};

class HelpInstanceFailureTest : public HelpManagerTest,
                                public testing::WithParamInterface<BrokenSetup> {};

// Creation hands back a window even when the setup is broken, so a caller has to look at
// ulReturnCode and not only at the handle. Such an instance refuses panels and associations, but
// can be destroyed like any other.
TEST_P(HelpInstanceFailureTest, InstanceExistsButCannotServe) {
    const BrokenSetup& row = GetParam();
    std::string name = "BROKEN" + std::to_string(getpid()) + ".HLP";
    if (row.libraryText != nullptr)
        std::ofstream(m_dir / name) << row.libraryText;
    HELPINIT init = helpInit(name, row.table);
    init.hmodHelpTableModule = row.tableModule;
    const HWND instance = WinCreateHelpInstance(1, &init);
    ASSERT_NE(NULLHANDLE, instance);
    EXPECT_EQ(row.expected, init.ulReturnCode);
    // Panel 3100 is in the library of the rows that fail over their table, so the refusal comes
    // from the state of the instance, not from a missing panel.
    EXPECT_EQ(HMERR_NOT_USABLE, display(instance, 3100));
    EXPECT_EQ(NULLHANDLE, pm::helpWindowOf(instance));
    const HWND app = frame(kMainId);
    EXPECT_FALSE(WinAssociateHelpInstance(instance, app));
    // Not handled, because the association was refused and the window therefore has no instance.
    EXPECT_FALSE(pm::handleHelpRequest(app));
    EXPECT_TRUE(WinDestroyHelpInstance(instance));
    EXPECT_FALSE(WinIsWindow(1, instance));
}

// An unreadable or unparsable library gives HMERR_LOAD_DLL, a fault in the tables
// HMERR_NO_HELP_TABLE. In the last row the table id is good, and only the foreign module handle 7
// makes it fail.
INSTANTIATE_TEST_SUITE_P(
    HelpManager, HelpInstanceFailureTest,
    testing::Values(BrokenSetup{"NoLibraryFile", HMERR_LOAD_DLL, nullptr, kTable, NULLHANDLE},
                    BrokenSetup{"LibraryNotParsed", HMERR_LOAD_DLL,
                                "# help library v1\nstray text\n", kTable, NULLHANDLE},
                    BrokenSetup{"NoSuchHelpTable", HMERR_NO_HELP_TABLE, kLibrary, 999, NULLHANDLE},
                    BrokenSetup{"TableNamesMissingSubtable", HMERR_NO_HELP_TABLE, kLibrary,
                                kTableWithMissingSubtable, NULLHANDLE},
                    BrokenSetup{"TableInAnotherModule", HMERR_NO_HELP_TABLE, kLibrary, kTable, 7}),
    testsupport::RowName());

TEST_F(HelpManagerTest, NoRecordOrAShortOneCreatesNothing) {
    EXPECT_EQ(NULLHANDLE, WinCreateHelpInstance(1, nullptr));
    // All other members are valid, so the size alone is the ground for refusal.
    HELPINIT init = helpInit(m_libraryName);
    init.cb = 44; // the record of a system with 32-bit addresses
    EXPECT_EQ(NULLHANDLE, WinCreateHelpInstance(1, &init));
}

// An empty name counts as a library that cannot be loaded: the instance exists, and the fault is
// in the return code.
TEST_F(HelpManagerTest, EmptyLibraryNameCannotBeLoaded) {
    HELPINIT init = helpInit("");
    const HWND instance = WinCreateHelpInstance(1, &init);
    EXPECT_NE(NULLHANDLE, instance);
    EXPECT_EQ(HMERR_LOAD_DLL, init.ulReturnCode);
}

TEST_F(HelpManagerTest, NoHelpTableStillShowsPanelsById) {
    HELPINIT init = helpInit(m_libraryName);
    // The table is optional. Without one no window can be matched to a panel, but a direct request
    // by number needs only the library.
    init.phtHelpTable = nullptr;
    const HWND instance = WinCreateHelpInstance(1, &init);
    ASSERT_EQ(HMERR_NO_ERROR, init.ulReturnCode);
    EXPECT_EQ(HMERR_NO_ERROR, display(instance, 2100));
}

// ------------------------------------------------------ finding the library

TEST_F(HelpManagerTest, LibraryNameMatchesWithoutRegardToCase) {
    std::string lower = m_libraryName;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    HELPINIT init = helpInit(lower);
    WinCreateHelpInstance(1, &init);
    EXPECT_EQ(HMERR_NO_ERROR, init.ulReturnCode);
}

TEST_F(HelpManagerTest, ExecutableDirectoryComesBeforeTheCurrentOne) {
    // Both folders now hold a file of this name with different panels, 77 here and 2100 in the
    // current directory, so the panel that can be shown tells which was read.
    const fs::path besideProgram = fs::read_symlink("/proc/self/exe").parent_path() / m_libraryName;
    std::ofstream(besideProgram) << "# help library v1\npanel 77 Beside the program\n";
    HELPINIT init = helpInit(m_libraryName);
    const HWND instance = WinCreateHelpInstance(1, &init);
    // Removed before the first ASSERT, so that a failure does not leave the file beside the test
    // program. The panel is still shown below because the library was read at creation.
    fs::remove(besideProgram);
    ASSERT_EQ(HMERR_NO_ERROR, init.ulReturnCode);
    EXPECT_EQ(HMERR_NO_ERROR, display(instance, 77));
    EXPECT_EQ(HMERR_NO_SUCH_PANEL, display(instance, 2100));
}

// ------------------------------------------------------ association and WM_HELP

TEST_F(HelpManagerTest, AssociationNeedsAnInstanceAndAWindow) {
    const HWND instance = usableInstance();
    const HWND app = frame(kMainId);
    // A handle that belongs to no window.
    EXPECT_FALSE(WinAssociateHelpInstance(instance, 0x7FFFFFF0));
    EXPECT_FALSE(WinAssociateHelpInstance(app, app)); // a window, but no instance
    EXPECT_TRUE(WinAssociateHelpInstance(instance, app));
    EXPECT_EQ(instance, pm::helpInstanceFor(app));
    // A null instance takes the association away again, after which a request from this window is
    // no longer handled.
    EXPECT_TRUE(WinAssociateHelpInstance(NULLHANDLE, app));
    EXPECT_EQ(NULLHANDLE, pm::helpInstanceFor(app));
    EXPECT_FALSE(pm::handleHelpRequest(app));
}

// A window and a focus item with the panel they must lead to. Ids not in the tables are used on
// purpose to reach the fallbacks.
struct HelpRequest {
    const char* name;
    USHORT expectedPanel; // 0: the notice
    USHORT activeId;
    USHORT focusId; // 0: the focus on the frame itself
};

class HelpRequestTest : public HelpManagerTest, public testing::WithParamInterface<HelpRequest> {};

// The active window's row in the help table, then the focus item's row in
// its subtable; the request comes as WM_HELP to a window owned by the
// associated main window.
TEST_P(HelpRequestTest, ShowsThePanelTheTablesName) {
    const HelpRequest& row = GetParam();
    const HWND instance = usableInstance();
    const HWND main = frame(kMainId);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, main));
    // Only main is associated. The window that asks is owned by it, so the instance has to be
    // found through the owner.
    const HWND owned = frame(row.activeId, main);
    // The button is made in every row, but with a focusId of 0 the focus stays on the frame, as if
    // no item had been chosen.
    const HWND item = button(owned, row.focusId);
    activate(owned, row.focusId != 0 ? item : owned);
    WinSendMsg(owned, WM_HELP, MPFROMSHORT(row.focusId), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    const HWND help = pm::helpWindowOf(instance);
    ASSERT_NE(NULLHANDLE, help);
    // The expected 0 is the notice, which still opens the help window; shownPanel would give
    // 0xFFFF if nothing were shown.
    EXPECT_EQ(row.expectedPanel, shownPanel(instance));
    EXPECT_EQ("App Help", text(help));
}

// In the first row window 50000 leads to subtable 3000 and DID_OK there to panel 3110. Item 77 is
// not in that subtable, so the row's extended panel 3100 is taken. Item 1100 is listed but its
// panel 4444 is not in the library: this gives the notice, not the extended panel 2100.
INSTANTIATE_TEST_SUITE_P(
    HelpManager, HelpRequestTest,
    testing::Values(HelpRequest{"SubtableItemWithFocus", 3110, kInfoId, DID_OK},
                    HelpRequest{"FocusItemNotInSubtable", 3100, kInfoId, 77},
                    HelpRequest{"FocusOnTheFrame", 3100, kInfoId, 0},
                    HelpRequest{"CommandsSubtable", 2210, kCommandsWindowId, 1000},
                    HelpRequest{"CommandsExtendedPanel", 2100, kCommandsWindowId, 0},
                    HelpRequest{"WindowWithoutRow", 0, 12345, 0},
                    HelpRequest{"SubtablePanelMissingFromLibrary", 0, kCommandsWindowId, 1100}),
    testsupport::RowName());

TEST_F(HelpManagerTest, NoticeSaysWhyThereIsNoHelp) {
    const HWND instance = usableInstance();
    const HWND main = frame(kMainId);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, main));
    activate(main, main);
    // A request counts as handled when it ends in the notice; false is kept for windows without an
    // instance.
    EXPECT_TRUE(pm::handleHelpRequest(main));
    const HWND help = pm::helpWindowOf(instance);
    EXPECT_EQ("Help not available\n\nNo help is available for this window.",
              text(WinWindowFromID(help, pm::kHelpTextId)));

    const HWND commands = frame(kCommandsWindowId, main);
    // The help window took the activation when it opened, so the new window has to be activated
    // for its own table row to be used.
    activate(commands, button(commands, 1100));
    EXPECT_TRUE(pm::handleHelpRequest(commands));
    // The handle taken before the second request is still good, because the notice too is replaced
    // inside the open window.
    EXPECT_EQ("Help not available\n\nThe help library holds no panel 4444.",
              text(WinWindowFromID(help, pm::kHelpTextId)));
}

TEST_F(HelpManagerTest, RequestFromAControlFindsTheInstanceUpItsChain) {
    const HWND instance = usableInstance();
    const HWND main = frame(kMainId);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, main));
    const HWND info = frame(kInfoId, main);
    const HWND ok = button(info, DID_OK);
    // The search goes from the button to its frame and from there to the owner, main, which holds
    // the association.
    EXPECT_EQ(instance, pm::helpInstanceFor(ok));
    // Has the same id as the dialog above but no owner. The association therefore depends on the
    // owner chain, not on the window id.
    const HWND stranger = frame(kInfoId);
    EXPECT_EQ(NULLHANDLE, pm::helpInstanceFor(stranger));
    EXPECT_FALSE(pm::handleHelpRequest(stranger));
}

// ------------------------------------------------------ closing

// One thing the user does to an open help window.
struct CloseRow {
    const char* name;
    bool closesExpected;
    bool systemMenuShownExpected; // when it stays open
    ULONG msg;                    // WM_CHAR: a virtual key; WM_SYSCOMMAND: a command
    USHORT flags;                 // of WM_CHAR
    USHORT code;                  // the virtual key or the command
};

// Shows a row by its name in test listings.
void PrintTo(const CloseRow& row, std::ostream* out) {
    *out << row.name;
}

class HelpWindowCloseTest : public HelpManagerTest, public testing::WithParamInterface<CloseRow> {};

// Each row sends one message to an open help window and then checks either the closed state,
// including that a new window can be opened, or that the old one is still there.
TEST_P(HelpWindowCloseTest, ClosesOnlyOnEscOrTheCloseCommand) {
    const CloseRow& row = GetParam();
    const HWND instance = usableInstance();
    ASSERT_EQ(HMERR_NO_ERROR, display(instance, 3100));
    const HWND help = pm::helpWindowOf(instance);
    // The system menu must exist, since two of the rows rely on it.
    ASSERT_NE(NULLHANDLE, WinWindowFromID(help, FID_SYSMENU));
    if (row.msg == WM_CHAR) {
        // KC_VIRTUALKEY says that the key is given as a virtual key in the second half of the
        // second parameter; the character in the first half is 0.
        WinSendMsg(help, WM_CHAR, MPFROMSHORT(KC_VIRTUALKEY | row.flags),
                   MPFROM2SHORT(0, row.code));
    } else {
        WinSendMsg(help, row.msg, MPFROMSHORT(row.code), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    }
    EXPECT_EQ(row.closesExpected, WinIsWindow(1, help) == FALSE);
    if (row.closesExpected) {
        EXPECT_EQ(NULLHANDLE, pm::helpWindowOf(instance));
        // The old handle is no longer tied to a panel, so asking with it gives null and not the
        // last panel shown.
        EXPECT_EQ(nullptr, pm::helpPanelForWindow(help));
        // The next panel opens a new window.
        ASSERT_EQ(HMERR_NO_ERROR, display(instance, 3100));
        EXPECT_NE(NULLHANDLE, pm::helpWindowOf(instance));
        // A new handle shows that the window was really made anew and not hidden and shown again.
        EXPECT_NE(help, pm::helpWindowOf(instance));
    } else {
        EXPECT_EQ(help, pm::helpWindowOf(instance));
        // The pulldown may not exist at all or may exist hidden; both count as not shown.
        const auto pulldown = pm::test::view(pm::test::systemMenuPulldownOf(help));
        EXPECT_EQ(row.systemMenuShownExpected, pulldown.has_value() && pulldown->visible);
    }
}

// Releasing Esc also arrives as WM_CHAR, marked KC_KEYUP, and must not close the window. Shift
// with Esc opens the system menu instead of closing.
INSTANTIATE_TEST_SUITE_P(
    Keys, HelpWindowCloseTest,
    testing::Values(CloseRow{"Esc", true, false, WM_CHAR, 0, VK_ESC},
                    CloseRow{"EscReleased", false, false, WM_CHAR, KC_KEYUP, VK_ESC},
                    CloseRow{"Enter", false, false, WM_CHAR, 0, VK_ENTER},
                    CloseRow{"ShiftEscOpensTheSystemMenu", false, true, WM_CHAR, KC_SHIFT, VK_ESC},
                    CloseRow{"SystemMenuClose", true, false, WM_SYSCOMMAND, 0, SC_CLOSE}),
    testsupport::RowName());

TEST_F(HelpManagerTest, DestroyClosesAnOpenHelpWindow) {
    const HWND instance = usableInstance();
    ASSERT_EQ(HMERR_NO_ERROR, display(instance, 3100));
    const HWND help = pm::helpWindowOf(instance);
    // The instance takes its help window with it. Destroying it a second time fails, and a message
    // sent to the dead handle gives 0.
    EXPECT_TRUE(WinDestroyHelpInstance(instance));
    EXPECT_FALSE(WinIsWindow(1, help));
    EXPECT_FALSE(WinIsWindow(1, instance));
    EXPECT_FALSE(WinDestroyHelpInstance(instance));
    EXPECT_EQ(0u, LONGFROMMR(WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMLONG(3100), nullptr)));
}

TEST_F(HelpManagerTest, DestroyWithoutHelpWindowEndsAssociations) {
    const HWND instance = usableInstance();
    const HWND main = frame(kMainId);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, main));
    EXPECT_TRUE(WinDestroyHelpInstance(instance));
    // The application's window outlives the instance, so its association has to be cleared or it
    // would lead to a dead handle.
    EXPECT_EQ(NULLHANDLE, pm::helpInstanceFor(main));
    EXPECT_FALSE(pm::handleHelpRequest(main));
    EXPECT_TRUE(WinIsWindow(1, main));
}

TEST_F(HelpManagerTest, InstanceWindowDestroyedElsewhereEndsTheInstance) {
    const HWND instance = usableInstance();
    ASSERT_EQ(HMERR_NO_ERROR, display(instance, 3100));
    const HWND help = pm::helpWindowOf(instance);
    // An ordinary WinDestroyWindow must clean up as fully as WinDestroyHelpInstance: the help
    // window goes, and the instance is no longer known.
    EXPECT_TRUE(WinDestroyWindow(instance));
    EXPECT_FALSE(WinIsWindow(1, help));
    EXPECT_FALSE(WinDestroyHelpInstance(instance));
}

TEST_F(HelpManagerTest, DestroyUnknownInstanceFails) {
    EXPECT_FALSE(WinDestroyHelpInstance(NULLHANDLE));
    // A valid window is not enough; it has to be a help instance.
    EXPECT_FALSE(WinDestroyHelpInstance(frame(kMainId)));
}

// ------------------------------------------------------ a user on the scripted host

// F1 in a running dialog reaches the help manager through the dialog's
// default processing; the help window then takes the keyboard, and Esc
// there closes it without ending the dialog.
class HelpOnScreenTest : public HelpManagerTest {
protected:
    void SetUp() override {
        // The base puts in the resources without a dialog, so the table with the dialog must be
        // set after it, and the library and folder are ready before the host starts.
        HelpManagerTest::SetUp();
        m_platform = std::make_unique<pm::test::ScopedPlatform>();
        ASSERT_NE(NULLHANDLE, m_platform->hab());
        pm::setExecutableResources(&kResourcesWithDialog);
    }
    void TearDown() override {
        // The platform ends before the base clears windows, resources and folder, the reverse of
        // the order in SetUp.
        m_platform.reset();
        HelpManagerTest::TearDown();
    }
    // Queues a step for the host to run later. Steps have to be queued before WinDlgBox, which
    // does not return until the dialog ends.
    void step(pm::test::ScriptedHost::Step s) const { m_platform->host().addStep(std::move(s)); }

    std::unique_ptr<pm::test::ScopedPlatform> m_platform;
};

TEST_F(HelpOnScreenTest, F1ShowsTheFocusItemsPanelAndEscClosesOnlyTheHelpWindow) {
    // Created before the dialog runs and tied to its owner, so that F1 in the dialog finds it
    // through main.
    const HWND instance = usableInstance();
    const HWND main = frame(kMainId);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, main));
    // The steps write into these locals while WinDlgBox runs; most checks wait until it has
    // returned, when the dialog is closed in any case.
    HWND dialog = NULLHANDLE;
    HWND help = NULLHANDLE;
    USHORT panelShown = 0;
    bool helpActive = false;
    bool closedByEsc = false;
    bool dialogActiveAgain = false;
    // Each step first notes what the previous key brought about, then presses the next one. The
    // first finds the dialog active with the focus on its OK button.
    step([&] {
        dialog = WinQueryActiveWindow(HWND_DESKTOP);
        pm::test::pressKey(VK_F1);
    });
    step([&] {
        // The handle is kept because the next step needs it to show that exactly this window is
        // gone.
        help = pm::helpWindowOf(instance);
        panelShown = shownPanel(instance);
        helpActive = help != NULLHANDLE && WinQueryActiveWindow(HWND_DESKTOP) == help;
        pm::test::pressKey(VK_ESC);
    });
    step([&] {
        closedByEsc =
            help != NULLHANDLE && !WinIsWindow(1, help) && pm::helpWindowOf(instance) == NULLHANDLE;
        // The dialog must get the activation back by itself, or the next Esc would not reach it.
        dialogActiveAgain = WinIsWindow(1, dialog) && WinQueryActiveWindow(HWND_DESKTOP) == dialog;
        pm::test::pressKey(VK_ESC); // now the dialog's: DID_CANCEL
    });
    // Runs the three steps in its message loop and returns only after the second Esc. The result
    // DID_CANCEL shows that the first Esc did not end the dialog.
    const ULONG result = WinDlgBox(HWND_DESKTOP, main, WinDefDlgProc, NULLHANDLE, kInfoId, nullptr);
    EXPECT_EQ(DID_CANCEL, result);
    // F1 was pressed with the focus on OK, so subtable 3000 gives 3110 and not the dialog's
    // extended panel 3100.
    EXPECT_EQ(3110, panelShown);
    EXPECT_TRUE(helpActive);
    EXPECT_TRUE(closedByEsc);
    EXPECT_TRUE(dialogActiveAgain);
}

TEST_F(HelpOnScreenTest, SystemMenuCloseOfTheHelpWindowLeavesTheDialogRunning) {
    const HWND instance = usableInstance();
    const HWND main = frame(kMainId);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, main));
    HWND dialog = NULLHANDLE;
    bool closed = false;
    bool dialogAlive = false;
    step([&] {
        dialog = WinQueryActiveWindow(HWND_DESKTOP);
        pm::test::pressKey(VK_TAB); // to the second button, which has no row
        pm::test::pressKey(VK_F1);
    });
    step([&] {
        EXPECT_EQ(3100, shownPanel(instance)); // the dialog's extended help
        // Closes by the menu command this time, addressed to the help window and not to the dialog
        // beneath it.
        pm::test::chooseSystemCommand(pm::helpWindowOf(instance), SC_CLOSE);
    });
    step([&] {
        closed = pm::helpWindowOf(instance) == NULLHANDLE;
        dialogAlive = WinIsWindow(1, dialog) != FALSE;
        // Nothing else ends this dialog, so without this step WinDlgBox would not return DID_OK.
        WinDismissDlg(dialog, DID_OK);
    });
    EXPECT_EQ(DID_OK, WinDlgBox(HWND_DESKTOP, main, WinDefDlgProc, NULLHANDLE, kInfoId, nullptr));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(dialogAlive);
}

TEST_F(HelpOnScreenTest, HelpWindowIsCentredAndItsTextFillsIt) {
    const HWND instance = usableInstance();
    ASSERT_EQ(HMERR_NO_ERROR, display(instance, 3100));
    const auto helpView = pm::test::view(pm::helpWindowOf(instance));
    ASSERT_TRUE(helpView);
    const pm::test::WindowView& help = *helpView;
    EXPECT_TRUE(help.visible);
    // The scripted screen measures 1024 by 768. The division is whole, so a window 601 wide would
    // stand at 211.
    EXPECT_EQ((1024 - help.cx) / 2, help.screen.x);
    EXPECT_EQ((768 - help.cy) / 2, help.screen.y);
    const auto textView =
        pm::test::view(WinWindowFromID(pm::helpWindowOf(instance), pm::kHelpTextId));
    ASSERT_TRUE(textView);
    const pm::test::WindowView& text = *textView;
    EXPECT_TRUE(text.visible);
    // Without word break a long paragraph would run out of the window on one line.
    EXPECT_NE(0u, text.style & DT_WORDBREAK);
    // Asks only for more than half of the window in each direction, which leaves room for the
    // borders and the title bar without fixing their sizes.
    EXPECT_GT(text.cx, help.cx / 2);
    EXPECT_GT(text.cy, help.cy / 2);
}

} // namespace
