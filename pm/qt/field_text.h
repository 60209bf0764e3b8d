// Text that comes into an entry field from the desktop (typed, pasted,
// dropped, committed by an input method) brought to what the field holds,
// so that the field shows exactly the text the model keeps and the program
// analyses, and copying out of it gives that text back.
//
// The text is first put into canonical composition (NFC), so a decomposed
// "e" + U+0301 is the "é" of the code page. Then every character with a
// code in the process code page takes it. A run of characters without one,
// and of control codes other than the six white-space codes (0x09 to 0x0D,
// 0x20), becomes one kSubstitute: it counts nothing and splits no word, and
// the user sees that something came in that does not count. A NUL in the
// middle of a pasted text therefore cannot end the model's text early.
//
// Pure functions over QString: no widget, no model.
#pragma once

#include <QString>

namespace pm::qt {

/// What a run of characters the field cannot hold becomes.
inline constexpr char16_t kSubstitute = u'?';

/// `text` as the field holds it: every character in the process code page
/// (one UTF-16 unit each), none of them a control code other than white space.
QString fieldText(const QString& text);

struct FieldEdit {
    QString text;
    qsizetype cursor = 0;
    friend bool operator==(const FieldEdit&, const FieldEdit&) = default;
};

/// An edit of the field as the line edit made it, with the cursor at
/// `cursor`: each side of the cursor brought to the field's form, then cut
/// to `limit` characters. The cut takes what lies just before the cursor
/// first, because typed, pasted and dropped text ends there; so the limit
/// counts the converted text and an edit adds at most the room left.
FieldEdit conformEdit(const QString& text, qsizetype cursor, qsizetype limit);

} // namespace pm::qt
