// String bundle 1 and message bundle 1. Ids without a text are empty
// entries. Only the help library's name, the help window's title, the two
// message-box captions, the system-menu command and the "Help failed"
// message are loaded by the program; the other texts are kept as they are.
#include "resources/dlg.h"
#include "resources/resources.h"

namespace lettersum {

namespace {

// clang-format off
constexpr PCSZ strings[16] = {
    "",                     // 0
    "Message",              // IDS_MESSAGE
    "App",                  // IDS_APPNAME
    "APP.HLP",              // IDS_HELPLIBRARY
    "Open",                 // IDS_OPEN
    "App Help",             // IDS_HELPTITLE
    "Save",                 // IDS_SAVE
    "Untitled",             // IDS_UNTITLED
    "Error",                // IDS_ERROR
    "",                     // 9
    "~Product information", // IDS_PRODUCTINFO
    "", "", "", "", "",     // 11 to 15
};
// clang-format on
static_assert(IDS_MESSAGE == 1 && IDS_APPNAME == 2 && IDS_HELPLIBRARY == 3 && IDS_OPEN == 4 &&
              IDS_HELPTITLE == 5 && IDS_SAVE == 6 && IDS_UNTITLED == 7 && IDS_ERROR == 8 &&
              IDS_PRODUCTINFO == 10);

// clang-format off
constexpr PCSZ messages[16] = {
    "",                              // 0
    "Initialization failed.",        // IDMSG_INITFAILED
    "Failed to create main window.", // IDMSG_MAINWINFAILED
    "Help failed",                   // IDMSG_HELPFAILED
    "", "", "", "", "", "", "", "", "", "", "", "", // 4 to 15
};
// clang-format on
static_assert(IDMSG_INITFAILED == 1 && IDMSG_MAINWINFAILED == 2 && IDMSG_HELPFAILED == 3);

} // namespace

pm::TextBundle stringBundle() {
    return {1, strings};
}

pm::TextBundle messageBundle() {
    return {1, messages};
}

} // namespace lettersum
