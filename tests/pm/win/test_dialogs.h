// Small dialog templates for the layer's tests, and a fixture that connects
// the scripted host and registers them as the executable's resources.
//
// On the scripted host's default metrics (2 pels per dialog unit, border 3,
// title bar 20) the main test dialog, 100 x 50 units at (10, 20), becomes a
// frame of 206 x 126 pels at (20, 40).
#pragma once

#include "pm/res/resource.h"
#include "pm/test/scripted_host.h"
#include "pm/test/user_actions.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace testdlg {

// Each IDD_TEST_ number is used twice: as the template's ID in dialogs and as the window ID of
// that template's frame item. IDC_ENTRY appears in both the main and the hidden dialog, so a
// lookup by that ID needs the right dialog as its parent.
inline constexpr USHORT IDD_TEST_MAIN = 100;
inline constexpr USHORT IDC_GROUP = 201;
inline constexpr USHORT IDC_ENTRY = 202;
inline constexpr USHORT IDC_LABEL = 203;
inline constexpr USHORT IDC_READONLY = 204;
inline constexpr USHORT IDD_TEST_PLAIN = 300;
inline constexpr USHORT IDC_PLAIN_TEXT = 301;
inline constexpr USHORT IDD_TEST_BARE = 400;
inline constexpr USHORT IDD_TEST_HIDDEN = 500;
inline constexpr USHORT IDD_TEST_BROKEN = 600;

// The frame items hold the address of these flag words, not their value. They therefore need
// static storage, and inline gives the whole program one copy of each.
inline constexpr ULONG mainFrameFlags =
    FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_NOBYTEALIGN;
inline constexpr ULONG plainFrameFlags = FCF_NOBYTEALIGN;
// Zero drops even FCF_NOBYTEALIGN, so the bare frame differs from the plain one in its flags as
// well as in its missing border style.
inline constexpr ULONG bareFrameFlags = 0;
// Handed by address to IDC_ENTRY alone. IDC_READONLY has no control data, so the main dialog holds
// an entry field of either sort.
inline constexpr ENTRYFDATA entryData{12, 10, 1, 1, 0};

// The frame comes first and its children follow, with their coordinates in dialog units relative
// to it. With 2 pels a unit and a border of 3, the width is 100 * 2 + 2 * 3 = 206, and the height
// is 50 * 2 + 2 * 3 + 20 for the title bar = 126. The group box spans 2 to 98 across and 30 to 48
// up, so it encloses the entry field at 5 to 85 and 35 to 43. Tests rely on these numbers, so
// moving an item can change their results.
inline constexpr std::array mainItems{
    pm::DialogItem{WC_FRAME,
                   IDD_TEST_MAIN,
                   "Main test",
                   WS_VISIBLE | WS_SAVEBITS | FS_DLGBORDER,
                   10,
                   20,
                   100,
                   50,
                   {},
                   &mainFrameFlags},
    pm::DialogItem{WC_STATIC,
                   IDC_GROUP,
                   "Group",
                   SS_GROUPBOX | WS_GROUP | WS_VISIBLE,
                   2,
                   30,
                   96,
                   18,
                   {"9.WarpSans Bold", std::nullopt}},
    pm::DialogItem{WC_ENTRYFIELD,
                   IDC_ENTRY,
                   "",
                   ES_LEFT | ES_MARGIN | WS_TABSTOP | WS_VISIBLE,
                   5,
                   35,
                   80,
                   8,
                   {},
                   &entryData},
    pm::DialogItem{WC_STATIC,
                   IDC_LABEL,
                   "Label",
                   SS_TEXT | DT_RIGHT | DT_VCENTER | WS_VISIBLE,
                   5,
                   20,
                   40,
                   8,
                   {"9.WarpSans", 0x000000u}},
    pm::DialogItem{WC_ENTRYFIELD, IDC_READONLY, "",
                   ES_CENTER | ES_READONLY | WS_TABSTOP | WS_VISIBLE, 50, 20, 16, 8},
    pm::DialogItem{WC_BUTTON, DID_OK, "OK", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, 5,
                   2, 40, 12},
    pm::DialogItem{WC_BUTTON, DID_CANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 55, 2,
                   40, 12},
};

// Like the product-information dialog: no title bar, no tab stop, a default
// button that a click does not focus.
inline constexpr std::array plainItems{
    pm::DialogItem{WC_FRAME,
                   IDD_TEST_PLAIN,
                   "Plain",
                   WS_VISIBLE | FS_DLGBORDER,
                   0,
                   0,
                   80,
                   40,
                   {},
                   &plainFrameFlags},
    pm::DialogItem{WC_STATIC, IDC_PLAIN_TEXT, "Text", SS_TEXT | DT_CENTER | WS_VISIBLE, 1, 25, 78,
                   8},
    pm::DialogItem{WC_BUTTON, DID_OK, "OK",
                   BS_PUSHBUTTON | BS_DEFAULT | BS_NOPOINTERFOCUS | WS_GROUP | WS_VISIBLE, 20, 5,
                   40, 12},
};

// A frame and nothing else: no children, no border style and no frame flags.
inline constexpr std::array bareItems{
    pm::DialogItem{WC_FRAME, IDD_TEST_BARE, "Bare", WS_VISIBLE, 0, 0, 50, 20, {}, &bareFrameFlags},
};

// The frame lacks WS_VISIBLE while its entry field has it. A test can thus load the dialog unseen
// and make the first WinShowWindow a real change of state.
inline constexpr std::array hiddenItems{
    pm::DialogItem{
        WC_FRAME, IDD_TEST_HIDDEN, "Hidden", FS_DLGBORDER, 0, 0, 50, 20, {}, &plainFrameFlags},
    pm::DialogItem{WC_ENTRYFIELD, IDC_ENTRY, "", WS_TABSTOP | WS_VISIBLE, 2, 2, 40, 8},
};

// The frame item is good and the unknown class stands in the second item, so the trouble lies in a
// child and not in the frame itself.
inline constexpr std::array brokenItems{
    pm::DialogItem{
        WC_FRAME, IDD_TEST_BROKEN, "Broken", WS_VISIBLE, 0, 0, 50, 20, {}, &plainFrameFlags},
    pm::DialogItem{"#no such class", 1, "", WS_VISIBLE, 0, 0, 10, 10},
};

// A template can be loaded by its ID only when it is listed here, because this array is what the
// resource table is built from.
inline constexpr std::array dialogs{
    pm::DialogTemplate{IDD_TEST_MAIN, mainItems},
    pm::DialogTemplate{IDD_TEST_PLAIN, plainItems},
    pm::DialogTemplate{IDD_TEST_BARE, bareItems},
    pm::DialogTemplate{IDD_TEST_HIDDEN, hiddenItems},
    pm::DialogTemplate{IDD_TEST_BROKEN, brokenItems},
};

// Only the dialog list is filled; the other resource lists stay empty. The table has static
// storage because its address is registered in SetUp and has to outlast each fixture.
inline const pm::ResourceTable resources{dialogs, {}, {}, {}, {}, {}};

/// The platform on the scripted host with the test dialogs registered.
class DialogTest : public testing::Test {
protected:
    // settings() is virtual and is called here instead of in a constructor, so a derived fixture's
    // override takes effect. A failed ASSERT leaves SetUp at once, and GoogleTest then skips the
    // test body, so tests may count on a live platform with its anchor block and message queue.
    void SetUp() override {
        m_platform = std::make_unique<pm::test::ScopedPlatform>(settings());
        ASSERT_NE(NULLHANDLE, m_platform->hab());
        ASSERT_NE(NULLHANDLE, m_platform->hmq());
        pm::setExecutableResources(&resources);
    }
    // Ends the platform before the fixture object itself is destroyed. From here on host() and
    // step() have nothing to refer to.
    void TearDown() override { m_platform.reset(); }

    // Override this to change the host a fixture starts with; the default is a value-initialized
    // HostSettings.
    virtual pm::test::HostSettings settings() const { return {}; }
    // Dereferences m_platform, so it may be called only between SetUp and TearDown.
    pm::test::ScriptedHost& host() const { return m_platform->host(); }
    /// Adds a step to the script.
    void step(pm::test::ScriptedHost::Step s) const { host().addStep(std::move(s)); }

private:
    std::unique_ptr<pm::test::ScopedPlatform> m_platform;
};

} // namespace testdlg
