#include "pm/qt/field_text.h"

#include "pm/dos/codepage.h"

#include <algorithm>

namespace pm::qt {
namespace {

bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20;
}

// A character the field keeps as it is: one the code page has that is not
// a control code; the white-space codes split words and stay.
bool isKept(char32_t c) {
    if (isWhiteSpace(c)) {
        return true;
    }
    if (c < 0x20 || c == 0x7F) {
        return false;
    }
    return isRepresentable(c);
}

} // namespace

QString fieldText(const QString& text) {
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QString out;
    out.reserve(composed.size());
    bool inRun = false;
    for (qsizetype i = 0; i < composed.size(); ++i) {
        char32_t c = composed[i].unicode();
        if (composed[i].isHighSurrogate() && i + 1 < composed.size() &&
            composed[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(composed[i], composed[i + 1]);
            ++i;
        }
        // A lone surrogate is no character of any code page: isKept says no.
        if (isKept(c)) {
            out.append(QChar(char16_t(c)));
            inRun = false;
        } else if (!inRun) {
            out.append(QChar(kSubstitute));
            inRun = true;
        }
    }
    return out;
}

FieldEdit conformEdit(const QString& text, qsizetype cursor, qsizetype limit) {
    cursor = std::clamp<qsizetype>(cursor, 0, text.size());
    QString before = fieldText(text.left(cursor));
    QString after = fieldText(text.mid(cursor));
    qsizetype excess = before.size() + after.size() - std::max<qsizetype>(limit, 0);
    if (excess > 0) {
        const qsizetype fromBefore = std::min(excess, before.size());
        before.chop(fromBefore);
        excess -= fromBefore;
        after.chop(excess);
    }
    return {before + after, before.size()};
}

} // namespace pm::qt
