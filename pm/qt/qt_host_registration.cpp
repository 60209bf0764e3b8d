// Installs the Qt host as the program's host before main runs. This source is
// compiled into the program itself (the pm_qt_program target hands it to the
// executable), never into a library an archive could leave out, so a program
// built for the Qt host connects to it without naming it anywhere.
#include "pm/qt/qt_host_factory.h"

namespace {

// Dynamic initialisation of the program's own object: runs before main, and
// pm::installHost stores into a constant-initialised variable, so the order
// among static initialisers does not matter.
[[maybe_unused]] const bool installed = (pm::installHost(&pm::qt::connectHost), true);

} // namespace
