#!/usr/bin/env bash
# Runs the three Qt benchmarks of Lettersum one after the other and prints
# each goal beside its measured ratio:
#   - start-up time and peak memory against the minimal line-edit program
#     (qt_startup.sh, under its own Xvfb);
#   - key to pixels against the same program (qt_key_to_pixels.sh, under its
#     own Xvfb, no window manager);
#   - key press to both results in process, offscreen (bench_qt_keypress).
#
# Usage: bench/qt/run-all.sh [BUILD_DIR]   (default build; REPETITIONS and
# TRIALS set the number of starts and keys per program, 25 and 31)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
out=$(mktemp -d "${TMPDIR:-/tmp}/lettersum-bench-all.XXXXXX")
trap 'rm -rf "$out"' EXIT

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== start-up and peak memory"
STARTUP_JSON="$out/startup.json" "$here/qt_startup.sh" "$build"
echo "== key to pixels"
"$here/qt_key_to_pixels.sh" "$build" --trials "${TRIALS:-31}" --json "$out/keys.json"
echo "== key press to both results, in process"
"$build/bench/bench_qt_keypress" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$out/keypress.json" --benchmark_out_format=json 2>/dev/null | grep -E '_median'
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

/usr/bin/python3 - "$out/startup.json" "$out/keys.json" "$out/keypress.json" <<'PY'
import json, sys
runs = {b["run_name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
ls, mini = runs["BM_StartLettersum"], runs["BM_StartMinimalLineEdit"]
keys = json.load(open(sys.argv[2]))
kl, km = keys["lettersum"], keys["minimal"]
rows = [
    ("key to first pixel change", kl["first_change_ms"], km["first_change_ms"], "ms", 1.1),
    ("key to last repaint (vs minimal's first change)", kl["last_repaint_ms"],
     km["first_change_ms"], "ms", 1.25),
    ("processor time per key", kl["processor_ms"], km["processor_ms"], "ms", 1.15),
    ("start to window mapped", ls["real_time"], mini["real_time"], "ms", 1.1),
    ("start to first paint", ls["first_paint_ms"], mini["first_paint_ms"], "ms", 1.15),
    ("peak memory", ls["peak_rss_kib"] / 1024, mini["peak_rss_kib"] / 1024, "MiB", 1.05),
]
inproc = {b["run_name"]: b for b in json.load(open(sys.argv[3]))["benchmarks"]
          if b.get("aggregate_name") == "median"}
# One paint event for each control whose look a key changes: the entry
# field and both results.
paints = inproc["BM_KeyPressAndRepaint"]["paints_per_key"]
print("%-48s %8.3f (goal <= 3: %s)" % ("paint events per key, in process", paints,
                                        "met" if paints <= 3 else "NOT MET"))
print("== goals (ratio to the minimal line-edit program in the same run)")
for name, a, b, unit, goal in rows:
    ratio = a / b
    verdict = "" if goal is None else "goal <= %.2fx  %s" % (
        goal, "met" if ratio <= goal else "NOT MET")
    print("%-48s %8.3f vs %8.3f %-3s  %.2fx  %s" % (name, a, b, unit, ratio, verdict))
PY
