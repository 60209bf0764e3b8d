// WinMessageBox: a modal dialog that the layer builds from the call's
// arguments, not from a resource.
//
// Layout, in dialog units of the default dialog font (a character taken as
// 4 units wide and 8 high): the caption in the title bar; an SS_ICON
// static of 20 x 20 for MB_QUERY / MB_WARNING / MB_INFORMATION / MB_ERROR at
// the left; the text as an SS_TEXT static with DT_WORDBREAK, at most 180
// units wide, lines broken at '\n'; a row of push buttons of 40 x 14,
// centred at the bottom, their ids the MBID_ values. The box is centred on
// the screen and can be dragged by its title bar only with MB_MOVEABLE.
//
// Buttons: MB_OK (OK), MB_OKCANCEL, MB_RETRYCANCEL, MB_ABORTRETRYIGNORE,
// MB_YESNO, MB_YESNOCANCEL, MB_CANCEL, MB_ENTER. MB_DEFBUTTON2/3 choose the
// default button (the first without them); it has the focus, so Enter
// presses it. Esc and the system menu's Close answer MBID_CANCEL when the
// box has a Cancel button, the only button's id when it has one button
// (an OK-only box closes with MBID_OK), and are ignored otherwise (a Yes/No
// question needs an answer). MBID_ERROR when the box cannot be shown or no
// input can come any more.
#pragma once

#include "pm/api/dialogs.h"
#include "pm/api/win.h"

namespace pm {

inline constexpr USHORT messageBoxTextId = 0x7FF0;
inline constexpr USHORT messageBoxIconId = 0x7FF1;

} // namespace pm
