/*
 * Presents the drawn buttons of a MinMaxView to assistive technology as push buttons, although
 * they report no QObject of their own. WindowButtonsAccessible makes the child interfaces on
 * demand, registers them with Qt and keeps only their ids. Each child holds a guarded pointer to
 * the view and an index, and asks the view for its rectangle and command. Names are looked up in
 * the frame's system menu, and a press goes to the model as a menu choice.
 */
#include "pm/qt/window_buttons_accessible.h"

#include "pm/qt/frame_view.h"
#include "pm/qt/min_max_view.h"
#include "pm/qt/qt_host.h"
#include "pm/win/input.h"
#include "pm/win/menu_model.h"
#include "pm/win/window.h"

namespace pm::qt {
namespace {

/// One drawn button of a MinMaxView, by its index.
class WindowButtonAccessible final : public QAccessibleInterface,
                                     public QAccessibleActionInterface {
public:
    WindowButtonAccessible(MinMaxView* view, int index) : m_view(view), m_index(index) {}

    // The pointer turns null when the view is destroyed, and the item count can drop to the index
    // or below after this object was made. Methods that use the index check this first.
    bool isValid() const override { return m_view != nullptr && m_index < m_view->itemCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_view != nullptr ? m_view->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return m_view != nullptr ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text type) const override {
        if (type != QAccessible::Name || !isValid()) {
            return {};
        }
        return frameCommandName(frameOf(m_view->hwnd()), m_view->itemId(m_index));
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect local = m_view->itemRect(m_index);
        // Accessibility clients expect screen coordinates, while itemRect is relative to the view;
        // only the corner needs mapping, as the size stays the same.
        return QRect(m_view->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::PushButton; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
        } else if (!m_view->isVisible()) {
            state.invisible = true;
        }
        return state;
    }
    // Qt finds the action methods through this cast; without it a client could see the button but
    // not press it.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& actionName) override {
        if (actionName == pressAction() && isValid()) {
            input::chooseMenuItem(m_view->hwnd(), m_view->itemId(m_index));
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<MinMaxView> m_view;
    int m_index;
};

} // namespace

// Searches two levels: the items of the system-menu window, then the items of each sub-menu window
// they name. Top items without such a window are skipped, and the first item with the id gives the
// name.
QString frameCommandName(HWND frame, USHORT command) {
    const Window* sysMenu = findWindow(WinWindowFromID(frame, FID_SYSMENU));
    if (sysMenu == nullptr || sysMenu->menu == nullptr) {
        return {};
    }
    for (const MenuItem& top : sysMenu->menu->items()) {
        const Window* pullDown = findWindow(top.subMenu);
        if (pullDown == nullptr || pullDown->menu == nullptr) {
            continue;
        }
        for (const MenuItem& item : pullDown->menu->items()) {
            if (item.id == command) {
                return qtText(displayText(item.text));
            }
        }
    }
    return {};
}

WindowButtonsAccessible::WindowButtonsAccessible(MinMaxView* view)
    : QAccessibleWidget(view, QAccessible::Grouping) {
}

WindowButtonsAccessible::~WindowButtonsAccessible() {
    for (QAccessible::Id id : m_buttons) {
        // Qt's accessibility cache owns registered interfaces, so they are released by id and not
        // with delete.
        QAccessible::deleteAccessibleInterface(id);
    }
}

MinMaxView* WindowButtonsAccessible::view() const {
    return static_cast<MinMaxView*>(widget());
}

int WindowButtonsAccessible::childCount() const {
    return view()->itemCount();
}

QAccessibleInterface* WindowButtonsAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    // Fills the list in order so that a position in m_buttons equals the button's index: asking
    // for child 2 first makes 0, 1 and 2. Entries stay when the item count falls; the range check
    // above then hides them.
    while (int(m_buttons.size()) <= index) {
        auto* button = new WindowButtonAccessible(view(), int(m_buttons.size()));
        m_buttons.push_back(QAccessible::registerAccessibleInterface(button));
    }
    return QAccessible::accessibleInterface(m_buttons[size_t(index)]);
}

int WindowButtonsAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Finds only buttons that child has already made; it creates none.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (QAccessible::accessibleInterface(m_buttons[i]) == child) {
            return int(i);
        }
    }
    return -1;
}

} // namespace pm::qt
