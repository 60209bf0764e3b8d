/*
 * Builds a pop-up menu from the switch-list entries and switches to the frame chosen. The menu is
 * set to delete itself on close, which clears the static guarded pointer, so the next call builds
 * a fresh list from the entries of that moment.
 */
#include "pm/qt/window_list_popup.h"

#include "pm/qt/window_view.h"
#include "pm/win/input.h"
#include "pm/win/switch_list.h"
#include "pm/win/window.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace pm::qt {
namespace {

void switchTo(HWND frame) {
    // The action holds a handle and not a Window pointer, because the frame may be destroyed while
    // the list is open.
    const Window* window = findWindow(frame);
    if (window == nullptr) {
        return;
    }
    if (window->isMinimized()) {
        input::restoreFrame(frame);
    }
    input::activate(frame);
}

} // namespace

bool showWindowList(QWidget* near) {
    // One list at a time: Ctrl+Esc again while it is open does nothing.
    static QPointer<QMenu> open;
    if (open != nullptr) {
        return true;
    }
    auto* menu = new QMenu(near);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setTitle(QStringLiteral("Window List"));
    menu->setAccessibleName(QStringLiteral("Window List"));
    for (const SwitchEntry& entry : switchEntries()) {
        const HWND frame = entry.control.hwnd;
        if ((entry.control.uchVisibility & SWL_INVISIBLE) != 0 || findWindow(frame) == nullptr) {
            continue;
        }
        QAction* action = menu->addAction(qtText(entry.title()));
        QObject::connect(action, &QAction::triggered, menu, [frame] { switchTo(frame); });
    }
    if (menu->isEmpty()) {
        delete menu;
        return false;
    }
    const QRect area = near != nullptr ? near->window()->frameGeometry()
                       : QGuiApplication::primaryScreen() != nullptr
                           ? QGuiApplication::primaryScreen()->availableGeometry()
                           : QRect(0, 0, 640, 480);
    const QSize size = menu->sizeHint();
    // Centres the menu on the area: a 200 by 100 menu around (500, 400) opens at (400, 350).
    menu->popup(area.center() - QPoint(size.width() / 2, size.height() / 2));
    // Preselects the first entry for keyboard use; the empty menu was ruled out above.
    menu->setActiveAction(menu->actions().constFirst());
    open = menu;
    return true;
}

} // namespace pm::qt
