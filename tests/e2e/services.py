"""Services the end-to-end tests start for themselves, each private to one
run and stopped by its process id: an X server (Xvfb) on a display number it
picks itself, a headless Wayland compositor (weston) on a socket in a
private runtime directory, the accessibility bus (AT-SPI) of the session
bus the test runs in, and a sound device that records what it is given
(ALSA's file plugin, through an .asoundrc in a home of its own).
"""

import os
import subprocess
import tempfile
import time


class ServiceError(Exception):
    pass


def wait_until(what, probe, timeout=10.0):
    deadline = time.monotonic() + timeout
    while not probe():
        if time.monotonic() > deadline:
            raise ServiceError("timed out waiting for " + what)
        time.sleep(0.05)


class Service:
    """A started process, stopped with stop() (or on leaving a with block):
    asked to end, and killed if it has not ended within 5 s."""

    def __init__(self, process, log=None):
        self.process = process
        self.log = log

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()


class Xvfb(Service):
    """An X server; `number` is its display number, `display` ":number".
    `arguments` go on Xvfb's command line (e.g. "-auth", a cookie file)."""

    def __init__(self, directory, size="1024x768x24", arguments=()):
        read_end, write_end = os.pipe()
        log = open(os.path.join(directory, "xvfb.log"), "w")
        process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size, "-nolisten", "tcp",
             "-noreset"] + list(arguments), pass_fds=(write_end,), stdout=log, stderr=log)
        super().__init__(process, log)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            line = numbers.readline().strip()
        if not line:
            self.stop()
            raise ServiceError("Xvfb did not start")
        self.number = int(line)
        self.display = ":%d" % self.number


class AccessibilityBus(Service):
    """The accessibility bus, for the session bus the test runs in (under
    dbus-run-session). It keeps its socket in XDG_RUNTIME_DIR: given
    `runtime`, a fresh private directory there becomes XDG_RUNTIME_DIR for
    this process and what it starts, so that parallel runs never share a
    bus."""

    def __init__(self, runtime=None):
        if runtime is not None:
            os.makedirs(runtime, mode=0o700)
            os.environ["XDG_RUNTIME_DIR"] = runtime
        super().__init__(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher",
                                           "--launch-immediately"]))


class Weston(Service):
    """A headless Wayland compositor; clients need `environment`."""

    def __init__(self, directory, modules=(), environment=None):
        self.runtime = os.path.join(directory, "weston-runtime")
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        self.socket = "wayland-lettersum"
        config = os.path.join(directory, "weston.ini")
        if not os.path.exists(config):
            # The desktop shell's own client (panel and background) is left
            # out: it crashes now and then on a pointer leaving it, and
            # weston ends with it. A client that only waits stands in.
            helper = os.path.join(directory, "weston-shell-client")
            with open(helper, "w") as script:
                script.write("#!/bin/sh\nexec sleep infinity\n")
            os.chmod(helper, 0o755)
            with open(config, "w") as ini:
                ini.write("[shell]\nclient=%s\n" % helper)
        log = open(os.path.join(directory, "weston.log"), "w")
        command = ["weston", "--backend=headless-backend.so", "--socket=" + self.socket,
                   "--idle-time=0", "--config=" + config]
        if modules:
            command.append("--modules=" + ",".join(modules))
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, **(environment or {}))
        for name in ("DISPLAY", "WAYLAND_DISPLAY"):
            env.pop(name, None)
        process = subprocess.Popen(command, env=env, stdout=log, stderr=log)
        super().__init__(process, log)
        path = os.path.join(self.runtime, self.socket)
        try:
            wait_until("weston's socket", lambda: os.path.exists(path) or process.poll() is not None)
        except ServiceError:
            self.stop()
            raise
        if process.poll() is not None:
            raise ServiceError("weston did not start; see " + log.name)
        self.environment = {"XDG_RUNTIME_DIR": self.runtime, "WAYLAND_DISPLAY": self.socket}


def recording_home(directory):
    """A home whose .asoundrc makes the default sound device a file.
    Returns (home, path of the recording)."""
    home = tempfile.mkdtemp(prefix="home.", dir=directory)
    recording = os.path.join(home, "sound.raw")
    with open(os.path.join(home, ".asoundrc"), "w") as rc:
        rc.write('pcm.!default {\n  type file\n  slave.pcm "null"\n  file "%s"\n'
                 '  format "raw"\n}\n' % recording)
    return home, recording


SAMPLE_RATE = 48000  # of the tones the program plays: mono, signed 16-bit little-endian


def tones(recording):
    """The tones in a recording, as (frequency in Hz, duration in ms) pairs.
    The program writes each tone as one burst; the pauses between tones are
    not written, so tones are told apart by a change of frequency."""
    if not os.path.exists(recording):
        return []
    with open(recording, "rb") as raw:
        data = raw.read()
    samples = [int.from_bytes(data[i:i + 2], "little", signed=True)
               for i in range(0, len(data) - 1, 2)]
    found = []
    chunk = SAMPLE_RATE // 100  # 10 ms
    for start in range(0, len(samples) - chunk + 1, chunk):
        part = samples[start:start + chunk]
        # Sign changes between non-zero samples: two per period.
        signs = [sample > 0 for sample in part if sample != 0]
        crossings = sum(1 for a, b in zip(signs, signs[1:]) if a != b)
        frequency = round(crossings / 2 / (chunk / SAMPLE_RATE) / 100) * 100
        if found and found[-1][0] == frequency:
            found[-1][1] += 10
        else:
            found.append([frequency, 10])
    return [tuple(tone) for tone in found]
