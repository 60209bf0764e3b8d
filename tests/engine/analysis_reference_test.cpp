// The engine against the recursive reference and the closed form, on texts
// generated in bulk: every listed and several unlisted filters, tables and
// modes, at depth 0 and at nested depths.
#include "closed_form_analysis.h"
#include "engine/analysis.h"
#include "engine/letter_values.h"
#include "reference_analysis.h"
#include "text_generator.h"

#include <gtest/gtest.h>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint8_t kFilters[] = {0, FILTER_ALL, FILTER_CONSONANTS, FILTER_VOWELS, 4, 255};
constexpr std::int32_t kTables[] = {0, LETTER_TABLE_CHALDEAN, LETTER_TABLE_PYTHAGOREAN, 3, -1};
constexpr std::uint8_t kModes[] = {MODE_SINGLE, MODE_COMPOUND, MODE_COMPOUND_WHOLE, 3, 200};
constexpr std::int32_t kDepths[] = {0, 1, 2, 1000};

std::string printable(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto ch = static_cast<unsigned char>(c);
        if (ch >= 0x21 && ch < 0x7F) {
            out.push_back(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out.push_back(kHex[ch >> 4]);
            out.push_back(kHex[ch & 15]);
        }
    }
    return out;
}

// Compares all three on one text under the given selector combinations; stops
// at the first disagreement so that one fault does not flood the log.
void expectAgreement(const std::string& text, std::int32_t table,
                     std::span<const std::uint8_t> filters = kFilters,
                     std::span<const std::uint8_t> modes = kModes,
                     std::span<const std::int32_t> depths = kDepths) {
    for (const std::uint8_t filter : filters) {
        const std::vector<std::int64_t> words = reference::wordValues(filter, table, text);
        for (const std::uint8_t mode : modes) {
            for (const std::int32_t depth : depths) {
                const std::int32_t expected =
                    reference::analyseText(filter, table, text.c_str(), mode, depth);
                ASSERT_EQ(expected, AnalyseText(filter, table, text.c_str(), mode, depth))
                    << "text \"" << printable(text) << "\" filter " << int(filter) << " table "
                    << table << " mode " << int(mode) << " depth " << depth;
                ASSERT_EQ(expected, reference::foldWordValues(words, mode, depth))
                    << "closed form, text \"" << printable(text) << "\" filter " << int(filter)
                    << " table " << table << " mode " << int(mode) << " depth " << depth;
            }
        }
    }
}

constexpr std::uint8_t kListedFilters[] = {FILTER_ALL, FILTER_CONSONANTS, FILTER_VOWELS};
constexpr std::uint8_t kListedModesAndOne[] = {MODE_SINGLE, MODE_COMPOUND, MODE_COMPOUND_WHOLE, 3};
constexpr std::int32_t kZeroAndOne[] = {0, 1};

TEST(AnalysisAgainstReference, RandomTextsOfEveryKind) {
    TextGenerator generator(2024);
    for (int i = 0; i < 500; ++i) {
        const std::string text = generator.text(40, i % 4 * 10);
        for (const std::int32_t table : kTables) {
            expectAgreement(text, table);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

// Texts of a few hundred characters, whose words straddle the places where a
// long text is cut into pieces for scanning.
TEST(AnalysisAgainstReference, LongerTexts) {
    TextGenerator generator(77);
    for (int i = 0; i < 300; ++i) {
        const std::string text = generator.text(400, 5 + i % 5 * 5);
        for (const std::int32_t table : {LETTER_TABLE_CHALDEAN, LETTER_TABLE_PYTHAGOREAN}) {
            expectAgreement(text, table, kListedFilters, kListedModesAndOne, kZeroAndOne);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

// Every text of up to six characters over a small alphabet: all ways of
// placing white space, empty words and runs included, with words small enough
// that first totals below 10 and the second pass come up often.
TEST(AnalysisAgainstReference, EveryShortTextOverASmallAlphabet) {
    constexpr std::string_view kAlphabet = "a9f \t";
    std::vector<std::size_t> digits;
    for (std::size_t length = 0; length <= 6; ++length) {
        digits.assign(length, 0);
        for (;;) {
            std::string text;
            for (const std::size_t d : digits) {
                text.push_back(kAlphabet[d]);
            }
            expectAgreement(text, LETTER_TABLE_CHALDEAN, kListedFilters, kListedModesAndOne,
                            kZeroAndOne);
            if (HasFatalFailure()) {
                return;
            }
            std::size_t place = 0;
            while (place < length && ++digits[place] == kAlphabet.size()) {
                digits[place++] = 0;
            }
            if (place == length) {
                break;
            }
        }
    }
}

// Words of high values, so that word sums reach the master numbers and the
// compound limit from every side, and go far beyond them.
TEST(AnalysisAgainstReference, LongWordsAndMasterNumbers) {
    TextGenerator generator(99);
    for (int i = 0; i < 200; ++i) {
        std::string text;
        const int words = i % 7 + 1;
        for (int w = 0; w < words; ++w) {
            if (w > 0) {
                text += (i % 3 == 0) ? "  " : " ";
            }
            // Some words are long enough for values of several hundred.
            text += generator.word(static_cast<std::size_t>(i % 4 == 0 ? 40 + i % 90 : i % 23));
        }
        for (const std::int32_t table : {LETTER_TABLE_CHALDEAN, LETTER_TABLE_PYTHAGOREAN}) {
            expectAgreement(text, table);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

// Every non-zero code at every place of a text that spans two whole blocks of
// the scan and a part of one, amid letters and a few fixed spaces.
TEST(AnalysisAgainstReference, EveryCodeAtEveryPlace) {
    const std::string base = "sun independence and a tree by the sea window fox horse bed red "
                             "big star accomplishment photographer communication sky you yes now";
    ASSERT_EQ(130u, base.size());
    for (int code = 1; code < 256; ++code) {
        for (std::size_t place = 0; place < base.size(); ++place) {
            std::string text = base;
            text[place] = static_cast<char>(code);
            for (const std::uint8_t mode : {MODE_COMPOUND, MODE_COMPOUND_WHOLE}) {
                ASSERT_EQ(reference::analyseText(FILTER_ALL, LETTER_TABLE_CHALDEAN, text.c_str(),
                                                 mode, 0),
                          AnalyseText(FILTER_ALL, LETTER_TABLE_CHALDEAN, text.c_str(), mode, 0))
                    << "code " << code << " at " << place << " mode " << int(mode);
            }
        }
    }
}

// Every two codes side by side, where both scans add them with one lookup: as
// the first two characters of an eight-character text, which the forward sum
// and the backward scan both read as one pair.
TEST(AnalysisAgainstReference, EveryTwoCodesSideBySide) {
    for (int first = 1; first < 256; ++first) {
        for (int second = 1; second < 256; ++second) {
            std::string text = "..fox 9t";
            text[0] = static_cast<char>(first);
            text[1] = static_cast<char>(second);
            for (const std::uint8_t mode : {MODE_SINGLE, MODE_COMPOUND, MODE_COMPOUND_WHOLE}) {
                ASSERT_EQ(reference::analyseText(FILTER_ALL, LETTER_TABLE_CHALDEAN, text.c_str(),
                                                 mode, 0),
                          AnalyseText(FILTER_ALL, LETTER_TABLE_CHALDEAN, text.c_str(), mode, 0))
                    << "codes " << first << " and " << second << " mode " << int(mode);
            }
        }
    }
}

// Runs of one to four white-space characters, of mixed codes, starting at
// every place of a text of three whole scan blocks and part of a fourth: both
// places of a pair, the first and last place of a block, and runs across the
// boundary of two blocks, at the text's start and end included.
TEST(AnalysisAgainstReference, RunsOfWhiteSpaceAtEveryPlace) {
    const std::string base = "accomplishment photographer communication independence window "
                             "horse sea star tree bed red fox big sky sun you "
                             "Mary John Smith number name quick brown jumps over lazy dog and "
                             "a cat in the hat and a hen";
    ASSERT_EQ(200u, base.size());
    constexpr std::string_view kRun = "\t \n\r";
    for (std::size_t length = 1; length <= kRun.size(); ++length) {
        for (std::size_t place = 0; place + length <= base.size(); ++place) {
            std::string text = base;
            text.replace(place, length, kRun.substr(0, length));
            expectAgreement(text, LETTER_TABLE_CHALDEAN, std::span(kListedFilters, 1),
                            std::span(kListedModesAndOne).subspan(1, 2), kZeroAndOne);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

// Texts of every length up to a little over three scan blocks, so that the
// first characters of the text fill any part of the last block, all of it
// included; each with and without white space at its start and at its end.
TEST(AnalysisAgainstReference, EveryLengthUpToThreeBlocks) {
    const std::string words = "sun independence a tree sea star window horse horse bed fox "
                              "red big photographer accomplishment communication sky you yes "
                              "now the quick brown fox jumps over the lazy dog, Mary, John and "
                              "Smith and a few more";
    ASSERT_GE(words.size(), 200u);
    for (std::size_t length = 0; length <= 200; ++length) {
        const std::string cut = words.substr(0, length);
        for (const std::string& text : {cut, " " + cut, cut + "\t", "\n" + cut + " "}) {
            expectAgreement(text, LETTER_TABLE_CHALDEAN, kListedFilters, kListedModesAndOne,
                            kZeroAndOne);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

// The zero ends the text even when more characters follow it in memory.
TEST(AnalysisAgainstReference, StopsAtTheTerminatingZero) {
    const char text[] = "red fox\0big sea star";
    for (const std::uint8_t mode : kModes) {
        EXPECT_EQ(AnalyseText(FILTER_ALL, LETTER_TABLE_CHALDEAN, "red fox", mode, 0),
                  AnalyseText(FILTER_ALL, LETTER_TABLE_CHALDEAN, text, mode, 0))
            << int(mode);
    }
}

} // namespace
