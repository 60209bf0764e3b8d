/*
 * Draws a frame's system-menu button and turns a left press on it into a request to open the
 * pull-down. Nothing is cached here: sync only schedules a repaint, and each paint reads the
 * frame's icon and the state of the sub-menus from the model.
 */
#include "pm/qt/system_menu_view.h"

#include "pm/qt/frame_metrics.h"
#include "pm/qt/frame_painter.h"
#include "pm/qt/frame_view.h"
#include "pm/qt/icon_conversion.h"
#include "pm/win/input.h"
#include "pm/win/menu_model.h"
#include "pm/wp/icon.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace pm::qt {

SystemMenuView::SystemMenuView(HWND hwnd, QWidget* parent) : QWidget(parent), WindowView(hwnd) {
}

void SystemMenuView::sync(const Window&, Change) {
    update();
}

void SystemMenuView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QIcon icon;
    const Window* frame = findWindow(frameOf(hwnd()));
    if (frame != nullptr) {
        if (const DecodedIcon* decoded = iconFromPointer(frame->frame.icon)) {
            const QScreen* screen = this->screen();
            const QSize display = screen != nullptr ? screen->size() : kFallbackIconDisplay;
            // Device pixels, so the image matches the screen's real resolution: a button 20 units
            // on its shorter side at a ratio of 1.5 asks for 30.
            const int side = qRound(qMin(width(), height()) * devicePixelRatioF());
            if (const DecodedImage* image =
                    chooseIconImage(*decoded, side, display.width(), display.height())) {
                icon = QIcon(QPixmap::fromImage(qimageFromDecoded(*image)));
            }
        }
    }
    const Window* self = findWindow(hwnd());
    bool open = false;
    if (self != nullptr && self->menu != nullptr) {
        for (const MenuItem& item : self->menu->items()) {
            // One showing sub-menu is enough for the pressed look; without a menu the button stays
            // unpressed.
            open = open || isShowing(item.subMenu);
        }
    }
    drawSystemMenuButton(painter, rect(), icon, open);
}

void SystemMenuView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        input::openSystemMenu(frameOf(hwnd()));
    }
}

} // namespace pm::qt
