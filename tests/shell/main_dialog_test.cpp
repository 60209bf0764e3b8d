// The main dialog as the user meets it: every change of the text, typed,
// pasted, edited or deleted, shows both numbers at once; the field's limit
// of 255 characters; the focus and tab order; the read-only result fields;
// the system menu after start; the window-list entry; the icon.
#include "pm/res/resource.h"
#include "pm/test/scripted_host.h"
#include "pm/test/user_actions.h"
#include "pm/win/input.h"
#include "pm/win/switch_list.h"
#include "pm/win/system_menu.h"
#include "pm/win/window.h"
#include "pm/wp/icon.h"
#include "resources/dlg.h"
#include "resources/resources.h"
#include "shell/main_dialog.h"
#include "shell_run.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using pm::test::textOf;
using shelltest::ShellRun;

// The control is looked up again on each call, so no handle is kept from one step to the next. The
// steps call this while the dialog is open; what a test needs after run() is copied into its own
// variables first.
HWND item(USHORT id) {
    return WinWindowFromID(shelltest::mainDialog(), id);
}

// Both result fields as read at one moment. The defaulted comparison lets one EXPECT_EQ check the
// pair, or a whole vector of pairs.
struct Results {
    std::string compound;
    std::string single;
    friend bool operator==(const Results&, const Results&) = default;
};

// GoogleTest finds this operator by argument-dependent lookup and prints the two texts when a
// comparison fails; without it the struct would appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const Results& results) {
    return out << "compound \"" << results.compound << "\", single \"" << results.single << "\"";
}

Results shown() {
    return {textOf(item(IDC_COMPOUND)), textOf(item(IDC_SINGLE))};
}

struct TextRow {
    const char* name;
    Results expected;
    const char* text;
};

// Shows a row by its name in test listings.
void PrintTo(const TextRow& row, std::ostream* out) {
    *out << row.name;
}

enum class Input { Typed, Pasted, Edited };

const char* inputName(Input input) {
    switch (input) {
    case Input::Typed:
        return "Typed";
    case Input::Pasted:
        return "Pasted";
    case Input::Edited:
        return "Edited";
    }
    // Reached just for a value outside the enumerators, since each named case returns above. A new
    // enumerator needs its own case, or its tests would lose the suffix that tells their names
    // apart.
    return "";
}

void PrintTo(Input input, std::ostream* out) {
    *out << inputName(input);
}

// Typing and pasting name no window, so they rely on the text field having the focus, as it does
// when the dialog opens. Editing addresses the field by its handle and works wherever the focus
// is.
void enter(Input input, const std::string& text) {
    switch (input) {
    case Input::Typed:
        pm::test::typeText(text);
        break;
    case Input::Pasted:
        pm::test::pasteText(text);
        break;
    // Both selection ends are put behind the last character, as they would stand after typing:
    // "red fox" gives 7 and 7.
    case Input::Edited:
        pm::input::editText(item(IDC_TEXT), text, static_cast<USHORT>(text.size()),
                            static_cast<USHORT>(text.size()));
        break;
    }
}

class ResultsTest : public testing::TestWithParam<std::tuple<TextRow, Input>> {};

// The first step reads the untouched results and enters the text; the second reads what the dialog
// made of it and closes the program. The steps are queued here and executed inside run.run(), so
// the checks must come after that call. The lambdas capture the locals by reference, which holds
// because those locals are still in scope while run() executes.
TEST_P(ResultsTest, BothNumbersShownAfterTheChange) {
    const TextRow row = std::get<0>(GetParam());
    const Input input = std::get<1>(GetParam());
    ShellRun run;
    Results before;
    Results after;
    std::string fieldText;
    run.addStep([&] {
        before = shown();
        enter(input, row.text);
    });
    // Reading is left to a step of its own, so that the program gets its turn to handle the change
    // before the fields are looked at.
    run.addStep([&] {
        after = shown();
        fieldText = textOf(item(IDC_TEXT));
        // Escape closes the main dialog, which ends the program and lets run() return its exit
        // code. Each run here needs such a last step.
        pm::test::pressKey(VK_ESC);
    });
    EXPECT_EQ(0, run.run());
    EXPECT_EQ((Results{"", ""}), before) << "results before the first change";
    // Checks that the text arrived whole, so that a wrong number can't be blamed on lost
    // characters.
    EXPECT_EQ(row.text, fieldText);
    EXPECT_EQ(row.expected, after);
}

// In each row the single number is the compound number's digits added until one digit is left: 29
// gives 11, then 2. With several words the words are reduced before they are added: "red fox" is
// 11 for "red", which is kept, plus 2 for "fox", whose 20 is brought down, so 13 and then 4. A
// space typed after "window" has the same effect on a lone word, turning 29 into 11. Combine runs
// each row with all three ways of input.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ResultsTest,
    testing::Combine(
        testing::Values(TextRow{"Fox", {"20", "2"}, "fox"},
                        TextRow{"RedFox", {"13", "4"}, "red fox"},
                        TextRow{"BigRedFox", {"19", "1"}, "big red fox"},
                        TextRow{"ATreeSecondPass", {"17", "8"}, "a tree"},
                        TextRow{"SeaStarTotalTen", {"10", "1"}, "sea star"},
                        TextRow{"Window", {"29", "2"}, "window"},
                        TextRow{"WindowAndSpace", {"11", "2"}, "window "},
                        TextRow{"HorseHorseBedFox", {"12", "3"}, "horse horse bed fox"},
                        TextRow{"SunIndependence", {"6", "6"}, "sun independence"},
                        TextRow{"SpaceSunIndependence", {"15", "6"}, " sun independence"},
                        TextRow{"Bed", {"11", "2"}, "bed"},
                        TextRow{"IndependenceMaster", {"55", "1"}, "independence"},
                        TextRow{"Communication", {"51", "6"}, "communication"},
                        TextRow{"Photographer", {"12", "3"}, "photographer"},
                        TextRow{"AccomplishmentStopsAtMaster", {"11", "2"}, "accomplishment"},
                        TextRow{"CapitalRedFox", {"13", "4"}, "RED FOX"},
                        TextRow{"DigitsOneZeroOneZero", {"2", "2"}, "1010"},
                        TextRow{"TwoNine", {"11", "2"}, "2 9"},
                        TextRow{"HorseHorse", {"44", "8"}, "horse horse"}),
        testing::Values(Input::Typed, Input::Pasted, Input::Edited)),
    [](const testing::TestParamInfo<std::tuple<TextRow, Input>>& info) {
        // Joins the row's name and the input's name, as in "RedFoxPasted". GoogleTest wants these
        // names unique and made of letters, digits and underscores, so row names must hold no
        // spaces.
        return std::string(std::get<0>(info.param).name) + inputName(std::get<1>(info.param));
    });

TEST(MainDialogTest, EveryTypedCharacterUpdatesBothNumbers) {
    ShellRun run;
    std::vector<Results> seen;
    // Two steps are queued for each letter, one to type it and one to read the fields, so the
    // intermediate results are seen as well as the last.
    for (char c : std::string("fox")) {
        // The letter is captured by value because the step runs after this loop has ended, when
        // the loop variable no longer exists.
        run.addStep([c] { pm::test::typeText(std::string(1, c)); });
        run.addStep([&] { seen.push_back(shown()); });
    }
    run.addStep([] { pm::test::pressKey(VK_ESC); });
    EXPECT_EQ(0, run.run());
    // The letters count 8, 7 and 5, so the compound number grows from 8 to 15 to 20, while the
    // single number goes from 8 to 6 (1 + 5) to 2 (2 + 0).
    const std::vector<Results> expected = {{"8", "8"}, {"15", "6"}, {"20", "2"}};
    EXPECT_EQ(expected, seen);
}

TEST(MainDialogTest, DeletingUpdatesBothNumbersAndClearingShowsZero) {
    ShellRun run;
    Results afterBackspaces;
    Results cleared;
    run.addStep([] { pm::test::typeText("red fox"); });
    run.addStep([] {
        // Four backspaces take away "fox" and the space before it. With three, the text would
        // still end in a space, which can change the compound number, as the row for "window "
        // shows.
        for (int i = 0; i < 4; ++i) {
            pm::test::pressKey(VK_BACKSPACE);
        }
    });
    run.addStep([&] {
        afterBackspaces = shown();
        // Clears the field in one edit rather than key by key; the next step reads what the dialog
        // shows for a text with nothing in it.
        pm::input::editText(item(IDC_TEXT), "", 0, 0);
    });
    run.addStep([&] {
        cleared = shown();
        pm::test::pressKey(VK_ESC);
    });
    EXPECT_EQ(0, run.run());
    // With the second word gone, "red" alone counts 11, and 1 + 1 gives 2.
    EXPECT_EQ((Results{"11", "2"}), afterBackspaces) << "the text \"red\"";
    EXPECT_EQ((Results{"0", "0"}), cleared);
}

TEST(MainDialogTest, WhiteSpaceOfEveryKindSplitsWords) {
    ShellRun run;
    std::vector<Results> seen;
    // Covers tab, vertical tab, form feed and two spaces in a row. The double space must not count
    // as an extra word between the two.
    for (const char* text : {"red\tfox", "red\vfox", "red\ffox", "red  fox"}) {
        // The pointer is copied into the step; it stays valid because it points to a string
        // literal, whereas the loop variable itself is gone by the time the step runs.
        run.addStep([text] { pm::input::editText(item(IDC_TEXT), text, 0, 0); });
        run.addStep([&] { seen.push_back(shown()); });
    }
    run.addStep([] { pm::test::pressKey(VK_ESC); });
    EXPECT_EQ(0, run.run());
    // Four equal pairs, the same 13 and 4 that "red fox" gives with one plain space.
    EXPECT_EQ(std::vector<Results>(4, Results{"13", "4"}), seen);
}

TEST(MainDialogTest, FieldHoldsAtMost255Characters) {
    ShellRun run;
    std::string typed;
    Results typedResults;
    std::string pasted;
    Results pastedResults;
    USHORT limit = 0;
    run.addStep([&] {
        // Read before any typing, so this is the limit the dialog set at its start.
        limit = pm::test::view(item(IDC_TEXT))->textLimit;
        // One character more than the field takes: the 256th must be dropped and the first 255
        // kept.
        pm::test::typeText(std::string(256, 'A'));
    });
    run.addStep([&] {
        typed = textOf(item(IDC_TEXT));
        typedResults = shown();
        // The field has to be emptied first; it is full, and the paste in the next step would
        // otherwise find no room.
        pm::input::editText(item(IDC_TEXT), "", 0, 0);
    });
    // 300 characters, with a different letter from the 201st on, so the result shows which part of
    // the pasted text was kept.
    run.addStep([] { pm::test::pasteText(std::string(200, 'A') + std::string(100, 'B')); });
    run.addStep([&] {
        pasted = textOf(item(IDC_TEXT));
        pastedResults = shown();
        pm::test::pressKey(VK_ESC);
    });
    EXPECT_EQ(0, run.run());
    EXPECT_EQ(255, limit);
    // 255 capital A add up to 255: compound 25 + 5 = 30, single 3.
    EXPECT_EQ(std::string(255, 'A'), typed);
    EXPECT_EQ((Results{"30", "3"}), typedResults);
    // The paste is cut at the limit, not refused: all 200 A stay and 55 of the 100 B fit, 255 in
    // total.
    EXPECT_EQ(std::string(200, 'A') + std::string(55, 'B'), pasted);
    // 200 + 55 * 2 = 310: compound 31 + 0 = 31, single 4.
    EXPECT_EQ((Results{"31", "4"}), pastedResults);
}

TEST(MainDialogTest, FocusStartsInTheTextFieldAndTabFollowsTheTemplate) {
    ShellRun run;
    std::vector<USHORT> focused;
    // Records the id of the window with the focus, or 0 if there is none, so that a lost focus
    // shows up as a wrong entry in the list instead of stopping the run.
    const auto noteFocus = [&] {
        const pm::Window* window = pm::findWindow(pm::focusWindow());
        focused.push_back(window == nullptr ? 0 : window->id);
    };
    // Each step notes the focus first and presses Tab last, so the effect of the key is seen by
    // the following step.
    run.addStep([&] {
        noteFocus();
        pm::test::pressKey(VK_TAB);
    });
    run.addStep([&] {
        noteFocus();
        pm::test::pressKey(VK_TAB);
    });
    run.addStep([&] {
        noteFocus();
        pm::test::pressKey(VK_ESC);
    });
    EXPECT_EQ(0, run.run());
    EXPECT_EQ((std::vector<USHORT>{IDC_TEXT, IDC_COMPOUND, IDC_SINGLE}), focused);
}

TEST(MainDialogTest, ResultFieldsAreReadOnlyAndCentred) {
    ShellRun run;
    Results afterTyping;
    std::vector<pm::test::WindowView> views;
    run.addStep([] { pm::test::typeText("fox"); });
    run.addStep([&] {
        for (USHORT id : {IDC_COMPOUND, IDC_SINGLE}) {
            // The view is copied, because it is checked after run() has returned and the dialog is
            // gone.
            views.push_back(*pm::test::view(item(id)));
        }
        // Moves the focus from the text field to the compound field, where the typing of the next
        // step must land.
        pm::test::pressKey(VK_TAB);
    });
    run.addStep([] { pm::test::typeText("99"); }); // into the compound field
    // The single field is addressed by its handle, so it needs no focus. This tries a direct edit
    // where the step before tried the keyboard.
    run.addStep([] { pm::input::editText(item(IDC_SINGLE), "7", 1, 1); });
    run.addStep([&] {
        afterTyping = shown();
        pm::test::pressKey(VK_ESC);
    });
    EXPECT_EQ(0, run.run());
    ASSERT_EQ(2u, views.size());
    for (const pm::test::WindowView& view : views) {
        EXPECT_TRUE(view.readOnly) << view.id;
        // The mask takes in both alignment bits, so a field with ES_RIGHT set as well as ES_CENTER
        // would fail too.
        EXPECT_EQ(ES_CENTER, view.style & (ES_CENTER | ES_RIGHT)) << view.id;
    }
    // Still the numbers for "fox": neither the typed 99 nor the edit to 7 got in.
    EXPECT_EQ((Results{"20", "2"}), afterTyping);
}

TEST(MainDialogTest, FrameHasAMinimiseButtonButNoMaximiseButtonOrSizingBorder) {
    ShellRun run;
    ULONG flags = 0;
    std::vector<USHORT> buttons;
    run.addStep([&] {
        const pm::Window* frame = pm::findWindow(shelltest::mainDialog());
        ASSERT_NE(nullptr, frame);
        // The creation flags and the button ids are taken while the frame exists and compared once
        // the run is over.
        flags = frame->frame.createFlags;
        for (const pm::test::MenuItemView& button :
             pm::test::menuItems(WinWindowFromID(shelltest::mainDialog(), FID_MINMAX))) {
            buttons.push_back(button.id);
        }
        pm::test::pressKey(VK_ESC);
    });
    EXPECT_EQ(0, run.run());
    // Compares the whole set, so an added flag such as a sizing border or a maximise button fails
    // just as a missing one does.
    EXPECT_EQ(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_NOBYTEALIGN, flags);
    EXPECT_EQ(std::vector<USHORT>{SC_MINIMIZE}, buttons);
}

// What identifies a menu item in these tests. The disabled state is not part of it and has to be
// checked apart.
struct MenuRow {
    USHORT id;
    USHORT style;
    std::string text;
    friend bool operator==(const MenuRow&, const MenuRow&) = default;
};

std::ostream& operator<<(std::ostream& out, const MenuRow& row) {
    return out << "{" << row.id << ", " << row.style << ", \"" << row.text << "\"}";
}

TEST(SystemMenuTest, DisabledItemsGoneProductInformationLast) {
    ShellRun run;
    std::vector<MenuRow> items;
    bool anyDisabled = false;
    run.addStep([&] {
        for (const pm::test::MenuItemView& view :
             pm::test::menuItems(pm::test::systemMenuPulldownOf(shelltest::mainDialog()))) {
            items.push_back({view.id, view.style, view.text});
            // Gathers the disabled state over the whole pulldown, since MenuRow doesn't carry it.
            anyDisabled = anyDisabled || view.disabled();
        }
        pm::test::pressKey(VK_ESC);
    });
    EXPECT_EQ(0, run.run());
    // Order counts here: the product information comes last, behind a separator of its own whose
    // id is one below the command's. Restore, Size and Maximize are absent, while Minimize stays
    // because this frame has a minimise button.
    const std::vector<MenuRow> expected = {
        {SC_MOVE, MIS_TEXT | MIS_SYSCOMMAND, "~Move"},
        {SC_MINIMIZE, MIS_TEXT | MIS_SYSCOMMAND, "Mi~nimize"},
        {pm::systemMenuSeparatorId, MIS_SEPARATOR, ""},
        {SC_CLOSE, MIS_TEXT | MIS_SYSCOMMAND, "~Close"},
        {IDM_PRODUCTINFO - 1, MIS_SEPARATOR, ""},
        {IDM_PRODUCTINFO, MIS_TEXT, "~Product information"},
    };
    EXPECT_EQ(expected, items);
    EXPECT_FALSE(anyDisabled);
}

TEST(SystemMenuTest, DisabledItemsInARowAreAllRemoved) {
    // Without a minimise button, Size, Minimize and Maximize are disabled
    // one after the other.
    pm::test::ScopedPlatform platform;
    // This test uses no ShellRun, so it creates the platform and installs the program's resources
    // itself, both before the frame is made.
    pm::setExecutableResources(&lettersum::lettersumResources());
    // FCF_MINBUTTON is left out on purpose of the case: it makes Minimize disabled too, giving
    // three disabled neighbours. A removal that steps on after deleting an item would skip the
    // next one, and such a run brings that out.
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU;
    const HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "frame", WS_VISIBLE, 0, 0, 300, 200,
                                       NULLHANDLE, HWND_TOP, IDD_MAIN, &flags, nullptr);
    const HWND pulldown = pm::test::systemMenuPulldownOf(frame);
    std::vector<USHORT> before;
    for (const pm::test::MenuItemView& view : pm::test::menuItems(pulldown)) {
        if (view.disabled()) {
            before.push_back(view.id);
        }
    }
    // Secures the starting point. If these four were not disabled beforehand, the check after
    // CustomizeSysMenu would prove nothing about neighbours.
    ASSERT_EQ((std::vector<USHORT>{SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}), before);

    CustomizeSysMenu(frame);
    std::vector<MenuRow> items;
    // Reads the same pulldown again through the handle taken before the call, so the items must
    // have been changed in place.
    for (const pm::test::MenuItemView& view : pm::test::menuItems(pulldown)) {
        items.push_back({view.id, view.style, view.text});
    }
    const std::vector<MenuRow> expected = {
        {SC_MOVE, MIS_TEXT | MIS_SYSCOMMAND, "~Move"},
        {pm::systemMenuSeparatorId, MIS_SEPARATOR, ""},
        {SC_CLOSE, MIS_TEXT | MIS_SYSCOMMAND, "~Close"},
        {IDM_PRODUCTINFO - 1, MIS_SEPARATOR, ""},
        {IDM_PRODUCTINFO, MIS_TEXT, "~Product information"},
    };
    EXPECT_EQ(expected, items);
}

TEST(WindowListTest, OneVisibleJumpableEntryForTheDialog) {
    ShellRun run;
    HWND dialog = NULLHANDLE;
    std::optional<pm::SwitchEntry> entry;
    std::size_t entries = 0;
    run.addStep([&] {
        dialog = shelltest::mainDialog();
        // Copies the entry while the dialog is open, because it leaves the list when the dialog
        // goes. If none is found, the optional stays unset and the ASSERT after the run reports
        // it.
        if (const pm::SwitchEntry* found = pm::switchEntryFor(dialog)) {
            entry = *found;
        }
        entries = pm::switchEntries().size();
        pm::test::pressKey(VK_ESC);
    });
    EXPECT_EQ(0, run.run());
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(1u, entries);
    EXPECT_EQ("Lettersum for OS/2", entry->title());
    EXPECT_EQ(dialog, entry->control.hwnd);
    EXPECT_EQ(NULLHANDLE, entry->control.hwndIcon);
    EXPECT_EQ(NULLHANDLE, entry->control.hprog);
    // The program runs inside the test's own process, so the entry must carry this process id.
    EXPECT_EQ(static_cast<PID>(getpid()), entry->control.idProcess);
    EXPECT_EQ(0u, entry->control.idSession);
    EXPECT_EQ(SWL_VISIBLE, entry->control.uchVisibility);
    EXPECT_EQ(SWL_JUMPABLE, entry->control.fbJump);
    EXPECT_TRUE(pm::switchEntries().empty()) << "the entry outlived the dialog";
}

// Runs the program with `dir` as the current directory and returns the
// images of the icon its frame shows (none: empty).
std::vector<pm::DecodedImage> iconImagesWhenStartedIn(const fs::path& dir) {
    // The current directory belongs to the whole process, so it is saved here and put back below
    // for the tests that follow.
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    ShellRun run;
    std::vector<pm::DecodedImage> images;
    run.addStep([&] {
        const HPOINTER icon = pm::test::view(shelltest::mainDialog())->icon;
        // Without an icon the pointer stays null and the vector empty, which is the result the
        // caller expects for "no icon".
        if (const pm::DecodedIcon* decoded = pm::iconFromPointer(icon)) {
            images = decoded->images;
        }
        pm::test::pressKey(VK_ESC);
    });
    // A failed EXPECT lets the function continue, so the directory is restored even when the exit
    // code is wrong.
    EXPECT_EQ(0, run.run());
    fs::current_path(previous);
    return images;
}

TEST(IconTest, FromTheProgramsDirectoryTheFrameShowsTheIcon) {
    // The program's directory holds the program as "lettersum".
    testsupport::TempFolder programDir;
    // The link is read first so that the new one points to the real path of the test program and
    // not to /proc/self/exe, which means a different file for each process that follows it.
    fs::create_symlink(fs::read_symlink("/proc/self/exe"), programDir.path() / "lettersum");
    const std::vector<pm::DecodedImage> images = iconImagesWhenStartedIn(programDir.path());

    const std::optional<pm::DecodedIcon> expected = pm::decodeIcon(lettersum::applicationIcon());
    ASSERT_TRUE(expected.has_value());
    // Equal counts are required before the loop, which uses one index for both vectors.
    ASSERT_EQ(expected->images.size(), images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(expected->images[i].width, images[i].width);
        EXPECT_EQ(expected->images[i].rgba, images[i].rgba);
    }
}

TEST(IconTest, FromElsewhereNoIcon) {
    testsupport::TempFolder elsewhere;
    // The fresh folder holds no "lettersum", which is the one difference from the test above, and
    // so the frame has no icon to show.
    EXPECT_TRUE(iconImagesWhenStartedIn(elsewhere.path()).empty());
}

} // namespace
