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
// The user's edits, pastes and selections arrive as the layer's class
// messages (pm/win/class_messages.h) from pm/win/input.h.
#pragma once

#include "pm/win/window.h"

namespace pm {

MRESULT entryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/// Enters WC_ENTRYFIELD in the class table.
void registerEntryFieldClass();

} // namespace pm
