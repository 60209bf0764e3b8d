/*
 * Presents a pull-down and its actions as a tree of accessible objects. The menu answers from the
 * live action list of its widget and hands out item interfaces through menuItemInterface(), which
 * keeps one per action. Items hold guarded pointers to menu and action, so an item that outlives
 * either one answers with empty values instead of touching a deleted object. Parent, child and
 * index answers have to agree with each other, because assistive technology walks the tree in both
 * directions.
 */
#include "pm/qt/menu_accessible.h"

#include "pm/qt/frame_view.h"
#include "pm/qt/pull_down_menu.h"
#include "pm/qt/qt_host.h"
#include "pm/win/window.h"

#include <QAction>
#include <QMenu>

namespace pm::qt {

// Drops a single '&' and turns a pair into one: "&Open" gives "Open", "A && B" gives "A & B". A
// lone '&' at the end is dropped as well.
QString withoutMnemonic(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                plain.append(u'&');
                // Steps over the second '&' of the pair, which would otherwise be read as the
                // start of a new mark.
                ++i;
            }
            continue;
        }
        plain.append(text[i]);
    }
    return plain;
}

QAccessibleInterface* menuItemInterface(QMenu* menu, QAction* action) {
    // Registered once per action, so that the item keeps its identity (and
    // the screen reader its place) for as long as the action lives.
    if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(action)) {
        return known;
    }
    auto* item = new MenuItemAccessible(menu, action);
    // From here on Qt's accessibility cache owns the item and deletes it, so callers must not.
    QAccessible::registerAccessibleInterface(item);
    return item;
}

// ------------------------------------------------------------------ menu

MenuAccessible::MenuAccessible(PullDownView* menu)
    : QAccessibleWidget(menu, QAccessible::PopupMenu) {
}

PullDownView* MenuAccessible::menu() const {
    return static_cast<PullDownView*>(widget());
}

QString MenuAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Name) {
        // Named as the button that opens it is ("System menu").
        const QtHost* host = QtHost::instance();
        // Without a host, an opener or an interface for the opener, the name falls through to Qt's
        // own answer below.
        if (QWidget* opener = host != nullptr ? host->openerOf(menu()->hwnd()) : nullptr) {
            if (QAccessibleInterface* button = QAccessible::queryAccessibleInterface(opener)) {
                return button->text(QAccessible::Name);
            }
        }
    }
    return QAccessibleWidget::text(type);
}

QAccessible::State MenuAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // Follows visibility, so a closed menu does not offer itself as a place for the focus.
    state.focusable = menu()->isVisible();
    return state;
}

QAccessibleInterface* MenuAccessible::parent() const {
    const QtHost* host = QtHost::instance();
    // The frame's widget is the parent while the host knows one; otherwise Qt's usual parent is
    // given.
    if (QWidget* frame = host != nullptr ? host->widget(menu()->frame()) : nullptr) {
        return QAccessible::queryAccessibleInterface(frame);
    }
    return QAccessibleWidget::parent();
}

int MenuAccessible::childCount() const {
    // Separators count as children too, so the indexes here are those of child() and
    // indexOfChild().
    return int(menu()->actions().size());
}

QAccessibleInterface* MenuAccessible::child(int index) const {
    const QList<QAction*> actions = menu()->actions();
    if (index < 0 || index >= actions.size()) {
        return nullptr;
    }
    return menuItemInterface(menu(), actions[index]);
}

int MenuAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Items have the role MenuItem or Separator, so an interface with the role PopupMenu is a menu
    // and not one of them.
    if (child == nullptr || child->role() == QAccessible::PopupMenu) {
        return -1;
    }
    // An object that is no QAction casts to null, which is not in the list and so gives -1.
    return int(menu()->actions().indexOf(qobject_cast<QAction*>(child->object())));
}

QAccessibleInterface* MenuAccessible::childAt(int x, int y) const {
    // The point comes in screen coordinates, while actionAt() expects the menu's own.
    QAction* action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
    return action != nullptr ? menuItemInterface(menu(), action) : nullptr;
}

QAccessibleInterface* MenuAccessible::focusChild() const {
    // The highlighted action stands for the focus, which matches the focused state that the item
    // reports for itself.
    QAction* active = menu()->activeAction();
    return active != nullptr ? menuItemInterface(menu(), active) : nullptr;
}

// ------------------------------------------------------------------ item

MenuItemAccessible::MenuItemAccessible(QMenu* menu, QAction* action)
    : m_menu(menu), m_action(action) {
}

bool MenuItemAccessible::isValid() const {
    // Both are QPointers and turn null by themselves when Qt deletes the menu or the action.
    return m_menu != nullptr && m_action != nullptr;
}

QObject* MenuItemAccessible::object() const {
    return m_action;
}

QWindow* MenuItemAccessible::window() const {
    return m_menu != nullptr ? m_menu->windowHandle() : nullptr;
}

QAccessibleInterface* MenuItemAccessible::childAt(int, int) const {
    return nullptr;
}

QAccessibleInterface* MenuItemAccessible::parent() const {
    return m_menu != nullptr ? QAccessible::queryAccessibleInterface(m_menu.data()) : nullptr;
}

QAccessibleInterface* MenuItemAccessible::child(int index) const {
    // A submenu is the only child an item can have, at index 0; childCount() and indexOfChild()
    // follow the same rule.
    if (index == 0 && m_action != nullptr && m_action->menu() != nullptr) {
        return QAccessible::queryAccessibleInterface(m_action->menu());
    }
    return nullptr;
}

int MenuItemAccessible::childCount() const {
    return m_action != nullptr && m_action->menu() != nullptr ? 1 : 0;
}

int MenuItemAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child != nullptr && child->object() != nullptr && m_action != nullptr &&
                   child->object() == m_action->menu()
               ? 0
               : -1;
}

QString MenuItemAccessible::text(QAccessible::Text type) const {
    if (m_action == nullptr) {
        return {};
    }
    switch (type) {
    case QAccessible::Name:
        return withoutMnemonic(m_action->text());
    case QAccessible::Accelerator:
        // The shortcut as the platform writes it; the name above is kept free of it.
        return m_action->shortcut().toString(QKeySequence::NativeText);
    default:
        return {};
    }
}

// Does nothing: the text belongs to the action and is not changed from here.
void MenuItemAccessible::setText(QAccessible::Text, const QString&) {
}

QRect MenuItemAccessible::rect() const {
    if (m_menu == nullptr || m_action == nullptr) {
        return {};
    }
    const QRect local = m_menu->actionGeometry(m_action);
    // Only the corner needs mapping to the screen, as the size is the same in both coordinate
    // systems.
    return QRect(m_menu->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role MenuItemAccessible::role() const {
    return m_action != nullptr && m_action->isSeparator() ? QAccessible::Separator
                                                          : QAccessible::MenuItem;
}

QAccessible::State MenuItemAccessible::state() const {
    QAccessible::State state;
    if (m_menu == nullptr || m_action == nullptr) {
        state.invalid = true;
        return state;
    }
    if (!m_menu->isVisible()) {
        state.invisible = true;
    }
    // A separator stops here: it is never focusable, selectable or checkable, and reports at most
    // that it is invisible.
    if (m_action->isSeparator()) {
        return state;
    }
    // Focusable: the arrows move the focus from item to item, and a screen
    // reader follows an item that says so.
    state.focusable = true;
    state.selectable = true;
    // Visibility is asked as well, so that an action left active in a hidden menu does not claim
    // the focus.
    if (m_menu->activeAction() == m_action && m_menu->isVisible()) {
        state.focused = true;
        state.selected = true;
    }
    if (!m_action->isEnabled()) {
        state.disabled = true;
    }
    if (m_action->isCheckable()) {
        state.checkable = true;
        state.checked = m_action->isChecked();
    }
    if (m_action->menu() != nullptr) {
        state.hasPopup = true;
    }
    return state;
}

void* MenuItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface) {
        // The cast is needed because the action interface is a second base class, whose address
        // within the object may differ; a plain void pointer to this could be misread by the
        // caller.
        return static_cast<QAccessibleActionInterface*>(this);
    }
    return nullptr;
}

QStringList MenuItemAccessible::actionNames() const {
    // A separator or a disabled item offers no action, and doAction() checks this list, so a press
    // on one has no effect.
    if (m_action == nullptr || m_action->isSeparator() || !m_action->isEnabled()) {
        return {};
    }
    return {pressAction()};
}

void MenuItemAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction() && actionNames().contains(actionName)) {
        m_action->trigger(); // chooses the item in the model, which closes the menu
    }
}

QStringList MenuItemAccessible::keyBindingsForAction(const QString&) const {
    // None are listed here; the shortcut is reported through text() as the accelerator.
    return {};
}

} // namespace pm::qt
