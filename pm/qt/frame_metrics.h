// The sizes the Qt host gives what it draws around and inside windows, in
// pels, and the screens it assumes where Qt reports none. The window
// services learn the frame's sizes through Host::frameMetrics; the views
// draw with the same numbers. Only sizes: how the parts look is
// pm/qt/frame_painter.h.
#pragma once

#include <QRect>
#include <QSize>

namespace pm::qt {

/// A dialog border (FS_DLGBORDER), on every side.
inline constexpr int kDialogBorder = 3;
/// A thin border (FS_BORDER), on every side.
inline constexpr int kThinBorder = 1;
/// The title bar: the title font's height and this much room, at least
/// kMinTitleBarHeight.
inline constexpr int kTitleBarPadding = 6;
inline constexpr int kMinTitleBarHeight = 18;
/// The border an ES_MARGIN entry field draws around its text area.
inline constexpr int kEntryFieldMargin = 3;

/// A group box: the band along its edges its etched lines lie in, and the
/// room its caption takes beyond the text (half on each side).
inline constexpr int kGroupBoxEdge = 3;
inline constexpr int kGroupBoxCaptionPadding = 4;

/// The desktop while Qt has no screen (the last screen went away): the
/// smallest screen the dialogs are laid out for.
inline constexpr QRect kFallbackDesktop{0, 0, 640, 480};
/// The display an icon's image is chosen for while its widget has no screen.
inline constexpr QSize kFallbackIconDisplay{1024, 768};

} // namespace pm::qt
