/*
 * Forwards clicks to the model and takes its caption, default state and look from there when told
 * they changed.
 */
#include "pm/qt/push_button_view.h"

#include "pm/qt/window_style.h"
#include "pm/win/input.h"

namespace pm::qt {

PushButtonView::PushButtonView(HWND hwnd, QWidget* parent) : QPushButton(parent), WindowView(hwnd) {
    setFocusPolicy(Qt::TabFocus);
    // Qt turns this on for buttons inside a QDialog; off, the default state comes from sync.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { input::clickButton(this->hwnd()); });
}

void PushButtonView::sync(const Window& window, Change what) {
    if (has(what, Change::Style)) {
        setDefault(window.isDefaultButton());
        applyLook(this, hwnd(), true);
    }
    if (has(what, Change::Text) || has(what, Change::Style)) {
        setText(mnemonicToQt(window.text));
    }
}

} // namespace pm::qt
