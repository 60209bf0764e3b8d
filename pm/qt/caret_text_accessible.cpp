/*
 * Gives a widget's accessible object a text interface in which offset -2 means the cursor. The
 * three text queries replace that offset with cursorPosition() and leave finding the boundaries to
 * Qt's default implementations. Those work from the text and character count that a derived class
 * supplies.
 */
#include "pm/qt/caret_text_accessible.h"

namespace pm::qt {

namespace {

// The offset assistive technology passes for "at the cursor".
constexpr int kCursorOffset = -2;

} // namespace

CaretTextAccessible::CaretTextAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role) {
}

void* CaretTextAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        // The cast matters: the text interface is the second base, so its address differs from
        // that of the object, and the caller turns this void pointer straight back into a
        // QAccessibleTextInterface.
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString CaretTextAccessible::textBeforeOffset(int offset,
                                              QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const {
    // With the cursor at 5, offset -2 is passed on as 5, while other offsets pass unchanged.
    return QAccessibleTextInterface::textBeforeOffset(
        offset == kCursorOffset ? cursorPosition() : offset, boundaryType, startOffset, endOffset);
}

QString CaretTextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    return QAccessibleTextInterface::textAfterOffset(
        offset == kCursorOffset ? cursorPosition() : offset, boundaryType, startOffset, endOffset);
}

QString CaretTextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int* startOffset, int* endOffset) const {
    return QAccessibleTextInterface::textAtOffset(
        offset == kCursorOffset ? cursorPosition() : offset, boundaryType, startOffset, endOffset);
}

// The offset is ignored: a text of 12 characters answers 0 to 12 wherever it is asked, with an
// empty attribute string.
QString CaretTextAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

} // namespace pm::qt
