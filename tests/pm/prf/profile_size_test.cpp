// The size limit of a profile file: a profile up to the limit is read and
// written as any other; a larger file is refused after reading little more
// than the limit, however large it is (a sparse file of 1 GiB that begins
// like a profile), and a change that would pass the limit fails and leaves
// the file as it was.
#include "pm/pm.h"
#include "pm/prf/file_ops.h"
#include "pm/prf/profile_format.h"
#include "pm/prf/profile_store.h"
#include "profile_test_support.h"

#include <cstddef>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace pm {
namespace {

using profile_test::readFile;
using profile_test::ScopedFileOps;
using profile_test::TempFolder;
using profile_test::writeFile;

constexpr HAB kHab = 1;

// Counts the bytes every read delivers.
class CountingFileOps : public FileOps {
public:
    ssize_t read(int fd, void* buffer, size_t size) override {
        ssize_t count = FileOps::read(fd, buffer, size);
        if (count > 0) {
            m_read += static_cast<std::size_t>(count);
        }
        return count;
    }
    ssize_t pread(int fd, void* buffer, size_t size, off_t offset) override {
        ssize_t count = FileOps::pread(fd, buffer, size, offset);
        if (count > 0) {
            m_read += static_cast<std::size_t>(count);
        }
        return count;
    }
    std::size_t bytesRead() const { return m_read; }

private:
    std::size_t m_read = 0;
};

// A profile with one entry whose value makes the text size bytes long, or
// as close below as the format allows.
std::string profileOfSize(std::size_t size) {
    std::size_t low = 0;
    std::size_t high = size;
    std::string best;
    while (low <= high) {
        const std::size_t length = (low + high) / 2;
        ProfileData data;
        data.set("LETTERSUM", "BIG", ProfileValue(length, 0x5a));
        std::string text = formatProfile(data);
        if (text.size() <= size) {
            best = std::move(text);
            low = length + 1;
        } else {
            high = length - 1;
        }
    }
    return best;
}

TEST(ProfileSize, TheProgramsOwnProfileIsFarBelowTheLimit) {
    ProfileData data;
    data.set("LETTERSUM", "SETTINGS", ProfileValue(4, 0xff));
    data.set("LETTERSUM", "WINDOW", ProfileValue(36, 0xff));
    EXPECT_GT(kMaxProfileFileSize / 1000, formatProfile(data).size());
}

TEST(ProfileSize, AProfileAtTheLimitOpensAndAnswers) {
    TempFolder dir;
    const std::string text = profileOfSize(kMaxProfileFileSize);
    ASSERT_GT(text.size() + 16, kMaxProfileFileSize);
    writeFile(dir.file("p.INI"), text);

    HINI hini = PrfOpenProfile(kHab, dir.file("p.INI").c_str());
    ASSERT_NE(NULLHANDLE, hini);
    std::uint8_t first = 0;
    ULONG length = 1;
    EXPECT_EQ(TRUE, PrfQueryProfileData(hini, "LETTERSUM", "BIG", &first, &length));
    EXPECT_EQ(0x5a, first);
    PrfCloseProfile(hini);
}

TEST(ProfileSize, AValidTextOverTheLimitIsRefusedAndKept) {
    TempFolder dir;
    const std::string text = profileOfSize(kMaxProfileFileSize + 64);
    ASSERT_GT(text.size(), kMaxProfileFileSize);
    ASSERT_TRUE(parseProfile(text).has_value()) << "the text is a profile but for its size";
    writeFile(dir.file("p.INI"), text);

    EXPECT_EQ(NULLHANDLE, PrfOpenProfile(kHab, dir.file("p.INI").c_str()));
    EXPECT_EQ(std::optional(text), readFile(dir.file("p.INI")));
}

TEST(ProfileSize, AHugeFileIsRefusedAfterReadingLittleMoreThanTheLimit) {
    TempFolder dir;
    const std::string path = dir.file("p.INI");
    constexpr off_t kHuge = off_t{1} << 30;
    // The signature, then a gigabyte of what reads as zero bytes, without
    // taking the disk space.
    writeFile(path, std::string(kProfileSignature) + "[LETTERSUM]\nBIG = ");
    ASSERT_EQ(0, ::truncate(path.c_str(), kHuge));

    CountingFileOps counting;
    HINI hini = NULLHANDLE;
    {
        ScopedFileOps installed(counting);
        hini = PrfOpenProfile(kHab, path.c_str());
    }
    EXPECT_EQ(NULLHANDLE, hini);
    EXPECT_LE(counting.bytesRead(), kMaxProfileFileSize + 1);
    EXPECT_GT(counting.bytesRead(), kMaxProfileFileSize) << "it looked at less than the limit";
    struct stat status {};
    ASSERT_EQ(0, ::stat(path.c_str(), &status));
    EXPECT_EQ(kHuge, status.st_size);
}

TEST(ProfileSize, AChangePastTheLimitFailsAndLeavesTheFile) {
    TempFolder dir;
    const std::string path = dir.file("p.INI");
    const std::string text = profileOfSize(kMaxProfileFileSize - 100);
    writeFile(path, text);
    HINI hini = PrfOpenProfile(kHab, path.c_str());
    ASSERT_NE(NULLHANDLE, hini);

    const ProfileValue more(200, 0x11);
    EXPECT_EQ(FALSE, PrfWriteProfileData(hini, "LETTERSUM", "MORE", more.data(),
                                         static_cast<ULONG>(more.size())));
    EXPECT_EQ(std::optional(text), readFile(path));
    EXPECT_EQ(std::vector<std::string>{"p.INI"}, dir.entries());

    // A change that stays within it still works.
    const std::uint8_t settings[] = {1, 0, 0, 0};
    EXPECT_EQ(TRUE, PrfWriteProfileData(hini, "LETTERSUM", "SETTINGS", settings, sizeof settings));
    PrfCloseProfile(hini);
}

} // namespace
} // namespace pm
