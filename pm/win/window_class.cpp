/*
 * Maps class names to their kind, procedure and set-up in a small vector searched from the front.
 * Look-ups go through filledTable, which brings in the public classes first, while registration
 * goes straight to table because it also runs during that filling.
 */
#include "pm/win/window_class.h"

#include <vector>

namespace pm {
namespace {

struct ClassTable {
    std::vector<WindowClass> classes;
    bool publicRegistered = false;
};

ClassTable& table() {
    static ClassTable t;
    return t;
}

// The public classes enter on first use, so any look-up (the first
// WinCreateWindow, whenever it comes) finds them.
ClassTable& filledTable() {
    ClassTable& t = table();
    if (!t.publicRegistered) {
        // Set before the call, so a look-up made while registering does not start the filling
        // again.
        t.publicRegistered = true;
        registerPublicWindowClasses();
    }
    return t;
}

} // namespace

void registerWindowClass(const WindowClass& windowClass) {
    std::vector<WindowClass>& classes = table().classes;
    for (WindowClass& known : classes) {
        if (known.name == windowClass.name) {
            known = windowClass;
            return;
        }
    }
    // Growth may move the entries, so a pointer from findWindowClass should not be kept across a
    // registration.
    classes.push_back(windowClass);
}

const WindowClass* findWindowClass(std::string_view name) {
    for (const WindowClass& known : filledTable().classes) {
        if (known.name == name) {
            return &known;
        }
    }
    return nullptr;
}

std::optional<WindowKind> kindFromClassName(std::string_view className) {
    const WindowClass* windowClass = findWindowClass(className);
    return windowClass != nullptr ? std::optional(windowClass->kind) : std::nullopt;
}

} // namespace pm
