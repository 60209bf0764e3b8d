#include "pm/qt/qt_host.h"

#include "pm/qt/accessibility.h"
#include "pm/qt/announcer.h"
#include "pm/qt/desktop_integration.h"
#include "pm/qt/display_loss.h"
#include "pm/qt/entry_field_view.h"
#include "pm/qt/field_naming.h"
#include "pm/qt/font_mapping.h"
#include "pm/qt/frame_geometry.h"
#include "pm/qt/frame_metrics.h"
#include "pm/qt/frame_painter.h"
#include "pm/qt/frame_view.h"
#include "pm/qt/geometry.h"
#include "pm/qt/group_box_view.h"
#include "pm/qt/help_text_view.h"
#include "pm/qt/icon_conversion.h"
#include "pm/qt/icon_static_view.h"
#include "pm/qt/min_max_view.h"
#include "pm/qt/pull_down_menu.h"
#include "pm/qt/push_button_view.h"
#include "pm/qt/static_text_view.h"
#include "pm/qt/system_menu_view.h"
#include "pm/qt/title_bar_view.h"
#include "pm/qt/window_view.h"
#include "pm/win/input.h"
#include "pm/win/menu_model.h"
#include "pm/win/window.h"

#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

namespace pm::qt {
namespace {

QtHost* s_instance = nullptr;

// Set by an exit handler: the process is ending without WinTerminate
// (someone called exit, Qt among them), and Qt's own exit handlers and
// static objects may already be gone.
bool s_processEnding = false;
// An application object left as it is, still reachable, so that leak
// checkers do not count it.
QApplication* s_leftApplication = nullptr;

void noteProcessEnding() {
    s_processEnding = true;
}

constexpr Change kEverything = static_cast<Change>(~0u);

QRect desktopGeometry() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->virtualGeometry() : kFallbackDesktop;
}

// A rectangle in Qt's desktop coordinates (origin top left, y down) as the
// model's edges (origin at the desktop's lower-left corner, y up).
RECTL modelRectlFromDesktop(const QRect& rect, const QRect& desktop) {
    const ModelRect area = modelRectFromQt(rect.translated(-desktop.topLeft()), desktop.height());
    return RECTL{area.x, area.y, area.x + area.cx, area.y + area.cy};
}

} // namespace

QtHost::QtHost(std::unique_ptr<QApplication> app)
    : m_app(std::move(app)), m_previous(s_instance), m_input(*this) {
    s_instance = this;
    // Registered after the layer's own static state, so it runs before
    // that state (and this host with it) is destroyed.
    static const bool endingNoted = std::atexit(noteProcessEnding) == 0;
    (void)endingNoted;
    QApplication::setQuitOnLastWindowClosed(false);
    m_programIcon = pm::qt::programIcon();
    // A frame is active only while the desktop's active window is one of
    // ours: when another program takes the focus, the model's active frame
    // becomes inactive (WM_ACTIVATE, its inactive look); a frame of ours
    // activated again takes it back (FrameView). An open pull-down keeps
    // the keyboard without being the focus window.
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* focus) {
        if (focus == nullptr && QApplication::activePopupWidget() == nullptr) {
            input::deactivate();
        }
    });
    // One look everywhere: the platform's own styles differ in their
    // margins, and the dialogs are laid out in pels.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
            QApplication::setStyle(fusion);
        }
    }
    // Everything without a font of its own is in the dialog font, so no
    // other face needs loading.
    QApplication::setFont(fontFromNameSize(kDefaultDialogFont));
    m_metrics.border = kDialogBorder;
    m_metrics.titleBarHeight =
        std::max(kMinTitleBarHeight, QFontMetrics(titleFont()).height() + kTitleBarPadding);
    installAccessibility();
}

QtHost::~QtHost() {
    if (displayLost() || s_processEnding) {
        // Without a display, or in exit handlers after Qt's own, taking a
        // widget or the application object apart would use what is gone
        // (the connection, Qt's caches): they are left to the end of the
        // process, which is near.
        m_views.clear();
        s_leftApplication = m_app.release();
        s_instance = m_previous;
        return;
    }
    // Top-level widgets own their children, so deleting one deletes views
    // that may still be ahead in the map: the windows are gathered first,
    // the map is emptied (nothing a deletion sets off finds a view any
    // more), and a window that went with another one is skipped.
    std::vector<QPointer<QWidget>> windows;
    for (const auto& [hwnd, view] : m_views) {
        if (view->widget()->isWindow()) {
            windows.emplace_back(view->widget());
        }
    }
    m_views.clear();
    for (const QPointer<QWidget>& window : windows) {
        delete window.data();
    }
    s_instance = m_previous;
    m_app.reset();
}

QtHost* QtHost::instance() {
    return s_instance;
}

Size QtHost::screenSize() const {
    const QRect desktop = desktopGeometry();
    return Size{desktop.width(), desktop.height()};
}

RECTL QtHost::workArea() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = desktopGeometry();
    return screen != nullptr ? modelRectlFromDesktop(screen->availableGeometry(), desktop)
                             : modelRectlFromDesktop(desktop, desktop);
}

std::vector<ScreenArea> QtHost::screens() const {
    const QRect desktop = desktopGeometry();
    std::vector<ScreenArea> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr) {
        areas.push_back({modelRectlFromDesktop(primary->geometry(), desktop),
                         modelRectlFromDesktop(primary->availableGeometry(), desktop)});
    }
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary) {
            areas.push_back({modelRectlFromDesktop(screen->geometry(), desktop),
                             modelRectlFromDesktop(screen->availableGeometry(), desktop)});
        }
    }
    if (areas.empty()) {
        return Host::screens();
    }
    return areas;
}

DialogUnitScale QtHost::dialogUnitScale(std::string_view fontNameSize) const {
    return dialogUnitScaleFor(
        fontFromNameSize(fontNameSize.empty() ? kDefaultDialogFont : fontNameSize));
}

FrameMetrics QtHost::frameMetrics() const {
    return m_metrics;
}

// ------------------------------------------------------------ the views

WindowView* QtHost::createView(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr) {
        return nullptr;
    }
    QWidget* parent = nullptr;
    if (window->parent != HWND_DESKTOP) {
        parent = widget(window->parent);
    }
    const bool topLevel = window->parent == HWND_DESKTOP;
    const bool frameControl = parent != nullptr && findWindow(window->parent) != nullptr &&
                              findWindow(window->parent)->kind == WindowKind::Frame;

    if (window->kind == WindowKind::Menu && !(frameControl && window->id == FID_SYSMENU)) {
        // Pull-downs (and menu bars, which no frame of ours has) pop up.
        return new PullDownView(hwnd);
    }
    if (!topLevel && parent == nullptr) {
        return nullptr; // inside an object window: never shown
    }
    switch (window->kind) {
    case WindowKind::Frame:
        return new FrameView(hwnd, parent);
    case WindowKind::TitleBar:
        return new TitleBarView(hwnd, parent);
    case WindowKind::Menu:
        return new SystemMenuView(hwnd, parent);
    case WindowKind::MinMax:
        return new MinMaxView(hwnd, parent);
    case WindowKind::Static:
        if (HelpTextView::isHelpText(*window)) {
            return new HelpTextView(hwnd, parent);
        }
        switch (window->staticType()) {
        case SS_GROUPBOX:
            return new GroupBoxView(hwnd, parent);
        case SS_ICON:
            return new IconStaticView(hwnd, parent);
        default:
            return new StaticTextView(hwnd, parent);
        }
    case WindowKind::EntryField:
        return new EntryFieldView(hwnd, parent);
    case WindowKind::Button:
        return new PushButtonView(hwnd, parent);
    }
    return nullptr;
}

void QtHost::windowCreated(HWND hwnd) {
    if (displayLost() || m_views.count(hwnd) != 0) {
        return;
    }
    WindowView* view = createView(hwnd);
    if (view == nullptr) {
        return;
    }
    view->widget()->setProperty(kHwndProperty, QVariant::fromValue<HWND>(hwnd));
    m_views[hwnd] = view;
    windowChanged(hwnd, kEverything);
}

void QtHost::windowChanged(HWND hwnd, Change what) {
    if (displayLost()) {
        return;
    }
    WindowView* view = this->view(hwnd);
    const Window* window = findWindow(hwnd);
    if (view == nullptr || window == nullptr) {
        return;
    }
    if (has(what, Change::Style)) {
        view->sync(*window, Change::Style);
    }
    if (has(what, Change::Position) && !view->isPopup()) {
        place(hwnd);
        placeChildren(hwnd);
    }
    if (has(what, Change::Enabled) && !view->isPopup() && !view->widget()->isWindow()) {
        // A disabled frame (the owner of a modal dialog) keeps its look;
        // the model ignores input to it and the event filter drops it.
        view->widget()->setEnabled(window->isEnabledSelf());
    }
    const Change rest =
        static_cast<Change>(static_cast<unsigned>(what) & ~static_cast<unsigned>(Change::Style));
    if (static_cast<unsigned>(rest) != 0) {
        view->sync(*window, rest);
    }
    if (has(what, Change::Visibility) && !view->isPopup()) {
        applyVisibility(hwnd);
    }
    if (has(what, Change::Focus)) {
        applyFocus(hwnd);
    }
    if (has(what, Change::ZOrder) && window->parent == HWND_DESKTOP) {
        restackTopLevels();
    }
    // Names follow the labels' texts; a field gets its name when it is made.
    const bool labelChanged = window->kind == WindowKind::Static &&
                              (has(what, Change::Text) || has(what, Change::Visibility));
    const bool fieldCreated = window->kind == WindowKind::EntryField && what == kEverything;
    if (labelChanged || fieldCreated) {
        nameFieldsByLabels(*this, window->parent);
    }
    // What the program writes into a read-only field is spoken.
    if (window->isReadOnly() && has(what, Change::Text)) {
        if (Announcer* announcer = Announcer::of(widget(topLevelOf(hwnd)), true)) {
            announcer->textSet(hwnd, what == kEverything);
        }
    }
}

void QtHost::windowDestroyed(HWND hwnd) {
    auto found = m_views.find(hwnd);
    if (found == m_views.end()) {
        return;
    }
    WindowView* view = found->second;
    m_views.erase(found);
    if (displayLost()) {
        return; // the widget stays as it is, with the application object
    }
    QWidget* widget = view->widget();
    if (Announcer* announcer = Announcer::of(widget->window(), false)) {
        announcer->forget(hwnd);
    }
    widget->setProperty(kHwndProperty, QVariant());
    widget->hide();
    // A handler of this very widget may be running further up the stack.
    widget->deleteLater();
}

WindowView* QtHost::view(HWND hwnd) const {
    const auto found = m_views.find(hwnd);
    return found != m_views.end() ? found->second : nullptr;
}

QWidget* QtHost::widget(HWND hwnd) const {
    WindowView* v = view(hwnd);
    return v != nullptr ? v->widget() : nullptr;
}

bool QtHost::isPopupView(HWND hwnd) const {
    const WindowView* v = view(hwnd);
    return v != nullptr && v->isPopup();
}

QWidget* QtHost::openerOf(HWND pulldown) const {
    for (const auto& [hwnd, view] : m_views) {
        const Window* window = findWindow(hwnd);
        if (window == nullptr || window->menu == nullptr || view->isPopup()) {
            continue;
        }
        for (const MenuItem& item : window->menu->items()) {
            if (item.subMenu == pulldown) {
                return view->widget();
            }
        }
    }
    const Window* window = findWindow(pulldown);
    return window != nullptr ? widget(window->owner) : nullptr;
}

void QtHost::place(HWND hwnd) {
    WindowView* view = this->view(hwnd);
    const Window* window = findWindow(hwnd);
    if (view == nullptr || window == nullptr) {
        return;
    }
    QWidget* widget = view->widget();
    const ModelRect rect{window->x, window->y, window->cx, window->cy};
    if (window->parent == HWND_DESKTOP) {
        // Where the desktop minimises a frame, the widget keeps its normal
        // geometry; on a bare X display it shows as its icon, at the size
        // the model gives a minimised frame.
        if (window->isMinimized() && desktopMinimizes()) {
            return;
        }
        const QRect desktop = desktopGeometry();
        const QRect target = qtRectFromModel(rect, desktop.height()).translated(desktop.topLeft());
        if (window->kind == WindowKind::Frame) {
            constrainTopLevelSize(widget, *window, target.size());
        }
        widget->setGeometry(target);
        return;
    }
    const Window* parent = findWindow(window->parent);
    const int parentHeight = parent != nullptr ? parent->cy : 0;
    widget->setGeometry(view->outerRect(qtRectFromModel(rect, parentHeight)));
}

void QtHost::placeChildren(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    // A minimised frame's controls keep their places for the restore.
    if (window == nullptr || window->isMinimized()) {
        return;
    }
    for (HWND child : window->children) {
        place(child);
    }
}

void QtHost::applyVisibility(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    QWidget* widget = this->widget(hwnd);
    if (window == nullptr || widget == nullptr) {
        return;
    }
    const bool visible = window->isVisibleSelf();
    if (!widget->isWindow()) {
        widget->setVisible(visible);
        return;
    }
    if (visible && !widget->isVisible()) {
        place(hwnd);
        if (window->isMinimized() && desktopMinimizes()) {
            widget->showMinimized();
        } else {
            widget->show();
        }
        if (window->kind == WindowKind::Frame && window->frame.active) {
            bringToFront(widget, true);
        }
        if (HWND focus = focusWindow(); focus != NULLHANDLE && isDescendant(focus, hwnd)) {
            applyFocus(focus);
        }
    } else if (!visible && widget->isVisible()) {
        widget->hide();
    }
}

void QtHost::applyFocus(HWND hwnd) {
    if (focusWindow() != hwnd) {
        return;
    }
    QWidget* widget = this->widget(hwnd);
    if (widget == nullptr || widget->hasFocus()) {
        return;
    }
    widget->setFocus(Qt::OtherFocusReason);
}

void QtHost::restackTopLevels() {
    const std::vector<HWND> order = topLevelWindows(); // topmost first
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (QWidget* widget = this->widget(*it);
            widget != nullptr && widget->isVisible() && !view(*it)->isPopup()) {
            bringToFront(widget, false);
        }
    }
}

// ------------------------------------------------------------ input

void QtHost::alarm(ULONG type) {
    // Short, so that the key that caused it is not held up for long: the
    // tone plays before the program goes on.
    constexpr ULONG kAlarmMs = 60;
    switch (type) {
    case WA_WARNING:
        DosBeep(1000, kAlarmMs);
        break;
    case WA_NOTE:
        DosBeep(500, kAlarmMs);
        break;
    case WA_ERROR:
        DosBeep(1500, kAlarmMs);
        break;
    default:
        break;
    }
}

void QtHost::trackFrame(HWND frame, ULONG flags) {
    if (!displayLost()) {
        m_input.trackFrame(frame, flags);
    }
}

bool QtHost::waitForInput() {
    // Once the display is gone no input can come: the modal loops end.
    if (displayLost()) {
        return false;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    return !displayLost();
}

void QtHost::displayWentAway() {
    m_input.endTracking();
}

} // namespace pm::qt
