/*
 * Checks that WinLoadFileIcon gives out the program's own icon when the name asked for leads to
 * the running executable, and nothing for other files. The fixture registers a small icon
 * resource, makes a scratch directory beside the test program and moves into it, because names are
 * looked up in the current directory. Each parameterised case puts one file there, as a link, a
 * copy or a script, and then asks for a name. The remaining tests cover the matching rules by
 * themselves, missing or damaged resources, and the life of the handles.
 */
#include "pm/pm.h"
#include "pm/res/resource.h"
#include "pm/wp/file_icon.h"
#include "pm/wp/icon.h"
#include "support/row_name.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Fills a square image with a single palette entry, so that any decoded pixel has a known colour.
// The hotspot is the middle, 16 for a side of 32.
pm::IconImage solidImage(std::uint16_t side, std::uint8_t index) {
    pm::IconImage image;
    image.width = image.height = side;
    image.hotspotX = image.hotspotY = static_cast<std::int16_t>(side / 2);
    image.palette[index] = {10, 20, 30};
    // Widened before multiplying, since the product of two large 16-bit sides would not fit an
    // int.
    image.pixels.assign(std::size_t{side} * side, index);
    return image;
}

// Encoded on first use and kept until the program ends, so the bytes outlive each fixture that
// registers them. The 32-pel image goes in first, and the match test expects it first after
// decoding.
const std::vector<std::uint8_t>& iconBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        const std::array<pm::IconImage, 2> images = {solidImage(32, 3), solidImage(16, 4)};
        return pm::encodeIcon(images);
    }();
    return bytes;
}

const std::array<std::uint8_t, 6> kNotAnIcon = {'B', 'A', 0, 0, 0, 0};

class FileIconTest : public testing::Test {
protected:
    void SetUp() override {
        m_binaries = {{{RT_POINTER, 1, iconBytes()}}};
        // The table refers to the fixture's own array, so both have to live as long as the table
        // is registered.
        m_resources.binaries = m_binaries;
        pm::setExecutableResources(&m_resources);
        // Has to be read before the directory is changed, as TearDown goes back to it.
        m_previousDir = fs::current_path();
        // Beside the test program, so that hard links to it stay on its file system.
        m_executable = fs::read_symlink("/proc/self/exe");
        // The process ID keeps test programs that run at the same time out of each other's
        // directories.
        m_dir = m_executable.parent_path() / ("file_icon_test." + std::to_string(getpid()));
        fs::create_directories(m_dir);
        fs::current_path(m_dir);
    }

    // The table is unregistered because it is a member and goes away with the fixture. The old
    // directory is restored before the scratch directory is deleted, so the process is not left
    // standing in a directory that no longer exists.
    void TearDown() override {
        for (HPOINTER hptr : m_handles)
            WinFreeFileIcon(hptr);
        pm::setExecutableResources(nullptr);
        fs::current_path(m_previousDir);
        fs::remove_all(m_dir);
    }

    // Notes each real handle for TearDown to free. A test that frees its handles itself has to
    // call WinLoadFileIcon directly, or they would be freed twice.
    HPOINTER load(const char* name) {
        const HPOINTER hptr = WinLoadFileIcon(name, FALSE);
        if (hptr != NULLHANDLE)
            m_handles.push_back(hptr);
        return hptr;
    }

public:
    // How a test row makes its file.
    void symlinkToSelf(const char* name) { fs::create_symlink(m_executable, m_dir / name); }
    // A hard link is a second name for the same file, whereas a copy has equal bytes but is a file
    // of its own. That is why the first gets the icon and the second does not.
    void hardLinkToSelf(const char* name) { fs::create_hard_link(m_executable, m_dir / name); }
    void copyOfSelf(const char* name) { fs::copy_file(m_executable, m_dir / name); }
    void otherExecutable(const char* name) {
        std::ofstream(m_dir / name) << "#!/bin/sh\n";
        // Made executable so that it passes as a program; it is then turned down for being a
        // different one, not for lacking the permission.
        fs::permissions(m_dir / name, fs::perms::owner_all);
    }

protected:
    std::array<pm::BinaryResource, 1> m_binaries{};
    pm::ResourceTable m_resources{};
    fs::path m_previousDir;
    fs::path m_executable;
    fs::path m_dir;
    std::vector<HPOINTER> m_handles;
};

struct FileCase {
    const char* name;
    bool expectIcon;
    const char* query;
    // The rows take these helpers' addresses from outside the class, which is why the helpers are
    // public in the fixture.
    void (FileIconTest::*make)(const char*);
    const char* file;
};

class FileIconMatchTest : public FileIconTest, public testing::WithParamInterface<FileCase> {};

TEST_P(FileIconMatchTest, IconOnlyForThisProgramsOwnFile) {
    const FileCase& row = GetParam();
    (this->*row.make)(row.file);
    const HPOINTER hptr = load(row.query);
    EXPECT_EQ(row.expectIcon, hptr != NULLHANDLE);
    if (row.expectIcon) {
        const pm::DecodedIcon* icon = pm::iconFromPointer(hptr);
        ASSERT_NE(nullptr, icon);
        ASSERT_EQ(2u, icon->images.size());
        EXPECT_EQ(32, icon->images[0].width);
        // The first pixel is the colour from solidImage with full opacity added, which shows that
        // the icon comes from the registered resource.
        EXPECT_EQ((std::vector<std::uint8_t>{10, 20, 30, 255}),
                  std::vector<std::uint8_t>(icon->images[0].rgba.begin(),
                                            icon->images[0].rgba.begin() + 4));
    }
}

INSTANTIATE_TEST_SUITE_P(
    FileIcon, FileIconMatchTest,
    testing::Values(
        FileCase{"ExeNameMatchesProgramWithoutExtension", true, "LETTERSUM.EXE",
                 &FileIconTest::symlinkToSelf, "lettersum"},
        FileCase{"ExactName", true, "lettersum", &FileIconTest::symlinkToSelf, "lettersum"},
        FileCase{"NameInOtherCase", true, "LetterSum", &FileIconTest::symlinkToSelf, "lettersum"},
        FileCase{"ExeNameMatchesFileWithExtension", true, "LETTERSUM.EXE",
                 &FileIconTest::symlinkToSelf, "Lettersum.exe"},
        FileCase{"HardLink", true, "LETTERSUM.EXE", &FileIconTest::hardLinkToSelf, "lettersum"},
        FileCase{"CopyIsAnotherFile", false, "LETTERSUM.EXE", &FileIconTest::copyOfSelf,
                 "lettersum"},
        FileCase{"OtherProgram", false, "LETTERSUM.EXE", &FileIconTest::otherExecutable,
                 "lettersum"},
        FileCase{"OtherName", false, "OTHER.EXE", &FileIconTest::symlinkToSelf, "lettersum"},
        FileCase{"OnlyExeDropsItsExtension", false, "LETTERSUM.COM", &FileIconTest::symlinkToSelf,
                 "lettersum"},
        FileCase{"ExtensionIsNotAddedBack", false, "LETTERSUM", &FileIconTest::symlinkToSelf,
                 "lettersum.exe.bak"},
        FileCase{"BareExtension", false, ".EXE", &FileIconTest::symlinkToSelf, "lettersum"},
        FileCase{"EmptyName", false, "", &FileIconTest::symlinkToSelf, "lettersum"}),
    testsupport::RowName());

// The file lies one level above the new current directory, so the bare name finds nothing, while a
// query that carries the path does.
TEST_F(FileIconTest, NameIsLookedUpInTheCurrentDirectoryOnly) {
    symlinkToSelf("lettersum");
    fs::create_directories(m_dir / "elsewhere");
    fs::current_path(m_dir / "elsewhere");
    EXPECT_EQ(NULLHANDLE, load("LETTERSUM.EXE"));
    EXPECT_NE(NULLHANDLE, load("../lettersum"));
}

TEST_F(FileIconTest, DirectoryOfThatNameIsNoFile) {
    fs::create_directories(m_dir / "lettersum");
    EXPECT_EQ(NULLHANDLE, load("LETTERSUM.EXE"));
}

TEST_F(FileIconTest, ExtensionlessMatchMustBeExecutable) {
    std::ofstream(m_dir / "lettersum") << "data";
    fs::permissions(m_dir / "lettersum", fs::perms::owner_read | fs::perms::owner_write);
    // Asks the matching function directly, so the empty list is due to the missing execute
    // permission and not to the later check for the program's own file.
    EXPECT_TRUE(pm::filesMatchingIconName(m_dir, "LETTERSUM.EXE").empty());
}

// The lower-case link is created first, so the order of the result comes from the matching and not
// from the order of creation. The two names are different files only on a file system that
// respects case.
TEST_F(FileIconTest, MatchesListExactNameFirst) {
    symlinkToSelf("lettersum");
    symlinkToSelf("LETTERSUM.EXE");
    const std::vector<fs::path> matches = pm::filesMatchingIconName(m_dir, "LETTERSUM.EXE");
    ASSERT_EQ(2u, matches.size());
    EXPECT_EQ(m_dir / "LETTERSUM.EXE", matches[0]);
    EXPECT_EQ(m_dir / "lettersum", matches[1]);
}

TEST_F(FileIconTest, NoIconResourceMeansNoIcon) {
    symlinkToSelf("lettersum");
    // Undoes the registration from SetUp; the file still matches, but there is no resource to take
    // an icon from.
    pm::setExecutableResources(nullptr);
    EXPECT_EQ(NULLHANDLE, load("LETTERSUM.EXE"));
}

TEST_F(FileIconTest, UndecodableIconResourceMeansNoIcon) {
    symlinkToSelf("lettersum");
    // Swaps the bytes after the table was registered. This reaches the loader because the table
    // refers to m_binaries instead of holding a copy.
    m_binaries[0].bytes = kNotAnIcon;
    EXPECT_EQ(NULLHANDLE, load("LETTERSUM.EXE"));
}

// Two loads of one name give separate handles, whichever value the second argument has. Freeing
// the first ends that handle alone: freeing it again fails, while the second still leads to its
// icon.
TEST_F(FileIconTest, EveryLoadIsItsOwnHandleUntilFreed) {
    symlinkToSelf("lettersum");
    const HPOINTER first = WinLoadFileIcon("LETTERSUM.EXE", FALSE);
    const HPOINTER second = WinLoadFileIcon("LETTERSUM.EXE", TRUE);
    ASSERT_NE(NULLHANDLE, first);
    ASSERT_NE(NULLHANDLE, second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(WinFreeFileIcon(first));
    EXPECT_EQ(nullptr, pm::iconFromPointer(first));
    EXPECT_FALSE(WinFreeFileIcon(first));
    EXPECT_NE(nullptr, pm::iconFromPointer(second));
    EXPECT_TRUE(WinFreeFileIcon(second));
    EXPECT_FALSE(WinFreeFileIcon(NULLHANDLE));
}

TEST_F(FileIconTest, NullNameHasNoIcon) {
    EXPECT_EQ(NULLHANDLE, WinLoadFileIcon(nullptr, FALSE));
}

} // namespace
