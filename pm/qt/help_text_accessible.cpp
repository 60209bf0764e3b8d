/*
 * Answers an assistive tool's questions about text, caret and selection straight from the
 * browser's document and text cursor, keeping no copy of its own. Offsets are positions in the
 * document's plain text, and those passed to the caret, selection and scrolling calls are clamped
 * to its length. Changes are made on a copy of the view's cursor and take effect only when that
 * copy is set back.
 */
#include "pm/qt/help_text_accessible.h"

#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <algorithm>

namespace pm::qt {

HelpTextAccessible::HelpTextAccessible(QTextBrowser* view)
    : CaretTextAccessible(view, QAccessible::EditableText) {
}

QTextBrowser* HelpTextAccessible::view() const {
    // The cast holds because the constructor accepts nothing but a QTextBrowser.
    return static_cast<QTextBrowser*>(widget());
}

QString HelpTextAccessible::plainText() const {
    // One character per document position: blocks end in a newline, so
    // offsets match the text cursor's positions.
    return view()->document()->toPlainText();
}

QString HelpTextAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value) {
        return plainText();
    }
    return QAccessibleWidget::text(type);
}

QAccessible::State HelpTextAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

// ------------------------------------------------------------ selection

void HelpTextAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    const QTextCursor cursor = view()->textCursor();
    if (selectionIndex == 0 && cursor.hasSelection()) {
        *startOffset = cursor.selectionStart();
        *endOffset = cursor.selectionEnd();
    }
}

int HelpTextAccessible::selectionCount() const {
    return view()->textCursor().hasSelection() ? 1 : 0;
}

void HelpTextAccessible::addSelection(int startOffset, int endOffset) {
    // A text cursor holds a single selection, so adding one replaces the current one.
    setSelection(0, startOffset, endOffset);
}

void HelpTextAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        QTextCursor cursor = view()->textCursor();
        cursor.clearSelection();
        view()->setTextCursor(cursor);
    }
}

void HelpTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) {
        return;
    }
    const int count = characterCount();
    QTextCursor cursor = view()->textCursor();
    // The first call sets the anchor and the second moves the caret away from it, so a reversed
    // range works: 5 to 2 selects 2 to 5 with the caret at 2.
    cursor.setPosition(std::clamp(startOffset, 0, count));
    cursor.setPosition(std::clamp(endOffset, 0, count), QTextCursor::KeepAnchor);
    view()->setTextCursor(cursor);
}

int HelpTextAccessible::cursorPosition() const {
    return view()->textCursor().position();
}

void HelpTextAccessible::setCursorPosition(int position) {
    QTextCursor cursor = view()->textCursor();
    cursor.setPosition(std::clamp(position, 0, characterCount()));
    view()->setTextCursor(cursor);
}

// ------------------------------------------------------------------ text

QString HelpTextAccessible::text(int startOffset, int endOffset) const {
    // A reversed range must stop here: 5 to 4 would give mid() a length of -1, which means
    // everything up to the end.
    if (startOffset > endOffset) {
        return {};
    }
    return plainText().mid(startOffset, endOffset - startOffset);
}

int HelpTextAccessible::characterCount() const {
    // Builds the whole plain text on each call, so fetch the count once rather than in a loop.
    return int(plainText().size());
}

QRect HelpTextAccessible::characterRect(int offset) const {
    // The end offset is a valid caret position but has no character after it, so it gets an empty
    // rectangle.
    if (offset < 0 || offset >= characterCount()) {
        return {};
    }
    QTextCursor cursor(view()->document());
    cursor.setPosition(offset);
    const QRect start = view()->cursorRect(cursor);
    cursor.movePosition(QTextCursor::NextCharacter);
    const QRect end = view()->cursorRect(cursor);
    // The cursor rectangle before the character and the one after it
    // bound it, when both lie on one line.
    QRect local = start;
    // With carets at 20 and 28 the right edge becomes 27, a width of 8. If the next position is on
    // another line, the caret's own rectangle stands.
    if (end.top() == start.top() && end.left() > start.left()) {
        local.setRight(end.left() - 1);
    }
    // Cursor rectangles are relative to the viewport, while the interface works in screen
    // coordinates.
    return QRect(view()->viewport()->mapToGlobal(local.topLeft()), local.size());
}

int HelpTextAccessible::offsetAtPoint(const QPoint& point) const {
    return view()->cursorForPosition(view()->viewport()->mapFromGlobal(point)).position();
}

void HelpTextAccessible::scrollToSubstring(int startIndex, int endIndex) {
    const int count = characterCount();
    QTextCursor cursor(view()->document());
    // The end is scrolled into view first and the start last, so the start wins when both don't
    // fit. The caret is left at the start and any selection is dropped.
    cursor.setPosition(std::clamp(endIndex, 0, count));
    view()->setTextCursor(cursor);
    view()->ensureCursorVisible();
    cursor.setPosition(std::clamp(startIndex, 0, count));
    view()->setTextCursor(cursor);
    view()->ensureCursorVisible();
}

} // namespace pm::qt
