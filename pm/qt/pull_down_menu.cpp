#include "pm/qt/pull_down_menu.h"

#include "pm/qt/frame_view.h"
#include "pm/qt/geometry.h"
#include "pm/qt/qt_host.h"
#include "pm/qt/window_style.h"
#include "pm/win/input.h"
#include "pm/win/menu_model.h"

#include <QScopedValueRollback>
#include <QTimer>

namespace pm::qt {

PullDownView::PullDownView(HWND hwnd) : QMenu(nullptr), WindowView(hwnd) {
    connect(this, &QMenu::aboutToHide, this, [this] {
        // The chosen action's signal comes after the menu hides: decide
        // once it had its chance.
        QTimer::singleShot(0, this, [this] { onHidden(); });
    });
}

HWND PullDownView::frame() const {
    const Window* window = findWindow(hwnd());
    return window != nullptr ? frameOf(window->owner) : NULLHANDLE;
}

void PullDownView::sync(const Window& window, Change what) {
    if (m_syncing) {
        return;
    }
    const QScopedValueRollback syncing(m_syncing, true);
    if (has(what, Change::Menu) || has(what, Change::Style) || has(what, Change::Text)) {
        rebuild(window);
    }
    const bool open = isShowing(window.hwnd);
    if (open && !isVisible()) {
        rebuild(window);
        m_chosen = false;
        popup(popupPosition(window));
        highlightFirstItem();
    } else if (!open && isVisible()) {
        hide();
    }
}

void PullDownView::highlightFirstItem() {
    // The menu takes Qt's focus while it is open, so that closing it gives
    // the focus back to the field that had it and a screen reader hears
    // where the user is again.
    setFocus(Qt::PopupFocusReason);
    for (QAction* action : actions()) {
        if (!action->isSeparator() && action->isEnabled()) {
            setActiveAction(action);
            return;
        }
    }
}

void PullDownView::rebuild(const Window& window) {
    clear();
    setFont(fontForWindow(window.hwnd));
    fill(*this, window.hwnd, 0);
}

void PullDownView::fill(QMenu& menu, HWND menuHwnd, int depth) {
    const Window* window = findWindow(menuHwnd);
    if (window == nullptr || window->menu == nullptr || depth > 8) {
        return;
    }
    for (const MenuItem& item : window->menu->items()) {
        if ((item.style & MIS_SEPARATOR) != 0) {
            menu.addSeparator();
            continue;
        }
        const QString text = mnemonicToQt(item.text);
        if ((item.style & MIS_SUBMENU) != 0 && item.subMenu != NULLHANDLE) {
            QMenu* submenu = menu.addMenu(text);
            submenu->setEnabled((item.attribute & MIA_DISABLED) == 0);
            fill(*submenu, item.subMenu, depth + 1);
            continue;
        }
        QAction* action = menu.addAction(text);
        action->setEnabled((item.attribute & MIA_DISABLED) == 0);
        if ((item.attribute & MIA_CHECKED) != 0) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        const USHORT id = item.id;
        connect(action, &QAction::triggered, this, [this, menuHwnd, id] {
            m_chosen = true;
            input::chooseMenuItem(menuHwnd, id);
        });
    }
}

QPoint PullDownView::popupPosition(const Window& window) const {
    // Below the button that opened it, when that is shown; otherwise where
    // the model placed the pull-down.
    if (QtHost* host = QtHost::instance()) {
        if (QWidget* opener = host->widget(window.owner);
            opener != nullptr && opener->isVisible()) {
            return opener->mapToGlobal(QPoint(0, opener->height()));
        }
        const Point origin = screenPosition(window.hwnd);
        return qtPointFromModel(origin.x, origin.y + window.cy - 1, host->screenSize().cy);
    }
    return {};
}

void PullDownView::onHidden() {
    if (isVisible() || m_chosen) {
        return;
    }
    if (isShowing(hwnd())) {
        input::closeMenu(hwnd());
    }
}

} // namespace pm::qt
