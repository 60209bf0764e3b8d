/*
 * Builds random test strings from a single seeded generator, so each call depends on the draws
 * before it: adding or reordering calls changes all later texts. A text is filled by runs of white
 * space or single characters until it reaches a length drawn beforehand.
 */
#include "text_generator.h"

#include <string_view>

namespace {

constexpr std::string_view kWhiteSpace = "\t\n\v\f\r ";
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

} // namespace

std::string TextGenerator::text(std::size_t maxLength, int whiteSpaceShare) {
    std::uniform_int_distribution<std::size_t> lengthOf(0, maxLength);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<std::size_t> runOf(1, 3);
    std::uniform_int_distribution<std::size_t> spaceOf(0, kWhiteSpace.size() - 1);

    const std::size_t length = lengthOf(m_random);
    std::string result;
    while (result.size() < length) {
        // The draw is 0 to 99, so a share of 25 succeeds for 0 to 24. A share of 0 starts no runs,
        // yet anyCharacter can still yield white space.
        if (percent(m_random) < whiteSpaceShare) {
            // A run of up to three is cut short at the drawn length.
            for (std::size_t n = runOf(m_random); n > 0 && result.size() < length; --n) {
                result.push_back(kWhiteSpace[spaceOf(m_random)]);
            }
        } else {
            result.push_back(static_cast<char>(anyCharacter()));
        }
    }
    return result;
}

std::string TextGenerator::word(std::size_t length) {
    std::uniform_int_distribution<std::size_t> letterOf(0, kLetters.size() - 1);
    std::string result;
    for (std::size_t i = 0; i < length; ++i) {
        result.push_back(kLetters[letterOf(m_random)]);
    }
    return result;
}

unsigned char TextGenerator::anyCharacter() {
    // Mostly letters and digits, which carry the values; the rest is spread
    // over every other non-zero code.
    std::uniform_int_distribution<int> kindOf(0, 9);
    const int kind = kindOf(m_random);
    if (kind < 6) {
        std::uniform_int_distribution<std::size_t> letterOf(0, kLetters.size() - 1);
        return static_cast<unsigned char>(kLetters[letterOf(m_random)]);
    }
    if (kind < 8) {
        std::uniform_int_distribution<int> digitOf('0', '9');
        return static_cast<unsigned char>(digitOf(m_random));
    }
    // Drawn as int because the standard distribution does not support character types.
    std::uniform_int_distribution<int> codeOf(1, 255);
    return static_cast<unsigned char>(codeOf(m_random));
}
