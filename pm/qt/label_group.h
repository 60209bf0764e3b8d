// Which one-line labels of a dialog are drawn in one face: those that ask
// for the same font and stand in the same group box (or, all of them, in
// none). A column of labels such as "Compound number" above "Single number"
// then looks alike even when only one of them needs a narrower face to fit.
//
// Reads the model only; the Qt host picks the face (sharedFittingFont in
// pm/qt/font_mapping.h) and applies it to every member.
#pragma once

#include "pm/pm.h"

#include <vector>

namespace pm::qt {

/// The labels, `label` among them, in child order; empty when `label` is no
/// one-line text static (SS_TEXT without DT_WORDBREAK).
std::vector<HWND> labelGroupOf(HWND label);

} // namespace pm::qt
