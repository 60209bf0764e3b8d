// A pull-down menu window (the system menu's, for one) shown as a QMenu
// while the model says it is open. The QMenu is rebuilt from the model's
// items: texts with their '~' mnemonics, separators, disabled and checked
// states, submenus. It opens with its first item that can be chosen
// highlighted, so that arrows start there and a screen reader names the item
// at once (the keys that open the system menu give no other sign). Choosing
// an item, or dismissing the popup, goes back to the model, which closes the
// pull-down.
#pragma once

#include "pm/qt/window_view.h"

#include <QMenu>

namespace pm::qt {

class PullDownView final : public QMenu, public WindowView {
public:
    explicit PullDownView(HWND hwnd);
    QWidget* widget() override { return this; }
    void sync(const Window& window, Change what) override;
    bool isPopup() const override { return true; }
    /// The frame whose menu opened this pull-down (its system menu's frame).
    HWND frame() const;

private:
    void rebuild(const Window& window);
    void highlightFirstItem();
    void fill(QMenu& menu, HWND menuHwnd, int depth);
    QPoint popupPosition(const Window& window) const;
    void onHidden();

    bool m_chosen = false;
    bool m_syncing = false;
};

} // namespace pm::qt
