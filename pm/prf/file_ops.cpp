/*
 * Forwards file operations to the system and holds the process-wide choice of the object that
 * performs them. Results and errno pass through unchanged, so retries after EINTR and short reads
 * or writes are the caller's business. The profile store asks fileOps() anew for each operation,
 * so an object installed through setFileOps takes effect at the next one.
 */
#include "pm/prf/file_ops.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace pm {

int FileOps::open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

ssize_t FileOps::read(int fd, void* buffer, size_t size) {
    return ::read(fd, buffer, size);
}

ssize_t FileOps::pread(int fd, void* buffer, size_t size, off_t offset) {
    return ::pread(fd, buffer, size, offset);
}

ssize_t FileOps::write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}

int FileOps::fsync(int fd) {
    return ::fsync(fd);
}

int FileOps::close(int fd) {
    return ::close(fd);
}

int FileOps::fstat(int fd, struct stat* status) {
    return ::fstat(fd, status);
}

int FileOps::fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

int FileOps::fchown(int fd, uid_t owner, gid_t group) {
    return ::fchown(fd, owner, group);
}

int FileOps::rename(const char* from, const char* to) {
    return ::rename(from, to);
}

int FileOps::exchange(const char* first, const char* second) {
#ifdef RENAME_EXCHANGE
    return ::renameat2(AT_FDCWD, first, AT_FDCWD, second, RENAME_EXCHANGE);
#else
    // No atomic exchange here (a web page's file system): the store
    // renames instead.
    (void)first;
    (void)second;
    // The profile store counts ENOSYS among the errors that mean "not supported" and falls back to
    // rename; an errno outside that set would make the update fail.
    errno = ENOSYS;
    return -1;
#endif
}

int FileOps::unlink(const char* path) {
    return ::unlink(path);
}

int FileOps::flock(int fd, int operation) {
    return ::flock(fd, operation);
}

bool FileOps::resolve(const char* path, std::string& resolved) {
    // Given a null buffer, realpath allocates its result with malloc, hence std::free as the
    // deleter.
    std::unique_ptr<char, decltype(&std::free)> result(::realpath(path, nullptr), &std::free);
    if (result == nullptr) {
        return false;
    }
    resolved = result.get();
    return true;
}

namespace {

FileOps& realFileOps() {
    static FileOps ops;
    return ops;
}

// Not owned: an installed object must stay alive until another, or nullptr, replaces it.
FileOps* g_installed = nullptr;

} // namespace

FileOps& fileOps() {
    return g_installed != nullptr ? *g_installed : realFileOps();
}

FileOps* setFileOps(FileOps* ops) {
    FileOps* previous = g_installed;
    g_installed = ops;
    return previous;
}

} // namespace pm
