#include "pm/qt/help_text_view.h"

#include "pm/help/help_manager.h"
#include "pm/qt/frame_painter.h"
#include "pm/qt/window_style.h"
#include "pm/win/input.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QScrollBar>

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
    // The text takes the focus (the model gives it when the window opens,
    // Tab or a click), and the keys move a caret through it, which scrolls
    // the text and lets a screen reader follow line by line; it stays
    // read-only.
    setFocusPolicy(Qt::StrongFocus);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A read-only browser tells assistive technology nothing of its caret;
    // the event lets a screen reader read the line the caret moved to.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        QAccessibleTextCursorEvent event(this, textCursor().position());
        QAccessible::updateAccessibility(&event);
    });
}

void HelpTextView::focusInEvent(QFocusEvent* event) {
    QTextBrowser::focusInEvent(event);
    if (focusWindow() != hwnd()) {
        input::focus(hwnd());
    }
}

void HelpTextView::keyPressEvent(QKeyEvent* event) {
    // Home and End, with or without Ctrl, go to the very top and the very
    // end of the text (the caret alone would stop short of the margin);
    // Space and Shift+Space turn a page down and up.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier) &&
        (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)) {
        const bool home = event->key() == Qt::Key_Home;
        moveCursor(home ? QTextCursor::Start : QTextCursor::End);
        QScrollBar* bar = verticalScrollBar();
        bar->setValue(home ? bar->minimum() : bar->maximum());
        return;
    }
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
        const bool shift = modifiers == Qt::ShiftModifier;
        switch (event->key()) {
        case Qt::Key_Space: {
            QKeyEvent page(QEvent::KeyPress, shift ? Qt::Key_PageUp : Qt::Key_PageDown,
                           Qt::NoModifier);
            QTextBrowser::keyPressEvent(&page);
            return;
        }
        default:
            break;
        }
    }
    QTextBrowser::keyPressEvent(event);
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
