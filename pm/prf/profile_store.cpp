#include "pm/prf/profile_store.h"

#include "pm/prf/file_ops.h"
#include "pm/prf/profile_format.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace pm {

namespace {

constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Closes a descriptor through the seam when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    void reset(int fd) {
        close();
        m_fd = fd;
    }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

    // The result of close(2): a write-back error can surface only here.
    int close() {
        int result = 0;
        if (m_fd >= 0) {
            result = fileOps().close(m_fd);
            m_fd = -1;
        }
        return result;
    }

private:
    int m_fd;
};

enum class ReadOutcome { Read, NotProfile, Failed };

// Reads fd to its end, giving up as soon as the first bytes show that the
// file cannot be a profile, or once it is larger than any profile, so a
// large file is never read whole.
ReadOutcome readAll(int fd, std::string& text) {
    std::array<char, 65536> buffer;
    text.clear();
    for (;;) {
        // One byte past the limit tells a file of exactly the limit from a
        // larger one.
        const std::size_t wanted = std::min(buffer.size(), kMaxProfileFileSize + 1 - text.size());
        ssize_t count = fileOps().read(fd, buffer.data(), wanted);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return ReadOutcome::Failed;
        }
        if (count == 0) {
            return ReadOutcome::Read;
        }
        text.append(buffer.data(), static_cast<std::size_t>(count));
        if (text.size() > kMaxProfileFileSize) {
            return ReadOutcome::NotProfile;
        }
        std::size_t prefix = std::min(text.size(), kProfileSignature.size());
        if (text.compare(0, prefix, kProfileSignature.substr(0, prefix)) != 0) {
            return ReadOutcome::NotProfile;
        }
    }
}

// The text of the regular file open as fd, and its status.
bool readText(int fd, struct stat& status, std::string& text) {
    return fileOps().fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
           readAll(fd, text) == ReadOutcome::Read;
}

std::optional<ProfileData> readProfile(int fd) {
    struct stat status {};
    std::string text;
    if (!readText(fd, status, text)) {
        return std::nullopt;
    }
    return parseProfile(text);
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t count = fileOps().write(fd, text.data(), text.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            if (count == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// Reads the file back: a file system that accepted the bytes without
// storing them (a full disk reported late) is caught here.
bool holdsExactly(int fd, std::string_view text) {
    struct stat status {};
    if (fileOps().fstat(fd, &status) != 0 ||
        static_cast<std::size_t>(status.st_size) != text.size()) {
        return false;
    }
    std::string stored(text.size(), '\0');
    std::size_t done = 0;
    while (done < stored.size()) {
        ssize_t count = fileOps().pread(fd, stored.data() + done, stored.size() - done,
                                        static_cast<off_t>(done));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return stored == text;
}

// Creates the temporary file as a new file. Whatever already has its name
// (writers hold the lock, so it is not another writer's) is one left by a
// crashed writer or something planted there: a hard link to another file,
// opened as it is, would have that file truncated and overwritten. Its
// name is removed instead, which leaves any other name of the same file
// alone, and the file is made afresh; should something take the name again
// in between, the write gives up rather than open it.
int createFresh(const std::string& temporary, mode_t mode) {
    constexpr int kCreateFlags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    constexpr int kAttempts = 3;
    for (int attempt = 1;; ++attempt) {
        int fd = fileOps().open(temporary.c_str(), kCreateFlags, mode);
        if (fd >= 0 || errno != EEXIST || attempt == kAttempts) {
            return fd;
        }
        if (fileOps().unlink(temporary.c_str()) != 0 && errno != ENOENT) {
            return -1;
        }
    }
}

// Writes text to the temporary file, flushed and checked. On failure the
// temporary file is removed. mode is applied when given (the old file's),
// so that the new file keeps the old one's permissions.
bool writeTemporary(const std::string& temporary, std::string_view text,
                    const struct stat* oldStatus) {
    Descriptor fd(createFresh(temporary, oldStatus != nullptr ? 0600 : 0666));
    bool written = fd.valid();
    if (written && oldStatus != nullptr) {
        if (oldStatus->st_uid != geteuid() || oldStatus->st_gid != getegid()) {
            // Best effort: only a privileged writer can hand the file back
            // to its owner, and anyone else already owns it.
            (void)fileOps().fchown(fd.get(), oldStatus->st_uid, oldStatus->st_gid);
        }
        written = fileOps().fchmod(fd.get(), oldStatus->st_mode & 07777) == 0;
    }
    written = written && writeAll(fd.get(), text) && fileOps().fsync(fd.get()) == 0 &&
              holdsExactly(fd.get(), text);
    written = fd.close() == 0 && written;
    if (!written) {
        (void)fileOps().unlink(temporary.c_str());
    }
    return written;
}

std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool exchangeUnsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

} // namespace

std::string profileTemporaryPath(const std::string& path) {
    return path + ".tmp";
}

std::optional<std::string> openProfileFile(const char* name) {
    if (name == nullptr || *name == '\0') {
        return std::nullopt;
    }
    Descriptor fd(fileOps().open(name, kReadFlags, 0));
    if (!fd.valid() && errno == ENOENT) {
        // Without O_EXCL, so that a profile created by another process in
        // the meantime is simply opened, and a link to a missing file
        // creates the file it names.
        fd.reset(fileOps().open(name, kReadFlags | O_CREAT, 0666));
    }
    if (!fd.valid()) {
        return std::nullopt;
    }
    if (!readProfile(fd.get())) {
        return std::nullopt;
    }
    std::string resolved;
    if (!fileOps().resolve(name, resolved)) {
        return std::nullopt;
    }
    return resolved;
}

std::optional<ProfileData> readProfileFile(const std::string& path) {
    Descriptor fd(fileOps().open(path.c_str(), kReadFlags, 0));
    if (!fd.valid()) {
        return std::nullopt;
    }
    return readProfile(fd.get());
}

bool updateProfileFile(const std::string& path, const std::function<void(ProfileData&)>& change) {
    Descriptor directory(
        fileOps().open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (!directory.valid()) {
        return false;
    }
    // Held until directory closes; serialises every writer of the profiles
    // in this directory, in all processes.
    while (fileOps().flock(directory.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }

    // Opened for writing only to learn early that the file may not be
    // changed (no right, read-only file system); it is never written.
    struct stat oldStatus {};
    std::string oldText;
    std::optional<ProfileData> profile;
    Descriptor old(fileOps().open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
    const bool existed = old.valid();
    if (existed) {
        if (!readText(old.get(), oldStatus, oldText)) {
            return false;
        }
        profile = parseProfile(oldText);
        if (!profile) {
            return false;
        }
        (void)old.close();
    } else if (errno == ENOENT) {
        profile.emplace();
    } else {
        return false;
    }

    change(*profile);
    const std::string text = formatProfile(*profile);
    if (text.size() > kMaxProfileFileSize) {
        return false;
    }
    const std::string temporary = profileTemporaryPath(path);
    if (!writeTemporary(temporary, text, existed ? &oldStatus : nullptr)) {
        return false;
    }

    // With the exchange the old file stays reachable under the temporary
    // name until the directory is known to be flushed, so that a failure
    // there can still put it back whole.
    bool exchanged = false;
    if (existed) {
        exchanged = fileOps().exchange(temporary.c_str(), path.c_str()) == 0;
        if (!exchanged && !exchangeUnsupported(errno)) {
            (void)fileOps().unlink(temporary.c_str());
            return false;
        }
    }
    if (!exchanged && fileOps().rename(temporary.c_str(), path.c_str()) != 0) {
        (void)fileOps().unlink(temporary.c_str());
        return false;
    }

    if (fileOps().fsync(directory.get()) != 0) {
        if (exchanged) {
            (void)fileOps().exchange(temporary.c_str(), path.c_str());
            (void)fileOps().unlink(temporary.c_str());
        } else if (existed) {
            // No exchange on this file system: the old inode is gone, so
            // put its text back the same way the new one came.
            if (writeTemporary(temporary, oldText, &oldStatus) &&
                fileOps().rename(temporary.c_str(), path.c_str()) != 0) {
                (void)fileOps().unlink(temporary.c_str());
            }
        } else {
            (void)fileOps().unlink(path.c_str());
        }
        return false;
    }
    if (exchanged) {
        (void)fileOps().unlink(temporary.c_str());
    }
    return true;
}

} // namespace pm
