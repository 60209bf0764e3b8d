#!/usr/bin/env bash
# The real program with the real screen reader: Orca, headless, speaking
# through a speech-dispatcher of its own and espeak-ng into ALSA's null
# device, in the setting of e2e_test.sh (a private Xvfb, session bus and
# accessibility bus). orca_driver.py reads what Orca says from its debug log.
#
# Usage: orca_test.sh [--driver DRIVER.py] LETTERSUM APP.HLP ANALYSE_TEXT
# (DRIVER.py: another Orca driver of this folder; orca_driver.py by default)
#
# Orca will not start while another Orca of the same user runs, so the run
# lives in a PID namespace of its own (unshare); when this script ends, the
# namespace ends and with it every process the run started. The run has its
# own HOME (Orca's settings, ALSA's configuration, speech-dispatcher's).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
driver=orca_driver.py
if [ "${1:-}" = --driver ]; then
  driver=$2
  shift 2
fi

if [ "${LETTERSUM_ORCA_NAMESPACE:-}" != 1 ]; then
  userns=()
  if [ "$(id -u)" != 0 ]; then
    userns=(--user --map-root-user)
  fi
  export LETTERSUM_ORCA_NAMESPACE=1
  exec unshare "${userns[@]}" --pid --fork --mount-proc --kill-child -- "$0" --driver "$driver" "$@"
fi

home=$(mktemp -d "${TMPDIR:-/tmp}/lettersum-orca.XXXXXX")
trap 'rm -rf "$home"' EXIT
export HOME="$home"
export XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
export XDG_CACHE_HOME="$home/.cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
unset SPEECHD_ADDRESS SPEECHD_SOCKET
# Under the sanitizers: leaks of libdbus's at exit are not the program's.
export LSAN_OPTIONS="suppressions=$here/orca_lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# No sound card: what espeak-ng plays is written to a file (the driver sees
# that speech really came out) and otherwise goes to ALSA's null device.
cat >"$home/.asoundrc" <<EOF
pcm.!default { type file slave.pcm "null" file "$home/speech.raw" format "raw" }
EOF

"$here/e2e_test.sh" --driver "$driver" "$@"
