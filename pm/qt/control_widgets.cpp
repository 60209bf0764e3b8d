#include "pm/qt/control_widgets.h"

#include "pm/dos/codepage.h"
#include "pm/wp/icon.h"
#include "pm/win/input.h"
#include "pm/win/menu_model.h"
#include "pm/qt/field_text.h"
#include "pm/qt/font_mapping.h"
#include "pm/qt/frame_painter.h"
#include "pm/qt/icon_conversion.h"
#include "pm/qt/label_group.h"
#include "pm/qt/qt_host.h"
#include "pm/qt/window_style.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>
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

void applyLook(QWidget* widget, HWND hwnd, bool textRoleIsButton) {
    widget->setFont(fontForWindow(hwnd));
    QPalette palette = widget->palette();
    if (const auto colour = foregroundForWindow(hwnd)) {
        palette.setColor(QPalette::Active,
                         textRoleIsButton ? QPalette::ButtonText : QPalette::WindowText, *colour);
        palette.setColor(QPalette::Inactive,
                         textRoleIsButton ? QPalette::ButtonText : QPalette::WindowText, *colour);
    }
    widget->setPalette(palette);
}

// QLineEdit's own default bound on its text.
constexpr int kLineEditRoom = 32767;

bool isCharacter(char32_t c) {
    return isRepresentable(c);
}

} // namespace

void deliverButton1Press(HWND hwnd, const QWidget* widget, const QPoint& position) {
    input::button1Press(hwnd, position.x(), widget->height() - 1 - position.y());
}

USHORT modelOffset(const QString& text, qsizetype index) {
    USHORT offset = 0;
    const QList<uint> characters = text.left(index).toUcs4();
    for (uint c : characters) {
        if (isCharacter(c)) {
            ++offset;
        }
    }
    return offset;
}

qsizetype qtOffset(const QString& text, USHORT modelIndex) {
    qsizetype i = 0;
    USHORT seen = 0;
    while (i < text.size() && seen < modelIndex) {
        const char32_t c = text[i].isHighSurrogate() && i + 1 < text.size()
                               ? QChar::surrogateToUcs4(text[i], text[i + 1])
                               : char32_t(text[i].unicode());
        i += c > 0xFFFF ? 2 : 1;
        if (isCharacter(c)) {
            ++seen;
        }
    }
    return i;
}

// ---------------------------------------------------------------- statics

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
        QMetaObject::invokeMethod(this, [this] { applyFit(); }, Qt::QueuedConnection);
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

GroupBoxView::GroupBoxView(HWND hwnd, QWidget* parent) : QWidget(parent), WindowView(hwnd) {
}

void GroupBoxView::sync(const Window& window, Change what) {
    if (has(what, Change::Style)) {
        applyLook(this, hwnd(), false);
    }
    if (has(what, Change::Text)) {
        m_text = qtText(window.text);
        setAccessibleName(m_text);
    }
    m_textLaidOut = false;
    update();
}

void GroupBoxView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_textLaidOut = false;
}

void GroupBoxView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_textLaidOut = false;
    }
}

void GroupBoxView::layOutText() {
    m_textLaidOut = true;
    const int margin = QFontMetrics(font()).averageCharWidth();
    m_textFont = fittingFont(font(), m_text, width() - 2 * margin - 4);
    const QFontMetrics metrics(m_textFont);
    m_lineY = m_text.isEmpty() ? 0 : metrics.height() / 2;
    m_shownText.clear();
    m_textRect = QRect();
    if (!m_text.isEmpty()) {
        m_shownText = metrics.elidedText(m_text, Qt::ElideRight, qMax(0, width() - 2 * margin - 4));
        m_textRect = QRect(margin, 0, metrics.horizontalAdvance(m_shownText) + 4, metrics.height());
    }
}

void GroupBoxView::paintEvent(QPaintEvent* event) {
    if (!m_textLaidOut) {
        layOutText();
    }
    // The controls inside repaint the box beneath them on every change;
    // the lines are two pels wide along the edges, the text at the top.
    const QRect inside(3, m_lineY + 3, width() - 6, height() - m_lineY - 6);
    if (inside.contains(event->rect()) && !event->rect().intersects(m_textRect)) {
        return;
    }
    QPainter painter(this);
    const QRect box(0, m_lineY, width() - 1, height() - 1 - m_lineY);
    // An etched line: dark, with a light line one pel inside.
    const auto& colours = framePalette();
    painter.setPen(colours.shadow);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(colours.light);
    painter.drawRect(box.adjusted(1, 1, 0, 0));
    if (!m_shownText.isEmpty() && event->rect().intersects(m_textRect)) {
        painter.setFont(m_textFont);
        painter.fillRect(m_textRect, palette().color(QPalette::Window));
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::WindowText));
        painter.drawText(m_textRect, Qt::AlignCenter, m_shownText);
    }
}

void GroupBoxView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        deliverButton1Press(hwnd(), this, event->position().toPoint());
    }
}

IconStaticView::IconStaticView(HWND hwnd, QWidget* parent) : QWidget(parent), WindowView(hwnd) {
}

void IconStaticView::sync(const Window& window, Change what) {
    if (has(what, Change::Icon) || has(what, Change::Style) || has(what, Change::Text)) {
        if (const DecodedIcon* icon = iconFromPointer(window.staticData.icon)) {
            m_icon = qiconFromDecoded(*icon);
        } else {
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
    const int side = qMin(width(), height());
    m_icon.paint(&painter, QRect((width() - side) / 2, (height() - side) / 2, side, side));
}

void IconStaticView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        deliverButton1Press(hwnd(), this, event->position().toPoint());
    }
}

// ----------------------------------------------------------- entry fields

EntryFieldView::EntryFieldView(HWND hwnd, QWidget* parent) : QLineEdit(parent), WindowView(hwnd) {
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { onEdited(text); });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { onSelectionMoved(); });
    connect(this, &QLineEdit::selectionChanged, this, [this] { onSelectionMoved(); });
}

QRect EntryFieldView::outerRect(const QRect& modelRect) const {
    if (!m_margin) {
        return modelRect;
    }
    const int margin = 3;
    return modelRect.adjusted(-margin, -margin, margin, margin);
}

void EntryFieldView::sync(const Window& window, Change what) {
    m_syncing = true;
    if (has(what, Change::Style)) {
        m_margin = (window.style & ES_MARGIN) != 0;
        setFrame(m_margin);
        setReadOnly(window.isReadOnly());
        const ULONG align = window.style & (ES_CENTER | ES_RIGHT);
        setAlignment((align == ES_CENTER  ? Qt::AlignHCenter
                      : align == ES_RIGHT ? Qt::AlignRight
                                          : Qt::AlignLeft) |
                     Qt::AlignVCenter);
        applyLook(this, hwnd(), false);
        // Read-only fields show the dialog's surface, as they cannot be typed into.
        QPalette palette = this->palette();
        palette.setColor(QPalette::Base,
                         window.isReadOnly() ? framePalette().dialogBackground : QColor(Qt::white));
        setPalette(palette);
    }
    // The line edit takes what it is given up to the field's limit or Qt's
    // usual bound, whichever is larger; the limit itself is applied after
    // conversion (onEdited). Setting the bound resets the text and with it
    // the cursor: only when it changed.
    const int room = std::max(kLineEditRoom, int(window.entry.limit));
    if (maxLength() != room) {
        setMaxLength(room);
    }
    if (m_delivering) {
        // The model is taking in what this field just did; what it keeps
        // is checked once it has.
        m_syncing = false;
        return;
    }
    if (has(what, Change::Text) || has(what, Change::Style)) {
        showModelText(window);
    }
    if (has(what, Change::Selection) || has(what, Change::Text)) {
        showModelSelection(window);
    }
    m_syncing = false;
}

void EntryFieldView::showModelText(const Window& window) {
    const QString shown = qtText(window.text);
    if (shown != text()) {
        setText(shown);
    }
}

void EntryFieldView::showModelSelection(const Window& window) {
    const QString current = text();
    const qsizetype start = qtOffset(current, window.entry.selMin);
    const qsizetype end = qtOffset(current, window.entry.selMax);
    const bool same = hasSelectedText() ? selectionStart() == start && selectionEnd() == end
                                        : start == end && cursorPosition() == end;
    if (same) {
        return;
    }
    if (start == end) {
        deselect();
        setCursorPosition(int(end));
    } else {
        setSelection(int(start), int(end - start));
    }
}

void EntryFieldView::keyPressEvent(QKeyEvent* event) {
    m_inKeyPress = true;
    QLineEdit::keyPressEvent(event);
    m_inKeyPress = false;
    if (!m_editPending) {
        return;
    }
    m_editPending = false;
    // A typed key's echo goes to the screen before the model hears of the
    // edit, so that it does not wait for what the edit changes elsewhere
    // (the main dialog's results are drawn a moment later). The text is
    // already in the field's form (onEdited), so what is painted is what the
    // model keeps.
    if (isEffectivelyEnabled(hwnd())) {
        repaint();
    }
    deliverEdit(text());
}

void EntryFieldView::onEdited(const QString& edited) {
    const Window* before = findWindow(hwnd());
    if (m_syncing || before == nullptr) {
        return;
    }
    // What came in is brought to the field's form before anything else sees
    // it, and the field shows that: the model, the analysis and the
    // clipboard then all have the text the user sees. The line edit itself
    // has no length limit, so that the field's limit counts converted text.
    const FieldEdit conformed = conformEdit(edited, cursorPosition(), before->entry.limit);
    if (conformed.text != edited) {
        m_syncing = true;
        setText(conformed.text);
        setCursorPosition(int(conformed.cursor));
        m_syncing = false;
    }
    if (m_inKeyPress) {
        // Handed over, with the selection the key leaves, once the key is done.
        m_editPending = true;
        return;
    }
    deliverEdit(conformed.text);
}

void EntryFieldView::deliverEdit(const QString& text) {
    const qsizetype selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype selEnd = hasSelectedText() ? selectionEnd() : cursorPosition();
    m_delivering = true;
    const bool accepted = input::editText(hwnd(), modelText(text), modelOffset(text, selStart),
                                          modelOffset(text, selEnd));
    m_delivering = false;
    // The model may refuse the edit (a read-only or disabled field): show
    // what it holds.
    if (const Window* window = findWindow(hwnd())) {
        m_syncing = true;
        if (!accepted || qtText(window->text) != this->text()) {
            showModelText(*window);
            showModelSelection(*window);
        }
        m_syncing = false;
    }
}

void EntryFieldView::onSelectionMoved() {
    if (m_syncing || m_editPending) {
        return;
    }
    const QString current = text();
    const qsizetype selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype selEnd = hasSelectedText() ? selectionEnd() : cursorPosition();
    const Window* window = findWindow(hwnd());
    const USHORT modelMin = modelOffset(current, selStart);
    const USHORT modelMax = modelOffset(current, selEnd);
    if (window != nullptr &&
        (window->entry.selMin != modelMin || window->entry.selMax != modelMax)) {
        m_delivering = true;
        input::setSelection(hwnd(), modelMin, modelMax);
        m_delivering = false;
    }
}

void EntryFieldView::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (focusWindow() != hwnd()) {
        input::focus(hwnd());
    }
}

// ----------------------------------------------------------- push buttons

PushButtonView::PushButtonView(HWND hwnd, QWidget* parent) : QPushButton(parent), WindowView(hwnd) {
    setFocusPolicy(Qt::TabFocus);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { input::clickButton(this->hwnd()); });
}

void PushButtonView::sync(const Window& window, Change what) {
    if (has(what, Change::Style)) {
        setDefault(window.isDefaultButton());
        applyLook(this, hwnd(), true);
    }
    if (has(what, Change::Text) || has(what, Change::Style)) {
        setText(mnemonicToQt(window.text));
    }
}

} // namespace pm::qt
