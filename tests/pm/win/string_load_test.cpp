// WinLoadString and WinLoadMessage over a resource table of the test's own
// (texts of no program, of the lengths that matter): which text arrives,
// how it is cut to the room given, and what a failed load leaves in the
// buffer.
#include "pm/res/resource.h"
#include "pm/win/string_load.h"
#include "support/row_name.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

// Sets up string and message tables whose entries sit on the edges of the lookup and of the copy,
// then loads from them. The fixture makes the table the executable's resources for one test, and
// the parameterised test calls WinLoadString or WinLoadMessage as the row says and compares
// length, text and the byte after the room. Ids map to bundles of sixteen: bundle id / 16 + 1,
// entry id % 16. The tables hold pointers into the strings defined here, so those strings come
// first and must stay unchanged.
const std::string longMessage(300, 'm');
const std::string exactly19 = "ABCDEFGHIJKLMNOPQRS";
const std::string exactly20 = "ABCDEFGHIJKLMNOPQRST";

// Bundle 1 holds the ids 0 to 15, bundle 2 the ids 16 to 31 (only three of
// them given), bundle 4 the ids 48 to 63; bundle 3 is missing.
const std::array<PCSZ, 16> stringsBundle1{
    "",
    "Caption",
    "Two",
    "ABC.DEF",
    "Four",
    "Five six",
    "Six",
    "Seven",
    "Eight",
    nullptr,
    "~Mnemonic menu items",
    exactly19.c_str(),
    exactly20.c_str(),
    "A caption that is much longer than forty characters in all",
    "",
    ""};
// Only ids 16 to 18 have an entry: id 20 finds bundle 2 but asks for index 4, past its end.
const std::array<PCSZ, 3> stringsBundle2{"sixteen", "seventeen", "eighteen"};
// The fifteen entries not given are null pointers, since the array is initialised from a shorter
// list.
const std::array<PCSZ, 16> stringsBundle4{"forty-eight"};
const std::array<pm::TextBundle, 3> stringBundles{{
    {1, stringsBundle1},
    {2, stringsBundle2},
    {4, stringsBundle4},
}};

// Entries 5 to 15 are null here as well; the EmptyMessage row loads id 5 and gets an empty text.
const std::array<PCSZ, 16> messagesBundle1{"", "The message with id 1.", "Second message",
                                           "Third entry", longMessage.c_str()};
const std::array<pm::TextBundle, 1> messageBundles{{{1, messagesBundle1}}};

const pm::ResourceTable testTable{.dialogs = {},
                                  .strings = stringBundles,
                                  .messages = messageBundles,
                                  .helpTables = {},
                                  .helpSubtables = {},
                                  .binaries = {}};

// Registers the test table for the test and restores whatever was there.
class WithTestResources : public testing::Test {
protected:
    void SetUp() override {
        // The old table has to be read before the new one is set, or TearDown would put the test
        // table back and leave it in place for later tests.
        m_previous = pm::executableResources();
        pm::setExecutableResources(&testTable);
    }
    void TearDown() override { pm::setExecutableResources(m_previous); }

private:
    const pm::ResourceTable* m_previous = nullptr;
};

// Selects which of the two load functions a row calls.
enum class Table { Strings, Messages };

struct LoadRow {
    const char* name;
    // The length of the text copied, without its terminator. The room below counts the terminator,
    // so this is at most room - 1.
    LONG expectedResult;
    std::string expectedText;
    Table table;
    HMODULE module;
    ULONG id;
    LONG room;
};

class LoadTest : public WithTestResources, public testing::WithParamInterface<LoadRow> {};

TEST_P(LoadTest, CopiesCutAndTerminated) {
    const LoadRow& row = GetParam();
    std::array<char, 400> buffer;
    // The filler shows which bytes a load has touched. A row's room must stay below the buffer's
    // 400, because the byte at index room is checked afterwards.
    buffer.fill('#');
    const LONG result = row.table == Table::Strings
                            ? WinLoadString(1, row.module, row.id, row.room, buffer.data())
                            : WinLoadMessage(1, row.module, row.id, row.room, buffer.data());
    EXPECT_EQ(row.expectedResult, result);
    EXPECT_EQ(row.expectedText, std::string(buffer.data()));
    // Nothing is written beyond the room given.
    EXPECT_EQ('#', buffer[static_cast<std::size_t>(row.room)]);
}

// Room 40 leaves 39 characters once the terminator has its place.
const std::string long39 =
    std::string("A caption that is much longer than forty characters in all").substr(0, 39);

// The pair for ids 11 and 12 marks the limit: 19 characters and a terminator just fill room 20,
// while 20 characters lose their last one and give the same text. Id 17 is bundle 2, entry 1; id
// 33 falls into the absent bundle 3. The id 0xFFFFFFF0 leads to bundle number 0x10000000, which
// must not be mistaken for one that exists. Module 5 loads nothing even for ids that the
// executable's table holds.
INSTANTIATE_TEST_SUITE_P(
    Texts, LoadTest,
    testing::Values(
        LoadRow{"ShortTextRoom40", 7, "Caption", Table::Strings, NULLHANDLE, 1, 40},
        LoadRow{"TextWithDotRoom20", 7, "ABC.DEF", Table::Strings, NULLHANDLE, 3, 20},
        LoadRow{"TextWithBlankRoom20", 8, "Five six", Table::Strings, NULLHANDLE, 5, 20},
        LoadRow{"FiveLettersRoom40", 5, "Eight", Table::Strings, NULLHANDLE, 8, 40},
        LoadRow{"MenuTextKeepsTildeRoom40", 20, "~Mnemonic menu items", Table::Strings, NULLHANDLE,
                10, 40},
        LoadRow{"Exactly19FitsRoom20", 19, exactly19, Table::Strings, NULLHANDLE, 11, 20},
        LoadRow{"Exactly20CutToRoom20", 19, exactly19, Table::Strings, NULLHANDLE, 12, 20},
        LoadRow{"LongCaptionCutTo39", 39, long39, Table::Strings, NULLHANDLE, 13, 40},
        LoadRow{"CutToRoomOfOne", 0, "", Table::Strings, NULLHANDLE, 1, 1},
        LoadRow{"CutToRoomOfFour", 3, "Cap", Table::Strings, NULLHANDLE, 1, 4},
        LoadRow{"EmptyEntry", 0, "", Table::Strings, NULLHANDLE, 0, 40},
        LoadRow{"NullEntry", 0, "", Table::Strings, NULLHANDLE, 9, 40},
        LoadRow{"SecondBundle", 9, "seventeen", Table::Strings, NULLHANDLE, 17, 40},
        LoadRow{"BeyondShortBundle", 0, "", Table::Strings, NULLHANDLE, 20, 40},
        LoadRow{"MissingBundle", 0, "", Table::Strings, NULLHANDLE, 33, 40},
        LoadRow{"FourthBundle", 11, "forty-eight", Table::Strings, NULLHANDLE, 48, 40},
        LoadRow{"IdBeyondAnyBundle", 0, "", Table::Strings, NULLHANDLE, 0xFFFFFFF0u, 40},
        LoadRow{"OtherModule", 0, "", Table::Strings, 5, 1, 40},
        LoadRow{"ShortMessageRoom250", 11, "Third entry", Table::Messages, NULLHANDLE, 3, 250},
        LoadRow{"LongMessageCutTo249", 249, std::string(249, 'm'), Table::Messages, NULLHANDLE, 4,
                250},
        LoadRow{"EmptyMessage", 0, "", Table::Messages, NULLHANDLE, 5, 250},
        LoadRow{"MessageOtherModule", 0, "", Table::Messages, 5, 3, 250},
        LoadRow{"MessageMissingBundle", 0, "", Table::Messages, NULLHANDLE, 16, 250},
        LoadRow{"MessageTableIsNotStringTable", 22, "The message with id 1.", Table::Messages,
                NULLHANDLE, 1, 250}),
    testsupport::RowName());

// With room 0 or less there is no place even for a terminator, so the first byte must keep its
// filler. A null buffer gives 0 as well, however large the room.
TEST_F(WithTestResources, NoRoomOrNoBufferWritesNothing) {
    std::array<char, 8> buffer;
    buffer.fill('#');
    EXPECT_EQ(0, WinLoadString(1, NULLHANDLE, 1, 0, buffer.data()));
    EXPECT_EQ(0, WinLoadString(1, NULLHANDLE, 1, -5, buffer.data()));
    EXPECT_EQ(0, WinLoadMessage(1, NULLHANDLE, 3, 0, buffer.data()));
    EXPECT_EQ('#', buffer[0]);
    EXPECT_EQ(0, WinLoadString(1, NULLHANDLE, 1, 40, nullptr));
    EXPECT_EQ(0, WinLoadMessage(1, NULLHANDLE, 3, 250, nullptr));
}

TEST(StringLoadWithoutResources, LoadsNothingAndLeavesEmptyText) {
    // This test has no fixture, so it saves and restores the registered table itself.
    const pm::ResourceTable* previous = pm::executableResources();
    pm::setExecutableResources(nullptr);
    std::array<char, 40> buffer;
    buffer.fill('#');
    EXPECT_EQ(0, WinLoadString(1, NULLHANDLE, 1, 40, buffer.data()));
    EXPECT_STREQ("", buffer.data());
    // Refilled because the first load left a terminator at the start; without this the second
    // check would pass even if WinLoadMessage wrote nothing.
    buffer.fill('#');
    EXPECT_EQ(0, WinLoadMessage(1, NULLHANDLE, 3, 40, buffer.data()));
    EXPECT_STREQ("", buffer.data());
    pm::setExecutableResources(previous);
}

// The load functions return 0 both for an empty entry and for a missing one; findText tells them
// apart. Id 0 is empty and id 9 null, and both count as present with an empty text. Id 19 is the
// first past the short bundle 2, id 32 the first of the absent bundle 3, and both give nullopt.
TEST(FindText, DistinguishesMissingFromEmpty) {
    EXPECT_EQ(std::optional<std::string_view>{"Two"}, pm::findText(stringBundles, 2));
    EXPECT_EQ(std::optional<std::string_view>{""}, pm::findText(stringBundles, 0));
    EXPECT_EQ(std::optional<std::string_view>{""}, pm::findText(stringBundles, 9));
    EXPECT_EQ(std::nullopt, pm::findText(stringBundles, 19));
    EXPECT_EQ(std::nullopt, pm::findText(stringBundles, 32));
    EXPECT_EQ(std::nullopt, pm::findText({}, 1));
}

} // namespace
