// The one table of what text coming into an entry field becomes, shared by
// the tests of every host: the host-independent conversion's own test
// (tests/pm/dos), the Qt host's (tests/pm/qt, with Qt's composition) and the
// web host's (tests/web, written out as JSON and typed into the page).
//
// Rows whose input is not yet in composed form say so (needsComposition):
// only a real composer can pass them.
#pragma once

#include <cstddef>
#include <ostream>
#include <span>
#include <string>

namespace pm::field_text_rows {

struct TextRow {
    const char* name;
    std::u16string expected;
    std::u16string input;
    bool needsComposition = false;
};

struct EditRow {
    const char* name;
    std::u16string expectedText;
    std::size_t expectedCursor;
    std::u16string text;
    std::size_t cursor;
    std::size_t limit;
    bool needsComposition = false;
};

// GoogleTest names a failing row by its name.
inline void PrintTo(const TextRow& row, std::ostream* out) {
    *out << row.name;
}
inline void PrintTo(const EditRow& row, std::ostream* out) {
    *out << row.name;
}

inline std::u16string times(std::size_t n, std::u16string_view s) {
    std::u16string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

inline std::span<const TextRow> textRows() {
    using namespace std::string_literals;
    static const TextRow rows[] = {
        {"Empty", u"", u""},
        {"AsciiStays", u"red fox", u"red fox"},
        {"CodePageCharactersStay", u"½ ß Æ ü ñ", u"½ ß Æ ü ñ"},
        {"EuroSignIsTheSubstitute", u"a?b", u"a€b"},
        {"OmegaIsTheSubstitute", u"?", u"Ω"},
        {"EachForeignWordIsOneSubstitute", u"? ? ?", u"Ωμέγα 日本 😀"},
        {"SurrogatePairIsOneSubstitute", u"a?b", u"a😀b"},
        {"LoneSurrogateIsTheSubstitute", u"a?b",
         u"a\xD83D"
         u"b"s},
        {"DecomposedAcuteComposes", u"José", u"Jose\u0301", true},
        {"AngstromSignIsRingA", u"Å", u"\u212B", true},
        {"MarkWithoutComposedFormIsTheSubstitute", u"q?", u"q\u0301"},
        {"NulInTheMiddleIsTheSubstitute", u"red? fox", u"red\0 fox"s},
        {"ControlCodesAreTheSubstitute", u"a?b?c?",
         u"a\x01\x1B"
         u"b\x7F"
         u"c\u0085"},
        {"WhiteSpaceCodesStay",
         u"a\tb\nc\x0B"
         u"d\x0C"
         u"e\rf g",
         u"a\tb\nc\x0B"
         u"d\x0C"
         u"e\rf g"},
        {"ControlAndForeignRunIsOneSubstitute", u"a?b", u"a\0€\x01日b"s},
        {"SubstituteStandsWhereTheRunStood", u"?red? ?", u"ΩΩred€ 😀😀"},
    };
    return rows;
}

inline std::span<const EditRow> editRows() {
    static const EditRow rows[] = {
        {"PlainTypingIsUnchanged", u"John", 4, u"John", 4, 255},
        {"LimitCountsTheConvertedText", u"? red fox", 9, times(250, u"Ω") + u" red fox", 258, 255},
        {"ConvertedTextOverTheLimitLosesItsEnd", times(250, u"a") + u"? red", 255,
         times(250, u"a") + times(10, u"Ω") + u" red fox", 268, 255},
        {"PasteIntoTheMiddleIsCutToTheRoomLeft", u"abcXXXXdef", 7, u"abcXXXXXXXXXdef", 12, 10},
        {"TypingIntoAFullFieldAddsNothing", times(10, u"a"), 3, u"aaabaaaaaaa", 4, 10},
        {"SubstituteIntoAFullFieldAddsNothing", times(10, u"a"), 10, times(10, u"a") + u"😀", 12,
         10},
        {"TypedMarkComposesWithTheLetterBefore", u"José!", 4, u"Jose\u0301!", 5, 255, true},
        {"TypedOmegaShowsTheSubstitute", u"a?b", 2, u"aΩb", 2, 255},
        {"CursorBeyondTheTextIsItsEnd", u"ab", 2, u"ab", 9, 255},
    };
    return rows;
}

} // namespace pm::field_text_rows
