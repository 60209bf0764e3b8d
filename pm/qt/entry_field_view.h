// The native form of an entry field: a real QLineEdit, so editing,
// selection, the clipboard and input methods work as on any desktop. Every
// change of its text is first brought to the field's form
// (pm/qt/field_text.h), shown so, and goes into the model in the process code
// page, which sends EN_CHANGE; the selection follows the model both ways.
// Keeps no state the model does not have.
#pragma once

#include "pm/qt/field_text.h"
#include "pm/qt/window_view.h"

#include <QElapsedTimer>
#include <QLineEdit>

namespace pm::qt {

class EntryFieldView final : public QLineEdit, public WindowView {
public:
    EntryFieldView(HWND hwnd, QWidget* parent);
    QWidget* widget() override { return this; }
    void sync(const Window& window, Change what) override;
    /// ES_MARGIN draws its border around the text area the model gives.
    QRect outerRect(const QRect& modelRect) const override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onEdited(const QString& text);
    /// Makes the line edit show `conformed` by one undoable edit.
    void replaceAsOneEdit(const FieldEdit& conformed);
    /// An edit was refused or cut at the field's limit: the warning alarm,
    /// and a screen reader hears that the field is full.
    void limitReached();
    int maxModelLength() const;
    void onSelectionMoved();
    void deliverEdit(const QString& text);
    void showModelText(const Window& window);
    void showModelSelection(const Window& window);

    // Set for the span of a call by QScopedValueRollback, so that every way
    // out of it (an early return, a nested call) leaves them as they were.
    bool m_syncing = false;     // showing the model: the line edit's signals are not the user's
    bool m_delivering = false;  // handing a user change to the model
    bool m_inKeyPress = false;  // the QLineEdit is handling a key
    bool m_editPending = false; // the key being handled changed the text
    bool m_keyRepeats = false;  // ... a key held down, repeating
    int m_key = 0;              // ... which key
    int m_refusedKey = 0;       // the key the limit last refused
    QElapsedTimer m_sinceRefusal;
    bool m_margin = false;
};

/// The character offset in the model text of a QString offset: characters
/// the process code page cannot hold are not in the model.
USHORT modelOffset(const QString& text, qsizetype index);
qsizetype qtOffset(const QString& text, USHORT modelIndex);

} // namespace pm::qt
