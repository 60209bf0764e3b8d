/*
 * Cuts a text into word sums and folds them from the last word to the first, reducing as it goes,
 * to give tests a number to hold against the engine's. Only the vector of sums passes between the
 * two steps, so a caller can build it once per filter and table and fold it under several modes
 * and depths.
 */
#include "closed_form_analysis.h"

#include "engine/analysis.h"
#include "engine/letter_values.h"

namespace reference {

namespace {

std::int64_t charValue(std::uint8_t filter, std::int32_t table, unsigned char ch) {
    if ((filter == FILTER_CONSONANTS && !IsConsonant(ch)) ||
        (filter == FILTER_VOWELS && !IsVowel(ch))) {
        return 0;
    }
    return LetterValue(ch, table);
}

std::int64_t wordReduction(std::int64_t value) {
    return reduceWide(value, SINGLE_LIMIT, true);
}

std::int64_t compoundReduction(std::int64_t value) {
    return reduceWide(value, COMPOUND_LIMIT, true);
}

} // namespace

// Each step adds the last digit to the rest, so 255 becomes 30. Masters are multiples of 11 below
// 100; 110 still falls to 11. A limit below 10 could loop forever, as a single digit maps to
// itself.
std::int64_t reduceWide(std::int64_t value, std::int64_t limit, bool keepMasters) {
    while (value >= limit) {
        if (keepMasters && value < 100 && value % 11 == 0) {
            break;
        }
        value = value / 10 + value % 10;
    }
    return value;
}

std::int32_t foldWordValues(std::span<const std::int64_t> words, std::uint8_t mode,
                            std::int32_t depth) {
    if (mode == MODE_SINGLE) {
        std::int64_t total = 0;
        for (const std::int64_t word : words) {
            total += word;
        }
        return static_cast<std::int32_t>(reduceWide(total, SINGLE_LIMIT, false));
    }

    // W(i) = R(s(i) + W(i + 1)), with W(k) = R(s(k)).
    std::int64_t whole = compoundReduction(words.back());
    // Reducing after each addition matters: 20, 11, 22, 22 from the right give 31, 53 to 8, then
    // 30, but their plain sum 75 would give 12.
    for (auto i = static_cast<std::ptrdiff_t>(words.size()) - 2; i >= 0; --i) {
        whole = compoundReduction(words[static_cast<std::size_t>(i)] + whole);
    }
    if (mode == MODE_COMPOUND_WHOLE) {
        return static_cast<std::int32_t>(whole);
    }
    if (words.size() == 1) {
        // One word: R(s(1)) from the outside, r(s(1)) as the rest of a text.
        return static_cast<std::int32_t>(depth == 0 ? compoundReduction(words[0])
                                                    : wordReduction(words[0]));
    }

    // C(k) = r(s(k)), C(i) = R(r(s(i)) + C(i + 1)) down to word 2.
    std::int64_t reduced = wordReduction(words.back());
    // Leaves out the first word, whose total must be tested before it is reduced.
    for (auto i = static_cast<std::ptrdiff_t>(words.size()) - 2; i >= 1; --i) {
        reduced = compoundReduction(wordReduction(words[static_cast<std::size_t>(i)]) + reduced);
    }
    const std::int64_t firstTotal = wordReduction(words[0]) + reduced;
    if (depth != 0) {
        return static_cast<std::int32_t>(compoundReduction(firstTotal));
    }
    // A small first total is discarded for the whole-word fold: 1 and 16 give 1 + 7 = 8, so the
    // answer is 17.
    return static_cast<std::int32_t>(firstTotal >= SINGLE_LIMIT ? compoundReduction(firstTotal)
                                                                : whole);
}

std::vector<std::int64_t> wordValues(std::uint8_t filter, std::int32_t table,
                                     std::string_view text) {
    // Starting with one empty word keeps back() valid and gives an empty text the one word that
    // the fold needs.
    std::vector<std::int64_t> words(1, 0);
    for (const char c : text) {
        const auto ch = static_cast<unsigned char>(c);
        if (IsWhiteSpaceChar(ch)) {
            words.push_back(0);
        } else {
            words.back() += charValue(filter, table, ch);
        }
    }
    return words;
}

std::int32_t closedFormAnalysis(std::uint8_t filter, std::int32_t table, std::string_view text,
                                std::uint8_t mode, std::int32_t depth) {
    return foldWordValues(wordValues(filter, table, text), mode, depth);
}

} // namespace reference
