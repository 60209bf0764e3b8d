// What the page's view of a window needs to know, as one JSON object: its
// kind, texts (UTF-8), place in its parent's element (pels from the parent's
// top-left corner, as the page positions elements), state and, for menus,
// items. The page's views (pm/web/js) read nothing else of the model.
//
// Not here: deciding which changes need a description (web_host.cpp).
#pragma once

#include "pm/pm.h"

#include <string>
#include <string_view>

namespace pm {
struct Window;
}

namespace pm::web {

/// The view kind the page makes for a window: "frame", "titlebar",
/// "sysmenu", "minmax", "pulldown", "static", "groupbox", "icon",
/// "helptext", "entry", "button".
const char* viewKind(const Window& window);

/// The CSS font for a font given as "points.face" with the face's style
/// words ("9.WarpSans", "8.Helv Bold"; empty: the dialog font), mapped as
/// the Qt host maps the classic faces: to a metric-compatible sans-serif.
std::string cssFontFor(std::string_view fontNameSize);

/// The window list for the page: one object per entry, oldest first, with
/// its handle, window, title (UTF-8) and whether it is shown and grayed.
std::string describeSwitchEntries();

/// The JSON description of the window for the page.
std::string describeWindow(const Window& window, LONG screenHeight);

} // namespace pm::web
