// Letter values: the Chaldean and Pythagorean letter tables, the digit and
// white-space classes that split a text into words, and the consonant and
// vowel sets behind the analysis filters.
//
// Only the ASCII letters and digits carry a value; every other code, the
// accented letters of code page 850 included, counts 0. The classes are fixed
// code lists and never depend on a locale or code page. Nothing here
// allocates, keeps state or can fail.
#pragma once

#include <cstdint>

inline constexpr std::int32_t LETTER_TABLE_CHALDEAN = 1;
inline constexpr std::int32_t LETTER_TABLE_PYTHAGOREAN = 2;

// Indexed by the letter's place in the alphabet, A = 0 up to Z = 25.
inline constexpr std::int32_t alChaldean[26] = {
    1, 2, 3, 4, 5, 8, 3, 5, 1, 1, 2, 3, 4, 5, 7, 8, 1, 2, 3, 4, 6, 6, 6, 5, 1, 7,
};
inline constexpr std::int32_t alPythagorean[26] = {
    1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8,
};

// Compared by code, case as written; Y is a consonant and not a vowel.
inline constexpr const char* pszConsonants = "BCDFGHJKLMNPQRSTVWXYZbcdfghjklmnpqrstvwxyz";
inline constexpr const char* pszVowels = "AEIOUaeiou";

// The codes 0x30 to 0x39.
bool IsDigitChar(std::int32_t ch);

// The six codes 0x09 to 0x0D and 0x20; not 0xFF, the code page's no-break space.
bool IsWhiteSpaceChar(std::int32_t ch);

// Membership of pszConsonants and pszVowels. The terminating zero of the sets is
// no member.
bool IsConsonant(std::int32_t ch);
bool IsVowel(std::int32_t ch);

// The value, 0 to 9, of the character code ch (0 to 255, the text's byte
// widened without sign) under the letter table that table selects. A digit
// counts its numeric value under every selector; a letter counts 0 under a
// selector that names no table.
std::int32_t LetterValue(std::int32_t ch, std::int32_t table);
