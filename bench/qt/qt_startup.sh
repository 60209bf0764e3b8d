#!/usr/bin/env bash
# Runs the start-up benchmark under its own Xvfb: Lettersum (copied with its
# help library into a fresh directory) against the minimal line-edit
# program, then prints both figures and their ratios.
#
# Usage: bench/qt/qt_startup.sh BUILD_DIR
# With STARTUP_JSON=FILE the medians are also kept in FILE (as Google
# Benchmark writes them).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
. "$(dirname "$0")/bench-display.sh"

"$build/bench/bench_qt_startup" --benchmark_repetitions="${REPETITIONS:-25}" \
  --benchmark_enable_random_interleaving=true --benchmark_out="$work/startup.json" \
  --benchmark_out_format=json >/dev/null 2>&1
/usr/bin/python3 - "$work/startup.json" <<'PY'
import json, sys
runs = {b["run_name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
ls, mini = runs["BM_StartLettersum"], runs["BM_StartMinimalLineEdit"]
print("medians of %d starts each" % ls["repetitions"])
print("start to window shown: lettersum %.1f ms, minimal line edit %.1f ms, ratio %.2f"
      % (ls["real_time"], mini["real_time"], ls["real_time"] / mini["real_time"]))
print("start to first paint:  lettersum %.1f ms, minimal line edit %.1f ms, ratio %.2f"
      % (ls["first_paint_ms"], mini["first_paint_ms"], ls["first_paint_ms"] / mini["first_paint_ms"]))
print("processor time to shown: lettersum %.1f ms, minimal line edit %.1f ms, ratio %.2f"
      % (ls["cpu_ms"], mini["cpu_ms"], ls["cpu_ms"] / mini["cpu_ms"]))
print("peak memory:           lettersum %.1f MiB, minimal line edit %.1f MiB, ratio %.2f"
      % (ls["peak_rss_kib"] / 1024, mini["peak_rss_kib"] / 1024,
         ls["peak_rss_kib"] / mini["peak_rss_kib"]))
PY
if [ -n "${STARTUP_JSON:-}" ]; then cp "$work/startup.json" "$STARTUP_JSON"; fi
