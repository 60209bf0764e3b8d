// The native forms of the controls: statics (text, group box, icon), entry
// fields and push buttons. Each shows its model window and hands what the
// user does to it back to the model through pm/win/input.h; none of them keeps
// state the model does not have.
//
// Entry fields are real QLineEdits, so editing, selection, the clipboard
// and input methods work as on any desktop; every change of their text is
// first brought to the field's form (pm/qt/field_text.h), shown so, and goes
// into the model in the process code page, which sends EN_CHANGE.
#pragma once

#include "pm/qt/window_view.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pm::qt {

/// SS_TEXT: a label with the DT_ alignment and word break of its style.
class StaticTextView final : public QLabel, public WindowView {
public:
    StaticTextView(HWND hwnd, QWidget* parent);
    QWidget* widget() override { return this; }
    void sync(const Window& window, Change what) override;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitText();
    void applyFit();

    QFont m_font; // from the presentation parameters, before any fitting
    bool m_fitPending = false;
};

/// SS_GROUPBOX: a drawn frame with its text in the top edge.
class GroupBoxView final : public QWidget, public WindowView {
public:
    GroupBoxView(HWND hwnd, QWidget* parent);
    QWidget* widget() override { return this; }
    void sync(const Window& window, Change what) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layOutText();

    QString m_text;
    // Where the text goes, worked out at the first paint after the text, the
    // font or the size changed: the controls inside the box repaint the box
    // beneath them on every key, and measuring the text each time is most
    // of that work. Not sooner: measuring loads the face, which need not
    // delay the window's coming up.
    bool m_textLaidOut = false;
    QFont m_textFont;
    QString m_shownText;
    QRect m_textRect;
    int m_lineY = 0;
};

/// SS_ICON: an icon resource, or one of the system's message-box pictures.
class IconStaticView final : public QWidget, public WindowView {
public:
    IconStaticView(HWND hwnd, QWidget* parent);
    QWidget* widget() override { return this; }
    void sync(const Window& window, Change what) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QIcon m_icon;
};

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

private:
    void onEdited(const QString& text);
    void onSelectionMoved();
    void deliverEdit(const QString& text);
    void showModelText(const Window& window);
    void showModelSelection(const Window& window);

    bool m_syncing = false;
    bool m_delivering = false; // handing a user change to the model
    bool m_margin = false;
    bool m_inKeyPress = false;  // the QLineEdit is handling a key
    bool m_editPending = false; // ... and it changed the text
};

/// BS_PUSHBUTTON: a click goes to the model, which decides about the focus
/// (BS_NOPOINTERFOCUS keeps it where it was), so the button never takes the
/// focus from the pointer itself.
class PushButtonView final : public QPushButton, public WindowView {
public:
    PushButtonView(HWND hwnd, QWidget* parent);
    QWidget* widget() override { return this; }
    void sync(const Window& window, Change what) override;
};

/// Delivers a button-1 press on a widget that shows `hwnd` to the model.
void deliverButton1Press(HWND hwnd, const QWidget* widget, const QPoint& position);

/// The character offset in the model text of a QString offset: characters
/// the process code page cannot hold are not in the model.
USHORT modelOffset(const QString& text, qsizetype index);
qsizetype qtOffset(const QString& text, USHORT modelIndex);

} // namespace pm::qt
