/*
 * Holds the conversions between Qt's side and the model's: from an object to the window handle it
 * shows, from a press position to model coordinates, and between process code page text and
 * QString, with UTF-8 as the step in between.
 */
#include "pm/qt/window_view.h"

#include "pm/dos/codepage.h"
#include "pm/win/input.h"

#include <QGuiApplication>
#include <QVariant>

namespace pm::qt {

HWND hwndOfWidget(const QObject* object) {
    for (; object != nullptr; object = object->parent()) {
        const QVariant value = object->property(kHwndProperty);
        if (value.isValid()) {
            return value.value<HWND>();
        }
        // A top-level widget ends the search, because its QObject parent can be another window
        // whose handle must not be taken for its own.
        if (object->isWidgetType() && static_cast<const QWidget*>(object)->isWindow()) {
            break;
        }
    }
    return NULLHANDLE;
}

void deliverButton1Press(HWND hwnd, const QWidget* widget, const QPoint& position) {
    // The model's y grows upwards from the bottom edge: in a widget 20 high, Qt's y 0 becomes 19
    // and 19 becomes 0.
    input::button1Press(hwnd, position.x(), widget->height() - 1 - position.y());
}

void bringToFront(QWidget* window, bool activate) {
    if (window == nullptr) {
        return;
    }
    // The offscreen platform has no stacking and says so at every raise.
    static const bool stacks = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                               QGuiApplication::platformName() != QLatin1String("minimal");
    if (stacks) {
        window->raise();
    }
    if (activate && !window->isActiveWindow()) {
        window->activateWindow();
    }
}

QString qtText(std::string_view text) {
    const std::string utf8 = utf8FromProcessCp(text);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string modelText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return processCpFromUtf8(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

} // namespace pm::qt
