// The public window classes, entered in the class table when it is first
// used: each control's own file says what its class is.
#include "pm/win/controls/entry_field.h"
#include "pm/win/controls/frame.h"
#include "pm/win/controls/menu_window.h"
#include "pm/win/controls/push_button.h"
#include "pm/win/controls/static_control.h"
#include "pm/win/window_class.h"

namespace pm {

void registerPublicWindowClasses() {
    registerFrameClasses(); // WC_FRAME, WC_TITLEBAR
    registerStaticClass();
    registerEntryFieldClass();
    registerButtonClass();
    registerMenuClass();
}

} // namespace pm
