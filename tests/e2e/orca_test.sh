#!/usr/bin/env bash
# The real program with the real screen reader: Orca, headless, with its own
# speech-dispatcher speaking through espeak-ng into ALSA's null device, on a
# private Xvfb and a private session and accessibility bus. The driver reads
# what Orca says from its debug log (the "SPEECH OUTPUT" lines).
#
# Usage: orca_test.sh LETTERSUM APP.HLP
#
# Orca will not start while another Orca of the same user runs, so the whole
# run lives in a PID namespace of its own (unshare), which also ends every
# process of the run when the script ends. Each run has its own HOME (Orca's
# settings, ALSA's configuration) and XDG_RUNTIME_DIR (the buses' sockets).
set -euo pipefail

if [ "${LETTERSUM_ORCA_NAMESPACE:-}" != 1 ]; then
  userns=()
  if [ "$(id -u)" != 0 ]; then
    userns=(--user --map-root-user)
  fi
  export LETTERSUM_ORCA_NAMESPACE=1
  exec unshare "${userns[@]}" --pid --fork --mount-proc --kill-child -- "$0" "$@"
fi

exe=$1
help=$2
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/lettersum-orca.XXXXXX")
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/program"
cp "$exe" "$work/program/lettersum"
cp "$help" "$work/program/APP.HLP"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR SPEECHD_ADDRESS SPEECHD_SOCKET

export HOME="$work/home"
export XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# No sound card: whatever espeak-ng plays goes to ALSA's null device.
cat >"$HOME/.asoundrc" <<'EOF'
pcm.!default { type null }
ctl.!default { type hw card 0 }
EOF

# speech-dispatcher with espeak-ng as its only module, sound through ALSA.
mkdir -p "$work/speechd/modules"
cat >"$work/speechd/speechd.conf" <<EOF
LogLevel 2
LogDir "$work/speechd"
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "en"
EOF
cp /etc/speech-dispatcher/modules/espeak-ng.conf "$work/speechd/modules/"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export NO_AT_BRIDGE=0
dbus-run-session -- /usr/bin/python3 "$here/orca_driver.py" \
  --program "$work/program/lettersum" --speechd-config "$work/speechd" --work "$work"
