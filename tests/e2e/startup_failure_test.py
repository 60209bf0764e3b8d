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
  Wayland plugin.

Usage: startup_failure_test.py LETTERSUM
"""

import os
import shutil
import subprocess
import sys
import tempfile

from services import Weston, Xvfb, recording_home, tones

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


def run_program(program, environment, work):
    folder = tempfile.mkdtemp(prefix="run.", dir=work)
    copy = os.path.join(folder, "lettersum")
    shutil.copy(program, copy)
    home, recording = recording_home(work)
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
           "DBUS_SESSION_BUS_ADDRESS": "disabled:", "XDG_RUNTIME_DIR": os.path.join(home, "run")}
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    prepare = environment.pop("prepare", None)
    if prepare is not None:
        prepare(folder)
    env.update(environment)
    try:
        done = subprocess.run([copy], cwd=folder, env=env, capture_output=True, text=True,
                              timeout=20)
    except subprocess.TimeoutExpired:
        return None, "", [], folder
    return done.returncode, done.stdout + done.stderr, tones(recording), folder


def main():
    program = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="lettersum-startup.")
    failures = []
    try:
        with Xvfb(work) as xvfb:
            proxy = subprocess.Popen([sys.executable, os.path.join(HERE, "one_client_proxy.py"),
                                      str(xvfb.number)], stdout=subprocess.PIPE, text=True)
            try:
                refusing = ":" + proxy.stdout.readline().strip()
                with Weston(work) as weston:
                    rows = [
                        ("DisplayRefusesQtsConnection", {"DISPLAY": refusing}),
                        ("PlatformPluginDoesNotExist",
                         {"DISPLAY": xvfb.display, "QT_QPA_PLATFORM": "nonexistent"}),
                        ("NoPlatformPluginsInstalled",
                         {"DISPLAY": xvfb.display,
                          "prepare": lambda folder: qt_conf(folder, os.path.join(work, "none"))}),
                        ("WaylandOnlySessionWithoutWaylandPlugin",
                         dict(weston.environment,
                              prepare=lambda folder: qt_conf(folder,
                                                             plugins_without_wayland(folder)))),
                    ]
                    for name, environment in rows:
                        code, output, heard, folder = run_program(program, environment, work)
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
                            failures.append(name)
                            print("FAILED: %s: %s" % (name, "; ".join(problems)))
                        else:
                            print("ok: %s: exit code 1, one 2000 Hz tone, no output" % name)
            finally:
                proxy.terminate()
                proxy.wait()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
