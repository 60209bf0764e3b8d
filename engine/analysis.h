// Number reduction and text analysis: the tens-plus-units reduction with its
// optional stop at the master numbers, and the single and compound numbers of
// a text that white space cuts into words.
//
// Both functions are pure: they read their arguments and constant tables only,
// never allocate, and may be called from any thread. (The analysis fills a
// 64 KB table of static storage on its first call under each filter and
// letter table; see pair_values.h.) They cannot fail; a null text is answered
// with -1. The analysis works in one pass to find the end of the text and one
// more over its characters, whatever its length or its number of white-space
// characters, and its sums cannot overflow for any text that fits in memory.
#pragma once

#include <cstdint>

// Limit of a word's reduction and of the single number.
inline constexpr std::int32_t SINGLE_LIMIT = 10;
// Limit of the compound reduction: 10 to 52 stand, 53 itself is reduced.
inline constexpr std::int32_t COMPOUND_LIMIT = 53;

// Which characters count. Any other value counts every character.
inline constexpr std::uint8_t FILTER_ALL = 1;
inline constexpr std::uint8_t FILTER_CONSONANTS = 2;
inline constexpr std::uint8_t FILTER_VOWELS = 3;

// Any other value behaves as MODE_COMPOUND.
inline constexpr std::uint8_t MODE_SINGLE = 0;
inline constexpr std::uint8_t MODE_COMPOUND = 1;
// Every word counts unreduced; the compound analysis falls back on it when the
// reduced words of a text add up to less than 10.
inline constexpr std::uint8_t MODE_COMPOUND_WHOLE = 2;

// Repeats value = value / 10 + value % 10 while value >= limit, stopping early
// at a master number (11, 22, ..., 99) when keepMasters is set. A value below
// limit, a negative one included, is returned unchanged. The valid limits are
// 10 and up; for a smaller one the reduction ends at the single digit that the
// step no longer changes.
std::int32_t ReduceNumber(std::int32_t value, std::int32_t limit, bool keepMasters);

// The number of the zero-terminated text under the letter table `table`
// counting only the characters that `filter` admits: for MODE_SINGLE 0 to 9,
// for the compound modes 0 to 52 or 55, 66, 77, 88, 99; -1 for a null text.
// Callers from outside pass depth 0. Any other depth analyses the text as the
// rest of a longer one: its last word is reduced and no second pass over the
// whole words is made.
std::int32_t AnalyseText(std::uint8_t filter, std::int32_t table, const char* text,
                         std::uint8_t mode, std::int32_t depth);
