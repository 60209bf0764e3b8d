#include "engine/analysis.h"

#include "engine/letter_values.h"

#include <algorithm>
#include <array>
#include <bit>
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

inline Sum reduceWord(Sum value) {
    return static_cast<std::uint64_t>(value) < kReducedCount
               ? kReductions.word[static_cast<std::size_t>(value)]
               : reduce(value, SINGLE_LIMIT, true);
}

inline Sum reduceCompound(Sum value) {
    return static_cast<std::uint64_t>(value) < kReducedCount
               ? kReductions.compound[static_cast<std::size_t>(value)]
               : reduce(value, COMPOUND_LIMIT, true);
}

// The value of every character code under each filter and letter table.
enum class Filter { all, consonants, vowels };
constexpr std::size_t kFilterCount = 3;
constexpr std::array<std::int32_t, 3> kTableSelectors = {0, LETTER_TABLE_CHALDEAN,
                                                         LETTER_TABLE_PYTHAGOREAN};
using ValueTable = std::array<std::uint8_t, 256>;

struct CharTables {
    std::array<ValueTable, kFilterCount * kTableSelectors.size()> values{};
};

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
const CharTables& charTables() {
    static const CharTables tables = [] {
        CharTables built;
        for (std::size_t f = 0; f < kFilterCount; ++f) {
            for (std::size_t t = 0; t < kTableSelectors.size(); ++t) {
                ValueTable& values = built.values[f * kTableSelectors.size() + t];
                for (std::int32_t ch = 0; ch < 256; ++ch) {
                    values[static_cast<std::size_t>(ch)] = static_cast<std::uint8_t>(
                        admits(static_cast<Filter>(f), ch) ? LetterValue(ch, kTableSelectors[t])
                                                           : 0);
                }
            }
        }
        return built;
    }();
    return tables;
}

Sum singleSum(const std::uint8_t* values, const unsigned char* begin, const unsigned char* end) {
    // Four sums side by side, so that the additions need not wait for each other.
    Sum sums[4] = {0, 0, 0, 0};
    const unsigned char* p = begin;
    for (; end - p >= 4; p += 4) {
        sums[0] += values[p[0]];
        sums[1] += values[p[1]];
        sums[2] += values[p[2]];
        sums[3] += values[p[3]];
    }
    for (; p != end; ++p) {
        sums[0] += values[*p];
    }
    return sums[0] + sums[1] + sums[2] + sums[3];
}

// The state of the backward scan once it has reached the first word.
struct WordFolds {
    Sum firstWord = 0;   // s(1)
    Sum reducedRest = 0; // C(2), 0 for a text of one word
    Sum wholeRest = 0;   // W(2), 0 for a text of one word
    bool severalWords = false;
};

// Both folds stay below 100, so for a word below kSmallWord every index lies
// inside the tables; only a longer word takes the loops.
constexpr Sum kSmallWord = static_cast<Sum>(kReducedCount) - 100;

// The two folds for the rest of the text: C with reduced words, W with whole
// words.
struct Folds {
    Sum reduced;
    Sum whole;
};

// The rare long word, out of line: inlined, its division constants would take
// registers from the scan. Passed and returned by value, the folds stay in
// registers in the caller; through a reference they would go to memory, and
// every fold step would wait for a store and a load.
[[gnu::noinline]] Folds foldLongWord(Folds folds, Sum word) {
    return {reduceCompound(reduceWord(word) + folds.reduced), reduceCompound(word + folds.whole)};
}

// One step of both folds, each an addition and a table lookup. The rows of
// the compound table that start at the word's terms are found apart from the
// folds, so that each fold waits only for its own lookup.
inline Folds foldWord(Folds folds, Sum word) {
    if (static_cast<std::uint64_t>(word) < static_cast<std::uint64_t>(kSmallWord)) [[likely]] {
        const auto small = static_cast<std::size_t>(word);
        const std::uint8_t* compound = kReductions.compound.data();
        const std::uint8_t* reducedRow = compound + kReductions.word[small];
        const std::uint8_t* wholeRow = compound + small;
        return {reducedRow[folds.reduced], wholeRow[folds.whole]};
    }
    return foldLongWord(folds, word);
}

constexpr std::uint64_t bytesOf(std::uint8_t byte) {
    return 0x0101010101010101u * byte;
}

// The white space among eight characters read as one little-endian word, one
// bit per character: the character at the highest address gives bit 0, the
// order in which the backward scan numbers its places. Each test works on the
// low seven bits of every byte, so that no addition carries into the next
// byte, and bytes from 0x80 up are ruled out separately.
inline std::uint64_t whiteSpacePlaces(std::uint64_t eight) {
    const std::uint64_t low = eight & bytesOf(0x7F);
    // The high bit is set where 0x09 <= byte, and cleared where 0x0E <= byte.
    const std::uint64_t control =
        (low + bytesOf(0x80 - 0x09)) & ~(low + bytesOf(0x80 - 0x0E)) & ~eight;
    // The high bit is set where the byte is 0x20: a zero byte after the XOR.
    const std::uint64_t spaceXor = eight ^ bytesOf(0x20);
    const std::uint64_t space = ~(((spaceXor & bytesOf(0x7F)) + bytesOf(0x7F)) | spaceXor);
    const std::uint64_t high = (control | space) & bytesOf(0x80);
    // The eight high bits gathered into one byte, the last byte's as bit 0.
    return ((high >> 7) * 0x8040201008040201u) >> 56;
}

// The scan takes the text in blocks from its end. A branch at every word end
// would fail to be predicted about once a word, so inside a block no branch
// depends on the text. Each character adds to a running sum of itself and
// everything right of it; the white space of a block becomes a mask, one bit
// per place, and the words are folded afterwards, walking the mask from the
// right. A word's value is the difference of the running sums at its two ends.
//
// Memory accesses bound the scan, so a full block reads its characters eight
// at a time, takes the white space from the eight bytes with a few word-wide
// operations instead of a table, and keeps the running sum only at every
// second place: white space counts 0, so the running sum at a white-space
// character at an odd place equals the one at the place before it.
constexpr std::size_t kBlock = 64;
constexpr std::size_t kGroup = 8;
// whiteSpacePlaces and the byte order of a group assume the first character at
// the lowest bits of the loaded word, as a little-endian load gives it.
std::uint64_t loadGroup(const unsigned char* p) {
    std::uint64_t eight;
    std::memcpy(&eight, p, sizeof eight);
    if constexpr (std::endian::native == std::endian::big) {
        eight = __builtin_bswap64(eight);
    }
    return eight;
}

WordFolds foldWords(const std::uint8_t* values, const unsigned char* begin,
                    const unsigned char* end) {
    Sum runningAt[kBlock]; // at the even places; see above
    Sum running = 0;
    Sum atLastEnd = 0;
    Folds folds{0, 0};
    std::uint64_t anyEnds = 0;
    const unsigned char* p = end;
    for (;;) {
        const auto count = std::min(static_cast<std::size_t>(p - begin), kBlock);
        std::uint64_t ends = 0;
        // The eight characters before p, which take the places place to
        // place + 7 from right to left.
        const auto scanGroup = [&](std::size_t place) {
            p -= kGroup;
            const std::uint64_t eight = loadGroup(p);
            ends |= whiteSpacePlaces(eight) << place;
#pragma GCC unroll 4
            for (std::size_t i = 0; i < kGroup; i += 2) {
                // Place + i is byte kGroup - 1 - i of the little-endian word.
                running += values[(eight >> (8 * (kGroup - 1 - i))) & 0xFF];
                runningAt[place + i] = running;
                running += values[(eight >> (8 * (kGroup - 2 - i))) & 0xFF];
            }
        };
        std::size_t place = 0;
        if (count == kBlock) {
#pragma GCC unroll 8
            for (; place < kBlock; place += kGroup) {
                scanGroup(place);
            }
        } else {
            // The first characters of the text, fewer than a block: whole
            // groups, then the last few one at a time. The walk below reads
            // only the even places.
            for (; count - place >= kGroup; place += kGroup) {
                scanGroup(place);
            }
            for (; place < count; ++place) {
                const unsigned char ch = *--p;
                running += values[ch];
                runningAt[place] = running;
                // IsWhiteSpaceChar, inline: a call per character would cost
                // more than the rest of the step.
                const bool white = ch == ' ' || static_cast<unsigned>(ch - '\t') <= '\r' - '\t';
                ends |= std::uint64_t{white} << place;
            }
        }
        anyEnds |= ends;
        for (; ends != 0; ends &= ends - 1) {
            const Sum atEnd =
                runningAt[static_cast<std::size_t>(std::countr_zero(ends)) & ~std::size_t{1}];
            folds = foldWord(folds, atEnd - atLastEnd);
            atLastEnd = atEnd;
        }
        if (count < kBlock) {
            break;
        }
    }
    WordFolds result;
    result.firstWord = running - atLastEnd;
    result.reducedRest = folds.reduced;
    result.wholeRest = folds.whole;
    result.severalWords = anyEnds != 0;
    return result;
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
    const CharTables& tables = charTables();
    // Plain pointers into the tables keep the scans quick in unoptimised builds too.
    const std::uint8_t* values =
        tables
            .values[static_cast<std::size_t>(filterOf(filter)) * kTableSelectors.size() +
                    tableIndexOf(table)]
            .data();
    const auto* begin = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = begin + std::strlen(text);

    if (mode == MODE_SINGLE) {
        return static_cast<std::int32_t>(
            reduce(singleSum(values, begin, end), SINGLE_LIMIT, false));
    }
    const WordFolds folds = foldWords(values, begin, end);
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
