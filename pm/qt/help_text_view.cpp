#include "pm/qt/help_text_view.h"

#include "pm/help/help_manager.h"
#include "pm/qt/frame_painter.h"
#include "pm/qt/window_style.h"

namespace pm::qt {
namespace {

QString escaped(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toHtmlEscaped();
}

QString spansHtml(const HelpBlock& block) {
    QString html;
    for (const HelpSpan& span : block.spans) {
        html += span.emphasis ? QStringLiteral("<em>%1</em>").arg(escaped(span.text))
                              : escaped(span.text);
    }
    return html;
}

} // namespace

QString helpPanelHtml(const HelpPanel& panel) {
    QString html = QStringLiteral("<h3>%1</h3>").arg(escaped(panel.title));
    bool inList = false;
    for (const HelpBlock& block : panel.blocks) {
        const bool item = block.kind == HelpBlockKind::ListItem;
        if (item && !inList) {
            html += QStringLiteral("<ul>");
        } else if (!item && inList) {
            html += QStringLiteral("</ul>");
        }
        inList = item;
        html += item ? QStringLiteral("<li>%1</li>").arg(spansHtml(block))
                     : QStringLiteral("<p>%1</p>").arg(spansHtml(block));
    }
    if (inList) {
        html += QStringLiteral("</ul>");
    }
    return html;
}

bool HelpTextView::isHelpText(const Window& window) {
    const Window* frame = findWindow(window.parent);
    return window.kind == WindowKind::Static && window.id == kHelpTextId && frame != nullptr &&
           frame->kind == WindowKind::Frame && frame->id == kHelpWindowId;
}

HelpTextView::HelpTextView(HWND hwnd, QWidget* parent) : QTextBrowser(parent), WindowView(hwnd) {
    setOpenLinks(false);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::ClickFocus);
}

void HelpTextView::sync(const Window& window, Change what) {
    if (has(what, Change::Style)) {
        setFont(fontForWindow(hwnd()));
    }
    if (!has(what, Change::Text) && !has(what, Change::Style)) {
        return;
    }
    if (const HelpPanel* panel = helpPanelForWindow(hwnd())) {
        setHtml(helpPanelHtml(*panel));
    } else {
        setPlainText(qtText(window.text));
    }
}

} // namespace pm::qt
