#!/usr/bin/env bash
# Runs the key-to-pixels benchmark under its own Xvfb without a window
# manager: Lettersum and the minimal line-edit program side by side, keys
# to each in turn, medians and their ratios.
#
# Usage: bench/qt/qt_key_to_pixels.sh BUILD_DIR [--trials N] [--json FILE] [--trace]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
shift || true
. "$(dirname "$0")/bench-display.sh"

"$build/bench/bench_qt_key_to_pixels" "$@" "$LETTERSUM_PROGRAM" "$MINIMAL_PROGRAM"
