/*
 * Runs AnalyseText on short fixed texts and compares the results with literal numbers, so these
 * tests depend neither on the recursive reference nor on the closed form. Small helpers build the
 * rows with a fixed mode, one of them swaps in another filter and letter table, and a single
 * parameterised test makes the call for all suites. The suites share that test and differ only in
 * the theme of their rows. No state passes between rows, so they can run in any order.
 */
#include "engine/analysis.h"
#include "engine/letter_values.h"
#include "support/row_name.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// One call and its expected number. The field order matters, because the helpers and the longer
// rows below fill it by position and leave the trailing fields at their defaults: a row that sets
// only depth must still spell out mode, filter and table.
struct AnalysisRow {
    std::string name;
    std::int32_t expected;
    // An empty string is a different case from an empty optional: the first is a text with no
    // characters and gives 0, the second gives -1.
    std::optional<std::string> text; // empty: a null text
    std::uint8_t mode = MODE_COMPOUND;
    std::uint8_t filter = FILTER_ALL;
    std::int32_t table = LETTER_TABLE_CHALDEAN;
    std::int32_t depth = 0;
};

// Sets only the mode and keeps the default filter, table and depth. Since text is a std::string,
// this helper and its two siblings cannot express a null text; such rows are written as
// AnalysisRow directly.
AnalysisRow compound(std::string name, std::int32_t expected, std::string text) {
    return {std::move(name), expected, std::move(text), MODE_COMPOUND};
}

AnalysisRow single(std::string name, std::int32_t expected, std::string text) {
    return {std::move(name), expected, std::move(text), MODE_SINGLE};
}

AnalysisRow whole(std::string name, std::int32_t expected, std::string text) {
    return {std::move(name), expected, std::move(text), MODE_COMPOUND_WHOLE};
}

// Takes the row by value and returns the changed copy, so it can wrap a call to any of the three
// helpers inside a list of values.
AnalysisRow with(AnalysisRow row, std::uint8_t filter, std::int32_t table) {
    row.filter = filter;
    row.table = table;
    return row;
}

class AnalyseTextTest : public testing::TestWithParam<AnalysisRow> {};

TEST_P(AnalyseTextTest, GivesTheNumber) {
    const AnalysisRow& row = GetParam();
    // The pointer refers to the string held by the test parameter, which outlives the call.
    const char* text = row.text ? row.text->c_str() : nullptr;
    EXPECT_EQ(row.expected, AnalyseText(row.filter, row.table, text, row.mode, row.depth));
}

// Name generator for the suites below. GoogleTest needs the generated names to be unique within a
// suite and to contain only letters, digits and underscores, hence the run-together row names.
constexpr testsupport::RowName rowName;

// Compound mode reduces each word to one digit or a multiple of 11 and then adds: "red fox" is 11
// + 20, 20 becomes 2, total 13. When the first total is below 10, a second pass adds unreduced
// words: "a tree" is 1 + 7 = 8, so the answer is 1 + 16 = 17, while "sea star" reaches 9 + 1 = 10
// and stays. A leading space can change the result: "sun independence" totals 5 + 55 = 60 and
// gives 6, but with the space that 6 is itself the first total, and the second pass gives 14 + 55
// = 69, then 15.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, AnalyseTextTest,
    testing::Values(
        compound("FoxCompound", 20, "fox"), single("FoxSingle", 2, "fox"),
        compound("RedFoxCompound", 13, "red fox"), single("RedFoxSingle", 4, "red fox"),
        compound("BigRedFoxCompound", 19, "big red fox"),
        single("BigRedFoxSingle", 1, "big red fox"),
        compound("ATreeCompoundSecondPass", 17, "a tree"), single("ATreeSingle", 8, "a tree"),
        compound("SeaStarCompoundTotalTen", 10, "sea star"), single("SeaStarSingle", 1, "sea star"),
        compound("WindowCompound", 29, "window"), single("WindowSingle", 2, "window"),
        compound("WindowSpaceCompound", 11, "window "), single("WindowSpaceSingle", 2, "window "),
        compound("HorseHorseBedFoxCompound", 12, "horse horse bed fox"),
        single("HorseHorseBedFoxSingle", 3, "horse horse bed fox"),
        compound("SunIndependenceCompound", 6, "sun independence"),
        single("SunIndependenceSingle", 6, "sun independence"),
        compound("SpaceSunIndependenceCompound", 15, " sun independence"),
        single("SpaceSunIndependenceSingle", 6, " sun independence"),
        compound("EmptyCompound", 0, ""), single("EmptySingle", 0, "")),
    rowName);

// A null text gives -1 in all three listed modes and also at a nested depth, whereas a text of
// white space alone is a row of empty words worth 0. The mixed row covers the six white-space
// codes from tab to space in one text.
INSTANTIATE_TEST_SUITE_P(
    EmptyAndNull, AnalyseTextTest,
    testing::Values(AnalysisRow{"NullSingle", -1, std::nullopt, MODE_SINGLE},
                    AnalysisRow{"NullCompound", -1, std::nullopt, MODE_COMPOUND},
                    AnalysisRow{"NullWhole", -1, std::nullopt, MODE_COMPOUND_WHOLE},
                    AnalysisRow{"NullAtDepthOne", -1, std::nullopt, MODE_COMPOUND, FILTER_VOWELS, 0,
                                1},
                    whole("EmptyWhole", 0, ""), compound("OneSpaceCompound", 0, " "),
                    single("OneSpaceSingle", 0, " "), whole("OneSpaceWhole", 0, " "),
                    compound("MixedWhiteSpaceCompound", 0, "\t\n\v\f\r "),
                    compound("SpacesCompound255", 0, std::string(255, ' ')),
                    single("SpacesSingle255", 0, std::string(255, ' ')),
                    whole("SpacesWhole255", 0, std::string(255, ' '))),
    rowName);

// A lone word is not reduced as a word first, so sums from 10 up can survive in compound mode:
// "communication" stays at 51, while "photographer" falls from 57 to 12. Multiples of 11 stop the
// reduction, both at once (55 for "independence") and on the way down (56 to 11 for
// "accomplishment"). The row of 255 letters shows that a step adds the last digit to the rest of
// the number: 25 + 5 = 30, not 2 + 5 + 5.
INSTANTIATE_TEST_SUITE_P(
    OneWord, AnalyseTextTest,
    testing::Values(compound("BedCompound", 11, "bed"), single("BedSingle", 2, "bed"),
                    compound("IndependenceCompound", 55, "independence"),
                    single("IndependenceSingle", 1, "independence"),
                    compound("CommunicationCompound", 51, "communication"),
                    single("CommunicationSingle", 6, "communication"),
                    compound("PhotographerCompound", 12, "photographer"),
                    single("PhotographerSingle", 3, "photographer"),
                    compound("AccomplishmentCompoundStopsAtMaster", 11, "accomplishment"),
                    single("AccomplishmentSingle", 2, "accomplishment"),
                    compound("CapitalA255Compound", 30, std::string(255, 'A')),
                    single("CapitalA255Single", 3, std::string(255, 'A'))),
    rowName);

// Extra, trailing or different white space leaves "red fox" at 13, because empty words add 0. The
// code 0xFF does not separate words, so that text is one word worth 11 + 20 = 31. Its literal is
// split in three because a hex escape would otherwise swallow the f of "fox". A space beside
// "window" makes it one of several words, which turns 29 into 11.
INSTANTIATE_TEST_SUITE_P(WhiteSpace, AnalyseTextTest,
                         testing::Values(compound("RedFoxTwoSpacesCompound", 13, "red  fox"),
                                         single("RedFoxTwoSpacesSingle", 4, "red  fox"),
                                         compound("RedFoxTabCompound", 13, "red\tfox"),
                                         single("RedFoxTabSingle", 4, "red\tfox"),
                                         compound("RedFoxVerticalTabCompound", 13, "red\vfox"),
                                         single("RedFoxVerticalTabSingle", 4, "red\vfox"),
                                         compound("RedFoxTrailingSpaceCompound", 13, "red fox "),
                                         single("RedFoxTrailingSpaceSingle", 4, "red fox "),
                                         compound("RedFoxCapitalisedCompound", 13, "Red Fox"),
                                         single("RedFoxCapitalisedSingle", 4, "Red Fox"),
                                         compound("RedFoxUpperCaseCompound", 13, "RED FOX"),
                                         single("RedFoxUpperCaseSingle", 4, "RED FOX"),
                                         compound("RedFoxNoBreakSpaceIsOneWordCompound", 31,
                                                  "red\xFF"
                                                  "fox"),
                                         single("RedFoxNoBreakSpaceSingle", 4,
                                                "red\xFF"
                                                "fox"),
                                         compound("LeadingSpaceWindowCompound", 11, " window"),
                                         single("LeadingSpaceWindowSingle", 2, " window"),
                                         compound("TwoSpacesAroundWindowCompound", 11,
                                                  "  window  "),
                                         single("TwoSpacesAroundWindowSingle", 2, "  window  "),
                                         compound("FoxTrailingSpaceCompound", 20, "fox "),
                                         compound("HorseHorseCompound", 44, "horse horse"),
                                         single("HorseHorseSingle", 8, "horse horse")),
                         rowName);

// Digits count at face value and zeros add nothing, so "1010" is 2. With or without a space, 2 and
// 9 make 11, which compound mode keeps as a multiple of 11 and single mode reduces to 2.
INSTANTIATE_TEST_SUITE_P(Digits, AnalyseTextTest,
                         testing::Values(compound("TenTenCompound", 2, "1010"),
                                         single("TenTenSingle", 2, "1010"),
                                         compound("TwentyNineCompound", 11, "29"),
                                         single("TwentyNineSingle", 2, "29"),
                                         compound("TwoSpaceNineCompound", 11, "2 9"),
                                         single("TwoSpaceNineSingle", 2, "2 9")),
                         rowName);

// Filtered letters count 0 but still belong to their word: the consonants of "red fox" give 6 and
// 13, then 6 + 4 = 10. The letter y counts as a consonant, so "sky" has no vowel value and "you"
// has 7 + 6 = 13. In the Pythagorean table both words of "red fox" are worth 18, hence 9 + 9 = 18
// in compound mode and 36 for whole words.
INSTANTIATE_TEST_SUITE_P(
    FiltersAndTables, AnalyseTextTest,
    testing::Values(
        with(compound("ConsonantsRedFoxCompound", 10, "red fox"), FILTER_CONSONANTS,
             LETTER_TABLE_CHALDEAN),
        with(single("ConsonantsRedFoxSingle", 1, "red fox"), FILTER_CONSONANTS,
             LETTER_TABLE_CHALDEAN),
        with(compound("ConsonantsSkyCompound", 6, "sky"), FILTER_CONSONANTS, LETTER_TABLE_CHALDEAN),
        with(single("ConsonantsSkySingle", 6, "sky"), FILTER_CONSONANTS, LETTER_TABLE_CHALDEAN),
        with(compound("VowelsRedFoxCompound", 12, "red fox"), FILTER_VOWELS, LETTER_TABLE_CHALDEAN),
        with(single("VowelsRedFoxSingle", 3, "red fox"), FILTER_VOWELS, LETTER_TABLE_CHALDEAN),
        with(compound("VowelsSkyCompound", 0, "sky"), FILTER_VOWELS, LETTER_TABLE_CHALDEAN),
        with(single("VowelsSkySingle", 0, "sky"), FILTER_VOWELS, LETTER_TABLE_CHALDEAN),
        with(compound("VowelsYouCompound", 13, "you"), FILTER_VOWELS, LETTER_TABLE_CHALDEAN),
        with(single("VowelsYouSingle", 4, "you"), FILTER_VOWELS, LETTER_TABLE_CHALDEAN),
        with(compound("PythagoreanRedFoxCompound", 18, "red fox"), FILTER_ALL,
             LETTER_TABLE_PYTHAGOREAN),
        with(single("PythagoreanRedFoxSingle", 9, "red fox"), FILTER_ALL, LETTER_TABLE_PYTHAGOREAN),
        with(whole("PythagoreanRedFoxWhole", 36, "red fox"), FILTER_ALL, LETTER_TABLE_PYTHAGOREAN),
        with(compound("PythagoreanWindowCompound", 34, "window"), FILTER_ALL,
             LETTER_TABLE_PYTHAGOREAN),
        with(single("PythagoreanWindowSingle", 7, "window"), FILTER_ALL, LETTER_TABLE_PYTHAGOREAN),
        with(compound("PythagoreanSkyCompound", 10, "sky"), FILTER_ALL, LETTER_TABLE_PYTHAGOREAN),
        with(single("PythagoreanSkySingle", 1, "sky"), FILTER_ALL, LETTER_TABLE_PYTHAGOREAN)),
    rowName);

// Unlisted modes act as compound, unlisted filters let all characters count, and unlisted tables
// give letters no value while digits keep theirs. A non-zero depth, negative included, treats the
// text as the rest of a longer one: a lone "window" is reduced to 11, and "a tree" stays at 8
// without a second pass. Single and whole-word modes give the same number at depth 1 as at 0. The
// whole-word row for four words also reduces between additions: 20 + 11 + 22 = 53 becomes 8, then
// 8 + 22 = 30.
INSTANTIATE_TEST_SUITE_P(
    ModesAndDepths, AnalyseTextTest,
    testing::Values(
        whole("WholeRedFox", 31, "red fox"), whole("WholeBigRedFox", 37, "big red fox"),
        whole("WholeHorseHorseBedFox", 30, "horse horse bed fox"),
        whole("WholeWindowSpace", 29, "window "), AnalysisRow{"ModeThreeRedFox", 13, "red fox", 3},
        AnalysisRow{"ModeTwoHundredFiftyFiveRedFox", 13, "red fox", 255},
        with(compound("FilterZeroRedFoxCompound", 13, "red fox"), 0, LETTER_TABLE_CHALDEAN),
        with(single("FilterZeroRedFoxSingle", 4, "red fox"), 0, LETTER_TABLE_CHALDEAN),
        with(compound("FilterFourRedFoxCompound", 13, "red fox"), 4, LETTER_TABLE_CHALDEAN),
        with(single("FilterFourRedFoxSingle", 4, "red fox"), 4, LETTER_TABLE_CHALDEAN),
        with(compound("TableZeroRedSevenCompound", 7, "red 7"), FILTER_ALL, 0),
        with(single("TableZeroRedSevenSingle", 7, "red 7"), FILTER_ALL, 0),
        with(whole("TableZeroRedSevenWhole", 7, "red 7"), FILTER_ALL, 0),
        with(compound("TableThreeRedSevenCompound", 7, "red 7"), FILTER_ALL, 3),
        AnalysisRow{"DepthOneATreeNoSecondPass", 8, "a tree", MODE_COMPOUND, FILTER_ALL,
                    LETTER_TABLE_CHALDEAN, 1},
        AnalysisRow{"DepthOneWindowLastWordReduced", 11, "window", MODE_COMPOUND, FILTER_ALL,
                    LETTER_TABLE_CHALDEAN, 1},
        AnalysisRow{"DepthOneWindowWhole", 29, "window", MODE_COMPOUND_WHOLE, FILTER_ALL,
                    LETTER_TABLE_CHALDEAN, 1},
        AnalysisRow{"DepthOneWindowSingle", 2, "window", MODE_SINGLE, FILTER_ALL,
                    LETTER_TABLE_CHALDEAN, 1},
        AnalysisRow{"NegativeDepthWindow", 11, "window", MODE_COMPOUND, FILTER_ALL,
                    LETTER_TABLE_CHALDEAN, -1},
        AnalysisRow{"NegativeDepthATree", 8, "a tree", MODE_COMPOUND, FILTER_ALL,
                    LETTER_TABLE_CHALDEAN, -1}),
    rowName);

} // namespace
