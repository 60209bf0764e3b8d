/*
 * Adapts the host-independent field conversion to QString: text goes in as a view over the
 * QString's own storage, with Qt's composition as the composer, and comes back as a new QString.
 */
#include "pm/qt/field_text.h"

#include <algorithm>

namespace pm::qt {
namespace {

QString toQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

std::u16string_view view(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

} // namespace

std::u16string composeNfc(std::u16string_view text) {
    return toQString(text).normalized(QString::NormalizationForm_C).toStdU16String();
}

QString fieldText(const QString& text) {
    return toQString(pm::fieldText(view(text), composeNfc));
}

FieldEdit conformEdit(const QString& text, qsizetype cursor, qsizetype limit) {
    // Both values are clamped before the cast to size_t: a cursor of -1 becomes 0, and a limit of
    // -1 becomes 0, not a huge unsigned number.
    const pm::FieldEdit edit =
        pm::conformEdit(view(text), std::size_t(std::clamp<qsizetype>(cursor, 0, text.size())),
                        std::size_t(std::max<qsizetype>(limit, 0)), composeNfc);
    return {toQString(edit.text), qsizetype(edit.cursor)};
}

} // namespace pm::qt
