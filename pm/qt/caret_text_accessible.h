// What the accessible texts of the Qt host share: a text interface whose
// offset -2 stands for the cursor, read by line and word around it with the
// interface's own boundaries, and one attribute run over the whole text.
// Screen readers read a line up to the end of the attribute run at the
// cursor; with the run over the whole text they read all of it, where an
// empty run loses the last character.
//
// Not here: where the text, cursor and selection come from, which each
// widget's accessible answers.
#pragma once

#include <QAccessibleWidget>

namespace pm::qt {

class CaretTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    CaretTextAccessible(QWidget* widget, QAccessible::Role role);

    void* interface_cast(QAccessible::InterfaceType type) override;

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
};

} // namespace pm::qt
