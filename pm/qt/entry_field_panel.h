// The panel of an entry field (its fill and frame), drawn from a picture
// made once per look instead of anew for every repaint.
//
// The widget style draws a line edit's frame as an antialiased rounded
// outline; that path costs more than everything else one key does. The
// picture is the same style's drawing of the same panel over the surface
// the field stands on, so what reaches the screen is the same pels, and a
// field that paints through it covers its whole rectangle: nothing beneath
// it needs repainting when only the field changed.
//
// Not here: the text, the cursor and the selection, which the line edit
// draws over the panel as usual.
#pragma once

#include <QProxyStyle>

namespace pm::qt {

class EntryFieldPanelStyle final : public QProxyStyle {
public:
    /// One style for every entry field; it follows the application's style.
    static EntryFieldPanelStyle* instance();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

    /// Whether `widget` can paint its panel from a picture: the panel covers
    /// the widget and the surface beneath it is one plain colour.
    static bool coversWidget(const QWidget* widget);

private:
    EntryFieldPanelStyle();
};

} // namespace pm::qt
