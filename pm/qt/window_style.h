// The look a window inherits: its font and text colour come from its own
// presentation parameters or, where it has none, from the nearest ancestor
// that has them, as presentation parameters are inherited in the platform.
// applyLook gives a widget that font and colour.
#pragma once

#include "pm/pm.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <optional>
#include <string_view>

namespace pm::qt {

QFont fontForWindow(HWND hwnd);
std::optional<QColor> foregroundForWindow(HWND hwnd);

/// Sets the widget's font and the text colour of its button text or window
/// text role (`textRoleIsButton`) to those `hwnd` inherits.
void applyLook(QWidget* widget, HWND hwnd, bool textRoleIsButton);

/// A text with '~' mnemonics as Qt writes them: '&' marks the mnemonic and
/// a literal '&' is doubled.
QString mnemonicToQt(std::string_view text);

} // namespace pm::qt
