// How the text of a help window presents itself to assistive technology: as
// read-only text with a caret, over the browser's document, so a screen
// reader reads the line the caret is on and follows it as the keys move it.
// Qt presents a read-only text browser as a nameless label, which screen
// readers announce without reading any of it. The text offers no editing.
#pragma once

#include "pm/qt/caret_text_accessible.h"

class QTextBrowser;

namespace pm::qt {

class HelpTextAccessible final : public CaretTextAccessible {
public:
    /// For the browser of a help window's text (pm/qt/help_text_view.h).
    explicit HelpTextAccessible(QTextBrowser* view);

    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;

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

private:
    QTextBrowser* view() const;
    /// The whole text as the interface counts it: the document's plain text.
    QString plainText() const;
};

} // namespace pm::qt
