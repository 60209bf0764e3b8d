#include "pm/qt/window_view.h"

#include "pm/codepage.h"

#include <QVariant>

namespace pm::qt {

HWND hwndOfWidget(const QObject* object) {
    for (; object != nullptr; object = object->parent()) {
        const QVariant value = object->property(kHwndProperty);
        if (value.isValid()) {
            return value.value<HWND>();
        }
        if (object->isWidgetType() && static_cast<const QWidget*>(object)->isWindow()) {
            break;
        }
    }
    return NULLHANDLE;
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
