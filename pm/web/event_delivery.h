// The page's events delivered into the window model, as the Qt host
// delivers its toolkit's: keys the page keeps from the browser become key
// presses, a native edit of an <input> becomes the field's new text (first
// brought to the field's form, pm/dos/field_text.h), pointer presses,
// button clicks, menu choices and the frame buttons become the model's
// input calls (pm/win/input.h).
//
// Not here: which browser events become which page events (pm/web/js).
#pragma once

#include "pm/pm.h"
#include "pm/web/page.h"

namespace pm::web {

/// Delivers one event of the page into the model.
void deliverEvent(const PageEvent& event);

/// Moves `frame` with the pointer until the button is released (or Esc
/// puts it back), waiting for the page's pointer events.
void trackFrameWithPointer(HWND frame, ULONG flags);

} // namespace pm::web
