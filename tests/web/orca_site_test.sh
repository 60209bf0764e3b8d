#!/usr/bin/env bash
# The web site with the real screen reader: a headed Chromium on a private
# Xvfb, with its accessibility on, and Orca speaking through a
# speech-dispatcher of its own (espeak-ng into ALSA's null device), on a
# private session and accessibility bus. orca_site_driver.py reads what Orca
# says from its debug log.
#
# Usage: orca_site_test.sh SITE_FOLDER
#
# The run lives in a PID namespace and HOME of its own (../e2e/orca_run.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=SCRIPTDIR/../e2e/orca_run.sh
. "$here/../e2e/orca_run.sh"
orca_namespace "$@"
orca_home lettersum-web-orca
unset DISPLAY WAYLAND_DISPLAY

exec dbus-run-session -- /usr/bin/python3 "$here/orca_site_driver.py" "$home" "$@"
