// Maps a presentation-parameter font ("points.face", e.g. "9.WarpSans Bold")
// to an installed Qt font, and derives the dialog-unit scale from that
// font's metrics. Faces the desktop does not have are replaced by the
// nearest installed family of the same kind (sans-serif, serif, monospace).
//
// Sizes are logical pixels (points at 96 dots per inch), so a layout is the
// same on every platform plugin and Qt's own scale factor enlarges it whole.
// Does not read any widget's font; it is pure apart from the font database.
#pragma once

#include "pm/host.h"

#include <QFont>
#include <QString>
#include <span>
#include <string_view>

namespace pm::qt {

/// The font of dialogs and controls that carry no font of their own.
inline constexpr std::string_view kDefaultDialogFont = "9.WarpSans";

enum class FaceKind { SansSerif, Serif, Monospace };

struct FontRequest {
    int points = 9;
    std::string_view face; // face name without the style words
    FaceKind kind = FaceKind::SansSerif;
    bool bold = false;
    bool italic = false;
};

/// Splits "points.face [Bold] [Italic]"; an empty or malformed text gives
/// the default dialog font's request.
FontRequest parseFontNameSize(std::string_view fontNameSize);

/// The installed font for a request: an exact family match when the
/// desktop has the face, else the first installed family of its kind.
QFont fontForRequest(const FontRequest& request);
QFont fontFromNameSize(std::string_view fontNameSize);

/// The same font in a condensed face of its kind, for a one-line text
/// that would not fit its box in the regular face; `font` itself when no
/// condensed face is installed.
QFont condensedFont(const QFont& font);

/// `font`, or its condensed face when only that fits `text` into `width`.
QFont fittingFont(const QFont& font, const QString& text, int width);

/// A one-line text and the width of the box it is drawn in.
struct TextInBox {
    QString text;
    int width = 0;
};

/// One font for one-line texts that share `font`, so that labels of one
/// group look alike: the first of `font`, its condensed face, then that
/// face (the regular one when there is no condensed face) a pixel smaller at
/// a time down to three quarters of the size, in which every text fits its
/// box; the last of them when none does.
QFont sharedFittingFont(const QFont& font, std::span<const TextInBox> texts);

/// Pels per dialog unit: a quarter of the average character width and an
/// eighth of the character height.
DialogUnitScale dialogUnitScaleFor(const QFont& font);

} // namespace pm::qt
