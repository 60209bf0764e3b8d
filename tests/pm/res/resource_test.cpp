// The registry of the executable's resources and its look-ups by type and id.
#include "pm/pm.h"
#include "pm/res/resource.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

// A named object rather than a literal, because the dialog item keeps its address.
const ULONG frameFlags = FCF_TITLEBAR;
const std::array<pm::DialogItem, 1> dialogA{
    {{WC_FRAME, 100, "A", WS_VISIBLE, 0, 0, 10, 10, {}, &frameFlags}}};
const std::array<pm::DialogItem, 1> dialogB{{{WC_FRAME, 200, "B", WS_VISIBLE, 0, 0, 10, 10}}};
// Declared from the inside out, since each array is named by the next one. The tests compare
// addresses with the entries of these arrays.
const std::array<pm::DialogTemplate, 2> dialogs{{{100, dialogA}, {200, dialogB}}};

const std::array<pm::HelpTableRow, 2> helpRows{{{1, 2000, 2100}, {50000, 3000, 3100}}};
const std::array<pm::HelpTable, 1> helpTables{{{1000, helpRows}}};
const std::array<pm::HelpSubtableRow, 1> subRows{{{1, 3110}}};
const std::array<pm::HelpSubtable, 2> helpSubtables{{{2000, {}}, {3000, subRows}}};

const std::array<std::uint8_t, 2> iconBytes{'B', 'A'};
const std::array<std::uint8_t, 5> includeBytes{'d', 'l', 'g', '.', 'h'};
// Both entries have id 1, so only the type tells them apart.
const std::array<pm::BinaryResource, 2> binaries{
    {{RT_POINTER, 1, iconBytes}, {RT_DLGINCLUDE, 1, includeBytes}}};

const pm::ResourceTable table{.dialogs = dialogs,
                              .strings = {},
                              .messages = {},
                              .helpTables = helpTables,
                              .helpSubtables = helpSubtables,
                              .binaries = binaries};

class Registered : public testing::Test {
protected:
    void SetUp() override {
        // The registry is global to the program, so the former table is kept and put back for the
        // tests that follow.
        m_previous = pm::executableResources();
        pm::setExecutableResources(&table);
    }
    void TearDown() override { pm::setExecutableResources(m_previous); }

private:
    const pm::ResourceTable* m_previous = nullptr;
};

TEST_F(Registered, TableIsTheExecutables) {
    EXPECT_EQ(&table, pm::executableResources());
}

TEST_F(Registered, FindsDialogsById) {
    ASSERT_NE(nullptr, pm::findDialog(200));
    // Equal addresses show that the look-up hands out the table's own entry, not a copy.
    EXPECT_EQ(&dialogs[1], pm::findDialog(200));
    EXPECT_EQ(&dialogs[0], pm::findDialog(100));
    EXPECT_EQ(nullptr, pm::findDialog(300));
    // This id is 65636; cut to 16 bits it would be 100 and wrongly find the first dialog.
    EXPECT_EQ(nullptr, pm::findDialog(100 + 0x10000)); // ids are not cut to 16 bits
}

TEST_F(Registered, FindsHelpTablesAndSubtables) {
    EXPECT_EQ(&helpTables[0], pm::findHelpTable(1000));
    // Help tables and subtables are searched apart: 2000 exists only as a subtable, 1000 only as a
    // table.
    EXPECT_EQ(nullptr, pm::findHelpTable(2000));
    EXPECT_EQ(&helpSubtables[1], pm::findHelpSubtable(3000));
    EXPECT_EQ(&helpSubtables[0], pm::findHelpSubtable(2000));
    EXPECT_EQ(nullptr, pm::findHelpSubtable(1000));
}

TEST_F(Registered, FindsBinariesByTypeAndId) {
    EXPECT_EQ(&binaries[0], pm::findBinary(RT_POINTER, 1));
    EXPECT_EQ(&binaries[1], pm::findBinary(RT_DLGINCLUDE, 1));
    // First a known type with an unknown id, then a known id with an unknown type: both parts must
    // match.
    EXPECT_EQ(nullptr, pm::findBinary(RT_POINTER, 2));
    EXPECT_EQ(nullptr, pm::findBinary(RT_BITMAP, 1));
}

TEST(Unregistered, EveryLookUpFindsNothing) {
    const pm::ResourceTable* previous = pm::executableResources();
    pm::setExecutableResources(&table);
    // The table is installed first and then taken away, so the ids below would be found if the
    // registry still held it.
    pm::setExecutableResources(nullptr);
    EXPECT_EQ(nullptr, pm::executableResources());
    EXPECT_EQ(nullptr, pm::findDialog(100));
    EXPECT_EQ(nullptr, pm::findHelpTable(1000));
    EXPECT_EQ(nullptr, pm::findHelpSubtable(3000));
    EXPECT_EQ(nullptr, pm::findBinary(RT_POINTER, 1));
    // Without the fixture, the former table has to be restored by hand.
    pm::setExecutableResources(previous);
}

} // namespace
