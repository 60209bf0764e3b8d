"""The real program when the display platform cannot be brought up.

Whatever stops Qt from reaching a display must end the way a missing display
ends: one 2000 Hz tone, exit code 1, nothing written, never an abort. Each
row below makes one such failure happen deterministically:

- a display that answers the program's own check and turns Qt's connection
  away (a proxy in front of Xvfb that lets one client in);
- a platform plugin that does not exist;
- no platform plugins at all (a qt.conf beside the program points Qt at an
  empty plugin folder);
- a Wayland-only session (headless weston, no X display) where Qt has no
  Wayland plugin;
- a Wayland compositor that turns every client away;
- an X server that accepts connections and never answers (stopped with
  SIGSTOP): the program gives its display 2 s, never hangs;
- an X server that wants a cookie the program does not have: what libxcb
  prints of the refusal is not shown.

And one row where the program must start: a Wayland compositor that lets one
client in and turns the next away. The program's check makes the one
connection there is, and Qt takes that over instead of making its own.

Usage: startup_failure_test.py LETTERSUM
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

# The shared helpers, without leaving compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from services import Weston, Xvfb, recording_home, tones  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
QT_PLUGINS = "/usr/lib/x86_64-linux-gnu/qt6/plugins"


def qt_conf(directory, plugins):
    with open(os.path.join(directory, "qt.conf"), "w") as conf:
        conf.write("[Paths]\nPlugins = %s\n" % plugins)


def plugins_without_wayland(directory):
    """A plugin folder holding only the xcb platform plugin."""
    folder = os.path.join(directory, "plugins-xcb-only")
    os.makedirs(os.path.join(folder, "platforms"), exist_ok=True)
    xcb = os.path.join(QT_PLUGINS, "platforms", "libqxcb.so")
    os.symlink(xcb, os.path.join(folder, "platforms", "libqxcb.so"))
    return folder


def run_program(program, environment, work, running_for=None):
    """Runs a copy of the program in a fresh folder with a home that records
    its tones. With running_for, a program still running after that many
    seconds is ended and counts as started (exit code None).
    Returns (exit code, what it wrote, tones heard, its folder)."""
    folder = tempfile.mkdtemp(prefix="run.", dir=work)
    copy = os.path.join(folder, "lettersum")
    shutil.copy(program, copy)
    home, recording = recording_home(work)
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
           "DBUS_SESSION_BUS_ADDRESS": "disabled:", "XDG_RUNTIME_DIR": os.path.join(home, "run")}
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    environment = dict(environment)
    prepare = environment.pop("prepare", None)
    if prepare is not None:
        prepare(folder)
    env.update(environment)
    with open(os.path.join(home, "output"), "w+") as output:
        process = subprocess.Popen([copy], cwd=folder, env=env, stdout=output, stderr=output)
        try:
            code = process.wait(timeout=running_for or 20)
        except subprocess.TimeoutExpired:
            code = None
            process.kill()
            process.wait()
        output.seek(0)
        return code, output.read(), tones(recording), folder


def cookie_file(directory):
    """An authority file with one cookie, for an X server that wants it."""
    path = os.path.join(directory, "server-cookie")
    open(path, "w").close()
    subprocess.run(["xauth", "-q", "-f", path, "add", ":0", ".", os.urandom(16).hex()],
                   check=True)
    return path


def ends_as_without_display(name, code, output, heard, folder):
    problems = []
    if code != 1:
        problems.append("exit code %s, not 1" % code)
    if heard != [(2000, 100)]:
        problems.append("tones %s, not one of 2000 Hz for 100 ms" % heard)
    if output:
        problems.append("wrote %r" % output[:300])
    if any(entry.endswith(".INI") for entry in os.listdir(folder)):
        problems.append("a profile was made")
    if problems:
        print("FAILED: %s: %s" % (name, "; ".join(problems)))
        return False
    print("ok: %s: exit code 1, one 2000 Hz tone, no output" % name)
    return True


def starts(name, code, output, heard, _folder):
    if code is None and not heard and not output:
        print("ok: %s: the program runs" % name)
        return True
    print("FAILED: %s: exit code %s, tones %s, wrote %r" % (name, code, heard, output[:300]))
    return False


def main():
    program = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="lettersum-startup.")
    proxies = []

    def proxy(*arguments):
        started = subprocess.Popen([sys.executable, os.path.join(HERE, "one_client_proxy.py")] +
                                   list(arguments), stdout=subprocess.PIPE, text=True)
        proxies.append(started)
        return started.stdout.readline().strip()

    failures = []
    try:
        with Xvfb(work) as xvfb, Weston(work) as weston, \
                Xvfb(work) as stopped, Xvfb(work, arguments=("-auth", cookie_file(work))) as guarded:
            stopped.process.send_signal(signal.SIGSTOP)
            compositor = os.path.join(weston.runtime, weston.socket)
            wayland = dict(weston.environment, QT_QPA_PLATFORM="wayland")
            rows = [
                ("DisplayRefusesQtsConnection", {"DISPLAY": ":" + proxy("x11", str(xvfb.number))},
                 ends_as_without_display),
                ("PlatformPluginDoesNotExist",
                 {"DISPLAY": xvfb.display, "QT_QPA_PLATFORM": "nonexistent"},
                 ends_as_without_display),
                ("NoPlatformPluginsInstalled",
                 {"DISPLAY": xvfb.display,
                  "prepare": lambda folder: qt_conf(folder, os.path.join(work, "none"))},
                 ends_as_without_display),
                ("WaylandOnlySessionWithoutWaylandPlugin",
                 dict(weston.environment,
                      prepare=lambda folder: qt_conf(folder, plugins_without_wayland(folder))),
                 ends_as_without_display),
                ("WaylandCompositorTurnsEveryClientAway",
                 dict(weston.environment, WAYLAND_DISPLAY=proxy(
                     "--admit", "0", "unix", os.path.join(weston.runtime, "closing"), compositor)),
                 ends_as_without_display),
                # The program's check makes the one connection there is, and
                # Qt takes that over instead of making its own.
                ("DisplayServerNeverAnswers", {"DISPLAY": stopped.display},
                 ends_as_without_display),
                ("DisplayWantsACookieWeDoNotHave",
                 {"DISPLAY": guarded.display, "XAUTHORITY": os.path.join(work, "no-cookies")},
                 ends_as_without_display),
                ("WaylandCompositorAdmittingOneClient",
                 dict(wayland, WAYLAND_DISPLAY=proxy(
                     "unix", os.path.join(weston.runtime, "once"), compositor)),
                 starts),
            ]
            for name, environment, expected in rows:
                running_for = 3 if expected is starts else None
                if not expected(name, *run_program(program, environment, work, running_for)):
                    failures.append(name)
            # A stopped server hears its end only once it runs again.
            stopped.process.send_signal(signal.SIGCONT)
    finally:
        for started in proxies:
            started.terminate()
            started.wait()
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
