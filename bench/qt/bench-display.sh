# Sourced by the Qt benchmark scripts: copies Lettersum (with its help
# library) and the minimal line-edit program into fresh directories of
# their own, starts a private Xvfb (no window manager) and sets the
# environment both programs run in. Everything is removed and Xvfb stopped
# when the sourcing script exits.
#
# Needs: $build (the build directory). Sets: $work, DISPLAY,
# LETTERSUM_PROGRAM, MINIMAL_PROGRAM.
work=$(mktemp -d "${TMPDIR:-/tmp}/lettersum-bench.XXXXXX")
xvfb_pid=
bench_display_cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap bench_display_cleanup EXIT

mkdir "$work/lettersum" "$work/minimal"
cp "$build/bin/lettersum" "$build/bin/APP.HLP" "$work/lettersum/"
cp "$build/bench/bench_qt_minimal_line_edit" "$work/minimal/"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
# Neither program may start a session bus of its own.
export DBUS_SESSION_BUS_ADDRESS=disabled:
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR WAYLAND_DISPLAY
export LETTERSUM_PROGRAM="$work/lettersum/lettersum"
export MINIMAL_PROGRAM="$work/minimal/bench_qt_minimal_line_edit"
