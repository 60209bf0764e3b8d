// How an open pull-down (pm/qt/pull_down_menu.h) presents itself to
// assistive technology: as a menu inside the dialog it belongs to, named
// after the button that opens it ("System menu"), whose items are focusable
// menu items with a press action. Qt's own presentation of a popup menu
// hangs it off the application, outside every window, with an empty name
// and items that cannot be focused, so a screen reader meets a bare item
// name with no menu around it and no position in it.
//
// The frame's side (listing the open pull-down among its children) is
// pm/qt/frame_accessible.h.
#pragma once

#include <QAccessibleWidget>
#include <QPointer>

class QAction;
class QMenu;

namespace pm::qt {

class PullDownView;

class MenuAccessible final : public QAccessibleWidget {
public:
    explicit MenuAccessible(PullDownView* menu);

    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;
    QAccessibleInterface* parent() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    PullDownView* menu() const;
};

/// One item (or separator) of a pull-down, the QAction it shows.
class MenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QMenu* menu, QAction* action);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleActionInterface
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};

/// The interface of an item of `menu`, made and registered the first time.
QAccessibleInterface* menuItemInterface(QMenu* menu, QAction* action);

/// A menu text without its '&' mnemonic marks ("&&" stands for "&").
QString withoutMnemonic(const QString& text);

} // namespace pm::qt
