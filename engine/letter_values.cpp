#include "engine/letter_values.h"

namespace {

bool occursIn(const char* set, std::int32_t ch) {
    for (const char* p = set; *p != '\0'; ++p) {
        if (static_cast<unsigned char>(*p) == ch) {
            return true;
        }
    }
    return false;
}

// ASCII only: the code page's own letters keep their codes.
std::int32_t upperCaseAscii(std::int32_t ch) {
    return ch >= 'a' && ch <= 'z' ? ch - ('a' - 'A') : ch;
}

} // namespace

bool IsDigitChar(std::int32_t ch) {
    return ch >= '0' && ch <= '9';
}

bool IsWhiteSpaceChar(std::int32_t ch) {
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

bool IsConsonant(std::int32_t ch) {
    return occursIn(pszConsonants, ch);
}

bool IsVowel(std::int32_t ch) {
    return occursIn(pszVowels, ch);
}

std::int32_t LetterValue(std::int32_t ch, std::int32_t table) {
    const std::int32_t upper = upperCaseAscii(ch);
    // Digits first, so they count under a selector that names no table.
    if (IsDigitChar(upper)) {
        return upper - '0';
    }
    if (upper < 'A' || upper > 'Z') {
        return 0;
    }
    switch (table) {
    case LETTER_TABLE_PYTHAGOREAN:
        return alPythagorean[upper - 'A'];
    case LETTER_TABLE_CHALDEAN:
        return alChaldean[upper - 'A'];
    default:
        return 0;
    }
}
