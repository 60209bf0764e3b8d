// The native form of a push button (BS_PUSHBUTTON): a QPushButton whose click
// goes to the model, which decides about the focus (BS_NOPOINTERFOCUS keeps
// it where it was), so the button never takes the focus from the pointer
// itself.
#pragma once

#include "pm/qt/window_view.h"

#include <QPushButton>

namespace pm::qt {

class PushButtonView final : public QPushButton, public WindowView {
public:
    PushButtonView(HWND hwnd, QWidget* parent);
    QWidget* widget() override { return this; }
    void sync(const Window& window, Change what) override;
};

} // namespace pm::qt
