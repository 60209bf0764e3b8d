#!/usr/bin/env bash
# The web site with the real screen reader: a headed Chromium on a private
# Xvfb, with its accessibility on, and Orca speaking through a
# speech-dispatcher of its own (espeak-ng into ALSA's null device), on a
# private session and accessibility bus. orca_site_driver.py reads what Orca
# says from its debug log.
#
# Usage: orca_site_test.sh SITE_FOLDER
#
# Orca will not start while another Orca of the same user runs, so the run
# lives in a PID namespace of its own (unshare), with its own HOME.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${LETTERSUM_ORCA_NAMESPACE:-}" != 1 ]; then
  userns=()
  if [ "$(id -u)" != 0 ]; then
    userns=(--user --map-root-user)
  fi
  export LETTERSUM_ORCA_NAMESPACE=1
  exec unshare "${userns[@]}" --pid --fork --mount-proc --kill-child -- "$0" "$@"
fi

home=$(mktemp -d "${TMPDIR:-/tmp}/lettersum-web-orca.XXXXXX")
trap 'rm -rf "$home"' EXIT
export HOME="$home"
export XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
export XDG_CACHE_HOME="$home/.cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
unset SPEECHD_ADDRESS SPEECHD_SOCKET DISPLAY WAYLAND_DISPLAY
cat >"$home/.asoundrc" <<ASOUND
pcm.!default { type file slave.pcm "null" file "$home/speech.raw" format "raw" }
ASOUND

exec dbus-run-session -- /usr/bin/python3 "$here/orca_site_driver.py" "$home" "$@"
