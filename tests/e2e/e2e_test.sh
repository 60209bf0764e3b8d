#!/usr/bin/env bash
# End-to-end test of the real program: starts its own Xvfb on a free display
# and a private session bus with the accessibility bus, copies the program
# and its help library into a fresh directory, and lets the driver type,
# read the results through AT-SPI, close, check the profile and start again.
#
# Usage: e2e_test.sh [--window-manager] [--driver DRIVER.py] LETTERSUM APP.HLP ANALYSE_TEXT
#                    [SCREENSHOT_DIR]
# With --window-manager, openbox manages the display and the driver also
# minimises and restores the dialog. With SCREENSHOT_DIR, the driver saves
# main-dialog.png and product-info.png there. --driver runs another driver
# of this folder in the same setting (it takes the same options).
set -euo pipefail

wm=
driver=e2e_driver.py
while [ $# -gt 0 ]; do
  case $1 in
    --window-manager) wm=openbox; shift ;;
    --driver) driver=$2; shift 2 ;;
    *) break ;;
  esac
done
exe=$1
help=$2
analyse=$3
shots=${4:-}
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/lettersum-e2e.XXXXXX")
xvfb_pid=
wm_pid=
cleanup() {
  if [ -n "$wm_pid" ]; then
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

cp "$exe" "$work/lettersum"
cp "$help" "$work/APP.HLP"

# Xvfb picks a free display number itself and writes it to the given fd.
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
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR

if [ -n "$wm" ]; then
  # The window manager runs outside the session bus the program gets.
  DBUS_SESSION_BUS_ADDRESS=disabled: "$wm" --sm-disable >"$work/wm.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
fi

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export NO_AT_BRIDGE=0
dbus-run-session -- /usr/bin/python3 "$here/$driver" \
  --program "$work/lettersum" --analyse "$analyse" ${shots:+--screenshots "$shots"} \
  ${wm:+--window-manager}
