#include "pm/qt/entry_field_view.h"

#include "pm/dos/codepage.h"
#include "pm/qt/announcer.h"
#include "pm/qt/entry_field_panel.h"
#include "pm/qt/field_text.h"
#include "pm/qt/frame_metrics.h"
#include "pm/qt/frame_painter.h"
#include "pm/qt/window_style.h"
#include "pm/win/input.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <algorithm>

namespace pm::qt {
namespace {

// QLineEdit's own default bound on its text.
constexpr int kLineEditRoom = 32767;

bool isCharacter(char32_t c) {
    return isRepresentable(c);
}

} // namespace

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

EntryFieldView::EntryFieldView(HWND hwnd, QWidget* parent) : QLineEdit(parent), WindowView(hwnd) {
    setFocusPolicy(Qt::ClickFocus);
    // The panel is drawn from a picture of its whole rectangle where it
    // can be: then the field is opaque, and a change of its text repaints
    // the field alone, not the dialog and group box beneath it.
    setStyle(EntryFieldPanelStyle::instance());
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { onEdited(text); });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { onSelectionMoved(); });
    connect(this, &QLineEdit::selectionChanged, this, [this] { onSelectionMoved(); });
}
QRect EntryFieldView::outerRect(const QRect& modelRect) const {
    if (!m_margin) {
        return modelRect;
    }
    return modelRect.adjusted(-kEntryFieldMargin, -kEntryFieldMargin, kEntryFieldMargin,
                              kEntryFieldMargin);
}

void EntryFieldView::sync(const Window& window, Change what) {
    const QScopedValueRollback syncing(m_syncing, true);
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
        return;
    }
    if (has(what, Change::Text) || has(what, Change::Style)) {
        showModelText(window);
    }
    if (has(what, Change::Selection) || has(what, Change::Text)) {
        showModelSelection(window);
    }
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
    {
        const QScopedValueRollback inKeyPress(m_inKeyPress, true);
        const QScopedValueRollback keyRepeats(m_keyRepeats, event->isAutoRepeat());
        m_key = event->key();
        QLineEdit::keyPressEvent(event);
    }
    if (!m_editPending) {
        return;
    }
    m_editPending = false;
    // The model hears of the edit with the selection the key left. The
    // echo and the results it changes are drawn in one repaint when the
    // key is done: each field paints once, and the few microseconds the
    // analysis takes are less than a second pass over the window would.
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
    const qsizetype limit = before->entry.limit;
    const FieldEdit conformed = conformEdit(edited, cursorPosition(), limit);
    const bool cut =
        conformed.text.size() == limit && fieldText(edited).size() > conformed.text.size();
    if (conformed.text != edited) {
        const QScopedValueRollback syncing(m_syncing, true);
        replaceAsOneEdit(conformed);
    }
    if (cut) {
        limitReached();
    }
    if (m_inKeyPress) {
        // Handed over, with the selection the key leaves, once the key is done.
        m_editPending = true;
        return;
    }
    deliverEdit(conformed.text);
}

void EntryFieldView::replaceAsOneEdit(const FieldEdit& conformed) {
    // Setting the text would clear the line edit's undo history. Instead the
    // edit as it came in is taken back, and the text it becomes is made by
    // the line edit's own editing, as one change of the differing part: undo
    // and redo then step over it as over any edit, and what they bring back
    // is in the field's form already.
    if (!isUndoAvailable()) {
        setText(conformed.text);
        setCursorPosition(int(conformed.cursor));
        return;
    }
    undo();
    const QString from = text();
    const QString& to = conformed.text;
    qsizetype prefix = 0;
    while (prefix < from.size() && prefix < to.size() && from[prefix] == to[prefix]) {
        ++prefix;
    }
    qsizetype suffix = 0;
    while (suffix < from.size() - prefix && suffix < to.size() - prefix &&
           from[from.size() - 1 - suffix] == to[to.size() - 1 - suffix]) {
        ++suffix;
    }
    const qsizetype removed = from.size() - prefix - suffix;
    const QString inserted = to.mid(prefix, to.size() - prefix - suffix);
    if (removed > 0 || !inserted.isEmpty()) {
        if (removed > 0) {
            setSelection(int(prefix), int(removed));
        } else {
            deselect();
            setCursorPosition(int(prefix));
        }
        if (inserted.isEmpty()) {
            del();
        } else {
            insert(inserted);
        }
    }
    setCursorPosition(int(conformed.cursor));
}

int EntryFieldView::maxModelLength() const {
    const Window* window = findWindow(hwnd());
    return window != nullptr ? int(window->entry.limit) : 0;
}

void EntryFieldView::limitReached() {
    // Once for each edit the limit refused: a key held down repeats its
    // refusal without another word. Not every repeat says it is one (where
    // the window system sends a release before each repeat, and the events
    // come in late, as they do while a screen reader holds each key), so the
    // same key refused again within a moment is taken as repeating too.
    if (m_inKeyPress) {
        constexpr qint64 kRepeatMs = 1000;
        const bool repeating = m_keyRepeats || (m_key == m_refusedKey && m_sinceRefusal.isValid() &&
                                                m_sinceRefusal.elapsed() < kRepeatMs);
        m_refusedKey = m_key;
        m_sinceRefusal.start();
        if (repeating) {
            return;
        }
    }
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    if (Announcer* announcer = Announcer::of(window(), true)) {
        announcer->tell(tr("Limit reached: %1 characters").arg(maxModelLength()));
    }
}

void EntryFieldView::deliverEdit(const QString& text) {
    const qsizetype selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype selEnd = hasSelectedText() ? selectionEnd() : cursorPosition();
    bool accepted = false;
    {
        const QScopedValueRollback delivering(m_delivering, true);
        accepted = input::editText(hwnd(), modelText(text), modelOffset(text, selStart),
                                   modelOffset(text, selEnd));
    }
    // The model may refuse the edit (a read-only or disabled field): show
    // what it holds.
    if (const Window* window = findWindow(hwnd())) {
        const QScopedValueRollback syncing(m_syncing, true);
        if (!accepted || qtText(window->text) != this->text()) {
            showModelText(*window);
            showModelSelection(*window);
        }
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
        const QScopedValueRollback delivering(m_delivering, true);
        input::setSelection(hwnd(), modelMin, modelMax);
    }
}

void EntryFieldView::paintEvent(QPaintEvent* event) {
    // Opaque exactly while the panel covers the field (a plain surface
    // beneath, a whole scale); a field that stops covering is repainted
    // once more with what lies beneath it.
    const bool covers = EntryFieldPanelStyle::coversWidget(this);
    if (covers != testAttribute(Qt::WA_OpaquePaintEvent)) {
        setAttribute(Qt::WA_OpaquePaintEvent, covers);
        if (!covers) {
            update();
        }
    }
    QLineEdit::paintEvent(event);
}

void EntryFieldView::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (focusWindow() != hwnd()) {
        input::focus(hwnd());
    }
}

} // namespace pm::qt
