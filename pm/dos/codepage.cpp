/*
 * Converts between code page 850 bytes and Unicode through one table for codes 0x80 and up; lower
 * codes are equal on both sides and bypass it. Going to Unicode indexes the table directly, and
 * coming back searches a copy sorted by character, built on first use. The string functions
 * combine these lookups with a UTF-8 decoder that always moves forward, even over bad input, so
 * their loops end. Nothing changes after the sorted copy is built.
 */
#include "pm/dos/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace pm {
namespace {

// Codes 0x80 to 0xFF of code page 850, a comment before every sixteen.
// clang-format off
constexpr std::array<char16_t, 128> kUpperHalf = {
    // 0x80
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // 0x90
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    // 0xA0
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    // 0xC0
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    // 0xD0
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    // 0xE0
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    // 0xF0
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

using ReverseEntry = std::pair<char16_t, unsigned char>;

// The upper half sorted by character, for the way back.
const std::array<ReverseEntry, 128>& reverseTable() {
    // Built once, by the first lookup that needs it, and constant afterwards. The order by
    // character is what the binary search in processCpFromUnicode relies on.
    static const std::array<ReverseEntry, 128> table = [] {
        std::array<ReverseEntry, 128> t{};
        for (std::size_t i = 0; i < kUpperHalf.size(); ++i)
            t[i] = {kUpperHalf[i], static_cast<unsigned char>(0x80 + i)};
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

// Does not check c, so the caller must pass a valid character. For example, U+00E9 becomes C3 A9,
// and U+2500 becomes E2 94 80.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Decodes one character at `pos`, advancing it. Returns false for a byte
// that does not start a well-formed sequence (overlong forms and surrogates
// included); `pos` then moves past that one byte.
bool decodeUtf8(std::string_view s, std::size_t& pos, char32_t& c) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length = 0;
    // The smallest character that needs this length. The final check uses it to refuse overlong
    // forms: C1 81 would give 0x41, which is below 0x80.
    char32_t minimum = 0;
    if (lead < 0x80) {
        c = lead;
        ++pos;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        c = lead & 0x07;
    } else {
        ++pos;
        return false;
    }
    // Must come before the loop, which reads length bytes without a bounds check of its own; a
    // sequence cut off by the end of the text fails here.
    if (pos + length > s.size()) {
        ++pos;
        return false;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            // Skips the lead byte alone, since the byte that broke the sequence may start a
            // character: in E2 41, the E2 fails and the next call returns 41.
            ++pos;
            return false;
        }
        c = (c << 6) | (next & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return false;
    }
    pos += length;
    return true;
}

} // namespace

// The subtraction gives 0 to 127, so every byte value has an entry: 0x82 reads index 2, which is
// U+00E9.
char32_t unicodeFromProcessCp(unsigned char code) {
    return code < 0x80 ? char32_t{code} : char32_t{kUpperHalf[code - 0x80]};
}

bool processCpFromUnicode(char32_t c, unsigned char& code) {
    if (c < 0x80) {
        code = static_cast<unsigned char>(c);
        return true;
    }
    // Must precede the narrowing to char16_t, which would otherwise turn U+100E9 into U+00E9 and
    // find a code for it.
    if (c > 0xFFFF)
        return false;
    const auto& table = reverseTable();
    const auto key = static_cast<char16_t>(c);
    const auto it = std::lower_bound(table.begin(), table.end(), key,
                                     [](const ReverseEntry& e, char16_t k) { return e.first < k; });
    // lower_bound stops at the first entry not below the key, so a character without a code lands
    // on a larger neighbour or the end. The output code is then left untouched.
    if (it == table.end() || it->first != key)
        return false;
    code = it->second;
    return true;
}

bool isRepresentable(char32_t c) {
    unsigned char code = 0;
    return processCpFromUnicode(c, code);
}

bool isValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = 0;
        if (!decodeUtf8(text, pos, c))
            return false;
    }
    return true;
}

std::string processCpFromUtf8(std::string_view utf8) {
    std::string out;
    // Enough for any input, as each character takes at least one UTF-8 byte and yields at most one
    // code.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t c = 0;
        unsigned char code = 0;
        // A failed decode skips the lookup but has already advanced pos. C3 A9 gives 0x82, while
        // E2 82 AC (U+20AC) is consumed whole and adds nothing.
        if (decodeUtf8(utf8, pos, c) && processCpFromUnicode(c, code))
            out.push_back(static_cast<char>(code));
    }
    return out;
}

std::string utf8FromProcessCp(std::string_view text) {
    std::string out;
    // Only an estimate: box-drawing characters take three bytes each, and the string grows if
    // needed.
    out.reserve(text.size() * 2);
    for (const char ch : text)
        appendUtf8(out, unicodeFromProcessCp(static_cast<unsigned char>(ch)));
    return out;
}

} // namespace pm
