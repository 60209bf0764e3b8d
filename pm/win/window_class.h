// The class table: every window class the layer can create, by class name,
// with its window procedure and the set-up of its class data. A window
// created with a class name takes its kind, its class procedure and its
// class data from the table; the core never names a class of its own.
//
// The public classes (frame, title bar, static, entry field, button, menu)
// are registered by their files in pm/win/controls/, all together when the
// table is first used (registerPublicWindowClasses, defined there).
//
// Not here: what a class does (its procedure), or the layer's own messages
// to the classes (pm/win/class_messages.h).
#pragma once

#include "pm/win/window.h"

#include <string_view>

namespace pm {

struct WindowClass {
    std::string_view name; // WC_FRAME ("#1") etc.; must outlive the table
    WindowKind kind = WindowKind::Static;
    PFNWP procedure = nullptr;
    /// Sets up the class data of a new window from its control data, before
    /// WM_CREATE; nullptr: the class keeps none.
    void (*initialize)(Window& window, const void* ctlData) = nullptr;
};

/// Adds a class to the table, or replaces the one of that name.
void registerWindowClass(const WindowClass& windowClass);

/// The class of that name; nullptr for a name the table does not hold.
const WindowClass* findWindowClass(std::string_view name);

/// Registers the public classes: defined by pm/win/controls/, which holds
/// them; the table calls it once, before its first look-up.
void registerPublicWindowClasses();

} // namespace pm
