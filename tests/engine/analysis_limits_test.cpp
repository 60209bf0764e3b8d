// The engine beyond the reach of the recursive reference: texts with millions
// of white-space characters, which a nested call per white space could not
// survive, and words whose sums exceed 32 bits. Expected values come from the
// closed form over the words, which has neither limit.
#include "closed_form_analysis.h"
#include "engine/analysis.h"
#include "engine/letter_values.h"
#include "text_generator.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kDeep = 2'000'000;
constexpr std::uint8_t kModes[] = {MODE_SINGLE, MODE_COMPOUND, MODE_COMPOUND_WHOLE};

std::int32_t chaldean(const std::string& text, std::uint8_t mode, std::int32_t depth = 0) {
    return AnalyseText(FILTER_ALL, LETTER_TABLE_CHALDEAN, text.c_str(), mode, depth);
}

TEST(DeepTexts, MillionsOfSpacesGiveZero) {
    const std::string text(kDeep, ' ');
    for (const std::uint8_t mode : kModes) {
        EXPECT_EQ(0, chaldean(text, mode)) << int(mode);
        EXPECT_EQ(0, chaldean(text, mode, 1)) << int(mode);
    }
}

// A word with white space after it: its value is reduced to the master number
// 11 however much white space follows.
TEST(DeepTexts, WindowBeforeMillionsOfSpaces) {
    const std::string text = "window" + std::string(kDeep, '\t');
    EXPECT_EQ(11, chaldean(text, MODE_COMPOUND));
    EXPECT_EQ(2, chaldean(text, MODE_SINGLE));
    EXPECT_EQ(29, chaldean(text, MODE_COMPOUND_WHOLE));
}

// White space before two words turns the first total 60 into 6 and so starts
// the second pass over whole words, at any amount of white space.
TEST(DeepTexts, MillionsOfSpacesBeforeSunIndependence) {
    const std::string text = std::string(kDeep, ' ') + "sun independence";
    EXPECT_EQ(15, chaldean(text, MODE_COMPOUND));
    EXPECT_EQ(6, chaldean(text, MODE_SINGLE));
    EXPECT_EQ(6, chaldean(text, MODE_COMPOUND, 1));
}

// Hundreds of thousands of short words of small values, for which totals
// below 10, masters and the second pass all occur, under each filter and
// letter table.
TEST(DeepTexts, HundredsOfThousandsOfWordsAgreeWithTheClosedForm) {
    TextGenerator generator(31);
    std::vector<std::string> pieces;
    for (int i = 0; i < 500; ++i) {
        pieces.push_back(generator.text(12, 35) + '\n');
    }
    std::mt19937 random(5);
    std::uniform_int_distribution<std::size_t> pieceOf(0, pieces.size() - 1);
    std::string text;
    while (text.size() < kDeep / 2) {
        text += pieces[pieceOf(random)];
    }
    const std::pair<std::uint8_t, std::int32_t> selections[] = {
        {FILTER_ALL, LETTER_TABLE_CHALDEAN},
        {FILTER_CONSONANTS, LETTER_TABLE_PYTHAGOREAN},
        {FILTER_VOWELS, LETTER_TABLE_CHALDEAN},
        {FILTER_ALL, 0},
    };
    for (const auto& [filter, table] : selections) {
        const std::vector<std::int64_t> words = reference::wordValues(filter, table, text);
        ASSERT_GT(words.size(), kDeep / 8);
        for (const std::uint8_t mode : kModes) {
            EXPECT_EQ(reference::foldWordValues(words, mode, 0),
                      AnalyseText(filter, table, text.c_str(), mode, 0))
                << int(filter) << " " << table << " " << int(mode);
        }
        EXPECT_EQ(reference::foldWordValues(words, MODE_COMPOUND, 1),
                  AnalyseText(filter, table, text.c_str(), MODE_COMPOUND, 1))
            << int(filter) << " " << table << " at depth 1";
    }
}

// Nearly 2^28 nines make one word worth more than 2^31, followed by a word of
// value 9: the single total, the whole-word sum and the word reduction all see
// a value that a 32-bit sum cannot hold.
TEST(HugeTexts, WordSumsBeyondThirtyTwoBits) {
#ifndef __OPTIMIZE__
    GTEST_SKIP() << "reads 256 MB four times; runs in optimised builds only";
#endif
    constexpr std::size_t kNines = std::size_t{1} << 28;
    static_assert(9 * std::int64_t{kNines} > std::numeric_limits<std::int32_t>::max());
    std::string text(kNines, '9');
    text += " 9";
    const std::vector<std::int64_t> words = {9 * static_cast<std::int64_t>(kNines), 9};

    for (const std::uint8_t mode : kModes) {
        EXPECT_EQ(reference::foldWordValues(words, mode, 0), chaldean(text, mode)) << int(mode);
    }
    EXPECT_EQ(reference::foldWordValues(words, MODE_COMPOUND, 1), chaldean(text, MODE_COMPOUND, 1));
}

} // namespace
