// The two records the program keeps in its profile under "LETTERSUM": the
// main dialog's placement ("WINDOW", a 36-byte SWP) and the settings word
// ("SETTINGS", 4 bytes). They are read and written through the profile that
// the start-up holds open as hini.
#pragma once

#include "pm/pm.h"

/// Kept from the read before the main dialog to the write after it; nothing
/// gives its bits a meaning. Zero at process start.
extern ULONG ulSettings;

/// Puts the main dialog where the stored record says, or in the default
/// place (centred, 10 pels above the middle) when there is no usable record.
/// A stored place is kept while the title bar can be grabbed on the work
/// area of any screen; otherwise the dialog moves the least distance onto
/// the work area of the screen nearest to it, or, wholly off every screen,
/// takes the default place.
void RestoreWindowPos(HWND hwnd);

/// Stores the main dialog's placement, its restore placement when it is
/// minimised. Writes nothing when the position query fails.
void SaveWindowPos(HWND hwnd);

/// Reads "SETTINGS" into ulSettings; with no entry the word keeps its value.
void ReadSettings();

/// Writes ulSettings as exactly 4 bytes.
void WriteSettings();
