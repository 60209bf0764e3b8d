// How a frame's minimise/maximise control (pm/qt/min_max_view.h) presents
// itself to assistive technology: a grouping "Window buttons" holding one
// push button per drawn button, named as the system menu names the same
// command ("Minimize"), whose press action chooses it as a click does.
#pragma once

#include "pm/pm.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

namespace pm::qt {

class MinMaxView;

class WindowButtonsAccessible final : public QAccessibleWidget {
public:
    explicit WindowButtonsAccessible(MinMaxView* view);
    ~WindowButtonsAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    MinMaxView* view() const;
    mutable std::vector<QAccessible::Id> m_buttons; // made on first use, one per index
};

/// The name of a frame command as the frame's system menu gives it
/// ("Minimize" for SC_MINIMIZE), without its mnemonic; empty when the menu
/// has no such item.
QString frameCommandName(HWND frame, USHORT command);

} // namespace pm::qt
