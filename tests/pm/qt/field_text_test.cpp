// Text from the desktop brought to an entry field's form: composed, every
// character of code page 850 kept, every run of other characters and of
// control codes one substitute, and the limit applied to the converted text.
#include "engine/letter_values.h"
#include "pm/dos/codepage.h"
#include "pm/qt/field_text.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

namespace pm::qt {
namespace {

struct TextRow {
    const char* name;
    QString expected;
    QString input;
};

void PrintTo(const TextRow& row, std::ostream* out) {
    *out << row.name;
}

class FieldTextTest : public testing::TestWithParam<TextRow> {};

TEST_P(FieldTextTest, IsWhatTheFieldHolds) {
    const TextRow& row = GetParam();
    const QString converted = fieldText(row.input);
    EXPECT_EQ(row.expected.toStdU16String(), converted.toStdU16String());
    // Converting again changes nothing: what the field shows is its form.
    EXPECT_EQ(converted.toStdU16String(), fieldText(converted).toStdU16String());
}

const QString nul(QChar(u'\0'));

INSTANTIATE_TEST_SUITE_P(
    Rows, FieldTextTest,
    testing::Values(
        TextRow{"Empty", QString(), QString()},
        TextRow{"AsciiStays", QStringLiteral("red fox"), QStringLiteral("red fox")},
        TextRow{"CodePageCharactersStay", QStringLiteral("½ ß Æ ü ñ"), QStringLiteral("½ ß Æ ü ñ")},
        TextRow{"EuroSignIsTheSubstitute", QStringLiteral("a?b"), QStringLiteral("a€b")},
        TextRow{"OmegaIsTheSubstitute", QStringLiteral("?"), QStringLiteral("Ω")},
        TextRow{"EachForeignWordIsOneSubstitute", QStringLiteral("? ? ?"),
                QStringLiteral("Ωμέγα 日本 😀")},
        TextRow{"SurrogatePairIsOneSubstitute", QStringLiteral("a?b"), QStringLiteral("a😀b")},
        TextRow{"LoneSurrogateIsTheSubstitute", QStringLiteral("a?b"),
                QStringLiteral("a") + QChar(u'\xD83D') + QStringLiteral("b")},
        TextRow{"DecomposedAcuteComposes", QStringLiteral("José"), QStringLiteral("Jose\u0301")},
        TextRow{"AngstromSignIsRingA", QStringLiteral("Å"), QStringLiteral("\u212B")},
        TextRow{"MarkWithoutComposedFormIsTheSubstitute", QStringLiteral("q?"),
                QStringLiteral("q\u0301")},
        TextRow{"NulInTheMiddleIsTheSubstitute", QStringLiteral("red? fox"),
                QStringLiteral("red") + nul + QStringLiteral(" fox")},
        TextRow{"ControlCodesAreTheSubstitute", QStringLiteral("a?b?c?"),
                QStringLiteral("a\x01\x1B"
                               "b\x7F"
                               "c\u0085")},
        TextRow{"WhiteSpaceCodesStay",
                QStringLiteral("a\tb\nc\x0B"
                               "d\x0C"
                               "e\rf g"),
                QStringLiteral("a\tb\nc\x0B"
                               "d\x0C"
                               "e\rf g")},
        TextRow{"ControlAndForeignRunIsOneSubstitute", QStringLiteral("a?b"),
                QStringLiteral("a") + nul + QStringLiteral("€\x01日b")},
        TextRow{"SubstituteStandsWhereTheRunStood", QStringLiteral("?red? ?"),
                QStringLiteral("ΩΩred€ 😀😀")}),
    testsupport::RowName());

TEST(FieldText, EveryCharacterOfTheCodePageRoundTrips) {
    for (int code = 0; code < 256; ++code) {
        const char32_t c = unicodeFromProcessCp(static_cast<unsigned char>(code));
        const QString one = QString::fromUcs4(&c, 1);
        const bool control = (code < 0x20 && !(code >= 0x09 && code <= 0x0D)) || code == 0x7F;
        const QString expected = control ? QString(QChar(kSubstitute)) : one;
        EXPECT_EQ(expected.toStdU16String(), fieldText(one).toStdU16String()) << "code " << code;
        // The code page round trip of what the field keeps.
        unsigned char back = 0;
        ASSERT_TRUE(processCpFromUnicode(fieldText(one)[0].unicode(), back)) << "code " << code;
        EXPECT_EQ(control ? static_cast<unsigned char>('?') : code, back) << "code " << code;
    }
}

TEST(FieldText, SubstituteCountsNothingAndSplitsNoWord) {
    // The substitute is a code-page character that is neither letter,
    // digit nor white space: the letter tables give it 0 and it joins the
    // characters around it into one word.
    unsigned char code = 0;
    ASSERT_TRUE(processCpFromUnicode(kSubstitute, code));
    EXPECT_EQ(0, LetterValue(code, LETTER_TABLE_CHALDEAN));
    EXPECT_EQ(0, LetterValue(code, LETTER_TABLE_PYTHAGOREAN));
    EXPECT_FALSE(IsWhiteSpaceChar(code));
}

struct EditRow {
    const char* name;
    FieldEdit expected;
    QString text;
    qsizetype cursor;
    qsizetype limit;
};

void PrintTo(const EditRow& row, std::ostream* out) {
    *out << row.name;
}

class ConformEditTest : public testing::TestWithParam<EditRow> {};

TEST_P(ConformEditTest, ConvertsThenCutsBeforeTheCursor) {
    const EditRow& row = GetParam();
    const FieldEdit edit = conformEdit(row.text, row.cursor, row.limit);
    EXPECT_EQ(row.expected.text.toStdU16String(), edit.text.toStdU16String());
    EXPECT_EQ(row.expected.cursor, edit.cursor);
}

QString times(qsizetype n, const QString& s) {
    return s.repeated(n);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ConformEditTest,
    testing::Values(
        EditRow{
            "PlainTypingIsUnchanged", {QStringLiteral("John"), 4}, QStringLiteral("John"), 4, 255},
        EditRow{"LimitCountsTheConvertedText",
                {QStringLiteral("? red fox"), 9},
                times(250, QStringLiteral("Ω")) + QStringLiteral(" red fox"),
                258,
                255},
        EditRow{"ConvertedTextOverTheLimitLosesItsEnd",
                {times(250, QStringLiteral("a")) + QStringLiteral("? red"), 255},
                times(250, QStringLiteral("a")) + times(10, QStringLiteral("Ω")) +
                    QStringLiteral(" red fox"),
                268,
                255},
        EditRow{"PasteIntoTheMiddleIsCutToTheRoomLeft",
                {QStringLiteral("abcXXXXdef"), 7},
                QStringLiteral("abcXXXXXXXXXdef"),
                12,
                10},
        EditRow{"TypingIntoAFullFieldAddsNothing",
                {times(10, QStringLiteral("a")), 3},
                QStringLiteral("aaabaaaaaaa"),
                4,
                10},
        EditRow{"SubstituteIntoAFullFieldAddsNothing",
                {times(10, QStringLiteral("a")), 10},
                times(10, QStringLiteral("a")) + QStringLiteral("😀"),
                12,
                10},
        EditRow{"TypedMarkComposesWithTheLetterBefore",
                {QStringLiteral("José!"), 4},
                QStringLiteral("Jose\u0301!"),
                5,
                255},
        EditRow{"TypedOmegaShowsTheSubstitute",
                {QStringLiteral("a?b"), 2},
                QStringLiteral("aΩb"),
                2,
                255},
        EditRow{"CursorBeyondTheTextIsItsEnd",
                {QStringLiteral("ab"), 2},
                QStringLiteral("ab"),
                9,
                255}),
    testsupport::RowName());

} // namespace
} // namespace pm::qt
