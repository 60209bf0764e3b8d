// The text of a help window, shown formatted: the panel's title as a
// heading, its paragraphs, its list items as a list, emphasis in italics.
// The model's help window holds the panel as plain text in a static; this
// view reads the panel itself (pm/help/help_manager.h) and falls back to the
// static's text when the window shows no panel. The text takes the keyboard
// focus and is read and scrolled with the keys (arrows, Page Up and Down,
// Home and End, Space); it stays read-only.
#pragma once

#include "pm/qt/window_view.h"

#include <QTextBrowser>

namespace pm {
struct HelpPanel;
}

namespace pm::qt {

class HelpTextView final : public QTextBrowser, public WindowView {
public:
    HelpTextView(HWND hwnd, QWidget* parent);
    QWidget* widget() override { return this; }
    void sync(const Window& window, Change what) override;

    /// Whether `window` is the text of a help window.
    static bool isHelpText(const Window& window);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

/// The panel as HTML, every text escaped.
QString helpPanelHtml(const HelpPanel& panel);

} // namespace pm::qt
