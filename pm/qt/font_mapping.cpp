/*
 * Turns a "points.face" text into a QFont in two steps: parsing splits it into a FontRequest, then
 * an installed family is chosen for that request. fontFromNameSize runs both steps once for each
 * text and keeps the result. The fitting functions start from a finished QFont and look for a
 * narrower or smaller variant by measuring texts. The set of installed families and the font cache
 * are function-local statics, filled on use and not refreshed, so a family installed while the
 * program runs is not noticed.
 */
#include "pm/qt/font_mapping.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <unordered_map>

namespace pm::qt {
namespace {

// Folds only A to Z, independent of the locale; other bytes must match exactly.
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    return s;
}

// The classic face names and what kind of face stands in for them.
struct KnownFace {
    std::string_view name;
    FaceKind kind;
};
constexpr std::array kKnownFaces{
    KnownFace{"WarpSans", FaceKind::SansSerif},
    KnownFace{"Helv", FaceKind::SansSerif},
    KnownFace{"Helvetica", FaceKind::SansSerif},
    KnownFace{"System Proportional", FaceKind::SansSerif},
    KnownFace{"Tms Rmn", FaceKind::Serif},
    KnownFace{"Times New Roman", FaceKind::Serif},
    KnownFace{"Times", FaceKind::Serif},
    KnownFace{"Courier", FaceKind::Monospace},
    KnownFace{"System Monospaced", FaceKind::Monospace},
};

// Whole names are compared, in any letter case: "COURIER" is monospace, while a name that is not
// in the table counts as sans-serif.
FaceKind kindOf(std::string_view face) {
    for (const auto& known : kKnownFaces) {
        if (equalsNoCase(known.name, face)) {
            return known.kind;
        }
    }
    return FaceKind::SansSerif;
}

// Installed families tried in order for each kind; the metric-compatible
// Liberation faces come first because the classic layouts were made for
// narrow faces.
const std::array<const char*, 3>& candidatesFor(FaceKind kind) {
    static const std::array<const char*, 3> sans{"Liberation Sans", "DejaVu Sans", "Sans Serif"};
    static const std::array<const char*, 3> serif{"Liberation Serif", "DejaVu Serif", "Serif"};
    static const std::array<const char*, 3> mono{"Liberation Mono", "DejaVu Sans Mono",
                                                 "Monospace"};
    switch (kind) {
    case FaceKind::SansSerif:
        return sans;
    case FaceKind::Serif:
        return serif;
    case FaceKind::Monospace:
        return mono;
    }
    return sans;
}

QFont::StyleHint hintFor(FaceKind kind) {
    switch (kind) {
    case FaceKind::SansSerif:
        return QFont::SansSerif;
    case FaceKind::Serif:
        return QFont::Serif;
    case FaceKind::Monospace:
        return QFont::Monospace;
    }
    return QFont::SansSerif;
}

// Exact names of installed families. QFontDatabase::hasFamily() would also
// resolve aliases through fontconfig, which costs milliseconds per name;
// the classic face names are never aliases here.
bool isInstalled(const QString& family) {
    static const QSet<QString> installed = [] {
        const QStringList families = QFontDatabase::families();
        return QSet<QString>(families.begin(), families.end());
    }();
    return installed.contains(family);
}

} // namespace

FontRequest parseFontNameSize(std::string_view text) {
    FontRequest request;
    const auto dot = text.find('.');
    int points = 0;
    // The number must reach exactly to the dot: for "9a.Helv" from_chars stops at the "a", so the
    // text is malformed. An overflowing number leaves points at 0, which the range check rejects.
    if (dot == std::string_view::npos || dot == 0 ||
        std::from_chars(text.data(), text.data() + dot, points).ptr != text.data() + dot ||
        points <= 0 || points > 200 || trim(text.substr(dot + 1)).empty()) {
        // The size, kind and styles keep FontRequest's defaults, so this is 9 points, sans-serif,
        // plain.
        request.face = "WarpSans";
        return request;
    }
    request.points = points;
    std::string_view face = trim(text.substr(dot + 1));
    // Style words trail the face name: "Times New Roman Bold Italic".
    for (bool changed = true; changed;) {
        // Passes repeat until one removes nothing, so the style words may come in either order.
        // "Times New Roman Bold Italic" loses " Italic" in the first pass and " Bold" in the
        // second.
        changed = false;
        for (std::string_view word : {std::string_view(" Bold"), std::string_view(" Italic")}) {
            // Strictly longer, so a face name always remains: in "9. Bold" the trimmed face is
            // "Bold", shorter than " Bold", and stays a name.
            if (face.size() > word.size() &&
                equalsNoCase(face.substr(face.size() - word.size()), word)) {
                (word == " Bold" ? request.bold : request.italic) = true;
                face = trim(face.substr(0, face.size() - word.size()));
                changed = true;
            }
        }
    }
    // The face is a view into the caller's text and is valid only as long as that text. The kind
    // is looked up after the style words are gone, so that "Courier Bold" is found as "Courier".
    request.face = face;
    request.kind = kindOf(face);
    return request;
}

QFont fontForRequest(const FontRequest& request) {
    QFont font;
    const QString face = QString::fromLatin1(request.face.data(), qsizetype(request.face.size()));
    QString family;
    if (isInstalled(face)) {
        family = face;
    } else {
        for (const char* candidate : candidatesFor(request.kind)) {
            if (isInstalled(QString::fromLatin1(candidate))) {
                family = QString::fromLatin1(candidate);
                break;
            }
        }
    }
    if (family.isEmpty()) {
        // With no candidate installed, the last, generic name is left to Qt's own font matching,
        // guided by the style hint set below.
        family = QString::fromLatin1(candidatesFor(request.kind).back());
    }
    font.setFamily(family);
    font.setStyleHint(hintFor(request.kind));
    // 9 points become 12 pixels; 10 points become 13.33, rounded to 13. Setting pixels also gives
    // sharedFittingFont a positive pixelSize() to count down from.
    font.setPixelSize(int(std::lround(request.points * 96.0 / 72.0)));
    font.setBold(request.bold);
    font.setItalic(request.italic);
    return font;
}

QFont fontFromNameSize(std::string_view fontNameSize) {
    // Finding a family asks fontconfig to resolve aliases, which is slow
    // enough to show in the start-up time: each name is mapped once.
    static std::unordered_map<std::string, QFont> mapped;
    const std::string key(fontNameSize);
    auto found = mapped.find(key);
    if (found == mapped.end()) {
        found = mapped.emplace(key, fontForRequest(parseFontNameSize(fontNameSize))).first;
    }
    return found->second;
}

QFont condensedFont(const QFont& font) {
    const QString family = font.family();
    const char* condensed = nullptr;
    // The prefix also matches "Liberation Sans Narrow", which then maps to itself. The DejaVu
    // names are compared whole, so their condensed families fall through and come back unchanged.
    if (family.startsWith(QLatin1String("Liberation Sans"))) {
        condensed = "Liberation Sans Narrow";
    } else if (family == QLatin1String("DejaVu Sans")) {
        condensed = "DejaVu Sans Condensed";
    } else if (family == QLatin1String("DejaVu Serif")) {
        condensed = "DejaVu Serif Condensed";
    }
    if (condensed == nullptr || !isInstalled(QString::fromLatin1(condensed))) {
        return font;
    }
    QFont narrow = font;
    narrow.setFamily(QString::fromLatin1(condensed));
    return narrow;
}

QFont fittingFont(const QFont& font, const QString& text, int width) {
    if (QFontMetrics(font).horizontalAdvance(text) <= width) {
        return font;
    }
    const QFont narrow = condensedFont(font);
    // The condensed face wins whenever it is narrower, even if the text still overruns the width.
    // Without a condensed face both advances are equal and the original font is kept.
    return QFontMetrics(narrow).horizontalAdvance(text) < QFontMetrics(font).horizontalAdvance(text)
               ? narrow
               : font;
}

QFont sharedFittingFont(const QFont& font, std::span<const TextInBox> texts) {
    const auto allFit = [&](const QFont& candidate) {
        const QFontMetrics metrics(candidate);
        return std::all_of(texts.begin(), texts.end(), [&](const TextInBox& box) {
            return metrics.horizontalAdvance(box.text) <= box.width;
        });
    };
    if (allFit(font)) {
        return font;
    }
    QFont candidate = condensedFont(font);
    // A font sized in points reports a pixelSize() of -1, so there is nothing to count down from
    // and the condensed face is the last resort.
    if (allFit(candidate) || font.pixelSize() <= 0) {
        return candidate;
    }
    // Smaller than three quarters of its size a label is harder to read than
    // a label that runs a little past its box.
    const int smallest = std::max(1, (font.pixelSize() * 3 + 3) / 4);
    // Adding 3 rounds the lower bound up: 12 pixels give 39 / 4 = 9, so 11, 10 and 9 are tried. If
    // none fits, the candidate leaves the loop at the smallest size tried.
    for (int size = font.pixelSize() - 1; size >= smallest; --size) {
        candidate.setPixelSize(size);
        if (allFit(candidate)) {
            break;
        }
    }
    return candidate;
}

DialogUnitScale dialogUnitScaleFor(const QFont& font) {
    // Whole-pel character metrics, as the classic dialog manager used them.
    const QFontMetrics metrics(font);
    // An average width of 6 and a height of 16 give 1.5 by 2 pels per unit; dividing as doubles
    // keeps the fraction.
    return DialogUnitScale{metrics.averageCharWidth() / 4.0, metrics.height() / 8.0};
}

} // namespace pm::qt
