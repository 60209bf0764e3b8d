#include "pm/wp/file_icon.h"

#include "pm/ascii.h"
#include "pm/wp/icon.h"
#include "pm/res/resource.h"

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace pm {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExeExtension = ".exe";
constexpr USHORT kApplicationIconId = 1;

bool isRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool isExecutableFile(const fs::path& path) {
    return isRegularFile(path) && access(path.c_str(), X_OK) == 0;
}

} // namespace

std::vector<fs::path> filesMatchingIconName(const fs::path& dir, std::string_view name) {
    std::vector<fs::path> matches;
    if (name.empty() || name == "." || name == "..")
        return matches;
    const std::string wanted = lowerAscii(name);
    const bool exeName = wanted.size() > kExeExtension.size() && wanted.ends_with(kExeExtension);
    const std::string stem = exeName ? wanted.substr(0, wanted.size() - kExeExtension.size()) : "";

    if (isRegularFile(dir / std::string(name)))
        matches.push_back(dir / std::string(name));
    std::vector<fs::path> others;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        const std::string candidate = lowerAscii(path.filename().string());
        if (path.filename() == std::string(name))
            continue; // already first
        if (candidate == wanted ? isRegularFile(path)
                                : exeName && candidate == stem && isExecutableFile(path))
            others.push_back(path);
    }
    std::sort(others.begin(), others.end()); // a stable answer whatever the directory order
    matches.insert(matches.end(), others.begin(), others.end());
    return matches;
}

bool isOwnExecutable(const fs::path& path) {
    struct stat own {};
    struct stat other {};
    return stat("/proc/self/exe", &own) == 0 && stat(path.c_str(), &other) == 0 &&
           own.st_dev == other.st_dev && own.st_ino == other.st_ino;
}

} // namespace pm

// fPrivate asks for a copy of the icon the caller may change; every handle
// made here is the caller's own anyway.
HPOINTER WinLoadFileIcon(PCSZ pszFileName, BOOL /*fPrivate*/) {
    if (pszFileName == nullptr)
        return NULLHANDLE;
    const std::string_view name(pszFileName);
    std::vector<std::filesystem::path> candidates;
    if (name.find('/') != std::string_view::npos) {
        candidates.emplace_back(name);
    } else {
        std::error_code ec;
        const auto here = std::filesystem::current_path(ec);
        if (ec)
            return NULLHANDLE;
        candidates = pm::filesMatchingIconName(here, name);
    }
    const bool own = std::any_of(candidates.begin(), candidates.end(),
                                 [](const auto& path) { return pm::isOwnExecutable(path); });
    if (!own)
        return NULLHANDLE;
    const pm::BinaryResource* resource = pm::findBinary(RT_POINTER, pm::kApplicationIconId);
    if (resource == nullptr)
        return NULLHANDLE;
    auto icon = pm::decodeIcon(resource->bytes);
    return icon ? pm::registerIcon(std::move(*icon)) : NULLHANDLE;
}

BOOL WinFreeFileIcon(HPOINTER hptr) {
    return pm::releaseIcon(hptr) ? TRUE : FALSE;
}
