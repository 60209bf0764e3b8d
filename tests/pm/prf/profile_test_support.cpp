#include "profile_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace pm::profile_test {

ScratchDirectory::ScratchDirectory() {
    std::string pattern = ::testing::TempDir() + "profile-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed for " + pattern);
    }
    m_path = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code error;
    // Tests may have taken rights away; give them back so that it can go.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_directory(error) && !it->is_symlink(error)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        }
    }
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(m_path, error);
}

std::string ScratchDirectory::file(std::string_view name) const {
    return m_path + "/" + std::string(name);
}

std::vector<std::string> ScratchDirectory::entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
        names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    return names;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

const std::vector<NotProfileText>& notProfileTexts() {
    const std::string kHead = "# profile v1\n[A]\n";
    static const std::vector<NotProfileText> texts{
        NotProfileText{"OtherVersion", "# profile v2\n"},
        NotProfileText{"SignatureInCapitals", "# PROFILE V1\n"},
        NotProfileText{"SignatureWithoutNewline", "# profile v1"},
        NotProfileText{"SignatureWithTrailingSpace", "# profile v1 \n"},
        NotProfileText{"LineBeforeSignature", "\n# profile v1\n"},
        NotProfileText{"CrLfLineEnds", "# profile v1\r\n[A]\r\n"},
        NotProfileText{"LastLineWithoutNewline", kHead + "K = 00"},
        NotProfileText{"BlankLine", kHead + "\nK = 00\n"},
        NotProfileText{"CommentLine", kHead + "# note\n"},
        NotProfileText{"SemicolonCommentLine", kHead + "; note\n"},
        NotProfileText{"KeyBeforeAnySection", "# profile v1\nK = 00\n"},
        NotProfileText{"UnclosedSection", "# profile v1\n[A\n"},
        NotProfileText{"TextAfterSection", "# profile v1\n[A] x\n"},
        NotProfileText{"LoneBracket", "# profile v1\n[\n"},
        NotProfileText{"KeyWithoutSeparator", kHead + "K\n"},
        NotProfileText{"SeparatorWithoutSpaces", kHead + "K=00\n"},
        NotProfileText{"SeparatorWithoutTrailingSpace", kHead + "K =\n"},
        NotProfileText{"UpperCaseHex", kHead + "K = 0A\n"},
        NotProfileText{"OddHexDigit", kHead + "K = 0\n"},
        NotProfileText{"OddHexDigits", kHead + "K = 00000000 000\n"},
        NotProfileText{"NonHexDigits", kHead + "K = zz\n"},
        NotProfileText{"GroupOfFiveBytes", kHead + "K = 0000000000\n"},
        NotProfileText{"ShortGroupBeforeAnother", kHead + "K = 00 00\n"},
        NotProfileText{"TwoSpacesBetweenGroups", kHead + "K = 00000000  00\n"},
        NotProfileText{"TrailingSpaceAfterValue", kHead + "K = 00000000 \n"},
        NotProfileText{"UnescapedSpaceInKey", kHead + "A B = 00\n"},
        NotProfileText{"UnescapedSpecialInSection", "# profile v1\n[A=B]\n"},
        NotProfileText{"UnescapedHighByteInKey", kHead + "\xe9 = 00\n"},
        NotProfileText{"LowerCaseEscape", "# profile v1\n[%3d]\n"},
        NotProfileText{"NeedlessEscape", "# profile v1\n[%41]\n"},
        NotProfileText{"EscapedZeroByte", "# profile v1\n[%00]\n"},
        NotProfileText{"DuplicateSection", kHead + "K = 00\n[A]\n"},
        NotProfileText{"DuplicateKey", kHead + "K = 00\nK = 01\n"},
        NotProfileText{"ZeroByteInFile", std::string("# profile v1\n[A\0]\n", 18)},
        NotProfileText{"BinaryFile", std::string("\x7f"
                                                 "ELF\x02\x01\x01\0\0\0",
                                                 10)},
        NotProfileText{"OtherIniFormat", "[LETTERSUM]\nWINDOW=1,2,3\n"}};
    return texts;
}

int runUnprivileged(const std::function<int()>& body) {
    if (::geteuid() != 0) {
        return body();
    }
    constexpr uid_t kNobody = 65534;
    pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            ::_exit(127);
        }
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 127) {
        return -1;
    }
    return WEXITSTATUS(status);
}

std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> bytes(std::initializer_list<std::uint8_t> values) {
    return values;
}

} // namespace pm::profile_test
