/*
 * Gives the profile tests file access through standard streams, so they can check or alter a file
 * independently of the calls under test. It also holds the table of malformed texts that the
 * parameterised tests share, and builds byte vectors for expected values. runUnprivileged runs its
 * body directly or in a child process, depending on the effective user, so a body should pass its
 * findings back through its return value alone.
 */
#include "profile_test_support.h"

#include "support/child_process.h"

#include <fstream>
#include <grp.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace pm::profile_test {

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream content;
    // An empty file inserts nothing and sets the fail state of content, but str still gives "".
    // Callers can thus tell an empty file from one that cannot be opened.
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so this one check covers opening as well
    // as writing.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

const std::vector<NotProfileText>& notProfileTexts() {
    const std::string kHead = "# profile v1\n[A]\n";
    // Most rows have a single flaw in an otherwise valid text, so a refusal points to one rule: in
    // "K = 00 00" only the last group may be shorter than four bytes. Texts with zero bytes state
    // their length, since a plain literal would end at the first zero.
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
    constexpr int kNoUser = 127;
    const testsupport::ChildEnd end = testsupport::runInChild([&body] {
        // The order matters: dropping the groups and changing the group id need the rights that
        // setuid gives up, so the user id goes last.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            return kNoUser;
        }
        return body();
    });
    // A child that did not exit normally, or could not change its user, gives -1. A body must
    // therefore not use 127 as a result of its own.
    return end.exited && end.code != kNoUser ? end.code : -1;
}

std::vector<std::uint8_t> bytes(std::string_view text) {
    // Conversion to an unsigned byte keeps values above 0x7f intact, even where char is signed.
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> bytes(std::initializer_list<std::uint8_t> values) {
    return values;
}

} // namespace pm::profile_test
