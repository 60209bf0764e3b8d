// Writes that fail at each step, through a file system that breaks on
// request: every failure must answer FALSE, leave the old file exactly as
// it was and leave no temporary file; a write that answers TRUE must have
// stored the new text.
#include "failing_file_ops.h"
#include "pm/pm.h"
#include "pm/prf/profile_store.h"
#include "profile_test_support.h"
#include "support/row_name.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace pm {
namespace {

using profile_test::FailingFileOps;
using profile_test::FileCall;
using profile_test::FileOp;
using profile_test::readFile;
using profile_test::ScopedFileOps;
using profile_test::TempFolder;

constexpr HAB kHab = 1;
// The tests compare whole files with these texts, so the layout and spacing matter as much as the
// values. kNewText is kOldText plus the WINDOW line.
const std::string kOldText = "# profile v1\n[LETTERSUM]\nSETTINGS = 01000000\n";
const std::string kNewText = "# profile v1\n[LETTERSUM]\nSETTINGS = 01000000\nWINDOW = 0a0b\n";

class ProfileWriteFailure : public ::testing::Test {
protected:
    // The profile is opened before a test installs its FailingFileOps, so calls() starts with the
    // operation under test and not with this open.
    void SetUp() override {
        profile_test::writeFile(profile(), kOldText);
        m_hini = PrfOpenProfile(kHab, profile().c_str());
        ASSERT_NE(NULLHANDLE, m_hini);
    }
    void TearDown() override { PrfCloseProfile(m_hini); }

    std::string profile() const { return m_dir.file("p.INI"); }
    // Asks the profile code for the name, so a leftover planted by a test lies exactly where a
    // write would put its own temporary file.
    std::string temporary() const { return profileTemporaryPath(profile()); }

    // Adds WINDOW = 0a0b, which turns kOldText into kNewText. The failing file system is installed
    // only for this one call; checks made afterwards do not pass through it and add nothing to its
    // log.
    BOOL writeThrough(FailingFileOps& ops) {
        ScopedFileOps installed(ops);
        const std::uint8_t window[] = {0x0a, 0x0b};
        return PrfWriteProfileData(m_hini, "LETTERSUM", "WINDOW", window, sizeof window);
    }

    TempFolder m_dir;
    HINI m_hini = NULLHANDLE;
};

bool onTemporary(const FileCall& call) {
    return call.path.ends_with(".tmp");
}

// Recognises the folder by elimination: a path that ends in neither .INI nor .tmp. A call logged
// with an empty path would match as well.
bool onDirectory(const FileCall& call) {
    return !call.path.ends_with(".INI") && !onTemporary(call);
}

// One way to break a write. breakStep receives a fresh FailingFileOps and sets its rules before
// the write starts.
struct StepRow {
    const char* rowName;
    std::function<void(FailingFileOps&)> breakStep;

    // Names the row when a test of it fails.
    friend void PrintTo(const StepRow& row, std::ostream* out) { *out << row.rowName; }
};

class ProfileWriteStep : public ProfileWriteFailure,
                         public ::testing::WithParamInterface<StepRow> {};

// The failure count guards against a row whose rule matches no call and so proves nothing. The
// folder listing must hold p.INI alone, which shows that the temporary file is gone.
TEST_P(ProfileWriteStep, FailsAndLeavesTheOldFile) {
    FailingFileOps ops;
    GetParam().breakStep(ops);

    EXPECT_EQ(FALSE, writeThrough(ops));
    EXPECT_LT(0u, ops.failures()) << "the step was never reached";
    EXPECT_EQ(std::optional(kOldText), readFile(profile()));
    EXPECT_EQ(std::vector<std::string>{"p.INI"}, m_dir.entries());

    // Nothing is stuck: with the file system healthy again the write works.
    const std::uint8_t window[] = {0x0a, 0x0b};
    // Uses the same handle without the failing operations, so state left behind by the failed
    // write would show up here.
    EXPECT_EQ(TRUE, PrfWriteProfileData(m_hini, "LETTERSUM", "WINDOW", window, sizeof window));
    EXPECT_EQ(std::optional(kNewText), readFile(profile()));
}

// Builds a breakStep that fails each call of one kind, or just those whose path satisfies where; a
// null where accepts any path. Everything is captured by copy because the rule runs long after
// this function has returned.
auto failing(FileOp op, int error, std::function<bool(const FileCall&)> where = nullptr) {
    return [=](FailingFileOps& ops) {
        ops.failWhen([=](const FileCall& call) { return call.op == op && (!where || where(call)); },
                     error);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ProfileWriteStep,
    ::testing::Values(
        StepRow{"OpenDirectoryForLock", failing(FileOp::Open, EACCES, onDirectory)},
        StepRow{"Lock", failing(FileOp::Flock, ENOLCK)},
        StepRow{"OpenOldFileOnReadOnlyFileSystem",
                failing(FileOp::Open, EROFS,
                        [](const FileCall& call) { return call.path.ends_with(".INI"); })},
        StepRow{"ReadOldFile", failing(FileOp::Read, EIO)},
        StepRow{"StatOldFile", failing(FileOp::Fstat, EIO,
                                       [](const FileCall& call) {
                                           // The path condition separates this row from CheckSize,
                                           // which fails fstat on the temporary file.
                                           return call.path.ends_with(".INI");
                                       })},
        StepRow{"CreateOnFullDisk", failing(FileOp::Open, ENOSPC, onTemporary)},
        StepRow{"CreateWithoutRight", failing(FileOp::Open, EACCES, onTemporary)},
        StepRow{"CreateOnReadOnlyFileSystem", failing(FileOp::Open, EROFS, onTemporary)},
        StepRow{"KeepPermissions", failing(FileOp::Fchmod, EPERM)},
        StepRow{"WriteOnFullDisk", failing(FileOp::Write, ENOSPC)},
        StepRow{"WriteFailsAfterPartOfTheText",
                [](FailingFileOps& ops) {
                    // Two writes of at most 7 bytes go through and the third fails, so no more
                    // than 14 of the 59 bytes of kNewText are stored.
                    ops.limitWrites(7);
                    // The counter is shared because std::function may copy the predicate, and each
                    // copy must advance the same count. The operation is tested first, so other
                    // calls do not count.
                    auto writes = std::make_shared<int>(0);
                    ops.failWhen(
                        [writes](const FileCall& call) {
                            return call.op == FileOp::Write && ++*writes == 3;
                        },
                        ENOSPC);
                }},
        StepRow{"Flush", failing(FileOp::Fsync, EIO, onTemporary)},
        StepRow{"FlushOnFullDisk", failing(FileOp::Fsync, ENOSPC, onTemporary)},
        StepRow{"CheckSize", failing(FileOp::Fstat, EIO, onTemporary)},
        StepRow{"CheckReadBack", failing(FileOp::Pread, EIO)},
        StepRow{"CloseReportsLostData", failing(FileOp::Close, EIO, onTemporary)},
        StepRow{"Rename", failing(FileOp::Exchange, EACCES)},
        StepRow{"RenameWithoutExchange",
                [](FailingFileOps& ops) {
                    // A failed exchange alone does not stop a write, as
                    // WithoutExchangeTheRenameStillWorks shows, so the rename has to fail too.
                    failing(FileOp::Exchange, EINVAL)(ops);
                    failing(FileOp::Rename, EXDEV)(ops);
                }},
        StepRow{"DirectoryFlush", failing(FileOp::Fsync, EIO, onDirectory)},
        StepRow{"DirectoryFlushWithoutExchange",
                [](FailingFileOps& ops) {
                    // Takes the path that uses rename instead of exchange, then fails the folder's
                    // fsync. The old text must still be in place afterwards.
                    failing(FileOp::Exchange, EINVAL)(ops);
                    failing(FileOp::Fsync, EIO, onDirectory)(ops);
                }}),
    testsupport::RowName());

TEST_F(ProfileWriteFailure, WriteReportedButNotStoredIsCaught) {
    FailingFileOps ops;
    // No call returns an error here, so the FALSE has to come from noticing that the stored data
    // is not what was written.
    ops.loseWrites(true);

    EXPECT_EQ(FALSE, writeThrough(ops));
    EXPECT_EQ(std::optional(kOldText), readFile(profile()));
    EXPECT_EQ(std::vector<std::string>{"p.INI"}, m_dir.entries());
}

TEST_F(ProfileWriteFailure, ShortWritesAreCompleted) {
    FailingFileOps ops;
    // At 3 bytes a call, the 59 bytes of kNewText need at least 20 writes, each continuing where
    // the last one stopped.
    ops.limitWrites(3);

    EXPECT_EQ(TRUE, writeThrough(ops));
    EXPECT_EQ(std::optional(kNewText), readFile(profile()));
}

TEST_F(ProfileWriteFailure, WithoutExchangeTheRenameStillWorks) {
    FailingFileOps ops;
    // This time rename is left working, and the result must be the same as with an exchange, with
    // no extra file in the folder.
    failing(FileOp::Exchange, EINVAL)(ops);

    EXPECT_EQ(TRUE, writeThrough(ops));
    EXPECT_EQ(std::optional(kNewText), readFile(profile()));
    EXPECT_EQ(std::vector<std::string>{"p.INI"}, m_dir.entries());
}

TEST_F(ProfileWriteFailure, TemporaryFileLeftByACrashIsReplaced) {
    // The planted text is neither the old nor the new profile, so any of it reaching p.INI would
    // break the comparison.
    profile_test::writeFile(temporary(), "half a profi");
    FailingFileOps ops;

    EXPECT_EQ(TRUE, writeThrough(ops));
    EXPECT_EQ(std::optional(kNewText), readFile(profile()));
    EXPECT_EQ(std::vector<std::string>{"p.INI"}, m_dir.entries());
}

TEST_F(ProfileWriteFailure, TemporaryFileLeftByACrashIsRemovedOnFailure) {
    profile_test::writeFile(temporary(), "half a profi");
    FailingFileOps ops;
    // The write fails after the leftover is already there, and the folder must still end up
    // holding p.INI alone.
    failing(FileOp::Write, ENOSPC)(ops);

    EXPECT_EQ(FALSE, writeThrough(ops));
    EXPECT_EQ(std::optional(kOldText), readFile(profile()));
    EXPECT_EQ(std::vector<std::string>{"p.INI"}, m_dir.entries());
}

// Every single call of a write made to fail in turn, whatever it is.
TEST_F(ProfileWriteFailure, AnyFailingCallLeavesTheOldOrTheNewFile) {
    // A run without failures records the sequence of calls, then one run per position fails just
    // that call. This relies on each run making the same calls up to the failing one, so each must
    // start from the same file.
    FailingFileOps recorder;
    ASSERT_EQ(TRUE, writeThrough(recorder));
    const std::vector<FileCall> calls = recorder.calls();
    // Keeps the loop from passing with little or nothing to try.
    ASSERT_LT(10u, calls.size());

    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i) + ": " +
                     std::string(profile_test::fileOpName(calls[i].op)) + " " + calls[i].path);
        // The round before may have stored the new text, so the old one is put back.
        profile_test::writeFile(profile(), kOldText);
        FailingFileOps ops;
        ops.failCallAt(i, EIO);

        BOOL result = writeThrough(ops);
        // Exactly one failure shows that position i was reached in this run.
        ASSERT_EQ(1u, ops.failures());
        // For these two kinds either answer is accepted here, though a failed close of the
        // temporary file must give FALSE, as the CloseReportsLostData row demands. For the rest
        // only FALSE will do.
        const bool afterCommit = calls[i].op == FileOp::Unlink || calls[i].op == FileOp::Close;
        if (!afterCommit) {
            EXPECT_EQ(FALSE, result);
        }
        // The answer selects the expected text: TRUE requires the new one and FALSE the old one,
        // so a mismatch between answer and file is caught in either direction.
        EXPECT_EQ(std::optional(result ? kNewText : kOldText), readFile(profile()));
        // When the unlink itself is the failing call, a temporary file may remain, so the listing
        // is not checked.
        if (calls[i].op != FileOp::Unlink) {
            EXPECT_EQ(std::vector<std::string>{"p.INI"}, m_dir.entries());
        }
    }
}

// The first write to a profile whose file has gone away since it was opened.
TEST_F(ProfileWriteFailure, AnyFailingCallOfAFirstWriteLeavesNoFileOrTheNewOne) {
    // Has no SETTINGS line: with the file gone, the old values must not come back through the open
    // handle.
    const std::string firstText = "# profile v1\n[LETTERSUM]\nWINDOW = 0a0b\n";
    ASSERT_EQ(0, ::unlink(profile().c_str()));
    FailingFileOps recorder;
    ASSERT_EQ(TRUE, writeThrough(recorder));
    const std::vector<FileCall> calls = recorder.calls();

    // Each round deletes the file first, since an earlier round that answered TRUE has created it.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i) + ": " +
                     std::string(profile_test::fileOpName(calls[i].op)) + " " + calls[i].path);
        ::unlink(profile().c_str());
        FailingFileOps ops;
        ops.failCallAt(i, EIO);

        BOOL result = writeThrough(ops);
        // Only a failed close may still answer TRUE; a failed unlink is not excepted here, unlike
        // in the test above.
        if (calls[i].op != FileOp::Close) {
            EXPECT_EQ(FALSE, result);
        }
        // TRUE goes with the complete first text and one folder entry, FALSE with no profile and
        // an empty folder, so a failed first write may not leave a temporary file either.
        EXPECT_EQ(result ? std::optional(firstText) : std::nullopt, readFile(profile()));
        EXPECT_EQ(result ? std::vector<std::string>{"p.INI"} : std::vector<std::string>{},
                  m_dir.entries());
    }
}

TEST_F(ProfileWriteFailure, AnyFailingCallOfAQueryAnswersFalse) {
    // SETTINGS = 01000000 is four bytes, which fills the buffer exactly. Buffer and length are set
    // afresh on each call, so one round cannot affect the next.
    auto queryThrough = [&](FailingFileOps& ops) {
        ScopedFileOps installed(ops);
        std::uint8_t buffer[4] = {};
        ULONG length = sizeof buffer;
        return PrfQueryProfileData(m_hini, "LETTERSUM", "SETTINGS", buffer, &length);
    };
    FailingFileOps recorder;
    ASSERT_EQ(TRUE, queryThrough(recorder));
    const std::vector<FileCall> calls = recorder.calls();

    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i) + ": " +
                     std::string(profile_test::fileOpName(calls[i].op)));
        FailingFileOps ops;
        ops.failCallAt(i, EIO);
        // A close that fails must not spoil the query, while a failure of any other recorded call
        // must turn the answer to FALSE.
        EXPECT_EQ(calls[i].op == FileOp::Close ? TRUE : FALSE, queryThrough(ops));
    }
    EXPECT_EQ(std::optional(kOldText), readFile(profile()));
}

TEST_F(ProfileWriteFailure, AnyFailingCallOfAnOpenAnswersNullHandle) {
    auto openThrough = [&](FailingFileOps& ops) {
        ScopedFileOps installed(ops);
        return PrfOpenProfile(kHab, profile().c_str());
    };
    FailingFileOps recorder;
    HINI opened = openThrough(recorder);
    ASSERT_NE(NULLHANDLE, opened);
    // Runs after openThrough has returned, so closing the profile adds no calls to the recorded
    // list.
    PrfCloseProfile(opened);
    const std::vector<FileCall> calls = recorder.calls();

    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i) + ": " +
                     std::string(profile_test::fileOpName(calls[i].op)));
        FailingFileOps ops;
        ops.failCallAt(i, EIO);
        HINI hini = openThrough(ops);
        // As with the query, a failed close is tolerated and a usable handle is expected; other
        // failures must give NULLHANDLE.
        if (calls[i].op == FileOp::Close) {
            EXPECT_NE(NULLHANDLE, hini);
        } else {
            EXPECT_EQ(NULLHANDLE, hini);
        }
        PrfCloseProfile(hini);
    }
    // Neither the successful opens nor the failed ones may have changed the file.
    EXPECT_EQ(std::optional(kOldText), readFile(profile()));
}

} // namespace
} // namespace pm
