// The kernel's file look-up without regard to case, and the program's own
// executable.
#include "pm/dos/executable.h"
#include "pm/dos/file_lookup.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every test works in a fresh folder of its own, so the names it creates are the only ones a
// look-up there can find.
class FileLookupTest : public testing::Test {
protected:
    void file(const std::string& name) const { std::ofstream(m_dir / name) << "x"; }

    testsupport::TempFolder m_folder{"lookup"};
    // Initialised from m_folder, so it has to stay declared after it.
    const fs::path m_dir = m_folder.path();
};

TEST_F(FileLookupTest, ExactNameFirstThenTheOthersInNameOrder) {
    // Created out of order, so that a directory listing them as created
    // would give another answer.
    for (const char* name : {"app.HLP", "APP.hlp", "App.Hlp", "APP.HLP", "other.hlp"})
        file(name);
    // After the exact name the rest follow in byte order, where capitals sort before small
    // letters: "APP.HLP", "APP.hlp", "app.HLP". The file other.hlp must not appear.
    const std::vector<fs::path> expected = {m_dir / "App.Hlp", m_dir / "APP.HLP", m_dir / "APP.hlp",
                                            m_dir / "app.HLP"};
    EXPECT_EQ(expected, pm::filesNamedIgnoringCase(m_dir, "App.Hlp"));
    EXPECT_EQ(m_dir / "App.Hlp", pm::fileNamedIgnoringCase(m_dir, "App.Hlp"));
}

TEST_F(FileLookupTest, WithoutTheExactNameTheFirstInNameOrderWins) {
    for (const char* name : {"app.hlp", "App.hlp", "APP.HLP"})
        file(name);
    // No file is spelled "aPP.hLP", so byte order decides: 'P' comes before 'p', which puts
    // "APP.HLP" ahead of "App.hlp".
    EXPECT_EQ(m_dir / "APP.HLP", pm::fileNamedIgnoringCase(m_dir, "aPP.hLP"));
}

TEST_F(FileLookupTest, DirectoriesAndMissingFoldersGiveNothing) {
    // The name matches but for case, so only its being a directory can keep it out of the result.
    fs::create_directory(m_dir / "APP.HLP");
    EXPECT_TRUE(pm::filesNamedIgnoringCase(m_dir, "app.hlp").empty());
    EXPECT_EQ(std::nullopt, pm::fileNamedIgnoringCase(m_dir / "missing", "app.hlp"));
    EXPECT_EQ(std::nullopt, pm::fileNamedIgnoringCase(m_dir, ""));
}

TEST_F(FileLookupTest, OwnExecutableIsKnownByPathAndThroughALinkButNotAsACopy) {
    const fs::path self = pm::executablePath();
    ASSERT_TRUE(self.is_absolute());
    EXPECT_TRUE(fs::equivalent(self, fs::path("/proc/self/exe")));
    EXPECT_TRUE(pm::isOwnExecutable(self));
    fs::create_symlink(self, m_dir / "link");
    EXPECT_TRUE(pm::isOwnExecutable(m_dir / "link"));
    // The copy has the same bytes and is still refused: identity of the file counts, not its
    // content.
    fs::copy_file(self, m_dir / "copy");
    EXPECT_FALSE(pm::isOwnExecutable(m_dir / "copy"));
}

} // namespace
