// The entry field class (WC_ENTRYFIELD): one line of text in the process
// code page, a text limit, a selection, and ES_READONLY.
//
// Every change of the text, whoever makes it (a typed character, a paste,
// a deletion, WinSetWindowText), is followed by WM_CONTROL (id, EN_CHANGE)
// sent to the owner. A typed character that would exceed the limit is not
// inserted; a paste is cut to the room that is left; WinSetWindowText cuts
// the text to the limit. A read-only field takes no user edits but its
// text can still be set. The limit comes from ENTRYFDATA in the control
// data, ENTRYFIELD_DEFAULT_LIMIT without it, and EM_SETTEXTLIMIT changes it.
// The field also tells its owner EN_SETFOCUS / EN_KILLFOCUS.
//
// Keys the field does not use (Tab, Esc, Enter, F1, ...) go to its owner.
#pragma once

#include "pm/win/window.h"

#include <string_view>

namespace pm {

MRESULT entryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

void initEntryField(Window& field, const void* ctlData);

/// Sets the text (cut to the limit), puts the cursor at its end and, when
/// `notify`, sends EN_CHANGE.
bool setEntryFieldText(HWND hwnd, std::string_view text, bool notify);

/// A user edit: the new text and selection. Refused (false) for a
/// read-only or disabled field; EN_CHANGE when the text changed.
bool userEditEntryField(HWND hwnd, std::string_view text, USHORT selMin, USHORT selMax);

/// A user paste over the selection, cut to the room left by the limit.
bool userPasteEntryField(HWND hwnd, std::string_view text);

bool setEntryFieldSelection(HWND hwnd, USHORT selMin, USHORT selMax);

} // namespace pm
