// The analysis in closed form, for tests only: the text is split into words
// first, then the word values are folded from the right with 64-bit sums. It
// has no recursion and no width limit, so it answers for texts with millions of
// white-space characters and for sums beyond 32 bits, where the recursive
// reference cannot go. Its own agreement with that reference is tested.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace reference {

// The reduction loop on 64-bit values, for the limits 10 and up.
std::int64_t reduceWide(std::int64_t value, std::int64_t limit, bool keepMasters);

// The values s(1) to s(k) of the words that white space cuts text into.
std::vector<std::int64_t> wordValues(std::uint8_t filter, std::int32_t table,
                                     std::string_view text);

// The number of a text from its word values s(1) to s(k), k >= 1, left to
// right; the single number is the reduction of their sum.
std::int32_t foldWordValues(std::span<const std::int64_t> words, std::uint8_t mode,
                            std::int32_t depth);

// text holds no zero byte; its end is the end of the analysed text.
std::int32_t closedFormAnalysis(std::uint8_t filter, std::int32_t table, std::string_view text,
                                std::uint8_t mode, std::int32_t depth);

} // namespace reference
