// How entry fields get their accessible names: a field is named by the text
// that precedes it in the dialog, as a reader of the dialog would, that is
// its label or the group box it opens; the label becomes the field's buddy.
// Does not name any other control (those present themselves,
// pm/qt/accessibility.h).
#pragma once

#include "pm/pm.h"

namespace pm::qt {

class QtHost;

/// Names the entry fields among the children of `parent` by their labels.
void nameFieldsByLabels(const QtHost& host, HWND parent);

} // namespace pm::qt
