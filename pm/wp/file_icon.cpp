/*
 * Gives out an icon handle for a file name when one of the files it matches is the running program
 * itself. filesMatchingIconName turns a bare name into candidate paths, WinLoadFileIcon tests them
 * and then decodes and registers the program's icon resource. The handle holds its decoded icon
 * until WinFreeFileIcon releases it.
 */
#include "pm/wp/file_icon.h"

#include "pm/ascii.h"
#include "pm/dos/executable.h"
#include "pm/dos/file_lookup.h"
#include "pm/res/resource.h"
#include "pm/wp/icon.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <unistd.h>

namespace pm {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExeExtension = ".exe";
constexpr USHORT kApplicationIconId = 1;

bool isRegularFile(const fs::path& path) {
    // With the error_code overload, a missing or unreachable path answers false instead of
    // throwing.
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
    // The name must be longer than the extension, so a bare ".exe" never leads to a search for an
    // empty stem.
    const bool exeName = wanted.size() > kExeExtension.size() && wanted.ends_with(kExeExtension);

    matches = filesNamedIgnoringCase(dir, name);
    // This has to be settled before the extensionless matches are appended; it decides whether the
    // first element stays out of the sort below.
    const bool exactFirst = !matches.empty() && matches.front().filename() == std::string(name);
    if (exeName) {
        // Lowering ASCII keeps the length, so the suffix found in wanted can be cut from name:
        // "TOOL.EXE" gives "TOOL", which can match an executable called "tool".
        const std::string_view stem = name.substr(0, name.size() - kExeExtension.size());
        for (fs::path& path : filesNamedIgnoringCase(dir, stem)) {
            if (isExecutableFile(path))
                matches.push_back(std::move(path));
        }
    }
    // A stable answer whatever the directory order: the exact name, then
    // every other match in name order.
    std::sort(matches.begin() + (exactFirst ? 1 : 0), matches.end());
    return matches;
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
    // One match is enough, and the icon does not depend on which candidate it was.
    const bool own = std::any_of(candidates.begin(), candidates.end(),
                                 [](const auto& path) { return pm::isOwnExecutable(path); });
    if (!own)
        return NULLHANDLE;
    const pm::BinaryResource* resource = pm::findBinary(RT_POINTER, pm::kApplicationIconId);
    if (resource == nullptr)
        return NULLHANDLE;
    auto icon = pm::decodeIcon(resource->bytes);
    // A resource that does not decode gives NULLHANDLE and registers nothing.
    return icon ? pm::registerIcon(std::move(*icon)) : NULLHANDLE;
}

BOOL WinFreeFileIcon(HPOINTER hptr) {
    return pm::releaseIcon(hptr) ? TRUE : FALSE;
}
