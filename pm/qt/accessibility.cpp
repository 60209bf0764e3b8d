#include "pm/qt/accessibility.h"

#include "pm/win/input.h"
#include "pm/qt/announcer.h"
#include "pm/qt/entry_field_accessible.h"
#include "pm/qt/entry_field_view.h"
#include "pm/qt/frame_view.h"
#include "pm/qt/group_box_view.h"
#include "pm/qt/icon_static_view.h"
#include "pm/qt/min_max_view.h"
#include "pm/qt/system_menu_view.h"
#include "pm/qt/title_bar_view.h"

#include <QAccessibleWidget>

namespace pm::qt {
namespace {

/// The system-menu button: pressing it opens the system menu.
class SystemMenuAccessible final : public QAccessibleWidget {
public:
    explicit SystemMenuAccessible(SystemMenuView* view)
        : QAccessibleWidget(view, QAccessible::ButtonMenu, QStringLiteral("System menu")),
          m_view(view) {}

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            input::openSystemMenu(frameOf(m_view->hwnd()));
        }
    }

private:
    SystemMenuView* m_view;
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (auto* menu = dynamic_cast<SystemMenuView*>(widget)) {
        return new SystemMenuAccessible(menu);
    }
    if (dynamic_cast<Announcer*>(widget) != nullptr) {
        return new QAccessibleWidget(widget, QAccessible::Notification);
    }
    if (auto* field = dynamic_cast<EntryFieldView*>(widget)) {
        return new EntryFieldAccessible(field);
    }
    if (dynamic_cast<FrameView*>(widget) != nullptr) {
        return new QAccessibleWidget(widget, widget->isWindow() ? QAccessible::Dialog
                                                                : QAccessible::Grouping);
    }
    if (dynamic_cast<TitleBarView*>(widget) != nullptr) {
        return new QAccessibleWidget(widget, QAccessible::TitleBar);
    }
    if (dynamic_cast<MinMaxView*>(widget) != nullptr) {
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    }
    if (dynamic_cast<GroupBoxView*>(widget) != nullptr) {
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    }
    if (dynamic_cast<IconStaticView*>(widget) != nullptr) {
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    }
    return nullptr;
}

} // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
}

} // namespace pm::qt
