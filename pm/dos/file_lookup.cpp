/*
 * Tests the exact name directly, then scans the directory for names equal after ASCII folding and
 * sorts those before appending them.
 */
#include "pm/dos/file_lookup.h"

#include "pm/ascii.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace pm {

namespace fs = std::filesystem;

std::vector<fs::path> filesNamedIgnoringCase(const fs::path& dir, std::string_view name) {
    std::vector<fs::path> files;
    if (dir.empty() || name.empty()) {
        return files;
    }
    std::error_code ec;
    const fs::path exact = dir / std::string(name);
    const bool exactExists = fs::is_regular_file(exact, ec);
    if (exactExists) {
        files.push_back(exact);
    }
    const std::string wanted = lowerAscii(name);
    std::vector<fs::path> others;
    // Constructing the iterator resets ec, so a missing exact file does not stop the scan. An
    // error while advancing ends it and keeps the matches found so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (path.filename() == std::string(name)) {
            continue; // the exact name, already first
        }
        // Separate from ec, so an entry whose type cannot be read is passed over without ending
        // the loop.
        std::error_code typeError;
        if (lowerAscii(path.filename().string()) == wanted && it->is_regular_file(typeError)) {
            others.push_back(path);
        }
    }
    std::sort(others.begin(), others.end());
    files.insert(files.end(), others.begin(), others.end());
    return files;
}

std::optional<fs::path> fileNamedIgnoringCase(const fs::path& dir, std::string_view name) {
    std::vector<fs::path> files = filesNamedIgnoringCase(dir, name);
    if (files.empty()) {
        return std::nullopt;
    }
    return std::move(files.front());
}

} // namespace pm
