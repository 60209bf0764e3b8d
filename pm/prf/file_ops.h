// The file operations the profile services make, behind one replaceable
// object, so that tests can make any single step fail (a full disk, a
// read-only file system, a lost right, a failing rename) and check that
// nothing is damaged.
//
// Each operation behaves as the POSIX call of the same name: -1 with errno
// set on failure. The base class performs the real calls; a test derives
// from it, overrides what it wants to break and forwards the rest. This is
// not a general file abstraction: it holds exactly what the profile code
// needs, and it is not safe to swap while another thread uses it.
#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace pm {

class FileOps {
public:
    virtual ~FileOps() = default;

    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* buffer, size_t size);
    virtual ssize_t pread(int fd, void* buffer, size_t size, off_t offset);
    virtual ssize_t write(int fd, const void* data, size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int fstat(int fd, struct stat* status);
    virtual int fchmod(int fd, mode_t mode);
    virtual int fchown(int fd, uid_t owner, gid_t group);
    virtual int rename(const char* from, const char* to);
    // Swaps the two names atomically (both must exist). Fails with EINVAL
    // or ENOSYS where the file system cannot do it.
    virtual int exchange(const char* first, const char* second);
    virtual int unlink(const char* path);
    virtual int flock(int fd, int operation);
    // The absolute path with every symbolic link resolved; false with
    // errno set when the path cannot be resolved.
    virtual bool resolve(const char* path, std::string& resolved);
};

// The operations in use: the real ones unless a test installed others.
FileOps& fileOps();

// Installs ops (nullptr: the real operations again) and returns what was
// installed before. The caller keeps ownership.
FileOps* setFileOps(FileOps* ops);

} // namespace pm
