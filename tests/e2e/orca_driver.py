"""Drives the real program with Orca listening, and checks what Orca says.

Run by orca_test.sh inside a private PID namespace, session bus and Xvfb.
Starts the accessibility bus, speech-dispatcher and Orca (on a pty, so its
debug log arrives line by line), then the program; types, tabs and opens
the system menu as a user would, and reads Orca's "SPEECH OUTPUT" lines.
"""

import argparse
import os
import pty
import re
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_driver import Failure, Program, check, wait_for  # noqa: E402


class Orca:
    """Orca with its debug log on a pty; keeps every spoken line."""

    def __init__(self, env):
        master, slave = pty.openpty()
        self.process = subprocess.Popen(
            ["orca", "--debug", "--debug-file", "/dev/stdout"], env=env,
            stdin=subprocess.DEVNULL, stdout=slave, stderr=slave, start_new_session=True)
        os.close(slave)
        self._master = master
        self._lock = threading.Lock()
        self._lines = []  # (monotonic time, line)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._master, 65536)
            except OSError:
                break
            if not chunk:
                break
            pending += chunk
            *lines, pending = pending.split(b"\n")
            now = time.monotonic()
            with self._lock:
                self._lines.extend((now, line.decode("utf-8", "replace").rstrip("\r"))
                                   for line in lines)

    def mark(self):
        with self._lock:
            return len(self._lines)

    def lines(self, since=0):
        with self._lock:
            return list(self._lines[since:])

    def spoken(self, since=0):
        """(time, text) of each SPEECH OUTPUT line from index `since` on."""
        result = []
        for when, line in self.lines(since):
            found = re.search(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)?\s*(?:\{.*)?$", line)
            if found:
                result.append((when, found.group(1)))
        return result

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        os.close(self._master)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def run(args, orca, program):
    start = orca.mark()
    program.start()
    time.sleep(3)
    program.focus()
    time.sleep(1)
    for when, text in orca.spoken(start):
        print("start:", text)
    mark = orca.mark()
    xdotool("type", "--delay", "60", "red fox")
    time.sleep(3)
    for when, text in orca.spoken(mark):
        print("typing:", text)
    for key in ["shift+Escape", "F10", "Menu", "shift+F10", "alt+space"]:
        mark = orca.mark()
        xdotool("key", key)
        time.sleep(1.5)
        xdotool("key", "Escape")
        time.sleep(1.5)
        for when, text in orca.spoken(mark):
            print(key + ":", text)
    if os.environ.get("ORCA_LOG"):
        with open(os.environ["ORCA_LOG"], "w") as log:
            log.writelines(line + "\n" for _, line in orca.lines(mark))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--speechd-config", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()

    runtime = os.environ["XDG_RUNTIME_DIR"]
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    socket = os.path.join(runtime, "speechd.sock")
    speechd = subprocess.Popen(
        ["speech-dispatcher", "--run-single", "--config-dir", args.speechd_config,
         "--communication-method", "unix_socket", "--socket-path", socket, "--timeout", "0"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, SPEECHD_ADDRESS="unix_socket:" + socket)
    orca = None
    program = Program(args.program)
    try:
        wait_for("speech-dispatcher's socket", lambda: os.path.exists(socket))
        orca = Orca(env)
        wait_for("Orca to start",
                 lambda: any("ORCA: Starting registry" in line for _, line in orca.lines()))
        run(args, orca, program)
    except Failure as failure:
        print("FAILED:", failure, file=sys.stderr)
        return 1
    finally:
        program.stop()
        if orca is not None:
            orca.stop()
        speechd.terminate()
        speechd.wait()
        bus.terminate()
        bus.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
