"""The real program when its X display goes away while it starts or runs.

The X server is killed (SIGKILL or SIGTERM, alternately) at moments spread
from 0 to 2 s after the program started, closer together near the start: before it reached the display,
while Qt connects, while the main dialog comes up, and while it waits for
input. Whatever the moment, the program must never end by a signal (or a
sanitizer's report), must end within a few seconds, and must leave a
profile that is whole. How it ends depends on the moment:

- before the display was reached (or while Qt connects): as without a
  display, exit code 1 with one 2000 Hz tone and no profile written;
- once the main dialog runs: its modal loop ends as when no more input can
  come, the program writes its settings and the dialog's position as at the
  end of any run, and ends with exit code 0;
- in the instant in which Qt itself notices the break before the program
  does: Qt's own exit code 1, with the profile as it was.

Usage: display_loss_test.py LETTERSUM
"""

import os
import re
import shutil
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

# The shared helpers, without leaving compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from services import Xvfb, recording_home, tones  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

RUNS = 30
LONGEST_DELAY = 2.0  # s after the start
PARALLEL = 6  # runs at a time, each with its own X server
ENDS_WITHIN = 10  # s after the kill

# What the profile service writes: the signature, then sections of records
# with hex values in groups of up to four bytes (docs/profile-format.md).
WHOLE_PROFILE = re.compile(
    r"\A(# profile v1\n(\[[^\[\]\n]+\]\n([^\n]+ = ((?:[0-9a-f]{2}){1,4}( (?:[0-9a-f]{2}){1,4})*)?\n)*)*)?\Z")
SANITIZER_REPORT = re.compile(r"Sanitizer|runtime error:")
FIRST_DISPLAY = 2000  # display numbers of these runs, above those of -displayfd


class DisplayNumber:
    """A display number held for one run from before its X server starts
    until its program has ended. The program is killed out from under its
    server, often before it connects; were the number free again by then,
    the next X server to start on this machine (another test's) could take
    it and the program would come up on that server's screen, among that
    test's windows. Clients try the number's abstract socket first, and a
    server can take a number only with it: this process binds it (without
    listening, so clients fall back to the socket file) and the run's
    server, started with that number and without its abstract socket, owns
    the socket file."""

    def __init__(self):
        self.number = FIRST_DISPLAY
        while True:
            self._socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                self._socket.bind("\0/tmp/.X11-unix/X%d" % self.number)
                return
            except OSError:
                self._socket.close()
                self.number += 1

    def server_arguments(self):
        return [":%d" % self.number, "-nolisten", "local"]

    def release(self):
        # A killed server leaves its socket file; while the number is held
        # no other server can have made a new one.
        path = "/tmp/.X11-unix/X%d" % self.number
        if os.path.exists(path) and stat.S_ISSOCK(os.stat(path).st_mode):
            os.unlink(path)
        self._socket.close()


def run_once(program, work, index):
    """Starts the program, kills its X server after this run's delay, and
    returns a list of what is wrong (empty when nothing is) and a summary."""
    # Closer together near the start, where more happens: the probe, Qt's
    # connection, the dialog coming up.
    delay = LONGEST_DELAY * (index / (RUNS - 1)) ** 2
    kill = signal.SIGKILL if index % 2 == 0 else signal.SIGTERM
    folder = tempfile.mkdtemp(prefix="run%02d." % index, dir=work)
    copy = os.path.join(folder, "lettersum")
    shutil.copy(program, copy)
    home, recording = recording_home(folder)
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
           "DBUS_SESSION_BUS_ADDRESS": "disabled:", "XDG_RUNTIME_DIR": os.path.join(home, "run")}
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
        if name in os.environ:
            env[name] = os.environ[name]
    # In a sanitizer build: what Qt would have released with the
    # application object the program leaves alone (display_loss_lsan.supp).
    env["LSAN_OPTIONS"] = ":".join(
        ["suppressions=" + os.path.join(HERE, "display_loss_lsan.supp")] +
        ([os.environ["LSAN_OPTIONS"]] if os.environ.get("LSAN_OPTIONS") else []))
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    number = DisplayNumber()
    try:
        xvfb = Xvfb(folder, arguments=number.server_arguments())
        env["DISPLAY"] = xvfb.display
        output_path = os.path.join(folder, "output")
        with open(output_path, "w+") as output:
            process = subprocess.Popen([copy], cwd=folder, env=env, stdout=output, stderr=output)
            time.sleep(delay)
            xvfb.process.send_signal(kill)
            xvfb.process.wait()
            try:
                code = process.wait(timeout=ENDS_WITHIN)
            except subprocess.TimeoutExpired:
                code = None
                process.kill()
                process.wait()
            output.seek(0)
            written = output.read()
    finally:
        number.release()
    heard = tones(recording)
    profiles = [entry for entry in os.listdir(folder) if entry.endswith(".INI")]
    profile = None
    if profiles:
        with open(os.path.join(folder, profiles[0]), encoding="latin-1") as text:
            profile = text.read()

    name = "kill %s at %.2f s" % (signal.Signals(kill).name, delay)
    problems = []
    if code is None:
        problems.append("still running %d s after the display went away" % ENDS_WITHIN)
    elif code < 0:
        problems.append("ended by signal %s" % signal.Signals(-code).name)
    elif code not in (0, 1):
        problems.append("exit code %d" % code)
    if SANITIZER_REPORT.search(written):
        problems.append("a sanitizer reported: %r" % written[:600])
    if profile is not None and not WHOLE_PROFILE.match(profile):
        problems.append("the profile is not whole: %r" % profile[:300])
    if code == 0:
        # The end of a run: the settings and the dialog's position written.
        if profile is None or "WINDOW = " not in profile or "SETTINGS = " not in profile:
            problems.append("exit code 0 without the end of run's records: %r" % profile)
        if heard:
            problems.append("tones %s after a run" % heard)
    elif code == 1 and heard and heard != [(2000, 100)]:
        problems.append("tones %s, not the one of a missing display" % heard)
    summary = "exit %s%s%s" % (code, ", tone" if heard else "",
                               ", profile" if profile is not None else "")
    return name, problems, summary


def main():
    program = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="lettersum-display-loss.")
    failures = 0
    endings = {}
    try:
        with ThreadPoolExecutor(max_workers=PARALLEL) as pool:
            results = list(pool.map(lambda i: run_once(program, work, i), range(RUNS)))
        for name, problems, summary in results:
            endings[summary] = endings.get(summary, 0) + 1
            if problems:
                failures += 1
                print("FAILED: %s: %s" % (name, "; ".join(problems)))
            else:
                print("ok: %s: %s" % (name, summary))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("endings: %s" % ", ".join("%s x%d" % item for item in sorted(endings.items())))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
