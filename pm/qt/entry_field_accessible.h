// How an entry field presents itself to assistive technology: as editable
// text, read-only while the model says so, with its text, cursor and
// selection, and with one attribute run over the whole text (a line edit
// has no attributes of its own). Screen readers that read a line up to the
// end of the attribute run at the cursor then read the whole value; with an
// empty run they lose its last character, which for a two-digit result is
// half of it.
//
// Edits that assistive technology makes (insert, delete, replace) go the way
// typing goes, through the field's own editing, so the model takes them in
// and sends EN_CHANGE; a read-only field offers no editing at all.
#pragma once

#include "pm/qt/caret_text_accessible.h"

class QLineEdit;

namespace pm::qt {

class EntryFieldAccessible final : public CaretTextAccessible,
                                   public QAccessibleEditableTextInterface {
public:
    /// For the QLineEdit of an entry field (pm/qt/entry_field_view.h).
    explicit EntryFieldAccessible(QLineEdit* field);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;
    QAccessible::State state() const override;
    /// The group box the field lies in (pm/qt/frame_accessible.h), else
    /// its window.
    QAccessibleInterface* parent() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    QLineEdit* field() const;
    /// Replaces [start, end) with `text` as if the user had typed it.
    void edit(int start, int end, const QString& text);
};

} // namespace pm::qt
