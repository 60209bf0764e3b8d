// The Qt host's conversion of text coming into an entry field: every row of
// the shared table (tests/pm/field_text_rows.h) through Qt's composition and
// the QString wrapper the line edits use, and the code page's characters
// through Qt's composition unchanged.
#include "pm/dos/codepage.h"
#include "pm/qt/field_text.h"
#include "support/row_name.h"
#include "tests/pm/field_text_rows.h"

#include <gtest/gtest.h>

namespace pm::qt {
namespace {

using field_text_rows::EditRow;
using field_text_rows::TextRow;

QString q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

class FieldTextTest : public testing::TestWithParam<TextRow> {};

TEST_P(FieldTextTest, IsWhatTheFieldHolds) {
    const TextRow& row = GetParam();
    const QString converted = fieldText(q(row.input));
    EXPECT_EQ(row.expected, converted.toStdU16String());
    // Converting again changes nothing: what the field shows is its form.
    EXPECT_EQ(converted.toStdU16String(), fieldText(converted).toStdU16String());
}

INSTANTIATE_TEST_SUITE_P(Rows, FieldTextTest, testing::ValuesIn(field_text_rows::textRows()),
                         testsupport::RowName());

class ConformEditTest : public testing::TestWithParam<EditRow> {};

TEST_P(ConformEditTest, ConvertsThenCutsBeforeTheCursor) {
    const EditRow& row = GetParam();
    const FieldEdit edit = conformEdit(q(row.text), qsizetype(row.cursor), qsizetype(row.limit));
    EXPECT_EQ(row.expectedText, edit.text.toStdU16String());
    EXPECT_EQ(qsizetype(row.expectedCursor), edit.cursor);
}

INSTANTIATE_TEST_SUITE_P(Rows, ConformEditTest, testing::ValuesIn(field_text_rows::editRows()),
                         testsupport::RowName());

TEST(FieldText, CodePageCharactersSurviveQtsComposition) {
    for (int code = 0x20; code < 256; ++code) {
        const char32_t c = unicodeFromProcessCp(static_cast<unsigned char>(code));
        const std::u16string one(1, char16_t(c));
        EXPECT_EQ(one, composeNfc(one)) << "code " << code;
    }
}

TEST(FieldText, NegativeLimitHoldsNothing) {
    EXPECT_EQ((FieldEdit{QString(), 0}), conformEdit(QStringLiteral("abc"), 2, -1));
}

} // namespace
} // namespace pm::qt
