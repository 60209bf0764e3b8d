/*
 * Checks how the text of a help library becomes panels made of blocks and spans, and how broken
 * text is refused. Good input goes through parsed(), which reports a parse error as a test
 * failure; the expected blocks are built with the small helpers paragraph, item, plain and strong
 * and compared as whole vectors. Bad input is a table of rows, each with the line number and
 * message the parser must give. The last tests cover the way back from a panel to plain text and
 * the reading of a library from disk.
 */
#include "pm/help/help_library.h"
#include "support/row_name.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

using pm::HelpBlock;
using pm::HelpBlockKind;
using pm::HelpSpan;

// Together with the three helpers below, this lets an expected panel be written much as it looks
// in the library text.
HelpBlock paragraph(std::vector<HelpSpan> spans) {
    return {HelpBlockKind::Paragraph, spans};
}
HelpBlock item(std::vector<HelpSpan> spans) {
    return {HelpBlockKind::ListItem, spans};
}
HelpSpan plain(const char* text) {
    // The flag marks emphasis, so text outside asterisks carries false.
    return {text, false};
}
HelpSpan strong(const char* text) {
    return {text, true};
}

// On a parse error this records a failure with the parser's line and message, then returns an
// empty library so that the calling test can go on. Callers therefore check find() for null before
// they use a panel.
pm::HelpLibrary parsed(const std::string& text) {
    pm::HelpLibraryParse result = pm::parseHelpLibrary(text);
    EXPECT_TRUE(result.library) << "line " << result.error.line << ": " << result.error.message;
    return result.library ? *result.library : pm::HelpLibrary();
}

TEST(HelpLibrary, PanelsWithParagraphsListsAndEmphasis) {
    // Puts the line rules together: neighbouring lines join with one space, a blank line ends a
    // paragraph, "- " starts a list item, and a plain line after an item starts a new paragraph.
    const pm::HelpLibrary library = parsed("# help library v1\n"
                                           "# a comment\n"
                                           "\n"
                                           "panel 2100 Lettersum\n"
                                           "First line\n"
                                           "and its *continuation*.\n"
                                           "\n"
                                           "Values:\n"
                                           "- 1: *A*, I\n"
                                           "- 2: B\n"
                                           "After the list.\n"
                                           "panel 3100   Product  information  \n"
                                           "  Indented text  \n"
                                           "# a comment inside a panel\n"
                                           "goes on.\n");
    ASSERT_EQ(2u, library.panels().size());
    const pm::HelpPanel* first = library.find(2100);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ("Lettersum", first->title);
    const std::vector<HelpBlock> expected = {
        paragraph({plain("First line and its "), strong("continuation"), plain(".")}),
        paragraph({plain("Values:")}),
        item({plain("1: "), strong("A"), plain(", I")}),
        item({plain("2: B")}),
        paragraph({plain("After the list.")}),
    };
    EXPECT_EQ(expected, first->blocks);

    const pm::HelpPanel* second = library.find(3100);
    ASSERT_NE(nullptr, second);
    // Spaces around the title are cut off, but the two inside it stay.
    EXPECT_EQ("Product  information", second->title);
    // The comment line between the two text lines vanishes without ending the paragraph, and the
    // indentation is dropped.
    EXPECT_EQ(std::vector<HelpBlock>{paragraph({plain("Indented text goes on.")})}, second->blocks);
    EXPECT_EQ(nullptr, library.find(3110));
    // 0x10000 + 2100 is 67636, whose low 16 bits are 2100 again. A search that cut the id down to
    // 16 bits would wrongly find the first panel.
    EXPECT_EQ(nullptr, library.find(0x10000 + 2100));
}

TEST(HelpLibrary, DoubleAsteriskIsALiteralAsterisk) {
    // The pair is taken as one literal asterisk before emphasis is considered, so neither "**"
    // opens a span, not even the one at the end of the line.
    const pm::HelpLibrary library = parsed("# help library v1\npanel 1 T\n2 ** 3 is *not* 5**\n");
    ASSERT_NE(nullptr, library.find(1));
    EXPECT_EQ(
        (std::vector<HelpBlock>{paragraph({plain("2 * 3 is "), strong("not"), plain(" 5*")})}),
        library.find(1)->blocks);
}

TEST(HelpLibrary, CrLfLineEndsAndMissingFinalNewline) {
    // The carriage return must be removed from each line, the signature included, or the exact
    // comparison of the first line would fail. The last line counts without a line end.
    const pm::HelpLibrary library = parsed("# help library v1\r\npanel 7 Title\r\nText");
    ASSERT_NE(nullptr, library.find(7));
    EXPECT_EQ("Title", library.find(7)->title);
    EXPECT_EQ(std::vector<HelpBlock>{paragraph({plain("Text")})}, library.find(7)->blocks);
}

TEST(HelpLibrary, SignatureOnlyIsAnEmptyLibrary) {
    EXPECT_TRUE(parsed("# help library v1\n").panels().empty());
}

TEST(HelpLibrary, PanelWithoutTextAndHighestId) {
    // 65535 is the largest id a panel may have. A panel directly followed by the end of the file
    // is valid and has no blocks.
    const pm::HelpLibrary library = parsed("# help library v1\npanel 65535 Empty\n");
    ASSERT_NE(nullptr, library.find(65535));
    EXPECT_TRUE(library.find(65535)->blocks.empty());
}

TEST(HelpLibrary, Utf8TextStaysUtf8) {
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows: "\x9Fe" would be read as one number.
    const pm::HelpLibrary library = parsed("# help library v1\npanel 5 Gr\xC3\xBC\xC3\x9F"
                                           "e\n\xE2\x82\xAC sign\n");
    ASSERT_NE(nullptr, library.find(5));
    EXPECT_EQ("Gr\xC3\xBC\xC3\x9F"
              "e",
              library.find(5)->title);
    EXPECT_EQ("\xE2\x82\xAC sign", library.find(5)->blocks.at(0).plainText());
}

struct BadLibrary {
    const char* name;
    std::size_t line;
    const char* message;
    const char* text;
};

class HelpLibraryErrorTest : public testing::TestWithParam<BadLibrary> {};

TEST_P(HelpLibraryErrorTest, NamesTheLineAndTheFault) {
    const pm::HelpLibraryParse result = pm::parseHelpLibrary(GetParam().text);
    // After an error there is no library at all, not even the panels read before the faulty line.
    EXPECT_FALSE(result.library);
    EXPECT_EQ(GetParam().line, result.error.line);
    EXPECT_EQ(std::string(GetParam().message), result.error.message);
}

INSTANTIATE_TEST_SUITE_P(
    HelpLibrary, HelpLibraryErrorTest,
    testing::Values(BadLibrary{"EmptyFile", 1, "the first line must be \"# help library v1\"", ""},
                    BadLibrary{"OtherVersion", 1, "the first line must be \"# help library v1\"",
                               "# help library v2\npanel 1 A\n"},
                    BadLibrary{"SignatureWithTrailingSpace", 1,
                               "the first line must be \"# help library v1\"",
                               "# help library v1 \n"},
                    BadLibrary{"TextBeforeFirstPanel", 3, "text before the first panel",
                               "# help library v1\n\nstray\npanel 1 A\n"},
                    BadLibrary{"ListItemBeforeFirstPanel", 2, "text before the first panel",
                               "# help library v1\n- item\n"},
                    BadLibrary{"DuplicatePanel", 4, "panel 12 is already defined on line 2",
                               "# help library v1\npanel 12 A\ntext\npanel 12 B\n"},
                    BadLibrary{"PanelWithoutId", 2, "a panel needs a decimal id from 1 to 65535",
                               "# help library v1\npanel\n"},
                    BadLibrary{"PanelIdZero", 2, "a panel needs a decimal id from 1 to 65535",
                               "# help library v1\npanel 0 Zero\n"},
                    BadLibrary{"PanelIdTooLarge", 2, "a panel needs a decimal id from 1 to 65535",
                               "# help library v1\npanel 65536 Big\n"},
                    BadLibrary{"PanelIdNotDecimal", 2, "a panel needs a decimal id from 1 to 65535",
                               "# help library v1\npanel 0x10 Hex\n"},
                    BadLibrary{"PanelIdNegative", 2, "a panel needs a decimal id from 1 to 65535",
                               "# help library v1\npanel -5 Minus\n"},
                    BadLibrary{"PanelWithoutTitle", 2, "a panel needs a title",
                               "# help library v1\npanel 3   \n"},
                    BadLibrary{"UnclosedEmphasis", 3, "emphasis not closed on its line",
                               "# help library v1\npanel 3 A\nsome *bold\ntext*\n"},
                    BadLibrary{"NotUtf8", 0, "the file is not UTF-8 text",
                               "# help library v1\npanel 3 Gr\xFC\xDF"
                               "e\n"}),
    testsupport::RowName());

TEST(HelpLibrary, ZeroByteInsideText) {
    // The length is given because a string built from the literal alone would stop at the zero
    // byte. The 31 bytes are 18 for the signature line, 10 for the panel line and 3 for x, the
    // zero and y.
    const std::string text("# help library v1\npanel 3 A\nx\0y\n", 31);
    const pm::HelpLibraryParse result = pm::parseHelpLibrary(text);
    EXPECT_FALSE(result.library);
    EXPECT_EQ("the file holds a zero byte", result.error.message);
}

TEST(HelpLibrary, PlainTextOfAPanel) {
    const pm::HelpLibrary library = parsed("# help library v1\npanel 9 Keys\nIntro *text*.\n"
                                           "- Tab moves.\n- Esc ends.\nAfter.\n\nLast.\n");
    ASSERT_NE(nullptr, library.find(9));
    // Title and blocks are set apart by a blank line, but neighbouring list items by a single line
    // end. Items get their "- " back, and the asterisks of emphasis are gone.
    EXPECT_EQ("Keys\n\nIntro text.\n\n- Tab moves.\n- Esc ends.\n\nAfter.\n\nLast.",
              pm::plainPanelText(*library.find(9)));
}

TEST(HelpLibraryFile, ReadsAFileAndReportsAMissingOne) {
    const testsupport::TempFolder folder("help_library_test");
    // Refers into folder, which lives to the end of the test.
    const std::filesystem::path& dir = folder.path();
    std::ofstream(dir / "APP.HLP") << "# help library v1\npanel 42 Answer\nText.\n";
    const pm::HelpLibraryParse read = pm::readHelpLibrary(dir / "APP.HLP");
    ASSERT_TRUE(read.library);
    EXPECT_NE(nullptr, read.library->find(42));
    // A file that cannot be read gives a result without a library, the same shape as a parse
    // error.
    EXPECT_FALSE(pm::readHelpLibrary(dir / "MISSING.HLP").library);
    EXPECT_FALSE(pm::readHelpLibrary(dir).library); // a directory is no library
}

} // namespace
