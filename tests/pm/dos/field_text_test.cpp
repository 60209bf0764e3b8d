// The host-independent conversion of text coming into an entry field: the
// shared table (tests/pm/field_text_rows.h) with rows already in composed
// form, every code of the code page, and the composer applied to each side
// of the cursor. The rows that need a real composer run in each host's tests.
#include "engine/letter_values.h"
#include "pm/dos/codepage.h"
#include "pm/dos/field_text.h"
#include "support/row_name.h"
#include "tests/pm/field_text_rows.h"

#include <gtest/gtest.h>
#include <vector>

namespace pm {
namespace {

using field_text_rows::EditRow;
using field_text_rows::TextRow;

std::u16string asGiven(std::u16string_view text) {
    return std::u16string(text);
}

// A composer that knows one composition, so that a test can see where the
// conversion composes.
std::u16string composeAcuteE(std::u16string_view text) {
    std::u16string out(text);
    for (std::size_t at = out.find(u"e\u0301"); at != std::u16string::npos;
         at = out.find(u"e\u0301", at)) {
        out.replace(at, 2, u"é");
    }
    return out;
}

// The rows that a composer which changes nothing passes.
template <typename Row>
std::vector<Row> composedRows(std::span<const Row> rows) {
    std::vector<Row> out;
    for (const Row& row : rows) {
        if (!row.needsComposition) {
            out.push_back(row);
        }
    }
    return out;
}

class FieldTextTest : public testing::TestWithParam<TextRow> {};

TEST_P(FieldTextTest, IsWhatTheFieldHolds) {
    const TextRow& row = GetParam();
    const std::u16string converted = fieldText(row.input, asGiven);
    EXPECT_EQ(row.expected, converted);
    // Converting again changes nothing: what the field shows is its form.
    EXPECT_EQ(converted, fieldText(converted, asGiven));
}

INSTANTIATE_TEST_SUITE_P(Rows, FieldTextTest,
                         testing::ValuesIn(composedRows(field_text_rows::textRows())),
                         testsupport::RowName());

class ConformEditTest : public testing::TestWithParam<EditRow> {};

TEST_P(ConformEditTest, ConvertsThenCutsBeforeTheCursor) {
    const EditRow& row = GetParam();
    const FieldEdit edit = conformEdit(row.text, row.cursor, row.limit, asGiven);
    EXPECT_EQ(row.expectedText, edit.text);
    EXPECT_EQ(row.expectedCursor, edit.cursor);
}

INSTANTIATE_TEST_SUITE_P(Rows, ConformEditTest,
                         testing::ValuesIn(composedRows(field_text_rows::editRows())),
                         testsupport::RowName());

TEST(FieldText, ComposesBeforeConverting) {
    EXPECT_EQ(u"José", fieldText(u"Jose\u0301", composeAcuteE));
    // Without composition the mark is a character the code page lacks.
    EXPECT_EQ(u"Jose?", fieldText(u"Jose\u0301", asGiven));
}

TEST(FieldText, EachSideOfTheCursorIsComposedOnItsOwn) {
    // The cursor between the letter and its mark: the mark after the cursor
    // has no letter on its side, so it is a substitute, and the cursor stays
    // between the two.
    EXPECT_EQ((FieldEdit{u"e?x", 1}), conformEdit(u"e\u0301x", 1, 255, composeAcuteE));
    EXPECT_EQ((FieldEdit{u"éx", 1}), conformEdit(u"e\u0301x", 2, 255, composeAcuteE));
}

TEST(FieldText, EveryCharacterOfTheCodePageRoundTrips) {
    for (int code = 0; code < 256; ++code) {
        const char32_t c = unicodeFromProcessCp(static_cast<unsigned char>(code));
        ASSERT_LT(c, 0x10000u) << "code " << code;
        const std::u16string one(1, char16_t(c));
        const bool control = (code < 0x20 && !(code >= 0x09 && code <= 0x0D)) || code == 0x7F;
        const std::u16string expected = control ? std::u16string(1, kFieldSubstitute) : one;
        const std::u16string converted = fieldText(one, asGiven);
        EXPECT_EQ(expected, converted) << "code " << code;
        // The code page round trip of what the field keeps.
        unsigned char back = 0;
        ASSERT_TRUE(processCpFromUnicode(converted[0], back)) << "code " << code;
        EXPECT_EQ(control ? static_cast<unsigned char>('?') : code, back) << "code " << code;
    }
}

TEST(FieldText, SubstituteCountsNothingAndSplitsNoWord) {
    // The substitute is a code-page character that is neither letter,
    // digit nor white space: the letter tables give it 0 and it joins the
    // characters around it into one word.
    unsigned char code = 0;
    ASSERT_TRUE(processCpFromUnicode(kFieldSubstitute, code));
    EXPECT_EQ(0, LetterValue(code, LETTER_TABLE_CHALDEAN));
    EXPECT_EQ(0, LetterValue(code, LETTER_TABLE_PYTHAGOREAN));
    EXPECT_FALSE(IsWhiteSpaceChar(code));
}

} // namespace
} // namespace pm
