#include "pm/qt/static_text_view.h"

#include "pm/qt/font_mapping.h"
#include "pm/qt/label_group.h"
#include "pm/qt/qt_host.h"
#include "pm/qt/window_style.h"
#include "pm/win/menu_model.h"

#include <QMouseEvent>
#include <vector>

namespace pm::qt {
namespace {

Qt::Alignment staticAlignment(ULONG style) {
    Qt::Alignment alignment;
    if ((style & DT_RIGHT) != 0) {
        alignment |= Qt::AlignRight;
    } else if ((style & DT_CENTER) != 0) {
        alignment |= Qt::AlignHCenter;
    } else {
        alignment |= Qt::AlignLeft;
    }
    if ((style & DT_VCENTER) != 0) {
        alignment |= Qt::AlignVCenter;
    } else if ((style & DT_BOTTOM) != 0) {
        alignment |= Qt::AlignBottom;
    } else {
        alignment |= Qt::AlignTop;
    }
    return alignment;
}

} // namespace

StaticTextView::StaticTextView(HWND hwnd, QWidget* parent) : QLabel(parent), WindowView(hwnd) {
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
}

void StaticTextView::sync(const Window& window, Change what) {
    if (has(what, Change::Style)) {
        setAlignment(staticAlignment(window.style));
        setWordWrap((window.style & DT_WORDBREAK) != 0);
        applyLook(this, hwnd(), false);
        m_font = font();
    }
    if (has(what, Change::Text) || has(what, Change::Style)) {
        setText((window.style & DT_MNEMONIC) != 0 ? qtText(displayText(window.text))
                                                  : qtText(window.text));
        fitText();
    }
}

void StaticTextView::fitText() {
    // Measuring the text loads its face the first time, and for a text that
    // does not fit the condensed face too: that waits until the window is on
    // the screen. The next turn of the event loop comes before the window's
    // first paint; a paint that comes sooner fits the text first.
    if (!m_fitPending) {
        m_fitPending = true;
        QMetaObject::invokeMethod(
            this, [this] { applyFit(); }, Qt::QueuedConnection);
    }
}

void StaticTextView::applyFit() {
    if (!m_fitPending) {
        return;
    }
    m_fitPending = false;
    // A one-line text the installed face makes too wide for its box takes
    // the face's condensed cut (or, failing that, a smaller size) rather
    // than losing its first letters; the labels of its group take the same,
    // so that one group never shows two faces.
    if (wordWrap()) {
        return;
    }
    std::vector<StaticTextView*> members;
    std::vector<TextInBox> texts;
    for (HWND label : labelGroupOf(hwnd())) {
        const QtHost* host = QtHost::instance();
        if (auto* view =
                dynamic_cast<StaticTextView*>(host != nullptr ? host->view(label) : nullptr)) {
            members.push_back(view);
            texts.push_back({view->text(), view->contentsRect().width()});
        }
    }
    if (members.empty()) {
        members.push_back(this);
        texts.push_back({text(), contentsRect().width()});
    }
    const QFont shared = sharedFittingFont(m_font, texts);
    for (StaticTextView* view : members) {
        if (view->font() != shared) {
            view->setFont(shared);
        }
    }
}

bool StaticTextView::event(QEvent* event) {
    if (event->type() == QEvent::Paint) {
        applyFit();
    }
    return QLabel::event(event);
}

void StaticTextView::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fitText();
}

void StaticTextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        deliverButton1Press(hwnd(), this, event->position().toPoint());
    }
}

} // namespace pm::qt
