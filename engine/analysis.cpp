#include "engine/analysis.h"

#include "engine/pair_values.h"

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

Sum singleSum(const std::uint8_t* pairs, const unsigned char* begin, const unsigned char* end) {
    // Four sums side by side, so that the additions need not wait for each other.
    Sum sums[4] = {0, 0, 0, 0};
    const unsigned char* p = begin;
    for (; end - p >= 8; p += 8) {
        sums[0] += pairs[engine::pairAt(p)];
        sums[1] += pairs[engine::pairAt(p + 2)];
        sums[2] += pairs[engine::pairAt(p + 4)];
        sums[3] += pairs[engine::pairAt(p + 6)];
    }
    for (; p != end; ++p) {
        sums[0] += pairs[*p];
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

// One step of both folds, each an addition and a table lookup. The two folds
// do not wait for each other.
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

// The backward scan takes the text in blocks of 64 characters from its end and
// numbers the places of a block in the order it meets them: place 0 is the
// block's last character, place 63 its first.
constexpr std::size_t kBlock = 64;

// Sixteen characters side by side: the compiler turns the operations on them
// into vector instructions where the machine has them (SSE2 on every x86-64).
using Chars16 = unsigned char __attribute__((vector_size(16)));

// Eight flags of 0 or 1, one per byte of a little-endian word, gathered into
// eight bits by one multiplication: the byte at the highest address gives bit
// 0, in the scan's order of places.
inline std::uint64_t gatherFlags(std::uint64_t flags) {
    if constexpr (std::endian::native == std::endian::big) {
        flags = __builtin_bswap64(flags);
    }
    return ((flags & 0x0101010101010101u) * 0x8040201008040201u) >> 56;
}

// One bit per place of the block, set where the character is white space. The
// test is made on sixteen characters at once, with no table and no branch.
inline std::uint64_t whiteSpacePlaces(const unsigned char* block) {
    std::uint64_t places = 0;
#pragma GCC unroll 4
    for (std::size_t first = 0; first < kBlock; first += 16) {
        Chars16 chars;
        std::memcpy(&chars, block + first, sizeof chars);
        // 0x09 to 0x0D, and 0x20; an unsigned difference below 0x09 wraps above 4.
        const auto white = (chars == ' ') | (chars - '\t' <= '\r' - '\t');
        std::uint64_t halves[2];
        static_assert(sizeof white == sizeof halves);
        std::memcpy(halves, &white, sizeof halves);
        // The byte at first + 7 is place 56 - first, the one at first + 15 place 48 - first.
        places |= gatherFlags(halves[0]) << (kBlock - 8 - first);
        places |= gatherFlags(halves[1]) << (kBlock - 16 - first);
    }
    return places;
}

// Inside a block no branch depends on the text, because a branch at every
// word end would be mispredicted about once per word. The scan keeps a running
// sum of the characters from the end of the text, and a mask of the white
// space of the block; the words are folded afterwards, walking the mask from
// place 0. A word's value is the difference of the running sums at its two
// ends.
//
// The running sum is kept after every pair of places only, since the pair
// table adds two characters at once. That is enough: white space counts 0, so
// at a white-space character at an even place the running sum equals the one
// after the pair before.
WordFolds foldWords(const std::uint8_t* pairs, const unsigned char* begin,
                    const unsigned char* end) {
    // runningAt[k]: the running sum after places 0 to 2k - 1, so runningAt[0]
    // is the one that the block starts with.
    Sum runningAt[kBlock / 2 + 1];
    Sum running = 0;
    Sum atLastEnd = 0;
    Folds folds{0, 0};
    std::uint64_t anyEnds = 0;
    // The first characters of the text, up to a block, go behind zeros: a zero
    // counts nothing and is no white space, so it only lengthens the first
    // word by nothing.
    unsigned char head[kBlock];
    const unsigned char* block = end;
    for (;;) {
        const auto left = static_cast<std::size_t>(block - begin);
        const bool atHead = left <= kBlock;
        if (atHead) {
            std::memset(head, 0, kBlock - left);
            std::memcpy(head + (kBlock - left), begin, left);
            block = head;
        } else {
            block -= kBlock;
        }
        std::uint64_t ends = whiteSpacePlaces(block);
        runningAt[0] = running;
#pragma GCC unroll 32
        for (std::size_t k = 0; k < kBlock / 2; ++k) {
            // Places 2k and 2k + 1.
            running += pairs[engine::pairAt(block + kBlock - 2 - 2 * k)];
            runningAt[k + 1] = running;
        }
        anyEnds |= ends;
        // A run of white space closes empty words, which change neither fold:
        // of each run only the end nearest the text's end is walked.
        ends &= ~(ends << 1);
        for (; ends != 0; ends &= ends - 1) {
            const auto place = static_cast<unsigned>(std::countr_zero(ends));
            const Sum atEnd = runningAt[(place + 1) / 2];
            folds = foldWord(folds, atEnd - atLastEnd);
            atLastEnd = atEnd;
        }
        if (atHead) {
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
    const std::uint8_t* pairs = engine::pairValues(filter, table);
    const auto* begin = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = begin + std::strlen(text);

    if (mode == MODE_SINGLE) {
        return static_cast<std::int32_t>(reduce(singleSum(pairs, begin, end), SINGLE_LIMIT, false));
    }
    const WordFolds folds = foldWords(pairs, begin, end);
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
