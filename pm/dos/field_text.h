// Text that comes into an entry field from a host (typed, pasted, dropped,
// committed by an input method) brought to what the field holds, so that the
// field shows exactly the text the model keeps and the program analyses, and
// copying out of it gives that text back. Every host of the layer uses it on
// its toolkit's UTF-16 text (Qt's QString, the browser's strings).
//
// The text is first put into canonical composition (NFC), so a decomposed
// "e" + U+0301 is the "é" of the code page. Composition needs the Unicode
// tables, which each host's toolkit already carries: the host passes its own
// composer (ComposeText) and this code does the rest. Then every character
// with a code in the process code page takes it. A run of characters without
// one, and of control codes other than the six white-space codes (0x09 to
// 0x0D, 0x20), becomes one kFieldSubstitute: it counts nothing and splits no
// word, and the user sees that something came in that does not count. A NUL
// in the middle of a pasted text therefore cannot end the model's text early.
//
// Pure functions over UTF-16: no widget, no model, no toolkit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pm {

/// What a run of characters the field cannot hold becomes.
inline constexpr char16_t kFieldSubstitute = u'?';

/// The host's canonical composition (NFC) of UTF-16 text.
using ComposeText = std::u16string (*)(std::u16string_view text);

/// `text`, composed by `compose`, as the field holds it: every character in
/// the process code page (one UTF-16 unit each), none of them a control code
/// other than white space.
std::u16string fieldText(std::u16string_view text, ComposeText compose);

struct FieldEdit {
    std::u16string text;
    std::size_t cursor = 0;
    friend bool operator==(const FieldEdit&, const FieldEdit&) = default;
};

/// An edit of the field as the host's editor made it, with the cursor at
/// `cursor` (in UTF-16 units): each side of the cursor brought to the
/// field's form, then cut to `limit` characters. The cut takes what lies
/// just before the cursor first, because typed, pasted and dropped text ends
/// there; so the limit counts the converted text and an edit adds at most
/// the room left.
FieldEdit conformEdit(std::u16string_view text, std::size_t cursor, std::size_t limit,
                      ComposeText compose);

} // namespace pm
