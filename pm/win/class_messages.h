// The layer's own messages to the window classes: what the window core and
// the input calls (pm/win/input.h) ask of a control, so that neither names
// one. They go to the class's procedure itself (sendToClass), not to a
// procedure an application put in front of it (pm/win/message_queue.h), so
// dialog procedures never see them; a class that does not know one answers 0 (FALSE) through
// default processing, which also gives kSetText its plain meaning.
//
// Their numbers lie below the application's range in a block no public
// message uses.
//
// Not here: the public messages (pm/pm.h).
#pragma once

#include "pm/api/win.h"

#include <string_view>

namespace pm {

/// Replace the window's text. mp1: const std::string_view*. TRUE when set.
/// Default processing stores the text and tells the host.
inline constexpr ULONG kClassSetText = 0x0F00;
/// A user edit of an entry field. mp1: const EntryFieldEdit*. TRUE when taken.
inline constexpr ULONG kClassUserEdit = 0x0F01;
/// A user paste over the selection. mp1: const std::string_view*.
inline constexpr ULONG kClassUserPaste = 0x0F02;
/// The user moved the cursor or selection. mp1: (selMin, selMax).
inline constexpr ULONG kClassUserSelect = 0x0F03;
/// A click on a button. mp1: TRUE when by the pointer.
inline constexpr ULONG kClassClick = 0x0F04;
/// The user chose a menu item. mp1: the item id.
inline constexpr ULONG kClassChooseItem = 0x0F05;
/// Close an open pull-down without a choice.
inline constexpr ULONG kClassClosePulldown = 0x0F06;
/// Open a frame's system menu.
inline constexpr ULONG kClassOpenSystemMenu = 0x0F07;
/// Minimise or restore a frame (WinSetWindowPos SWP_MINIMIZE / SWP_RESTORE).
inline constexpr ULONG kClassMinimize = 0x0F08;
inline constexpr ULONG kClassRestore = 0x0F09;
/// The window was moved or sized (WinSetWindowPos).
inline constexpr ULONG kClassGeometryChanged = 0x0F0A;

/// The parameters of kClassUserEdit: the field's whole text afterwards and
/// the selection.
struct EntryFieldEdit {
    std::string_view text;
    USHORT selMin = 0;
    USHORT selMax = 0;
};

/// Whether a class message's answer is TRUE.
inline bool answeredTrue(MRESULT result) {
    return LONGFROMMR(result) != FALSE;
}

} // namespace pm
