/*
 * File operations for the profile services that tie the program's folder to the browser's storage.
 * An open under that folder is refused while the page reports its storage unusable, and a
 * successful rename into it or unlink in it asks the page to persist the folder. Paths elsewhere
 * behave as in the base class.
 */
#include "pm/web/page_storage.h"

#include "pm/prf/file_ops.h"

#include <cerrno>
#include <cstring>
#include <emscripten.h>

namespace pm::web {
namespace {

// clang-format off
EM_JS(int, jsStorageUsable, (), { return LettersumPage.storage.usable() ? 1 : 0; });
EM_JS(void, jsStoragePersist, (), { LettersumPage.storage.persist(); });
// clang-format on

constexpr const char* kStoredFolder = "/lettersum";

bool isStored(const char* path) {
    const std::size_t n = std::strlen(kStoredFolder);
    // The prefix must end the path or be followed by a slash, so /lettersum/a counts but
    // /lettersum2 does not.
    return path != nullptr && std::strncmp(path, kStoredFolder, n) == 0 &&
           (path[n] == '\0' || path[n] == '/');
}

class PageFileOps final : public FileOps {
public:
    int open(const char* path, int flags, mode_t mode) override {
        if (isStored(path) && jsStorageUsable() == 0) {
            errno = EACCES;
            return -1;
        }
        return FileOps::open(path, flags, mode);
    }
    // A rename is where the profile store commits a new profile.
    int rename(const char* from, const char* to) override {
        const int result = FileOps::rename(from, to);
        if (result == 0 && isStored(to)) {
            jsStoragePersist();
        }
        return result;
    }
    int unlink(const char* path) override {
        const int result = FileOps::unlink(path);
        if (result == 0 && isStored(path)) {
            jsStoragePersist();
        }
        return result;
    }
};

} // namespace

void installPageStorage() {
    // Static, so the pointer handed to setFileOps stays valid after the return.
    static PageFileOps ops;
    setFileOps(&ops);
}

} // namespace pm::web
