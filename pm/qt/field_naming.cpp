#include "pm/qt/field_naming.h"

#include "pm/qt/qt_host.h"
#include "pm/qt/window_view.h"
#include "pm/win/menu_model.h"
#include "pm/win/window.h"

#include <QLabel>

namespace pm::qt {

void nameFieldsByLabels(const QtHost& host, HWND parent) {
    // An entry field is named by the text that precedes it in the dialog,
    // as a reader of the dialog would: its label, or the group box it opens.
    const Window* window = findWindow(parent);
    if (window == nullptr) {
        return;
    }
    const Window* label = nullptr;
    for (HWND child : window->children) {
        const Window* w = findWindow(child);
        if (w == nullptr) {
            continue;
        }
        if (w->kind == WindowKind::Static && w->staticType() != SS_ICON && !w->text.empty()) {
            label = w;
        } else if (w->kind == WindowKind::EntryField) {
            QWidget* field = host.widget(child);
            if (field != nullptr && label != nullptr) {
                const QString name = qtText(displayText(label->text));
                if (field->accessibleName() != name) {
                    field->setAccessibleName(name);
                }
                if (auto* text = qobject_cast<QLabel*>(host.widget(label->hwnd))) {
                    text->setBuddy(field);
                }
            }
            label = nullptr;
        } else {
            label = nullptr;
        }
    }
}

} // namespace pm::qt
