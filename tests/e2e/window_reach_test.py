"""The main dialog stays where the user can reach it, on a real X display.

- A position saved at scale 1 is restored as it is at scale 1, and moved
  wholly onto the screen, to the nearest place, at scale 2
  (QT_SCALE_FACTOR=2), where the same position would put the title bar
  above the screen.
- Under a window manager (openbox) the dialog says that its size is fixed
  (equal minimum and maximum size), so the window manager offers neither
  resizing nor maximising; a maximise asked of it anyway leaves the dialog
  where it was, and the saved position is the one it had.
- Without a window manager, a resize from outside is undone, and not saved.

Usage: window_reach_test.py LETTERSUM
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

# The shared helpers, without leaving compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_driver import (TITLE, Failure, check, ended_after_escape,  # noqa: E402
                        focus_window, geometry, profile_window_record, stop_process, wait_for,
                        write_profile)
from services import Xvfb  # noqa: E402

class Run:
    """One start of the program in `folder`, on the display in `env`."""

    def __init__(self, folder, env):
        self.process = subprocess.Popen([os.path.join(folder, "lettersum")], cwd=folder, env=env)
        self.env = env
        self.window = wait_for("the main dialog", self.find)

    def find(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % TITLE],
                               capture_output=True, text=True, env=self.env).stdout.split()
        return found[0] if found else None

    def geometry(self):
        return geometry(self.window)

    def xprop(self, *names):
        return subprocess.run(["xprop", "-id", self.window] + list(names), capture_output=True,
                              text=True, env=self.env).stdout

    def close_with_escape(self):
        focus_window(self.window)
        time.sleep(0.2)
        subprocess.run(["xdotool", "key", "Escape"], check=True, env=self.env)
        ended_after_escape(self.process)

    def stop(self):
        stop_process(self.process)


def settle(run, seconds=1.0):
    """Lets the window system and the program answer each other; returns
    the geometry once it has stopped changing."""
    last = None
    deadline = time.monotonic() + seconds
    while True:
        now = run.geometry()
        if now == last and time.monotonic() > deadline:
            return now
        last = now
        time.sleep(0.1)


def model_position(geom, scale, screen_height):
    """The lower-left corner, y upward, in the program's pels."""
    x, y, _, height = geom
    return x // scale, (screen_height - (y + height)) // scale


def scale_one_then_two(program_folder, env):
    write_profile(program_folder, 300, 300)
    run = Run(program_folder, dict(env, QT_SCALE_FACTOR="1"))
    try:
        at_one = settle(run)
        check(model_position(at_one, 1, 768) == (300, 300),
              "at scale 1 the saved position (300, 300) is used as it is")
        run.close_with_escape()
    finally:
        run.stop()

    run = Run(program_folder, dict(env, QT_SCALE_FACTOR="2"))
    try:
        x, y, width, height = settle(run)
        check((width, height) == (2 * at_one[2], 2 * at_one[3]),
              "at scale 2 the dialog keeps its size in pels (%dx%d on the screen)" % (width, height))
        check(x >= 0 and y >= 0 and x + width <= 1024 and y + height <= 768,
              "at scale 2 the dialog lies wholly on the screen, at %s" % ((x, y),))
        check(x + width == 1024 and y == 0,
              "moved no further than needed: against the right and top edges")
        run.close_with_escape()
    finally:
        run.stop()
    record = profile_window_record(program_folder)
    check((record[4], record[3]) == ((1024 - width) // 2, (768 - height) // 2),
          "the position it was moved to is the one saved")


def forced_maximise_under_openbox(program_folder, env):
    write_profile(program_folder, 200, 150)
    run = Run(program_folder, env)
    try:
        before = settle(run)
        subprocess.run(["wmctrl", "-i", "-r", run.window, "-b",
                        "add,maximized_vert,maximized_horz"], check=True, env=env)
        after = settle(run, 1.5)
        check(after == before, "a forced maximise leaves the dialog at %s, as it was" % (before,))
        check("MAXIMIZED" not in run.xprop("_NET_WM_STATE"), "the dialog is not left maximised")
        hints = run.xprop("WM_NORMAL_HINTS")
        size = "%d by %d" % before[2:]
        check("minimum size: " + size in hints and "maximum size: " + size in hints,
              "WM_NORMAL_HINTS give %s as both minimum and maximum size" % size)
        actions = run.xprop("_NET_WM_ALLOWED_ACTIONS")
        check("_NET_WM_ACTION_MOVE" in actions, "the window manager offers moving")
        for action in ("_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                       "_NET_WM_ACTION_MAXIMIZE_VERT"):
            check(action not in actions, "the window manager does not offer " + action)
        run.close_with_escape()
    finally:
        run.stop()
    record = profile_window_record(program_folder)
    check((record[4], record[3]) == (200, 150), "the saved position is still (200, 150)")


def resize_from_outside(program_folder, env):
    write_profile(program_folder, 120, 90)
    run = Run(program_folder, env)
    try:
        before = settle(run)
        subprocess.run(["xdotool", "windowsize", run.window, "700", "600"], check=True, env=env)
        wait_for("the forced size to be undone", lambda: run.geometry() == before, timeout=5)
        print("ok: a resize from outside is undone, the dialog in its place")
        run.close_with_escape()
    finally:
        run.stop()
    record = profile_window_record(program_folder)
    check((record[4], record[3], record[2], record[1]) == (120, 90) + (before[2], before[3]),
          "the saved record holds the dialog's own place and size")


def main():
    program = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="lettersum-reach.")
    cases = [("ScaleOneThenTwo", False, scale_one_then_two),
             ("ForcedMaximiseUnderOpenbox", True, forced_maximise_under_openbox),
             ("ResizeFromOutsideWithoutWindowManager", False, resize_from_outside)]
    failed = []
    try:
        for name, with_wm, case in cases:
            folder = os.path.join(work, name)
            os.makedirs(folder)
            shutil.copy(program, os.path.join(folder, "lettersum"))
            with Xvfb(folder) as xvfb:
                # The helpers shared with the other end-to-end tests read
                # the display from the environment.
                os.environ.update(DISPLAY=xvfb.display, DBUS_SESSION_BUS_ADDRESS="disabled:",
                                  XDG_RUNTIME_DIR=tempfile.mkdtemp(dir=folder))
                for variable in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"):
                    os.environ.pop(variable, None)
                env = dict(os.environ)
                wm = None
                if with_wm:
                    wm = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    wait_for("openbox", lambda: "window id" in subprocess.run(
                        ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                        text=True, env=env).stdout)
                try:
                    print("--", name)
                    case(folder, env)
                except Failure as failure:
                    print("FAILED: %s: %s" % (name, failure))
                    failed.append(name)
                finally:
                    if wm is not None:
                        wm.terminate()
                        wm.wait()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
