/*
 * Chooses which accessible object Qt gets for a widget of this host, and repeats the focus for a
 * screen reader that connects late. installAccessibility registers accessibleFor as a factory and
 * a LateActivation as an observer. Qt then calls the factory when it needs an interface for an
 * object; the widget's C++ type, and for two cases its parent or its frame, decides the answer. A
 * null answer leaves the object to Qt's other factories and its built-in interfaces.
 */
#include "pm/qt/accessibility.h"

#include "pm/qt/announcer.h"
#include "pm/qt/entry_field_accessible.h"
#include "pm/qt/entry_field_view.h"
#include "pm/qt/frame_accessible.h"
#include "pm/qt/frame_view.h"
#include "pm/qt/group_box_view.h"
#include "pm/qt/help_text_accessible.h"
#include "pm/qt/help_text_view.h"
#include "pm/qt/icon_static_view.h"
#include "pm/qt/menu_accessible.h"
#include "pm/qt/min_max_view.h"
#include "pm/qt/pull_down_menu.h"
#include "pm/qt/static_text_view.h"
#include "pm/qt/system_menu_view.h"
#include "pm/qt/title_bar_view.h"
#include "pm/qt/window_buttons_accessible.h"
#include "pm/win/input.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QTimer>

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
        // Both names lead to the same call, and any other action name is ignored. The frame is
        // looked up from the view's handle at each action rather than stored.
        if (action == showMenuAction() || action == pressAction()) {
            input::openSystemMenu(frameOf(m_view->hwnd()));
        }
    }

private:
    // Not owned: the same widget the base class holds, kept with its own type so that hwnd() can
    // be called on it.
    SystemMenuView* m_view;
};

// The class name Qt passes is ignored, because the casts below identify the widget. The first
// match wins, and each interface is allocated with new because Qt takes it over.
QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    // The static_cast is valid only because isWidgetType() was checked above.
    auto* widget = static_cast<QWidget*>(object);
    if (auto* menu = dynamic_cast<SystemMenuView*>(widget)) {
        return new SystemMenuAccessible(menu);
    }
    if (dynamic_cast<Announcer*>(widget) != nullptr) {
        return new QAccessibleWidget(widget, QAccessible::StatusBar);
    }
    // A notice is a plain QWidget with no type of its own to test, so its parent identifies it. A
    // widget without a parent gives a null cast and falls through.
    if (dynamic_cast<Announcer*>(widget->parentWidget()) != nullptr) {
        return new QAccessibleWidget(widget, QAccessible::Notification);
    }
    if (auto* field = dynamic_cast<EntryFieldView*>(widget)) {
        return new EntryFieldAccessible(field);
    }
    if (auto* help = dynamic_cast<HelpTextView*>(widget)) {
        return new HelpTextAccessible(help);
    }
    if (auto* frame = dynamic_cast<FrameView*>(widget)) {
        return new FrameAccessible(frame);
    }
    if (auto* menu = dynamic_cast<PullDownView*>(widget)) {
        return new MenuAccessible(menu);
    }
    if (dynamic_cast<TitleBarView*>(widget) != nullptr) {
        // The dialog's title, read as text; Qt would present a title bar as
        // an editable-looking text object.
        return new QAccessibleWidget(widget, QAccessible::StaticText);
    }
    if (auto* buttons = dynamic_cast<MinMaxView*>(widget)) {
        return new WindowButtonsAccessible(buttons);
    }
    // A static text in any other dialog fails this condition, matches nothing below and ends at
    // the null return.
    if (auto* line = dynamic_cast<StaticTextView*>(widget);
        line != nullptr && describesItselfByItsLines(frameOf(line->hwnd()))) {
        return new DialogLineAccessible(line);
    }
    if (dynamic_cast<GroupBoxView*>(widget) != nullptr) {
        return new GroupAccessible(widget);
    }
    if (dynamic_cast<IconStaticView*>(widget) != nullptr) {
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    }
    return nullptr;
}

} // namespace

/// Accessibility that comes up once a window is already active (the
/// screen reader's bus connects while the first dialog shows) missed the
/// window's activation and focus: they are told again.
class LateActivation final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        if (!active || QApplication::activeWindow() == nullptr) {
            return; // the usual order: the window's activation comes later
        }
        // Once the bridge has finished coming up.
        QTimer::singleShot(0, [] {
            // Read when the timer fires, not when the observer is called, since the focus may have
            // moved in between. With no focused widget the active window stands in, and both can
            // be null by now.
            QWidget* focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget()
                                                                    : QApplication::activeWindow();
            if (focus != nullptr && QAccessible::isActive()) {
                QAccessibleEvent event(focus, QAccessible::Focus);
                QAccessible::updateAccessibility(&event);
            }
        });
    }
};

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        // Static because Qt keeps the bare pointer, so the observer has to outlive this call.
        static LateActivation lateActivation;
        QAccessible::installActivationObserver(&lateActivation);
        return true;
    }();
    (void)installed;
}

} // namespace pm::qt
