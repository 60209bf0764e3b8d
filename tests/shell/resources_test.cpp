// The resources bound into the program, one behaviour of each: the dialog
// manager builds both dialogs from their templates with the items the shell
// addresses, the texts the shell shows load through the string and message
// calls, the help tables lead from each dialog to its panels, the icon
// decodes, and all of it is registered as the executable's resources. The
// values themselves are checked where they are written (static_asserts in
// resources/) and where the user meets them (the shell and end-to-end tests).
#include "pm/res/resource.h"
#include "pm/test/scripted_host.h"
#include "pm/test/user_actions.h"
#include "pm/wp/icon.h"
#include "resources/dlg.h"
#include "resources/resources.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// A dialog built from the program's template by the dialog manager, on the
// scripted host, destroyed at the end of the test.
class BuiltDialog {
public:
    explicit BuiltDialog(USHORT id)
        : m_dialog(WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, NULLHANDLE, id, nullptr)) {
    }
    ~BuiltDialog() { WinDestroyWindow(m_dialog); }
    BuiltDialog(const BuiltDialog&) = delete;
    BuiltDialog& operator=(const BuiltDialog&) = delete;

    HWND hwnd() const { return m_dialog; }
    std::optional<pm::test::WindowView> item(USHORT id) const {
        return pm::test::itemView(m_dialog, id);
    }

private:
    HWND m_dialog;
};

class DialogTemplateTest : public testing::Test {
protected:
    void SetUp() override { pm::setExecutableResources(&lettersum::lettersumResources()); }

    pm::test::ScopedPlatform m_platform;
};

TEST_F(DialogTemplateTest, MainDialogHasAnEditableTextFieldAndTwoReadOnlyResults) {
    const BuiltDialog dialog(IDD_MAIN);
    ASSERT_NE(NULLHANDLE, dialog.hwnd());
    EXPECT_EQ("Lettersum for OS/2", pm::test::textOf(dialog.hwnd()));
    const auto text = dialog.item(IDC_TEXT);
    ASSERT_TRUE(text);
    EXPECT_EQ(pm::WindowKind::EntryField, text->kind);
    EXPECT_FALSE(text->readOnly);
    EXPECT_EQ(255, text->textLimit);
    for (USHORT id : {IDC_COMPOUND, IDC_SINGLE}) {
        SCOPED_TRACE(id);
        const auto result = dialog.item(id);
        ASSERT_TRUE(result);
        EXPECT_EQ(pm::WindowKind::EntryField, result->kind);
        EXPECT_TRUE(result->readOnly);
    }
    for (USHORT id : {IDC_TEXT_GROUP, IDC_RESULT_GROUP}) {
        SCOPED_TRACE(id);
        const auto group = dialog.item(id);
        ASSERT_TRUE(group);
        EXPECT_EQ(pm::WindowKind::Static, group->kind);
    }
}

TEST_F(DialogTemplateTest, ProductInformationHasTheLinesTheShellFillsAndAnOkButton) {
    const BuiltDialog dialog(IDD_PRODUCTINFO);
    ASSERT_NE(NULLHANDLE, dialog.hwnd());
    EXPECT_EQ("Product information", pm::test::textOf(dialog.hwnd()));
    for (USHORT id : {IDC_VERSION, IDC_NOTICE}) {
        SCOPED_TRACE(id);
        const auto line = dialog.item(id);
        ASSERT_TRUE(line);
        EXPECT_EQ(pm::WindowKind::Static, line->kind);
    }
    const auto ok = dialog.item(DID_OK);
    ASSERT_TRUE(ok);
    EXPECT_EQ(pm::WindowKind::Button, ok->kind);
    EXPECT_EQ("OK", ok->text);
    EXPECT_FALSE(dialog.item(IDC_DATE)) << "the date line is not shown";
}

TEST(ProductInfoTemplateTest, OwnTextsAndNoDateItem) {
    const pm::DialogTemplate dialog = lettersum::productInfoTemplate();
    ASSERT_EQ(7u, dialog.items.size());
    const std::string description = dialog.items[2].text;
    // About sixty characters, saying what the program is, naming no vendor.
    EXPECT_GE(description.size(), 50u);
    EXPECT_LE(description.size(), 75u);
    EXPECT_NE(std::string::npos, description.find("32-bit"));
    EXPECT_NE(std::string::npos, description.find("Chaldean name-number analysis"));
    EXPECT_EQ("All rights reserved.", std::string(dialog.items[6].text));
    EXPECT_FALSE(std::string(dialog.items[5].text).empty());
    for (std::size_t i = 1; i < dialog.items.size(); ++i) {
        EXPECT_NE(IDC_DATE, dialog.items[i].id);
        EXPECT_EQ(nullptr, dialog.items[i].ctlData) << "item " << i;
        EXPECT_EQ(0u, dialog.items[i].style & WS_TABSTOP) << "item " << i;
    }
}

// What the shell loads from the string and message bundles, through the
// calls it uses.
TEST(TextTablesTest, TheShellsTextsLoadThroughTheStringAndMessageCalls) {
    pm::setExecutableResources(&lettersum::lettersumResources());
    constexpr LONG kRoom = 256;
    char text[kRoom] = {};
    EXPECT_EQ(8, WinLoadString(1, NULLHANDLE, IDS_HELPTITLE, kRoom, text));
    EXPECT_STREQ("App Help", text);
    EXPECT_EQ(7, WinLoadString(1, NULLHANDLE, IDS_HELPLIBRARY, kRoom, text));
    EXPECT_STREQ("APP.HLP", text);
    EXPECT_EQ(20, WinLoadString(1, NULLHANDLE, IDS_PRODUCTINFO, kRoom, text));
    EXPECT_STREQ("~Product information", text);
    EXPECT_EQ(11, WinLoadMessage(1, NULLHANDLE, IDMSG_HELPFAILED, kRoom, text));
    EXPECT_STREQ("Help failed", text);
}

// Each row leads to a subtable that exists and to the panel shown when no
// item of its window has one of its own. The commands row serves
// application window 1, which no dialog carries: no row names the main
// dialog, so F1 there gets the help manager's answer for a window without
// help.
TEST(HelpTablesTest, EachRowLeadsToItsSubtableAndPanel) {
    pm::setExecutableResources(&lettersum::lettersumResources());
    const pm::HelpTable* table = pm::findHelpTable(HELP_TABLE);
    ASSERT_NE(nullptr, table);
    const auto rowFor = [&](USHORT dialog) -> const pm::HelpTableRow* {
        for (const pm::HelpTableRow& row : table->rows) {
            if (row.idAppWindow == dialog) {
                return &row;
            }
        }
        return nullptr;
    };
    EXPECT_EQ(nullptr, rowFor(IDD_MAIN));
    const pm::HelpTableRow* commands = rowFor(HELP_APPWINDOW_COMMANDS);
    ASSERT_NE(nullptr, commands);
    EXPECT_EQ(1, HELP_APPWINDOW_COMMANDS);
    EXPECT_EQ(PANEL_COMMANDS, commands->idExtPanel);
    EXPECT_EQ(HELP_SUBTABLE_COMMANDS, commands->idSubtable);
    EXPECT_NE(nullptr, pm::findHelpSubtable(commands->idSubtable));
    const pm::HelpTableRow* info = rowFor(IDD_PRODUCTINFO);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(PANEL_PRODUCTINFO, info->idExtPanel);
    const pm::HelpSubtable* items = pm::findHelpSubtable(info->idSubtable);
    ASSERT_NE(nullptr, items);
    ASSERT_EQ(1u, items->rows.size());
    EXPECT_EQ(DID_OK, items->rows[0].idItem);
    EXPECT_EQ(PANEL_PRODUCTINFO_OK, items->rows[0].idPanel);
}

struct IconRow {
    const char* name;
    int side;
    int hotspot;
    int displayCx;
    int displayCy;
};

TEST(IconResourceTest, FourImagesInChainOrder) {
    const std::optional<pm::DecodedIcon> icon = pm::decodeIcon(lettersum::applicationIcon());
    ASSERT_TRUE(icon.has_value());
    const IconRow expected[] = {
        {"Large", 32, 16, 0, 0},
        {"Small", 16, 8, 0, 0},
        {"LargeForXga", 40, 20, 1024, 768},
        {"SmallForXga", 20, 10, 1024, 768},
    };
    ASSERT_EQ(std::size(expected), icon->images.size());
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const IconRow& row = expected[i];
        const pm::DecodedImage& image = icon->images[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.side, image.width);
        EXPECT_EQ(row.side, image.height);
        EXPECT_EQ(row.hotspot, image.hotspotX);
        EXPECT_EQ(row.hotspot, image.hotspotY);
        EXPECT_EQ(row.displayCx, image.displayCx);
        EXPECT_EQ(row.displayCy, image.displayCy);

        // Transparent corners, an opaque centre.
        const auto alphaAt = [&](int x, int y) {
            return image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3];
        };
        EXPECT_EQ(0, alphaAt(0, 0));
        EXPECT_EQ(0, alphaAt(row.side - 1, row.side - 1));
        EXPECT_EQ(255, alphaAt(row.side / 2, row.side / 2));
    }
}

TEST(ResourceTableTest, RegisteredBeforeMain) {
    EXPECT_EQ(&lettersum::lettersumResources(), pm::executableResources());
    ASSERT_NE(nullptr, pm::findDialog(IDD_MAIN));
    ASSERT_NE(nullptr, pm::findDialog(IDD_PRODUCTINFO));
    EXPECT_EQ(8u, pm::findDialog(IDD_MAIN)->items.size());
    ASSERT_NE(nullptr, pm::findHelpTable(HELP_TABLE));
    EXPECT_NE(nullptr, pm::findHelpSubtable(HELP_SUBTABLE_COMMANDS));
    EXPECT_NE(nullptr, pm::findHelpSubtable(HELP_SUBTABLE_PRODUCTINFO));

    const pm::BinaryResource* icon = pm::findBinary(RT_POINTER, 1);
    ASSERT_NE(nullptr, icon);
    EXPECT_TRUE(pm::decodeIcon(icon->bytes).has_value());

    const pm::BinaryResource* include = pm::findBinary(RT_DLGINCLUDE, 1);
    ASSERT_NE(nullptr, include);
    EXPECT_EQ("dlg.h", std::string(reinterpret_cast<const char*>(include->bytes.data()),
                                   include->bytes.size() - 1));
    EXPECT_EQ('\0', include->bytes.back());
}

} // namespace
