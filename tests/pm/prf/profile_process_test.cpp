// Profiles shared between processes: a writer killed at any moment leaves a
// whole profile and no lock behind, and two processes writing at once lose
// none of each other's entries. The processes are forked children of the
// test; they report through their exit codes.
#include "failing_file_ops.h"
#include "pm/pm.h"
#include "pm/prf/profile_format.h"
#include "pm/prf/profile_store.h"
#include "profile_test_support.h"
#include "support/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace pm {
namespace {

using profile_test::bytes;
using profile_test::readFile;
using profile_test::TempFolder;

// Runs writers in forked children, kills them or lets them finish, and judges them by the file
// they leave. Each crash-test write carries its own number in the value, so after a kill the
// parent reads the number back with crashStateOf, rebuilds the one text that write should have
// produced with crashText, and compares all of it. ProfileCrash kills at random times, then before
// each file operation in turn; once the child is reaped, the folder's lock must be free. The
// remaining tests let two processes write one profile and check that both sets of entries survive.
constexpr HAB kHab = 1;

// The value a crash-test writer stores in its i-th write: its number, then
// a tail whose length changes, so that every write changes the file's size.
ProfileValue crashValue(std::uint32_t i) {
    ProfileValue value{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8),
                       static_cast<std::uint8_t>(i >> 16), static_cast<std::uint8_t>(i >> 24)};
    // i = 25 gives 4 + 25 % 23 = 6 bytes, 19 00 00 00 19 19. Sizes run from 4 to 26, and
    // consecutive numbers differ in size.
    value.resize(4 + i % 23, static_cast<std::uint8_t>(i));
    return value;
}

// Without a number this is the file as SetUp leaves it. KEEP is set first because sections are
// written in the order of their first writes.
std::string crashText(std::optional<std::uint32_t> i) {
    ProfileData profile;
    profile.set("KEEP", "ME", bytes({1, 2, 3}));
    if (i) {
        profile.set("LOOP", "DATA", crashValue(*i));
    }
    return formatProfile(profile);
}

// The writer number the file holds, after checking that the file is
// exactly the text of that write (or of none).
std::optional<std::uint32_t> crashStateOf(const std::string& text) {
    auto profile = parseProfile(text);
    if (!profile) {
        // The failure has to be recorded here, since the nullopt returned below also stands for a
        // whole profile without a LOOP entry.
        ADD_FAILURE() << "not a profile:\n" << text;
        return std::nullopt;
    }
    const ProfileValue* value = profile->find("LOOP", "DATA");
    std::optional<std::uint32_t> i;
    if (value != nullptr && value->size() >= 4) {
        // Undoes crashValue: 2c 01 00 00 reads as 0x2c + 0x100 = 300. The size check above keeps
        // the four accesses within the value.
        i = static_cast<std::uint32_t>((*value)[0] | (*value)[1] << 8 | (*value)[2] << 16 |
                                       (*value)[3] << 24);
    }
    EXPECT_EQ(crashText(i), text);
    return i;
}

bool lockIsFree(const std::string& directory) {
    // flock locks belong to the open file description, so a fresh open competes with a lock
    // another process holds on the folder, and closing the descriptor gives the trial lock back. A
    // folder that cannot be opened counts as not free.
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return free;
}

int waitForExit(pid_t child) {
    const testsupport::ChildEnd end = testsupport::waitForChild(child);
    return end.exited || end.signal != 0 ? end.status() : -1;
}

class ProfileCrash : public ::testing::Test {
protected:
    void SetUp() override {
        HINI hini = PrfOpenProfile(kHab, profile().c_str());
        ASSERT_NE(NULLHANDLE, hini);
        ASSERT_EQ(TRUE, PrfWriteProfileData(hini, "KEEP", "ME", "\x01\x02\x03", 3));
        PrfCloseProfile(hini);
    }

    std::string profile() const { return m_dir.file("p.INI"); }

    // A child that writes entries first, first + 1, ... until it is killed.
    pid_t startWriter(std::uint32_t first, profile_test::FailingFileOps* ops = nullptr) {
        pid_t child = ::fork();
        if (child == 0) {
            // Set after the fork, so only the child's file operations go through ops, and before
            // the open, so the open goes through it too.
            if (ops != nullptr) {
                setFileOps(ops);
            }
            HINI hini = PrfOpenProfile(kHab, profile().c_str());
            // Runs until the kill. Only a failed open leaves the loop, and exit code 2 then fails
            // the caller's check for death by SIGKILL.
            for (std::uint32_t i = first; hini != NULLHANDLE; ++i) {
                ProfileValue value = crashValue(i);
                PrfWriteProfileData(hini, "LOOP", "DATA", value.data(),
                                    static_cast<ULONG>(value.size()));
            }
            ::_exit(2);
        }
        return child;
    }

    // One more write by this process must work and leave only the profile.
    void expectCleanWriteAfterwards(std::uint32_t i) {
        HINI hini = PrfOpenProfile(kHab, profile().c_str());
        ASSERT_NE(NULLHANDLE, hini);
        ProfileValue value = crashValue(i);
        EXPECT_EQ(TRUE, PrfWriteProfileData(hini, "LOOP", "DATA", value.data(),
                                            static_cast<ULONG>(value.size())));
        PrfCloseProfile(hini);
        EXPECT_EQ(crashText(i), readFile(profile()).value_or(""));
        EXPECT_EQ(std::vector<std::string>{"p.INI"}, m_dir.entries());
    }

    TempFolder m_dir;
};

TEST_F(ProfileCrash, WriterKilledAtRandomMomentsLeavesAWholeProfile) {
    std::mt19937 random(1218);
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
    std::uint32_t last = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t child = startWriter(last + 1);
        ASSERT_LT(0, child);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        // Waiting first means the child is gone before its file and lock are examined. 128 + 9 =
        // 137 stands for death by SIGKILL, so a writer that ended by itself fails here.
        ASSERT_EQ(128 + SIGKILL, waitForExit(child));

        auto text = readFile(profile());
        ASSERT_TRUE(text);
        std::optional<std::uint32_t> state = crashStateOf(*text);
        // Never older than what an earlier round left.
        ASSERT_GE(state.value_or(0), last);
        last = state.value_or(0);
        ASSERT_TRUE(lockIsFree(m_dir.path())) << "the killed writer's lock is still held";
    }
    // Every round's kill is checked by the writer's end above.
    EXPECT_LT(0u, last) << "no write completed in any round; the test proved nothing";
    expectCleanWriteAfterwards(last + 1);
}

// The writer stops for good just before one of the file operations of a
// write, and is killed there: once at each operation.
TEST_F(ProfileCrash, WriterKilledAtEveryStepLeavesAWholeProfile) {
    // How many operations one write makes, counted in this process.
    std::size_t callsPerWrite = 0;
    {
        HINI hini = PrfOpenProfile(kHab, profile().c_str());
        ASSERT_NE(NULLHANDLE, hini);
        // Installed after the open and read before the close, so the count covers one write alone.
        profile_test::FailingFileOps recorder;
        profile_test::ScopedFileOps installed(recorder);
        ProfileValue value = crashValue(1);
        ASSERT_EQ(TRUE, PrfWriteProfileData(hini, "LOOP", "DATA", value.data(),
                                            static_cast<ULONG>(value.size())));
        callsPerWrite = recorder.calls().size();
        PrfCloseProfile(hini);
    }
    ASSERT_LT(10u, callsPerWrite);

    std::uint32_t last = 1;
    for (std::size_t step = 0; step < callsPerWrite; ++step) {
        SCOPED_TRACE("stopped before operation " + std::to_string(step));
        int ready[2];
        ASSERT_EQ(0, ::pipe(ready));
        profile_test::FailingFileOps stopping;
        std::size_t seen = 0;
        bool counting = false;
        // Counting starts with the first write's first operation, after
        // the open.
        stopping.failWhen(
            [&](const profile_test::FileCall& call) {
                if (!counting && call.op == profile_test::FileOp::Open &&
                    (call.flags & O_DIRECTORY) != 0) {
                    counting = true;
                }
                // The increment happens only while counting, and the folder's open is itself
                // operation 0. At step 3, operations 0 to 2 go through and the writer stops before
                // the fourth.
                if (counting && seen++ == step) {
                    char byte = 1;
                    (void)::write(ready[1], &byte, 1);
                    for (;;) {
                        ::pause();
                    }
                }
                return false;
            },
            EIO);
        pid_t child = startWriter(last + 1, &stopping);
        ASSERT_LT(0, child);
        ::close(ready[1]);
        char byte = 0;
        // Blocks until the writer reaches the chosen operation. The parent has closed its own
        // write end, so a child that dies early gives 0 bytes and a failure instead of an endless
        // wait.
        ASSERT_EQ(1, ::read(ready[0], &byte, 1));
        ::close(ready[0]);
        ::kill(child, SIGKILL);
        ASSERT_EQ(128 + SIGKILL, waitForExit(child));

        auto text = readFile(profile());
        ASSERT_TRUE(text);
        std::optional<std::uint32_t> state = crashStateOf(*text);
        // The text from before the interrupted write or the one from after it is allowed, but
        // nothing else: an empty state equals neither number.
        EXPECT_TRUE(state == last || state == last + 1);
        ASSERT_TRUE(lockIsFree(m_dir.path()));
        // Writes last + 2 whether or not last + 1 was stored, so the next step starts from a known
        // number.
        expectCleanWriteAfterwards(last + 2);
        last += 2;
    }
}

TEST(ProfileShared, QuerySeesWhatAnotherProcessWrote) {
    TempFolder dir;
    const std::string path = dir.file("p.INI");
    HINI hini = PrfOpenProfile(kHab, path.c_str());
    ASSERT_NE(NULLHANDLE, hini);
    ASSERT_EQ(TRUE, PrfWriteProfileData(hini, "A", "mine", "\x01", 1));

    const testsupport::ChildEnd child = testsupport::runInChild([&path] {
        HINI other = PrfOpenProfile(kHab, path.c_str());
        return other != NULLHANDLE && PrfWriteProfileData(other, "A", "theirs", "\x02\x03", 2) ? 0
                                                                                               : 1;
    });
    ASSERT_EQ(0, child.status());

    std::uint8_t buffer[4] = {};
    ULONG length = sizeof buffer;
    EXPECT_EQ(TRUE, PrfQueryProfileData(hini, "A", "theirs", buffer, &length));
    EXPECT_EQ(bytes({2, 3}), std::vector<std::uint8_t>(buffer, buffer + length));
    // hini was opened before the child wrote; if this write used only what was known then, theirs
    // would be missing from the text below.
    ASSERT_EQ(TRUE, PrfWriteProfileData(hini, "A", "mine", "\x04", 1));
    EXPECT_EQ(std::optional<std::string>("# profile v1\n[A]\nmine = 04\ntheirs = 0203\n"),
              readFile(path));
    PrfCloseProfile(hini);
}

TEST(ProfileRace, TwoProcessesWritingDifferentKeysKeepEveryLastValue) {
    constexpr int kWrites = 300;
    constexpr int kKeys = 8;
    TempFolder dir;
    const std::string path = dir.file("p.INI");
    // n = 299 in process 1 gives P1K3, so each process rewrites its own 8 keys in turn and the two
    // never share a key.
    auto key = [](int process, int n) {
        return "P" + std::to_string(process) + "K" + std::to_string(n % kKeys);
    };
    auto value = [](int process, int n) {
        return bytes({static_cast<std::uint8_t>(process), static_cast<std::uint8_t>(n),
                      static_cast<std::uint8_t>(n >> 8)});
    };

    int start[2];
    ASSERT_EQ(0, ::pipe(start));
    std::vector<pid_t> children;
    for (int process = 0; process < 2; ++process) {
        pid_t child = ::fork();
        ASSERT_LE(0, child);
        if (child == 0) {
            ::close(start[1]);
            // End of file arrives only when no process holds the write end any more, so each child
            // has to close its inherited copy first.
            char byte;
            // Both start when the parent closes its end.
            (void)::read(start[0], &byte, 1);
            HINI hini = PrfOpenProfile(kHab, path.c_str());
            if (hini == NULLHANDLE) {
                ::_exit(3);
            }
            for (int n = 0; n < kWrites; ++n) {
                auto data = value(process, n);
                if (PrfWriteProfileData(hini, "RACE", key(process, n).c_str(), data.data(),
                                        static_cast<ULONG>(data.size())) != TRUE) {
                    ::_exit(4);
                }
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (pid_t child : children) {
        EXPECT_EQ(0, waitForExit(child));
    }

    auto profile = readProfileFile(path);
    ASSERT_TRUE(profile);
    ASSERT_EQ(1u, profile->applications().size());
    EXPECT_EQ(2u * kKeys, profile->applications()[0].entries.size());
    for (int process = 0; process < 2; ++process) {
        // The last 8 writes, 292 to 299, hit each key once, so they hold the final values; an
        // entry put back from an old copy of the file would show a smaller number.
        for (int n = kWrites - kKeys; n < kWrites; ++n) {
            const ProfileValue* stored = profile->find("RACE", key(process, n));
            ASSERT_NE(nullptr, stored) << key(process, n);
            EXPECT_EQ(value(process, n), *stored) << key(process, n);
        }
    }
    EXPECT_EQ(std::vector<std::string>{"p.INI"}, dir.entries());
}

} // namespace
} // namespace pm
