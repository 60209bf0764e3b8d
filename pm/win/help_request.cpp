#include "pm/win/help_request.h"

namespace pm {
namespace {

// Constant-initialised: no help until a help instance installs its handler.
constinit HelpRequestHandler installedHandler = nullptr;

} // namespace

void setHelpRequestHandler(HelpRequestHandler handler) {
    installedHandler = handler;
}

bool requestHelp(HWND hwnd) {
    return installedHandler != nullptr && installedHandler(hwnd);
}

} // namespace pm
