#include "engine/analysis.h"

#include "engine/letter_values.h"

#include <array>
#include <cstddef>
#include <cstring>

// How the analysis stays flat. Number the words 1 to k from the left, let s(i)
// be the value of word i, r(x) the word reduction ReduceNumber(x, SINGLE_LIMIT,
// true) and R(x) the compound one ReduceNumber(x, COMPOUND_LIMIT, true).
// The word-by-word analysis is the right-to-left fold
//   C(k + 1) = 0,  C(i) = R(r(s(i)) + C(i + 1))       (reduced words)
//   W(k + 1) = 0,  W(i) = R(s(i) + W(i + 1))          (whole words)
// where R(r(x) + 0) = r(x) and R(x + 0) = R(x) give the last word's terms.
// The compound number of a text of several words is R(T) with the first total
// T = r(s(1)) + C(2) when T is 10 or more, and W(1) otherwise; that of a text of
// one word is W(1) = R(s(1)). A text analysed as the rest of a longer one
// answers C(1); MODE_COMPOUND_WHOLE answers W(1).
// Both folds run together in one backward scan from the terminating zero, so
// the work is linear, the stack is flat, and the fallback on whole words needs
// no further pass. Sums are 64 bits wide: at most 9 per byte, they cannot
// overflow for a text in memory, and the reduction of a value that fits in 32
// bits takes the same steps in either width.

namespace {

using Sum = std::int64_t;

constexpr Sum reduce(Sum value, Sum limit, bool keepMasters) {
    while (value >= limit) {
        if (keepMasters && value < 100 && value % 11 == 0) {
            break;
        }
        const Sum next = value / 10 + value % 10;
        // A single digit is its own step, so a limit below 10 would never be met.
        if (next == value) {
            break;
        }
        value = next;
    }
    return value;
}

// r and R for the small values that word sums and fold terms nearly always
// are; larger values take the loop.
constexpr std::size_t kReducedCount = 512;

struct ReductionTables {
    std::array<std::uint8_t, kReducedCount> word{};
    std::array<std::uint8_t, kReducedCount> compound{};
};

constexpr ReductionTables kReductions = [] {
    ReductionTables tables;
    for (std::size_t value = 0; value < kReducedCount; ++value) {
        const auto v = static_cast<Sum>(value);
        tables.word[value] = static_cast<std::uint8_t>(reduce(v, SINGLE_LIMIT, true));
        tables.compound[value] = static_cast<std::uint8_t>(reduce(v, COMPOUND_LIMIT, true));
    }
    return tables;
}();

Sum reduceWord(Sum value) {
    return value >= 0 && value < static_cast<Sum>(kReducedCount)
               ? kReductions.word[static_cast<std::size_t>(value)]
               : reduce(value, SINGLE_LIMIT, true);
}

Sum reduceCompound(Sum value) {
    return value >= 0 && value < static_cast<Sum>(kReducedCount)
               ? kReductions.compound[static_cast<std::size_t>(value)]
               : reduce(value, COMPOUND_LIMIT, true);
}

// One entry per character code: its value under one filter and letter table in
// the low bits, and whether it ends a word. White space is worth 0 under every
// table, so the single number may add the low bits of every entry.
constexpr std::uint8_t kValueMask = 0x0F;
constexpr std::uint8_t kWordBreak = 0x10;
using CharTable = std::array<std::uint8_t, 256>;

enum class Filter { all, consonants, vowels };
constexpr std::size_t kFilterCount = 3;
constexpr std::array<std::int32_t, 3> kTableSelectors = {0, LETTER_TABLE_CHALDEAN,
                                                         LETTER_TABLE_PYTHAGOREAN};

Filter filterOf(std::uint8_t filter) {
    switch (filter) {
    case FILTER_CONSONANTS:
        return Filter::consonants;
    case FILTER_VOWELS:
        return Filter::vowels;
    default:
        return Filter::all;
    }
}

std::size_t tableIndexOf(std::int32_t table) {
    switch (table) {
    case LETTER_TABLE_CHALDEAN:
        return 1;
    case LETTER_TABLE_PYTHAGOREAN:
        return 2;
    default:
        return 0;
    }
}

bool admits(Filter filter, std::int32_t ch) {
    switch (filter) {
    case Filter::all:
        return true;
    case Filter::consonants:
        return IsConsonant(ch);
    case Filter::vowels:
        return IsVowel(ch);
    }
    return true;
}

// Built once from the letter-value functions themselves, so the scans cannot
// drift from them.
const CharTable& charTableFor(std::uint8_t filter, std::int32_t table) {
    using Tables = std::array<CharTable, kFilterCount * kTableSelectors.size()>;
    static const Tables tables = [] {
        Tables built{};
        for (std::size_t f = 0; f < kFilterCount; ++f) {
            for (std::size_t t = 0; t < kTableSelectors.size(); ++t) {
                CharTable& entries = built[f * kTableSelectors.size() + t];
                for (std::int32_t ch = 0; ch < 256; ++ch) {
                    const std::int32_t value = admits(static_cast<Filter>(f), ch)
                                                   ? LetterValue(ch, kTableSelectors[t])
                                                   : 0;
                    entries[static_cast<std::size_t>(ch)] =
                        static_cast<std::uint8_t>(value | (IsWhiteSpaceChar(ch) ? kWordBreak : 0));
                }
            }
        }
        return built;
    }();
    return tables[static_cast<std::size_t>(filterOf(filter)) * kTableSelectors.size() +
                  tableIndexOf(table)];
}

Sum singleSum(const CharTable& entries, const unsigned char* begin, const unsigned char* end) {
    Sum sum = 0;
    for (const unsigned char* p = begin; p != end; ++p) {
        sum += entries[*p] & kValueMask;
    }
    return sum;
}

// The state of the backward scan once it has reached the first word.
struct WordFolds {
    Sum firstWord = 0;   // s(1)
    Sum reducedRest = 0; // C(2), 0 for a text of one word
    Sum wholeRest = 0;   // W(2), 0 for a text of one word
    bool severalWords = false;
};

WordFolds foldWords(const CharTable& entries, const unsigned char* begin,
                    const unsigned char* end) {
    WordFolds folds;
    Sum word = 0;
    for (const unsigned char* p = end; p != begin;) {
        const std::uint8_t entry = entries[*--p];
        if ((entry & kWordBreak) != 0) {
            folds.reducedRest = reduceCompound(reduceWord(word) + folds.reducedRest);
            folds.wholeRest = reduceCompound(word + folds.wholeRest);
            folds.severalWords = true;
            word = 0;
        } else {
            word += entry;
        }
    }
    folds.firstWord = word;
    return folds;
}

} // namespace

std::int32_t ReduceNumber(std::int32_t value, std::int32_t limit, bool keepMasters) {
    // Each step moves a value towards 0, so the result fits the argument's type.
    return static_cast<std::int32_t>(reduce(value, limit, keepMasters));
}

std::int32_t AnalyseText(std::uint8_t filter, std::int32_t table, const char* text,
                         std::uint8_t mode, std::int32_t depth) {
    if (text == nullptr) {
        return -1;
    }
    const CharTable& entries = charTableFor(filter, table);
    const auto* begin = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = begin + std::strlen(text);

    if (mode == MODE_SINGLE) {
        return static_cast<std::int32_t>(
            reduce(singleSum(entries, begin, end), SINGLE_LIMIT, false));
    }
    const WordFolds folds = foldWords(entries, begin, end);
    const Sum whole = reduceCompound(folds.firstWord + folds.wholeRest);
    if (mode == MODE_COMPOUND_WHOLE) {
        return static_cast<std::int32_t>(whole);
    }
    const Sum reducedTotal = reduceWord(folds.firstWord) + folds.reducedRest;
    if (depth != 0) {
        return static_cast<std::int32_t>(reduceCompound(reducedTotal));
    }
    if (!folds.severalWords) {
        return static_cast<std::int32_t>(whole);
    }
    return static_cast<std::int32_t>(reducedTotal >= SINGLE_LIMIT ? reduceCompound(reducedTotal)
                                                                  : whole);
}
