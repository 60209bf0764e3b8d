// The help library APP.HLP: it parses, it holds a panel for every panel id
// the help tables name, its main panel explains the two numbers, and the
// build puts it beside the executable.
#include "pm/help/help_library.h"
#include "resources/dlg.h"
#include "resources/resources.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace {

// Both paths are built from macros that the build must define: the library in the source tree and
// the directory of the executable.
const std::filesystem::path sourcePath = LETTERSUM_HELP_LIBRARY_SOURCE;
const std::filesystem::path installedPath = std::filesystem::path(LETTERSUM_BIN_DIR) / "APP.HLP";

// Binary mode keeps line ends as they are, so the comparison is byte for byte. A file that cannot
// be opened gives an empty string, not an error.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A missing panel gives empty text, so the searches in the tests fail as ordinary expectations and
// no null pointer is followed.
std::string panelText(const pm::HelpLibrary& library, ULONG id) {
    const pm::HelpPanel* panel = library.find(id);
    return panel == nullptr ? std::string() : pm::plainPanelText(*panel);
}

TEST(HelpLibraryTest, ParsesWithoutError) {
    const pm::HelpLibraryParse parse = pm::readHelpLibrary(sourcePath);
    ASSERT_TRUE(parse.library.has_value())
        << "line " << parse.error.line << ": " << parse.error.message;
}

TEST(HelpLibraryTest, HoldsEveryPanelTheHelpTablesName) {
    const pm::HelpLibraryParse parse = pm::readHelpLibrary(sourcePath);
    ASSERT_TRUE(parse.library.has_value());
    // A set, because several rows may name the same panel and it should count once.
    std::set<ULONG> named;
    for (const pm::HelpTableRow& row : lettersum::helpTable().rows) {
        named.insert(row.idExtPanel);
    }
    for (const pm::HelpSubtable& subtable :
         {lettersum::commandsHelpSubtable(), lettersum::productInfoHelpSubtable()}) {
        for (const pm::HelpSubtableRow& row : subtable.rows) {
            named.insert(row.idPanel);
        }
    }
    // The fixed count notices a help table that lost or gained a panel. It also keeps the loop
    // below from passing on an empty set.
    EXPECT_EQ(20u, named.size());
    for (ULONG id : named) {
        const pm::HelpPanel* panel = parse.library->find(id);
        ASSERT_NE(nullptr, panel) << "panel " << id;
        EXPECT_FALSE(panel->title.empty()) << "panel " << id;
        EXPECT_FALSE(panel->blocks.empty()) << "panel " << id;
    }
    // Nothing beyond what the tables name.
    EXPECT_EQ(named.size(), parse.library->panels().size());
}

TEST(HelpLibraryTest, MainPanelExplainsTheNumbers) {
    const pm::HelpLibraryParse parse = pm::readHelpLibrary(sourcePath);
    ASSERT_TRUE(parse.library.has_value());
    const std::string text = panelText(*parse.library, PANEL_COMMANDS);
    // Each phrase must stand unbroken in the plain text of the panel. The number rows are searched
    // with their letters in order, so a letter moved to another number fails here.
    for (const char* expected :
         {"compound number", "single number", "1: A, I, J, Q, Y", "2: B, K, R", "3: C, G, L, S",
          "4: D, M, T", "5: E, H, N, X", "6: U, V, W", "7: O, Z", "8: F, P", "master number",
          "55, 66, 77, 88", "255 characters", "red fox"}) {
        EXPECT_NE(std::string::npos, text.find(expected)) << expected;
    }
}

TEST(HelpLibraryTest, ProductInfoPanelsDescribeTheDialog) {
    const pm::HelpLibraryParse parse = pm::readHelpLibrary(sourcePath);
    ASSERT_TRUE(parse.library.has_value());
    EXPECT_NE(std::string::npos, panelText(*parse.library, PANEL_PRODUCTINFO).find("Drag"));
    EXPECT_NE(std::string::npos, panelText(*parse.library, PANEL_PRODUCTINFO_OK).find("Closes"));
}

TEST(HelpLibraryTest, CopiedBesideTheExecutable) {
    // Checked first because fileText would turn a missing copy into an empty string, and the
    // comparison would then print the whole library instead of the path.
    ASSERT_TRUE(std::filesystem::exists(installedPath)) << installedPath;
    EXPECT_EQ(fileText(sourcePath), fileText(installedPath));
}

} // namespace
