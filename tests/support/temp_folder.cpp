/*
 * Makes a uniquely named folder on construction, gives out paths and names inside it, and deletes
 * the whole tree on destruction. The clean-up passes an error_code throughout, so a file system
 * failure there is dropped, not thrown from the destructor.
 */
#include "support/temp_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace testsupport {

namespace fs = std::filesystem;

TempFolder::TempFolder(std::string_view prefix) {
    std::string pattern = (fs::temp_directory_path() / prefix).string() + ".XXXXXX";
    // mkdtemp overwrites the six X's in place, so afterwards the pattern is the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("no temporary folder " + pattern + ": " + std::strerror(errno));
    }
    m_path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code error;
    // Tests may have taken rights away; give them back so that it can go.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, error);
    for (auto it = fs::recursive_directory_iterator(m_path, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Rights are added before the increment opens the folder. Links are skipped because
        // permissions would follow them to their target.
        if (it->is_directory(error) && !it->is_symlink(error)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
    }
    fs::remove_all(m_path, error);
}

std::string TempFolder::file(std::string_view name) const {
    return (m_path / name).string();
}

std::vector<std::string> TempFolder::entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_path)) {
        names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    return names;
}

} // namespace testsupport
