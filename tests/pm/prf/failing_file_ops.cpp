/*
 * Passes file operations on to the real FileOps while logging them and making chosen ones fail.
 * Each override first asks fails(), which appends the call to the log and decides its fate; on a
 * failure the override returns its error value without doing the work, except in close. Calls on a
 * descriptor are logged under the path that open remembered for it, so a rule can select them by
 * path. Rules are consulted at the moment of the call and must be set before the calls they are to
 * hit.
 */
#include "failing_file_ops.h"

#include <cerrno>

namespace pm::profile_test {

std::string_view fileOpName(FileOp op) {
    switch (op) {
    case FileOp::Open:
        return "open";
    case FileOp::Read:
        return "read";
    case FileOp::Pread:
        return "pread";
    case FileOp::Write:
        return "write";
    case FileOp::Fsync:
        return "fsync";
    case FileOp::Close:
        return "close";
    case FileOp::Fstat:
        return "fstat";
    case FileOp::Fchmod:
        return "fchmod";
    case FileOp::Fchown:
        return "fchown";
    case FileOp::Rename:
        return "rename";
    case FileOp::Exchange:
        return "exchange";
    case FileOp::Unlink:
        return "unlink";
    case FileOp::Flock:
        return "flock";
    case FileOp::Resolve:
        return "resolve";
    }
    return "?";
}

// Rules add up rather than replace each other. They are tried in the order added, and the first
// match supplies the errno.
void FailingFileOps::failWhen(Match match, int error) {
    m_matches.emplace_back(std::move(match), error);
}

void FailingFileOps::failCallAt(std::size_t index, int error) {
    m_failAt = std::pair{index, error};
}

// The index is taken before the call is appended, so it equals the call's position in calls().
// Failed calls are logged too and use up a position.
bool FailingFileOps::fails(FileOp op, std::string path, int flags) {
    const std::size_t index = m_calls.size();
    m_calls.push_back(FileCall{op, std::move(path), flags});
    const FileCall& call = m_calls.back();
    int error = 0;
    if (m_failAt && m_failAt->first == index) {
        error = m_failAt->second;
    }
    // Once an error is chosen, later predicates are not run, so a predicate that counts calls does
    // not see this one. Zero stands for no error, so a rule given error 0 has no effect.
    for (const auto& [match, matchError] : m_matches) {
        if (error == 0 && match(call)) {
            error = matchError;
        }
    }
    if (error == 0) {
        return false;
    }
    ++m_failures;
    errno = error;
    return true;
}

// Gives an empty path for a descriptor that was not opened through this object or has already been
// closed.
std::string FailingFileOps::pathOf(int fd) const {
    auto found = m_paths.find(fd);
    return found == m_paths.end() ? std::string() : found->second;
}

int FailingFileOps::open(const char* path, int flags, mode_t mode) {
    if (fails(FileOp::Open, path, flags)) {
        return -1;
    }
    int fd = FileOps::open(path, flags, mode);
    if (fd >= 0) {
        m_paths[fd] = path;
    }
    return fd;
}

ssize_t FailingFileOps::read(int fd, void* buffer, size_t size) {
    if (fails(FileOp::Read, pathOf(fd))) {
        return -1;
    }
    return FileOps::read(fd, buffer, size);
}

ssize_t FailingFileOps::pread(int fd, void* buffer, size_t size, off_t offset) {
    if (fails(FileOp::Pread, pathOf(fd))) {
        return -1;
    }
    return FileOps::pread(fd, buffer, size, offset);
}

ssize_t FailingFileOps::write(int fd, const void* data, size_t size) {
    if (fails(FileOp::Write, pathOf(fd))) {
        return -1;
    }
    // Checked before the limit, so lost writes report the full size even when a limit is set.
    if (m_loseWrites) {
        return static_cast<ssize_t>(size);
    }
    // Zero means no limit. With a limit of 7, a request for 59 bytes stores and reports at most 7,
    // and the caller has to ask again for the rest.
    if (m_writeLimit != 0 && size > m_writeLimit) {
        size = m_writeLimit;
    }
    return FileOps::write(fd, data, size);
}

int FailingFileOps::fsync(int fd) {
    if (fails(FileOp::Fsync, pathOf(fd))) {
        return -1;
    }
    return FileOps::fsync(fd);
}

int FailingFileOps::close(int fd) {
    // The path is fetched before the entry is erased, because the log needs it afterwards. The
    // entry must go since the system may give the same number to another file.
    std::string path = pathOf(fd);
    m_paths.erase(fd);
    // A failing close still releases the descriptor, as close(2) does.
    int result = FileOps::close(fd);
    if (fails(FileOp::Close, std::move(path))) {
        return -1;
    }
    return result;
}

int FailingFileOps::fstat(int fd, struct stat* status) {
    if (fails(FileOp::Fstat, pathOf(fd))) {
        return -1;
    }
    return FileOps::fstat(fd, status);
}

int FailingFileOps::fchmod(int fd, mode_t mode) {
    if (fails(FileOp::Fchmod, pathOf(fd))) {
        return -1;
    }
    return FileOps::fchmod(fd, mode);
}

int FailingFileOps::fchown(int fd, uid_t owner, gid_t group) {
    if (fails(FileOp::Fchown, pathOf(fd))) {
        return -1;
    }
    return FileOps::fchown(fd, owner, group);
}

int FailingFileOps::rename(const char* from, const char* to) {
    if (fails(FileOp::Rename, from)) {
        return -1;
    }
    return FileOps::rename(from, to);
}

int FailingFileOps::exchange(const char* first, const char* second) {
    if (fails(FileOp::Exchange, first)) {
        return -1;
    }
    return FileOps::exchange(first, second);
}

int FailingFileOps::unlink(const char* path) {
    if (fails(FileOp::Unlink, path)) {
        return -1;
    }
    return FileOps::unlink(path);
}

int FailingFileOps::flock(int fd, int operation) {
    if (fails(FileOp::Flock, pathOf(fd))) {
        return -1;
    }
    return FileOps::flock(fd, operation);
}

bool FailingFileOps::resolve(const char* path, std::string& resolved) {
    if (fails(FileOp::Resolve, path)) {
        return false;
    }
    return FileOps::resolve(path, resolved);
}

} // namespace pm::profile_test
