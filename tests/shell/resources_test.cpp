// The resources bound into the program, item by item: both dialog templates,
// the string and message bundles, the help tables, the icon and the dialog
// include, and their registration as the executable's resources.
#include "pm/wp/icon.h"
#include "pm/res/resource.h"
#include "resources/dlg.h"
#include "resources/resources.h"

#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

struct ItemRow {
    const char* name;
    PCSZ className;
    USHORT id;
    const char* text;
    ULONG style;
    SHORT x;
    SHORT y;
    SHORT cx;
    SHORT cy;
    const char* font; // nullptr: none
    std::optional<ULONG> colour;
};

void expectItems(const std::vector<ItemRow>& expected, const pm::DialogTemplate& dialog) {
    ASSERT_EQ(expected.size(), dialog.items.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ItemRow& row = expected[i];
        const pm::DialogItem& item = dialog.items[i];
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(row.className, item.className);
        EXPECT_EQ(row.id, item.id);
        EXPECT_STREQ(row.text, item.text);
        EXPECT_EQ(row.style, item.style);
        EXPECT_EQ(row.x, item.x);
        EXPECT_EQ(row.y, item.y);
        EXPECT_EQ(row.cx, item.cx);
        EXPECT_EQ(row.cy, item.cy);
        if (row.font == nullptr) {
            EXPECT_EQ(nullptr, item.presParams.fontNameSize);
        } else {
            ASSERT_NE(nullptr, item.presParams.fontNameSize);
            EXPECT_STREQ(row.font, item.presParams.fontNameSize);
        }
        EXPECT_EQ(row.colour, item.presParams.foregroundColor);
    }
}

ULONG frameFlagsOf(const pm::DialogTemplate& dialog) {
    ULONG flags = 0;
    std::memcpy(&flags, dialog.items[0].ctlData, sizeof flags);
    return flags;
}

TEST(MainDialogTemplateTest, ItemsInCreationOrder) {
    const pm::DialogTemplate dialog = lettersum::mainDialogTemplate();
    EXPECT_EQ(10000, dialog.id);
    expectItems(
        {
            {"Frame",
             WC_FRAME,
             10000,
             "Lettersum for OS/2",
             0x94000080,
             0,
             0,
             175,
             93,
             nullptr,
             {}},
            {"TextGroup",
             WC_STATIC,
             10004,
             "Text to be analyzed",
             0x80010002,
             7,
             59,
             161,
             28,
             "9.WarpSans Bold",
             {}},
            {"TextField", WC_ENTRYFIELD, 10001, "", 0x8002000C, 18, 67, 138, 8, nullptr, {}},
            {"ResultGroup",
             WC_STATIC,
             10005,
             "Result after analysis",
             0x80010002,
             7,
             7,
             161,
             45,
             "9.WarpSans Bold",
             {}},
            {"CompoundLabel",
             WC_STATIC,
             65535,
             "Compound number",
             0x80010601,
             45,
             32,
             54,
             8,
             "9.WarpSans",
             {}},
            {"CompoundField", WC_ENTRYFIELD, 10003, "", 0x8002002D, 104, 32, 16, 8, nullptr, {}},
            {"SingleLabel",
             WC_STATIC,
             65535,
             "Single number",
             0x80010601,
             45,
             15,
             54,
             8,
             "9.WarpSans",
             {}},
            {"SingleField", WC_ENTRYFIELD, 10002, "", 0x8002002D, 104, 15, 16, 8, nullptr, {}},
        },
        dialog);
}

TEST(MainDialogTemplateTest, FrameFlagsAndControlData) {
    const pm::DialogTemplate dialog = lettersum::mainDialogTemplate();
    ASSERT_EQ(8u, dialog.items.size());
    ASSERT_NE(nullptr, dialog.items[0].ctlData);
    EXPECT_EQ(0x00001013u, frameFlagsOf(dialog));

    // Only the text field has control data: 12 bytes, a limit of 255.
    ASSERT_NE(nullptr, dialog.items[2].ctlData);
    ENTRYFDATA data{};
    std::memcpy(&data, dialog.items[2].ctlData, sizeof data);
    EXPECT_EQ(12, data.cb);
    EXPECT_EQ(255, data.cchEditLimit);
    EXPECT_EQ(1, data.ichMinSel);
    EXPECT_EQ(1, data.ichMaxSel);
    EXPECT_EQ(0u, data.ulReserved);
    for (std::size_t i : {1u, 3u, 4u, 5u, 6u, 7u}) {
        EXPECT_EQ(nullptr, dialog.items[i].ctlData) << "item " << i;
    }
}

TEST(ProductInfoTemplateTest, ItemsInCreationOrder) {
    const pm::DialogTemplate dialog = lettersum::productInfoTemplate();
    EXPECT_EQ(50000, dialog.id);
    ASSERT_EQ(7u, dialog.items.size());
    // The description, the authorship and the rights lines are worded here;
    // the table checks them against what the template holds.
    const char* description = dialog.items[2].text;
    const char* authorship = dialog.items[5].text;
    const char* rights = dialog.items[6].text;
    expectItems(
        {
            {"Frame",
             WC_FRAME,
             50000,
             "Product information",
             0x94000080,
             0,
             0,
             162,
             94,
             nullptr,
             {}},
            {"Title",
             WC_STATIC,
             65535,
             "Lettersum for OS/2",
             0x80010501,
             1,
             76,
             160,
             12,
             "16.Times New Roman Bold",
             {}},
            {"Description", WC_STATIC, 65535, description, 0x80004101, 1, 53, 160, 19, "10.Tms Rmn",
             0x000000},
            {"Version", WC_STATIC, 50001, "Version", 0x80000501, 1, 45, 160, 8, "10.Tms Rmn", {}},
            {"OkButton", WC_BUTTON, 1, "OK", 0x80010C00, 61, 27, 40, 12, "9.WarpSans Bold",
             0x000000},
            {"Notice", WC_STATIC, 50003, authorship, 0x80010501, 1, 15, 160, 8, "10.Tms Rmn",
             0x000000},
            {"Rights", WC_STATIC, 65535, rights, 0x80000501, 1, 7, 160, 8, "8.Tms Rmn", 0x000000},
        },
        dialog);
    EXPECT_EQ(0x00001000u, frameFlagsOf(dialog));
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

std::vector<std::string> textsOf(const pm::TextBundle& bundle) {
    std::vector<std::string> texts;
    for (PCSZ text : bundle.texts) {
        texts.emplace_back(text == nullptr ? "" : text);
    }
    return texts;
}

TEST(TextTablesTest, StringBundleOne) {
    const pm::TextBundle bundle = lettersum::stringBundle();
    EXPECT_EQ(1, bundle.bundle);
    const std::vector<std::string> expected = {"",
                                               "Message",
                                               "App",
                                               "APP.HLP",
                                               "Open",
                                               "App Help",
                                               "Save",
                                               "Untitled",
                                               "Error",
                                               "",
                                               "~Product information",
                                               "",
                                               "",
                                               "",
                                               "",
                                               ""};
    EXPECT_EQ(expected, textsOf(bundle));
}

TEST(TextTablesTest, MessageBundleOne) {
    const pm::TextBundle bundle = lettersum::messageBundle();
    EXPECT_EQ(1, bundle.bundle);
    const std::vector<std::string> expected = {"",
                                               "Initialization failed.",
                                               "Failed to create main window.",
                                               "Help failed",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "",
                                               ""};
    EXPECT_EQ(expected, textsOf(bundle));
}

TEST(HelpTablesTest, TableRowsInOrder) {
    const pm::HelpTable table = lettersum::helpTable();
    EXPECT_EQ(1000, table.id);
    ASSERT_EQ(2u, table.rows.size());
    // The first row serves application window 1; no row names the main
    // dialog's id 10000.
    EXPECT_EQ(1, table.rows[0].idAppWindow);
    EXPECT_EQ(2000, table.rows[0].idSubtable);
    EXPECT_EQ(2100, table.rows[0].idExtPanel);
    EXPECT_EQ(50000, table.rows[1].idAppWindow);
    EXPECT_EQ(3000, table.rows[1].idSubtable);
    EXPECT_EQ(3100, table.rows[1].idExtPanel);
}

std::vector<std::pair<int, int>> rowsOf(const pm::HelpSubtable& subtable) {
    std::vector<std::pair<int, int>> rows;
    for (const pm::HelpSubtableRow& row : subtable.rows) {
        rows.emplace_back(row.idItem, row.idPanel);
    }
    return rows;
}

TEST(HelpTablesTest, CommandsSubtableRowsInOrder) {
    const pm::HelpSubtable subtable = lettersum::commandsHelpSubtable();
    EXPECT_EQ(2000, subtable.id);
    const std::vector<std::pair<int, int>> expected = {
        {1000, 2210}, {1100, 2220}, {1200, 2230}, {1300, 2240}, {1400, 2250}, {2000, 2310},
        {2100, 2320}, {2200, 2330}, {2300, 2340}, {2400, 2350}, {2500, 2360}, {9000, 2910},
        {9400, 2920}, {9200, 2930}, {9100, 2940}, {9500, 2960}, {9600, 2970}};
    EXPECT_EQ(expected, rowsOf(subtable));
}

TEST(HelpTablesTest, ProductInfoSubtable) {
    const pm::HelpSubtable subtable = lettersum::productInfoHelpSubtable();
    EXPECT_EQ(3000, subtable.id);
    const std::vector<std::pair<int, int>> expected = {{1, 3110}};
    EXPECT_EQ(expected, rowsOf(subtable));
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

TEST(IconResourceTest, SixteenColoursAndMasksInTheBytes) {
    const std::span<const std::uint8_t> bytes = lettersum::applicationIcon();
    ASSERT_GE(bytes.size(), 14u + 2 * 26u);
    EXPECT_EQ('B', bytes[0]);
    EXPECT_EQ('A', bytes[1]);
    // The first entry's mask header: 1 bit per pixel, twice the height,
    // two palette entries; its colour header: 4 bits, sixteen entries.
    const auto word = [&](std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); };
    const std::size_t mask = 14;
    EXPECT_EQ('C', bytes[mask]);
    EXPECT_EQ('I', bytes[mask + 1]);
    EXPECT_EQ(32, word(mask + 18));
    EXPECT_EQ(64, word(mask + 20));
    EXPECT_EQ(1, word(mask + 24));
    const std::size_t colour = mask + 26 + 2 * 3;
    EXPECT_EQ('C', bytes[colour]);
    EXPECT_EQ(32, word(colour + 18));
    EXPECT_EQ(32, word(colour + 20));
    EXPECT_EQ(4, word(colour + 24));
    EXPECT_EQ(26 + 16 * 3, word(colour + 2));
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
