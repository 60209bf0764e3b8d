/*
 * Checks LetterValue, which turns a character code and a table selector into a number, and the
 * white-space, digit, consonant and vowel predicates used alongside it. Parameterised rows pin
 * chosen codes and the neighbours of each range, and loops then sweep the alphabet or the codes 0
 * to 255 against a rule stated in another form. The two kinds support each other: the rows say
 * which codes count, and the sweeps show that no other code does. The tests share nothing but
 * constants, so they can run in any order.
 */
#include "engine/letter_values.h"
#include "support/row_name.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

constexpr std::int32_t kNoTable = 0;
// Like kNoTable, this selector picks neither table: letters count 0 under it, while digits keep
// their own value.
constexpr std::int32_t kUnlistedTable = 3;
// Both tables and both selectors that pick none, for sweeps whose expected value does not depend
// on the selector. Letters cannot be checked this way: 'F' gives 8, 6 or 0 according to the table.
constexpr std::int32_t kSelectors[] = {LETTER_TABLE_CHALDEAN, LETTER_TABLE_PYTHAGOREAN, kNoTable,
                                       kUnlistedTable};

// Rows are filled by position. ch and table have the same type, so swapping them still compiles
// but asks for a different code under a different selector.
struct LetterValueRow {
    const char* name;
    std::int32_t expected;
    std::int32_t ch;
    std::int32_t table;
};

class LetterValueTest : public testing::TestWithParam<LetterValueRow> {};

TEST_P(LetterValueTest, GivesTheValue) {
    const LetterValueRow& row = GetParam();
    EXPECT_EQ(row.expected, LetterValue(row.ch, row.table));
}

// The punctuation rows sit one code outside a range: '@' and '[' around the capitals, '`' and '{'
// around the small letters, '/' and ':' around the digits. A comparison that is off by one gives
// one of them a value. The Plus128 rows, 0xC1 and 0xE1, would count 1 if the lookup dropped the
// top bit and saw 'A' or 'a'.
INSTANTIATE_TEST_SUITE_P(
    Cases, LetterValueTest,
    testing::Values(LetterValueRow{"LowerAChaldean", 1, 'a', LETTER_TABLE_CHALDEAN},
                    LetterValueRow{"UpperAChaldean", 1, 'A', LETTER_TABLE_CHALDEAN},
                    LetterValueRow{"LowerAPythagorean", 1, 'a', LETTER_TABLE_PYTHAGOREAN},
                    LetterValueRow{"UpperAPythagorean", 1, 'A', LETTER_TABLE_PYTHAGOREAN},
                    LetterValueRow{"LowerFChaldean", 8, 'f', LETTER_TABLE_CHALDEAN},
                    LetterValueRow{"UpperFChaldean", 8, 'F', LETTER_TABLE_CHALDEAN},
                    LetterValueRow{"LowerFPythagorean", 6, 'f', LETTER_TABLE_PYTHAGOREAN},
                    LetterValueRow{"UpperFPythagorean", 6, 'F', LETTER_TABLE_PYTHAGOREAN},
                    LetterValueRow{"LowerYChaldean", 1, 'y', LETTER_TABLE_CHALDEAN},
                    LetterValueRow{"UpperYChaldean", 1, 'Y', LETTER_TABLE_CHALDEAN},
                    LetterValueRow{"LowerYPythagorean", 7, 'y', LETTER_TABLE_PYTHAGOREAN},
                    LetterValueRow{"UpperYPythagorean", 7, 'Y', LETTER_TABLE_PYTHAGOREAN},
                    LetterValueRow{"IPythagorean", 9, 'I', LETTER_TABLE_PYTHAGOREAN},
                    LetterValueRow{"RPythagorean", 9, 'R', LETTER_TABLE_PYTHAGOREAN},
                    LetterValueRow{"ZChaldean", 7, 'Z', LETTER_TABLE_CHALDEAN},
                    LetterValueRow{"ZPythagorean", 8, 'z', LETTER_TABLE_PYTHAGOREAN},
                    LetterValueRow{"SevenChaldean", 7, '7', LETTER_TABLE_CHALDEAN},
                    LetterValueRow{"SevenPythagorean", 7, '7', LETTER_TABLE_PYTHAGOREAN},
                    LetterValueRow{"SevenNoTable", 7, '7', kNoTable},
                    LetterValueRow{"SevenUnlistedTable", 7, '7', kUnlistedTable},
                    LetterValueRow{"NineNoTable", 9, '9', kNoTable},
                    LetterValueRow{"ZeroChaldean", 0, '0', LETTER_TABLE_CHALDEAN},
                    LetterValueRow{"LetterNoTable", 0, 'E', kNoTable},
                    LetterValueRow{"LetterNegativeTable", 0, 'e', -1},
                    LetterValueRow{"UUmlautChaldean", 0, 0x81, LETTER_TABLE_CHALDEAN},
                    LetterValueRow{"EAcuteChaldean", 0, 0x82, LETTER_TABLE_CHALDEAN},
                    LetterValueRow{"AUmlautPythagorean", 0, 0x8E, LETTER_TABLE_PYTHAGOREAN},
                    LetterValueRow{"UpperAPlus128", 0, 'A' + 0x80, LETTER_TABLE_CHALDEAN},
                    LetterValueRow{"LowerAPlus128", 0, 'a' + 0x80, LETTER_TABLE_CHALDEAN},
                    LetterValueRow{"BacktickBeforeA", 0, '`', LETTER_TABLE_CHALDEAN},
                    LetterValueRow{"BraceAfterZ", 0, '{', LETTER_TABLE_CHALDEAN},
                    LetterValueRow{"AtBeforeA", 0, '@', LETTER_TABLE_CHALDEAN},
                    LetterValueRow{"BracketAfterZ", 0, '[', LETTER_TABLE_PYTHAGOREAN},
                    LetterValueRow{"SlashBeforeZero", 0, '/', kNoTable},
                    LetterValueRow{"ColonAfterNine", 0, ':', kNoTable}),
    testsupport::RowName());

// The tables as the letters are grouped by value: every letter of a group, in
// either case, has the group's value.
TEST(LetterValueTables, ChaldeanGroupsByValue) {
    // The index is the value shared by the letters of the group, so the order of the strings
    // matters: "FP" stands at index 8. The loop starts at 1 and never reads entry 0.
    const std::string_view groups[] = {"",     "AIJQY", "BKR", "CGLS", "DMT",
                                       "EHNX", "UVW",   "OZ",  "FP"};
    int letters = 0;
    for (std::int32_t value = 1; value <= 8; ++value) {
        for (const char upper : groups[value]) {
            SCOPED_TRACE(std::string(1, upper));
            EXPECT_EQ(value, LetterValue(upper, LETTER_TABLE_CHALDEAN));
            // The small letter lies 32 codes above its capital, so 'F' (70) also checks 'f' (102).
            EXPECT_EQ(value, LetterValue(upper + ('a' - 'A'), LETTER_TABLE_CHALDEAN));
            ++letters;
        }
    }
    // A letter left out of the groups would never be looked up and would fail nothing above; the
    // total exposes it. The groups hold 5+3+4+3+4+3+2+2 = 26 letters.
    EXPECT_EQ(26, letters);
}

TEST(LetterValueTables, PythagoreanCountsOneToNineThroughTheAlphabet) {
    for (std::int32_t place = 0; place < 26; ++place) {
        SCOPED_TRACE(std::string(1, static_cast<char>('A' + place)));
        // The values run 1 to 9 and start over: 'I' at place 8 gives 9, 'J' at place 9 gives 1
        // again, and 'Z' at place 25 gives 25 % 9 + 1 = 8.
        EXPECT_EQ(place % 9 + 1, LetterValue('A' + place, LETTER_TABLE_PYTHAGOREAN));
        EXPECT_EQ(place % 9 + 1, LetterValue('a' + place, LETTER_TABLE_PYTHAGOREAN));
    }
}

TEST(LetterValueTables, NoChaldeanLetterIsNine) {
    for (std::int32_t place = 0; place < 26; ++place) {
        EXPECT_NE(9, LetterValue('A' + place, LETTER_TABLE_CHALDEAN)) << char('A' + place);
    }
}

TEST(LetterValueTables, LettersCountNothingWithoutATable) {
    // A selector without a table must give 0 for letters, not fall back to one of the tables. 'A'
    // alone could not tell which table was used, since it is 1 in both, so the whole alphabet is
    // tried.
    for (const std::int32_t table : {kNoTable, kUnlistedTable}) {
        for (std::int32_t place = 0; place < 26; ++place) {
            EXPECT_EQ(0, LetterValue('A' + place, table)) << char('A' + place) << table;
            EXPECT_EQ(0, LetterValue('a' + place, table)) << char('a' + place) << table;
        }
    }
}

TEST(LetterValueTables, DigitsCountTheirValueUnderEverySelector) {
    for (const std::int32_t table : kSelectors) {
        for (std::int32_t digit = 0; digit <= 9; ++digit) {
            EXPECT_EQ(digit, LetterValue('0' + digit, table)) << digit << " " << table;
        }
    }
}

TEST(LetterValueTables, EveryOtherCodeCountsNothing) {
    for (const std::int32_t table : kSelectors) {
        for (std::int32_t ch = 0; ch < 256; ++ch) {
            // Plain ASCII ranges, so accented letters in the codes from 0x80 up belong to the
            // other codes and must count 0. That leaves 256 - 62 = 194 codes to check for each
            // selector.
            const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
            const bool digit = ch >= '0' && ch <= '9';
            if (!letter && !digit) {
                EXPECT_EQ(0, LetterValue(ch, table)) << ch << " " << table;
            }
        }
    }
}

struct ClassRow {
    const char* name;
    bool expected;
    std::int32_t ch;
};

class WhiteSpaceCharTest : public testing::TestWithParam<ClassRow> {};

TEST_P(WhiteSpaceCharTest, Classifies) {
    EXPECT_EQ(GetParam().expected, IsWhiteSpaceChar(GetParam().ch));
}

// 0x08 and 0x0E enclose the run 0x09 to 0x0D, and 0x1F and 0x21 enclose the space. 0x85 and 0xA0
// are white space in Unicode but not here. 0x120 is the space plus 256: a predicate that narrowed
// its argument to eight bits would accept it.
INSTANTIATE_TEST_SUITE_P(
    Cases, WhiteSpaceCharTest,
    testing::Values(ClassRow{"Tab", true, 0x09}, ClassRow{"LineFeed", true, 0x0A},
                    ClassRow{"VerticalTab", true, 0x0B}, ClassRow{"FormFeed", true, 0x0C},
                    ClassRow{"CarriageReturn", true, 0x0D}, ClassRow{"Space", true, 0x20},
                    ClassRow{"Zero", false, 0x00}, ClassRow{"Backspace", false, 0x08},
                    ClassRow{"ShiftOut", false, 0x0E}, ClassRow{"UnitSeparator", false, 0x1F},
                    ClassRow{"Exclamation", false, 0x21}, ClassRow{"Delete", false, 0x7F},
                    ClassRow{"Code85", false, 0x85}, ClassRow{"CodeA0", false, 0xA0},
                    ClassRow{"NoBreakSpaceFF", false, 0xFF},
                    ClassRow{"SpacePlus256", false, 0x120}),
    testsupport::RowName());

// The count alone does not say which codes match. Together with the six true rows above it leaves
// room for no seventh code in 0 to 255.
TEST(CharacterClasses, WhiteSpaceIsExactlySixCodes) {
    int count = 0;
    for (std::int32_t ch = 0; ch < 256; ++ch) {
        count += IsWhiteSpaceChar(ch) ? 1 : 0;
    }
    EXPECT_EQ(6, count);
}

TEST(CharacterClasses, DigitsAreExactlyTheTenDigitCodes) {
    for (std::int32_t ch = 0; ch < 256; ++ch) {
        EXPECT_EQ(ch >= 0x30 && ch <= 0x39, IsDigitChar(ch)) << ch;
    }
}

// Two flags instead of one, because a character can be in neither set, as digits, spaces and
// accented letters are.
struct MembershipRow {
    const char* name;
    bool expectedConsonant;
    bool expectedVowel;
    std::int32_t ch;
};

class MembershipTest : public testing::TestWithParam<MembershipRow> {};

TEST_P(MembershipTest, BelongsToTheSets) {
    const MembershipRow& row = GetParam();
    EXPECT_EQ(row.expectedConsonant, IsConsonant(row.ch));
    EXPECT_EQ(row.expectedVowel, IsVowel(row.ch));
}

// Y counts as a consonant in both cases. The zero row matters for sets kept as C strings: a strchr
// search also finds the terminator and would report 0 as a member. 'B' + 0x100 must not match
// either, although its low byte is 'B'.
INSTANTIATE_TEST_SUITE_P(Cases, MembershipTest,
                         testing::Values(MembershipRow{"UpperY", true, false, 'Y'},
                                         MembershipRow{"LowerY", true, false, 'y'},
                                         MembershipRow{"UpperB", true, false, 'B'},
                                         MembershipRow{"LowerZ", true, false, 'z'},
                                         MembershipRow{"UpperA", false, true, 'A'},
                                         MembershipRow{"LowerU", false, true, 'u'},
                                         MembershipRow{"DigitSeven", false, false, '7'},
                                         MembershipRow{"Space", false, false, ' '},
                                         MembershipRow{"Apostrophe", false, false, '\''},
                                         MembershipRow{"UUmlaut", false, false, 0x81},
                                         MembershipRow{"EAcute", false, false, 0x82},
                                         MembershipRow{"AUmlaut", false, false, 0x8E},
                                         MembershipRow{"TerminatingZero", false, false, 0},
                                         MembershipRow{"UpperBPlus256", false, false, 'B' + 0x100}),
                         testsupport::RowName());

TEST(LetterSets, EveryLetterIsConsonantOrVowelAndNothingElseIs) {
    for (std::int32_t ch = 0; ch < 256; ++ch) {
        const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
        // On two bools, != is true when exactly one of them is. For a non-letter it is false both
        // when neither set matches and when both do, so the next check is needed to rule out
        // membership of both.
        EXPECT_EQ(letter, IsConsonant(ch) != IsVowel(ch)) << ch;
        EXPECT_FALSE(IsConsonant(ch) && IsVowel(ch)) << ch;
    }
    // The sizes count both cases: 21 consonants twice is 42 and five vowels twice is 10, together
    // the 52 letters. A letter listed twice would not change any membership result, but it would
    // show here.
    EXPECT_EQ(42u, std::string_view(pszConsonants).size());
    EXPECT_EQ(10u, std::string_view(pszVowels).size());
}

} // namespace
