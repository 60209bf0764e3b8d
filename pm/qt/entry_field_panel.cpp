#include "pm/qt/entry_field_panel.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyleOptionFrame>
#include <QWidget>
#include <array>
#include <cmath>
#include <optional>

namespace pm::qt {

namespace {

// The colour the surface beneath `widget` has: that of the nearest widget
// that fills its background. Dialogs are one colour behind their controls.
std::optional<QColor> surfaceBeneath(const QWidget* widget) {
    for (const QWidget* w = widget->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (w->autoFillBackground()) {
            return w->palette().color(w->backgroundRole());
        }
        if (w->isWindow()) {
            break;
        }
    }
    return std::nullopt;
}

// A picture of a panel is drawn at whole device pels only: at a fractional
// scale the panel's place on the screen falls between pels, and the style
// draws it differently there.
bool wholeScale(qreal ratio) {
    return ratio == std::floor(ratio);
}

struct PanelKey {
    QSize size;
    QStyle::State state;
    int lineWidth = 0;
    qint64 palette = 0;
    QRgb surface = 0;
    qreal ratio = 1.0;
    friend bool operator==(const PanelKey&, const PanelKey&) = default;
};

// A field's panel changes look with the focus, enabled and read-only
// states; a dialog has three fields. A few pictures cover every look a
// dialog shows at once; the oldest goes first.
class PanelCache {
public:
    const QPixmap* find(const PanelKey& key) const {
        for (const Entry& entry : m_entries) {
            if (entry.key && *entry.key == key) {
                return &entry.picture;
            }
        }
        return nullptr;
    }
    const QPixmap& insert(const PanelKey& key, QPixmap picture) {
        Entry& entry = m_entries[m_next];
        m_next = (m_next + 1) % m_entries.size();
        entry.key = key;
        entry.picture = std::move(picture);
        return entry.picture;
    }

private:
    struct Entry {
        std::optional<PanelKey> key;
        QPixmap picture;
    };
    std::array<Entry, 12> m_entries;
    std::size_t m_next = 0;
};

PanelCache& panelCache() {
    static PanelCache cache;
    return cache;
}

} // namespace

// A style of the same kind as the application's, so that everything but
// the panel's picture (metrics, the text's look) is what the field had.
EntryFieldPanelStyle::EntryFieldPanelStyle() : QProxyStyle(QApplication::style()->name()) {
}

EntryFieldPanelStyle* EntryFieldPanelStyle::instance() {
    // Owned by the application object, so it goes when the styles go.
    static QPointer<EntryFieldPanelStyle> style;
    if (style == nullptr) {
        style = new EntryFieldPanelStyle;
        style->setParent(qApp);
    }
    return style;
}

bool EntryFieldPanelStyle::coversWidget(const QWidget* widget) {
    return wholeScale(widget->devicePixelRatioF()) && surfaceBeneath(widget).has_value();
}

void EntryFieldPanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                         QPainter* painter, const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const std::optional<QColor> surface =
        widget != nullptr ? surfaceBeneath(widget) : std::optional<QColor>();
    if (element != PE_PanelLineEdit || frame == nullptr || !surface) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    if (!wholeScale(ratio) || option->rect != widget->rect() ||
        !painter->transform().isIdentity()) {
        // Drawn where a picture would not match the pels: directly, over
        // the surface, so that the field still covers what it promised to.
        painter->fillRect(option->rect, *surface);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const PanelKey key{option->rect.size(),        option->state,   frame->lineWidth,
                       option->palette.cacheKey(), surface->rgba(), ratio};
    const QPixmap* picture = panelCache().find(key);
    if (picture == nullptr) {
        QPixmap drawn(option->rect.size() * ratio);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(*surface);
        QPainter onPicture(&drawn);
        QProxyStyle::drawPrimitive(element, option, &onPicture, widget);
        onPicture.end();
        picture = &panelCache().insert(key, std::move(drawn));
    }
    painter->drawPixmap(option->rect.topLeft(), *picture);
}

} // namespace pm::qt
