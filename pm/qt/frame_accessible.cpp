/*
 * Presents frames, group boxes and dialog lines to assistive technology, drawing on the window
 * model as well as on Qt's widget tree. groupBoxOf decides which group an entry field belongs to;
 * the frame uses the answer to leave the field out and the group uses it to take the field in, so
 * the two must keep asking the same function. A frame is described by its own text lines when it
 * offers nothing to operate, otherwise by the first sentence of its help, and failing that by Qt.
 */
#include "pm/qt/frame_accessible.h"

#include "pm/help/help_manager.h"
#include "pm/qt/frame_view.h"
#include "pm/qt/pull_down_menu.h"
#include "pm/qt/qt_host.h"
#include "pm/qt/window_style.h"
#include "pm/win/menu_model.h"
#include "pm/win/window.h"

#include <QApplication>
#include <QLabel>

namespace pm::qt {
namespace {

// Group boxes and icons are Static windows too, so they are ruled out by type.
bool isTextLine(const Window& window) {
    const ULONG kind = window.staticType();
    return window.kind == WindowKind::Static && kind != SS_GROUPBOX && kind != SS_ICON &&
           window.isVisibleSelf() && !window.text.empty();
}

// Shared edges count as inside: a field at x 10, 20 wide, lies within a box at x 10, 20 wide. Both
// windows must use the same coordinates, which is why groupBoxOf passes siblings.
bool inside(const Window& inner, const Window& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
           inner.y + inner.cy <= outer.y + outer.cy;
}

// The frame and the group work out their children afresh on every call
// (controls come and go, pull-downs open and close): the one at index in
// such a list, nullptr outside it, and where a child stands in it (-1 when
// it is not there).
QAccessibleInterface* listedChild(const QList<QAccessibleInterface*>& children, int index) {
    return index >= 0 && index < children.size() ? children[index] : nullptr;
}

int listedIndex(const QList<QAccessibleInterface*>& children, const QAccessibleInterface* child) {
    // The cast only matches the list's element type; the child is compared by address and not
    // changed.
    return int(children.indexOf(const_cast<QAccessibleInterface*>(child)));
}

} // namespace

HWND groupBoxOf(HWND field) {
    const Window* window = findWindow(field);
    const Window* parent = window != nullptr ? findWindow(window->parent) : nullptr;
    if (window == nullptr || parent == nullptr || window->kind != WindowKind::EntryField) {
        return NULLHANDLE;
    }
    // The nearest group box before the field in window order that holds it.
    const Window* group = nullptr;
    // A later match replaces an earlier one, so of an outer box followed by an inner one, both
    // around the field, the inner one is taken. Boxes after the field are not considered.
    for (HWND sibling : parent->children) {
        if (sibling == field) {
            break;
        }
        const Window* other = findWindow(sibling);
        if (other != nullptr && other->staticType() == SS_GROUPBOX && inside(*window, *other)) {
            group = other;
        }
    }
    if (group == nullptr) {
        return NULLHANDLE;
    }
    const QtHost* host = QtHost::instance();
    const QWidget* widget = host != nullptr ? host->widget(field) : nullptr;
    // nameFieldsByLabels may have named the field by this very box. The text must be converted
    // here exactly as it is there, or the comparison fails and the box serves as both the field's
    // name and its parent.
    if (widget != nullptr && widget->accessibleName() == qtText(displayText(group->text))) {
        return NULLHANDLE; // the group is the field's label
    }
    return group->hwnd;
}

bool describesItselfByItsLines(HWND frame) {
    const Window* window = findWindow(frame);
    if (window == nullptr || window->parent != HWND_DESKTOP || window->kind != WindowKind::Frame) {
        return false;
    }
    bool hasLine = false;
    for (HWND child : window->children) {
        const Window* control = findWindow(child);
        // The frame's own parts are passed over before the tab stop test, so they neither count as
        // something to operate nor as text.
        if (control == nullptr || control->kind == WindowKind::TitleBar ||
            control->kind == WindowKind::Menu || control->kind == WindowKind::MinMax) {
            continue;
        }
        // One visible, enabled tab stop decides against the description wherever it stands, so the
        // loop cannot end at the first text line.
        if ((control->style & WS_TABSTOP) != 0 && control->isVisibleSelf() &&
            control->isEnabledSelf()) {
            return false;
        }
        hasLine = hasLine || isTextLine(*control);
    }
    return hasLine;
}

QString purposeFromHelp(HWND frame) {
    // Extended help takes precedence; the overview panel is asked for only when there is none.
    const HelpPanel* panel = extendedHelpPanelOf(frame);
    if (panel == nullptr) {
        panel = overviewPanelOf(frame);
    }
    if (panel == nullptr) {
        return {};
    }
    for (const HelpBlock& block : panel->blocks) {
        if (block.kind != HelpBlockKind::Paragraph) {
            continue;
        }
        const QString paragraph = qtText(block.plainText()).simplified();
        // simplified() has turned line breaks into single spaces, so a sentence ending at a line
        // break is found too. "Sets colors. Press Enter." gives "Sets colors.", the + 1 keeping
        // the period, while the one inside "1.0" does not end the sentence. Only the first
        // paragraph is used, whether or not it has text.
        const qsizetype end = paragraph.indexOf(QStringLiteral(". "));
        return end < 0 ? paragraph : paragraph.left(end + 1);
    }
    return {};
}

QString dialogLines(HWND frame) {
    const Window* window = findWindow(frame);
    QStringList lines;
    // An unknown frame yields an empty list and so an empty description.
    for (HWND child : window != nullptr ? window->children : std::vector<HWND>{}) {
        const Window* control = findWindow(child);
        if (control == nullptr || !isTextLine(*control)) {
            continue;
        }
        QString line =
            qtText((control->style & DT_MNEMONIC) != 0 ? displayText(control->text) : control->text)
                .trimmed();
        // Each line a sentence of its own, so that a speech synthesizer
        // pauses between them ("Version 1.0. Copyright 1999 ...").
        if (!line.isEmpty() && !line.back().isPunct()) {
            // "Version 1.0" becomes "Version 1.0.", while a line ending in any punctuation, such
            // as "Ready?", stays as it is.
            line.append(u'.');
        }
        lines.append(line);
    }
    return lines.join(u' ');
}

// ----------------------------------------------------------------- frame

FrameAccessible::FrameAccessible(FrameView* frame)
    : QAccessibleWidget(frame, frame->isWindow() ? QAccessible::Dialog : QAccessible::Grouping) {
}

QString FrameAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Description) {
        const HWND frame = hwndOfWidget(widget());
        if (describesItselfByItsLines(frame)) {
            return dialogLines(frame);
        }
        if (const QString purpose = purposeFromHelp(frame); !purpose.isEmpty()) {
            return purpose;
        }
    }
    return QAccessibleWidget::text(type);
}

QList<QWidget*> FrameAccessible::openPullDowns() const {
    QList<QWidget*> open;
    const HWND frame = hwndOfWidget(widget());
    // Pull-downs are top-level widgets, so Qt does not list them among the frame's children; they
    // are matched to it by the frame handle they carry.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* pullDown = dynamic_cast<PullDownView*>(top);
        if (pullDown != nullptr && pullDown->isVisible() && pullDown->frame() == frame) {
            open.append(pullDown);
        }
    }
    return open;
}

QList<QAccessibleInterface*> FrameAccessible::children() const {
    QList<QAccessibleInterface*> found;
    // The base class is named explicitly because this class builds its own childCount() and
    // child() on children(); unqualified calls would recurse without end.
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
        QAccessibleInterface* own = QAccessibleWidget::child(i);
        // Fields inside a group are the group's children.
        if (own != nullptr && groupBoxOf(hwndOfWidget(own->object())) == NULLHANDLE) {
            // groupBoxOf returns NULLHANDLE for anything but an entry field, so other controls,
            // the group boxes among them, stay with the frame.
            found.append(own);
        }
    }
    // Appended last, so that opening a menu does not shift the indices of the frame's own
    // children.
    for (QWidget* pullDown : openPullDowns()) {
        found.append(QAccessible::queryAccessibleInterface(pullDown));
    }
    return found;
}

int FrameAccessible::childCount() const {
    return int(children().size());
}

QAccessibleInterface* FrameAccessible::child(int index) const {
    return listedChild(children(), index);
}

int FrameAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return listedIndex(children(), child);
}

// ----------------------------------------------------------------- group

GroupAccessible::GroupAccessible(QWidget* group) : QAccessibleWidget(group, QAccessible::Grouping) {
}

QList<QAccessibleInterface*> GroupAccessible::fields() const {
    QList<QAccessibleInterface*> found;
    const HWND group = hwndOfWidget(widget());
    const Window* window = findWindow(group);
    const Window* parent = window != nullptr ? findWindow(window->parent) : nullptr;
    const QtHost* host = QtHost::instance();
    if (parent == nullptr || host == nullptr) {
        return found;
    }
    // Walking the siblings in window order gives the fields their child indices; a field that has
    // no widget is left out.
    for (HWND sibling : parent->children) {
        if (groupBoxOf(sibling) == group) {
            if (QWidget* field = host->widget(sibling)) {
                found.append(QAccessible::queryAccessibleInterface(field));
            }
        }
    }
    return found;
}

int GroupAccessible::childCount() const {
    return int(fields().size());
}

QAccessibleInterface* GroupAccessible::child(int index) const {
    return listedChild(fields(), index);
}

int GroupAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return listedIndex(fields(), child);
}

// ------------------------------------------------------------------ line

DialogLineAccessible::DialogLineAccessible(QWidget* line)
    : QAccessibleWidget(line, QAccessible::StaticText) {
}

QString DialogLineAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Name) {
        // QAccessibleWidget does not take a name from a QLabel's own text, so it is supplied here;
        // a line shown by another widget type keeps Qt's answer.
        if (const auto* label = qobject_cast<const QLabel*>(widget())) {
            return label->text();
        }
    }
    return QAccessibleWidget::text(type);
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
DialogLineAccessible::relations(QAccessible::Relation match) const {
    // Qt's own relations are kept and the dialog is added to them.
    auto found = QAccessibleWidget::relations(match);
    // The line is part of what describes its dialog (the dialog is
    // "labelled" by it), not the label of a control of its own.
    if ((match & QAccessible::Labelled) != 0) {
        // window() is the top-level widget, so a line in a nested frame points to the outermost
        // window, not to the nested frame.
        if (QAccessibleInterface* dialog =
                QAccessible::queryAccessibleInterface(widget()->window())) {
            found.append({dialog, QAccessible::Labelled});
        }
    }
    return found;
}

} // namespace pm::qt
