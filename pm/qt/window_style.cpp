/*
 * Works out the font and text colour a window inherits and applies them to its widget. Both
 * look-ups climb from the window through its parents and stop at the first one that sets the
 * value, independently of each other, so the font may come from one ancestor and the colour from
 * another.
 */
#include "pm/qt/window_style.h"

#include "pm/qt/font_mapping.h"
#include "pm/qt/window_view.h"
#include "pm/win/menu_model.h"
#include "pm/win/window.h"

namespace pm::qt {

QFont fontForWindow(HWND hwnd) {
    for (const Window* w = findWindow(hwnd); w != nullptr; w = findWindow(w->parent)) {
        if (!w->presParams.fontNameSize.empty()) {
            return fontFromNameSize(w->presParams.fontNameSize);
        }
    }
    return fontFromNameSize(kDefaultDialogFont);
}

std::optional<QColor> foregroundForWindow(HWND hwnd) {
    for (const Window* w = findWindow(hwnd); w != nullptr; w = findWindow(w->parent)) {
        if (w->presParams.foregroundColor) {
            // Keeps the low 24 bits: 0x01FF0000 gives pure red.
            return QColor::fromRgb(QRgb(*w->presParams.foregroundColor & 0xFFFFFFu));
        }
    }
    return std::nullopt;
}

QString mnemonicToQt(std::string_view text) {
    const MnemonicText parsed = parseMnemonic(text);
    const std::string_view display = parsed.display;
    auto escaped = [](std::string_view part) {
        return qtText(part).replace(u'&', QStringLiteral("&&"));
    };
    if (parsed.mnemonicIndex == std::string::npos) {
        return escaped(display);
    }
    // Splitting comes before escaping, since doubling would shift the index: "Save & exit" with
    // index 0 becomes "&Save && exit".
    return escaped(display.substr(0, parsed.mnemonicIndex)) + u'&' +
           escaped(display.substr(parsed.mnemonicIndex));
}

void applyLook(QWidget* widget, HWND hwnd, bool textRoleIsButton) {
    widget->setFont(fontForWindow(hwnd));
    QPalette palette = widget->palette();
    if (const auto colour = foregroundForWindow(hwnd)) {
        // The disabled group is not touched, so a disabled widget keeps its own text colour.
        palette.setColor(QPalette::Active,
                         textRoleIsButton ? QPalette::ButtonText : QPalette::WindowText, *colour);
        palette.setColor(QPalette::Inactive,
                         textRoleIsButton ? QPalette::ButtonText : QPalette::WindowText, *colour);
    }
    widget->setPalette(palette);
}

} // namespace pm::qt
