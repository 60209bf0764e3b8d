"""Typing at six paces with Orca listening, side by side.

Usage: orca_pace_test.py LETTERSUM APP.HLP ANALYSE_TEXT

Each pace (0.1 to 0.8 s between keys) runs orca_pace_driver.py through
orca_test.sh: a PID namespace, X server, buses, speech-dispatcher and Orca
of its own, so the six runs share nothing and take the time of the slowest.
Prints each run's output under its pace; fails when any run fails.
"""

import os
import subprocess
import sys

PACES = ["0.1", "0.2", "0.3", "0.4", "0.6", "0.8"]
TIMEOUT = 100  # seconds for every run together


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    runs = []
    for pace in PACES:
        runs.append((pace, subprocess.Popen(
            [os.path.join(here, "orca_test.sh"), "--driver", "orca_pace_driver.py", *sys.argv[1:]],
            env=dict(os.environ, LETTERSUM_TEST_PACE=pace), stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT, text=True)))
    failed = []
    for pace, run in runs:
        try:
            out, _ = run.communicate(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            run.kill()
            out, _ = run.communicate()
            out += "\nFAILED: no end within %d s\n" % TIMEOUT
        print("--- %s s between keys (exit %d)" % (pace, run.returncode))
        print("\n".join(line for line in out.splitlines() if not line.startswith("dbus-daemon")))
        if run.returncode != 0:
            failed.append(pace)
    if failed:
        print("FAILED at %s s between keys" % ", ".join(failed), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
