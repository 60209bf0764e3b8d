/*
 * Shows a window's icon as a square picture: sync() chooses it from the model and keeps it,
 * paintEvent() draws what was kept, and a press of the left button goes to the model under the
 * view's window handle.
 */
#include "pm/qt/icon_static_view.h"

#include "pm/qt/icon_conversion.h"
#include "pm/wp/icon.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace pm::qt {

IconStaticView::IconStaticView(HWND hwnd, QWidget* parent) : QWidget(parent), WindowView(hwnd) {
}

void IconStaticView::sync(const Window& window, Change what) {
    if (has(what, Change::Icon) || has(what, Change::Style) || has(what, Change::Text)) {
        // An icon resource wins over a system picture; systemIcon decides only when there is none.
        if (const DecodedIcon* icon = iconFromPointer(window.staticData.icon)) {
            m_icon = qiconFromDecoded(*icon);
        } else {
            // SP_CustomBase stands for "no picture" here, so None ends in an empty icon, which
            // paintEvent() skips.
            QStyle::StandardPixmap picture = QStyle::SP_CustomBase;
            switch (window.staticData.systemIcon) {
            case SystemIcon::None:
                break;
            case SystemIcon::Information:
                picture = QStyle::SP_MessageBoxInformation;
                break;
            case SystemIcon::Query:
                picture = QStyle::SP_MessageBoxQuestion;
                break;
            case SystemIcon::Warning:
                picture = QStyle::SP_MessageBoxWarning;
                break;
            case SystemIcon::Error:
                picture = QStyle::SP_MessageBoxCritical;
                break;
            }
            m_icon = picture == QStyle::SP_CustomBase ? QIcon() : style()->standardIcon(picture);
        }
        setAccessibleName(window.staticData.systemIcon == SystemIcon::Error ? tr("Error")
                                                                            : QString());
    }
    update();
}

void IconStaticView::paintEvent(QPaintEvent*) {
    if (m_icon.isNull()) {
        return;
    }
    QPainter painter(this);
    // The largest square that fits, centred: a box of 40 by 32 gives a side of 32 at x 4, y 0.
    const int side = qMin(width(), height());
    m_icon.paint(&painter, QRect((width() - side) / 2, (height() - side) / 2, side, side));
}

void IconStaticView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        deliverButton1Press(hwnd(), this, event->position().toPoint());
    }
}

} // namespace pm::qt
