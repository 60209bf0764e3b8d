// The Qt host's side of bringing text into an entry field's form: Qt's own
// canonical composition (QString::normalized) handed to the layer's
// host-independent conversion (pm/dos/field_text.h), over QString.
//
// Pure functions over QString: no widget, no model.
#pragma once

#include "pm/dos/field_text.h"

#include <QString>

namespace pm::qt {

inline constexpr char16_t kSubstitute = kFieldSubstitute;

/// Qt's canonical composition (NFC), as the conversion's composer.
std::u16string composeNfc(std::u16string_view text);

/// `text` as the field holds it (pm::fieldText with Qt's composition).
QString fieldText(const QString& text);

struct FieldEdit {
    QString text;
    qsizetype cursor = 0;
    friend bool operator==(const FieldEdit&, const FieldEdit&) = default;
};

/// pm::conformEdit over QString; a negative limit holds nothing.
FieldEdit conformEdit(const QString& text, qsizetype cursor, qsizetype limit);

} // namespace pm::qt
