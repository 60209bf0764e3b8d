// A file system that fails on request, for the profile tests: it records
// every file operation the profile code makes (with the path a descriptor
// was opened under) and makes chosen calls fail with a chosen errno, or
// misbehave the way real file systems do (short writes, writes reported
// as done that stored nothing). Everything else goes to the real calls.
#pragma once

#include "pm/prf/file_ops.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm::profile_test {

enum class FileOp {
    Open,
    Read,
    Pread,
    Write,
    Fsync,
    Close,
    Fstat,
    Fchmod,
    Fchown,
    Rename,
    Exchange,
    Unlink,
    Flock,
    Resolve,
};

std::string_view fileOpName(FileOp op);

struct FileCall {
    FileOp op;
    std::string path; // the path, or the path the descriptor was opened under
    int flags = 0;    // open flags, for Open
};

class FailingFileOps : public FileOps {
public:
    using Match = std::function<bool(const FileCall&)>;

    // Every call that matches fails with error, without being performed.
    void failWhen(Match match, int error);
    // Only the call with this position in calls() fails.
    void failCallAt(std::size_t index, int error);
    // Writes store at most this many bytes per call (and report that).
    void limitWrites(std::size_t bytes) { m_writeLimit = bytes; }
    // Writes report every byte written and store none of them.
    void loseWrites(bool lose) { m_loseWrites = lose; }

    const std::vector<FileCall>& calls() const { return m_calls; }
    // How many calls failed because of this object.
    std::size_t failures() const { return m_failures; }

    int open(const char* path, int flags, mode_t mode) override;
    ssize_t read(int fd, void* buffer, size_t size) override;
    ssize_t pread(int fd, void* buffer, size_t size, off_t offset) override;
    ssize_t write(int fd, const void* data, size_t size) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int fstat(int fd, struct stat* status) override;
    int fchmod(int fd, mode_t mode) override;
    int fchown(int fd, uid_t owner, gid_t group) override;
    int rename(const char* from, const char* to) override;
    int exchange(const char* first, const char* second) override;
    int unlink(const char* path) override;
    int flock(int fd, int operation) override;
    bool resolve(const char* path, std::string& resolved) override;

private:
    // Records the call; true (with errno set) when it is to fail.
    bool fails(FileOp op, std::string path, int flags = 0);
    std::string pathOf(int fd) const;

    std::vector<FileCall> m_calls;
    std::vector<std::pair<Match, int>> m_matches;
    std::optional<std::pair<std::size_t, int>> m_failAt;
    std::map<int, std::string> m_paths;
    std::size_t m_writeLimit = 0;
    bool m_loseWrites = false;
    std::size_t m_failures = 0;
};

} // namespace pm::profile_test
