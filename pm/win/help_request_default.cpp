// Weak default of the help seam: no help manager, so no help for anyone.
// The help manager's own definition replaces it at link time.
#include "pm/win/help_request.h"

namespace pm {

[[gnu::weak]] bool handleHelpRequest(HWND) {
    return false;
}

} // namespace pm
