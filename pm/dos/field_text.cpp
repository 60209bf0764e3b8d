#include "pm/dos/field_text.h"

#include "pm/dos/codepage.h"

#include <algorithm>

namespace pm {
namespace {

bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20;
}

bool isHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}

bool isLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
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

std::u16string fieldText(std::u16string_view text, ComposeText compose) {
    const std::u16string composed = compose(text);
    std::u16string out;
    out.reserve(composed.size());
    bool inRun = false;
    for (std::size_t i = 0; i < composed.size(); ++i) {
        char32_t c = composed[i];
        if (isHighSurrogate(composed[i]) && i + 1 < composed.size() &&
            isLowSurrogate(composed[i + 1])) {
            c = 0x10000 + ((char32_t(composed[i]) - 0xD800) << 10) +
                (char32_t(composed[i + 1]) - 0xDC00);
            ++i;
        }
        // A lone surrogate is no character of any code page: isKept says no.
        if (isKept(c)) {
            out.push_back(char16_t(c));
            inRun = false;
        } else if (!inRun) {
            out.push_back(kFieldSubstitute);
            inRun = true;
        }
    }
    return out;
}

FieldEdit conformEdit(std::u16string_view text, std::size_t cursor, std::size_t limit,
                      ComposeText compose) {
    cursor = std::min(cursor, text.size());
    std::u16string before = fieldText(text.substr(0, cursor), compose);
    std::u16string after = fieldText(text.substr(cursor), compose);
    if (before.size() + after.size() > limit) {
        std::size_t excess = before.size() + after.size() - limit;
        const std::size_t fromBefore = std::min(excess, before.size());
        before.resize(before.size() - fromBefore);
        excess -= fromBefore;
        after.resize(after.size() - excess);
    }
    const std::size_t at = before.size();
    return {before + after, at};
}

} // namespace pm
