#include "pm/dos/executable.h"

#include <sys/stat.h>
#include <system_error>

namespace pm {
namespace {

// The kernel's link to the running program's file: it names the file even
// when the program was started through a link or a relative path.
constexpr const char* kOwnExecutable = "/proc/self/exe";

} // namespace

std::string executablePath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink(kOwnExecutable, ec);
    return ec ? std::string() : self.string();
}

bool isOwnExecutable(const std::filesystem::path& path) {
    struct stat own {};
    struct stat other {};
    return stat(kOwnExecutable, &own) == 0 && stat(path.c_str(), &other) == 0 &&
           own.st_dev == other.st_dev && own.st_ino == other.st_ino;
}

} // namespace pm
