#!/usr/bin/env bash
# The real program with the real screen reader: Orca, headless, speaking
# through a speech-dispatcher of its own and espeak-ng into ALSA's null
# device, in the setting of e2e_test.sh (a private Xvfb, session bus and
# accessibility bus). orca_driver.py reads what Orca says from its debug log.
#
# Usage: orca_test.sh [--driver DRIVER.py] LETTERSUM APP.HLP ANALYSE_TEXT
# (DRIVER.py: another Orca driver of this folder; orca_driver.py by default)
#
# The run lives in a PID namespace and HOME of its own (orca_run.sh); what
# espeak-ng plays is written to a file there, so that the driver sees that
# speech really came out.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
driver=orca_driver.py
if [ "${1:-}" = --driver ]; then
  driver=$2
  shift 2
fi

# shellcheck source=SCRIPTDIR/orca_run.sh
. "$here/orca_run.sh"
orca_namespace --driver "$driver" "$@"
orca_home lettersum-orca
# Under the sanitizers: leaks of libdbus's at exit are not the program's.
export LSAN_OPTIONS="suppressions=$here/orca_lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

"$here/e2e_test.sh" --driver "$driver" "$@"
