// Installs the web host as the program's host before main runs. Compiled
// into the program itself (pm_program_host hands it to the executable), as
// the Qt host's registration is.
#include "pm/web/web_host.h"

namespace {

[[maybe_unused]] const bool installed = (pm::installHost(&pm::web::connectHost), true);

} // namespace
