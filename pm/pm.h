// The platform layer's public interface: the message-based window, dialog,
// menu, profile, help, kernel and file-icon services that the application
// is written against. This is the only header of the layer the application
// includes; it gathers the API headers of the services (pm/api/), which the
// layer's own services include one by one, each only those of the services
// it links.
//
// Handles are opaque 32-bit values (0 means none). Message parameters and
// results are pointer-sized so that they can carry addresses; integer values
// travel in their low 32 bits. Texts are 8-bit strings in the process code
// page. Every call reports failure through its result and never throws.
#pragma once

#include "pm/api/base.h"      // types, message packing, WM_ messages, keys
#include "pm/api/dialogs.h"   // dialog boxes, message boxes
#include "pm/api/help.h"      // the help manager
#include "pm/api/kernel.h"    // code pages, tones, sleep, exit
#include "pm/api/menus.h"     // menu messages and items
#include "pm/api/profile.h"   // profiles
#include "pm/api/resources.h" // the resource types of an executable
#include "pm/api/win.h"       // windows, messages, controls, window list
#include "pm/api/workplace.h" // file icons, the icon encoder
