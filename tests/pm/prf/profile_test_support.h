// Helpers shared by the profile tests: reading and writing files byte for
// byte behind the profile code's back, file operations of a test's own
// installed for a scope, texts that are not profiles, and runs without the
// super-user's rights. Folders of their own come from
// support/temp_folder.h.
#pragma once

#include "pm/prf/file_ops.h"
#include "support/temp_folder.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace pm::profile_test {

using testsupport::TempFolder;

// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& path);
void writeFile(const std::string& path, std::string_view bytes);

// Installs a FileOps for the life of the object, and puts back the one
// before it.
class ScopedFileOps {
public:
    explicit ScopedFileOps(FileOps& ops) : m_previous(setFileOps(&ops)) {}
    ~ScopedFileOps() { setFileOps(m_previous); }
    ScopedFileOps(const ScopedFileOps&) = delete;
    ScopedFileOps& operator=(const ScopedFileOps&) = delete;

private:
    FileOps* m_previous;
};

// Texts that are not profiles, each with a row name: foreign formats,
// torn files, and every way a line can fail to parse.
struct NotProfileText {
    const char* rowName;
    std::string text;

    // Names the row when a test of it fails.
    friend void PrintTo(const NotProfileText& row, std::ostream* out) { *out << row.rowName; }
};
const std::vector<NotProfileText>& notProfileTexts();

// Runs body without the rights of the super-user (as "nobody", in a child
// process, when the tests run as root, where permission checks would not
// apply) and returns its result, or -1 when that is not possible.
int runUnprivileged(const std::function<int()>& body);

std::vector<std::uint8_t> bytes(std::string_view text);
std::vector<std::uint8_t> bytes(std::initializer_list<std::uint8_t> values);

} // namespace pm::profile_test
