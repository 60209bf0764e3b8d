// A fresh folder for one test under the system's temporary folder, removed
// with everything in it when the test is done, even where the test took
// rights away. It does not change the current folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class TempFolder {
public:
    // The folder's name starts with `prefix`; it throws when no folder can
    // be made, so that a test never works on a path of nothing.
    explicit TempFolder(std::string_view prefix = "lettersum-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The path of `name` inside the folder, as the C API takes it.
    std::string file(std::string_view name) const;
    // The names in the folder, sorted.
    std::vector<std::string> entries() const;

private:
    std::filesystem::path m_path;
};

} // namespace testsupport
