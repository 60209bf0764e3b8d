// How a frame presents itself to assistive technology: a top-level frame as
// a dialog, a frame inside another window as a grouping. Its children are
// its controls and, while one is open, the pull-down of its system menu
// (pm/qt/menu_accessible.h), so a screen reader meets the menu inside the
// dialog it belongs to.
//
// A dialog in which no control takes the focus (a notice such as the
// product information, whose focus stays on the dialog itself) describes
// itself by its lines of text in window order, and each line says that it
// describes the dialog: a screen reader reads the description when the
// dialog opens, rather than picking out the lines it takes for sentences and
// skipping short ones such as a version line. Any other dialog with help of
// its own describes itself by the first sentence of that help, and an
// application's main window (the one its help instance is associated with)
// by the first sentence of its help library's overview, the library's first
// panel: what the program is for. A screen reader reads it with the dialog's
// name.
//
// An entry field that lies inside a group box presents itself inside that
// group (its accessible parent), so a screen reader that moves onto a result
// names the group it belongs to ("Result after analysis") — unless the
// group's text is the field's own name already, as for a field that a group
// box labels.
#pragma once

#include "pm/pm.h"

#include <QAccessibleWidget>

namespace pm::qt {

class FrameView;

class FrameAccessible final : public QAccessibleWidget {
public:
    explicit FrameAccessible(FrameView* frame);

    QString text(QAccessible::Text type) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QList<QAccessibleInterface*> children() const;
    QList<QWidget*> openPullDowns() const;
};

/// A group box, holding the entry fields that lie inside it.
class GroupAccessible final : public QAccessibleWidget {
public:
    explicit GroupAccessible(QWidget* group);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QList<QAccessibleInterface*> fields() const;
};

/// The group box an entry field presents itself in; NULLHANDLE for none.
HWND groupBoxOf(HWND field);

/// A line of text of a dialog that describes itself by its lines.
class DialogLineAccessible final : public QAccessibleWidget {
public:
    explicit DialogLineAccessible(QWidget* line);

    QString text(QAccessible::Text type) const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override;
};

/// Whether `frame` is a dialog in which no control takes the focus.
bool describesItselfByItsLines(HWND frame);

/// The lines of text of a frame's dialog, in window order, as one text.
QString dialogLines(HWND frame);

/// What a dialog is for: the first sentence of its extended help panel, or
/// of its help library's overview; empty without either.
QString purposeFromHelp(HWND frame);

} // namespace pm::qt
