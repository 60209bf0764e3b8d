/*
 * Answers assistive technology's questions about a line edit straight from the widget at each
 * call, keeping no copy of text, cursor or selection that could fall behind. Offsets are QString
 * indices, the units QLineEdit itself counts in, and the end of a range is exclusive. The four
 * ways to change the text (a new value, delete, insert, replace) all meet in edit(), which bounds
 * the range and turns away read-only fields. Selection and cursor calls go to the line edit
 * directly.
 */
#include "pm/qt/entry_field_accessible.h"

#include "pm/qt/frame_accessible.h"
#include "pm/qt/qt_host.h"
#include "pm/qt/window_view.h"

#include <QLineEdit>
#include <QStyle>
#include <algorithm>

namespace pm::qt {

EntryFieldAccessible::EntryFieldAccessible(QLineEdit* field)
    : CaretTextAccessible(field, QAccessible::EditableText) {
}

QLineEdit* EntryFieldAccessible::field() const {
    // The cast holds because the constructor takes nothing but a QLineEdit.
    return static_cast<QLineEdit*>(widget());
}

void* EntryFieldAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Asked anew each time, so the answer follows the read-only state. The cast to the base comes
    // before the conversion to void*: with several bases, each has its own address within the
    // object.
    if (type == QAccessible::EditableTextInterface) {
        return field()->isReadOnly() ? nullptr
                                     : static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return CaretTextAccessible::interface_cast(type);
}

QString EntryFieldAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value) {
        return field()->text();
    }
    return QAccessibleWidget::text(type);
}

void EntryFieldAccessible::setText(QAccessible::Text type, const QString& text) {
    if (type == QAccessible::Value) {
        // QLineEdit::setText would not emit textEdited, so the whole range is replaced as an edit
        // instead.
        edit(0, characterCount(), text);
        return;
    }
    QAccessibleWidget::setText(type, text);
}

QAccessible::State EntryFieldAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (field()->isReadOnly()) {
        state.readOnly = true;
    } else {
        state.editable = true;
    }
    state.selectableText = true;
    return state;
}

QAccessibleInterface* EntryFieldAccessible::parent() const {
    const QtHost* host = QtHost::instance();
    // The group box is found through the model's window handles; without a host or a widget for
    // the box, the usual parent stands.
    if (QWidget* group =
            host != nullptr ? host->widget(groupBoxOf(hwndOfWidget(widget()))) : nullptr) {
        return QAccessible::queryAccessibleInterface(group);
    }
    return QAccessibleWidget::parent();
}

// ------------------------------------------------------------ selection

void EntryFieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && field()->hasSelectedText()) {
        *startOffset = field()->selectionStart();
        *endOffset = field()->selectionEnd();
    }
}

int EntryFieldAccessible::selectionCount() const {
    return field()->hasSelectedText() ? 1 : 0;
}

void EntryFieldAccessible::addSelection(int startOffset, int endOffset) {
    // A line edit has a single selection, so adding one replaces what was selected.
    setSelection(0, startOffset, endOffset);
}

void EntryFieldAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        field()->deselect();
    }
}

void EntryFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        // QLineEdit wants a length: offsets 2 to 5 become start 2, length 3.
        field()->setSelection(startOffset, endOffset - startOffset);
    }
}

int EntryFieldAccessible::cursorPosition() const {
    return field()->cursorPosition();
}

void EntryFieldAccessible::setCursorPosition(int position) {
    field()->setCursorPosition(position);
}

// ------------------------------------------------------------------ text

QString EntryFieldAccessible::text(int startOffset, int endOffset) const {
    // Without this, offsets 3 and 2 would give mid() a length of -1, which means everything up to
    // the end.
    if (startOffset > endOffset) {
        return {};
    }
    return field()->text().mid(startOffset, endOffset - startOffset);
}

int EntryFieldAccessible::characterCount() const {
    return int(field()->text().size());
}

QRect EntryFieldAccessible::characterRect(int offset) const {
    const QLineEdit* line = field();
    const QString text = line->text();
    // The position after the last character is a valid cursor position but has no character to
    // measure.
    if (offset < 0 || offset >= text.size()) {
        return {};
    }
    // Where the line edit lays out its text: inside its frame and margins,
    // aligned as it is. A text scrolled within a field too narrow for it is
    // not followed.
    QRect area = line->contentsRect().marginsRemoved(line->textMargins());
    if (line->hasFrame()) {
        const int frame = line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, line);
        area.adjust(frame, frame, -frame, -frame);
    }
    const QFontMetrics metrics(line->font());
    const int width = metrics.horizontalAdvance(text);
    int x = area.left();
    if (width < area.width()) {
        if ((line->alignment() & Qt::AlignRight) != 0) {
            // QRect::right() is left + width - 1, hence the + 1. With left 10, width 100 and a
            // text 30 wide, x is 80 here and 45 when centred.
            x = area.right() + 1 - width;
        } else if ((line->alignment() & Qt::AlignHCenter) != 0) {
            x = area.left() + (area.width() - width) / 2;
        }
    }
    x += metrics.horizontalAdvance(text.left(offset));
    const int y = area.top() + (area.height() - metrics.height()) / 2;
    const QRect local(x, y, metrics.horizontalAdvance(text.mid(offset, 1)), metrics.height());
    return QRect(line->mapToGlobal(local.topLeft()), local.size());
}

int EntryFieldAccessible::offsetAtPoint(const QPoint& point) const {
    return field()->cursorPositionAt(field()->mapFromGlobal(point));
}

void EntryFieldAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The start goes last, so it is what stays in view if the range is wider than the field; the
    // cursor ends there too.
    field()->setCursorPosition(endIndex);
    field()->setCursorPosition(startIndex);
}

// ------------------------------------------------------------- editing

void EntryFieldAccessible::deleteText(int startOffset, int endOffset) {
    edit(startOffset, endOffset, QString());
}

void EntryFieldAccessible::insertText(int offset, const QString& text) {
    edit(offset, offset, text);
}

void EntryFieldAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    edit(startOffset, endOffset, text);
}

void EntryFieldAccessible::edit(int start, int end, const QString& text) {
    QLineEdit* line = field();
    const int count = characterCount();
    // Start is bounded first because it is the lower bound for end: with 5 characters, 7 and 3
    // both become 5, an insertion at the end.
    start = std::clamp(start, 0, count);
    end = std::clamp(end, start, count);
    // setText() gets here without asking for the editable interface, so read-only is tested again.
    // An empty edit must stop too: del() with nothing selected would remove the character after
    // the cursor.
    if (line->isReadOnly() || (start == end && text.isEmpty())) {
        return;
    }
    // The line edit's own editing reports the change as the user's
    // (textEdited), which is how the model hears of it.
    if (start == end) {
        // This also drops any selection, which insert() would otherwise overwrite.
        line->setCursorPosition(start);
    } else {
        line->setSelection(start, end - start);
    }
    if (text.isEmpty()) {
        line->del();
    } else {
        line->insert(text);
    }
}

} // namespace pm::qt
