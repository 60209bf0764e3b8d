"""Installs into home folders with unusual names, and starts the program as
the desktop does, through GLib's launcher (gio launch).

  - a '%' in the home folder's name, and one with '$', a double quote and a
    space: the install works, desktop-file-validate has nothing to say,
    `gio launch` of the entry starts the program in its own folder (its
    window shows on a private Xvfb), and the uninstall removes it again;
  - a backslash in the home folder's name, and a '%' in a prefix outside the
    home folder: the install refuses with a message that says why, and
    writes nothing at all (no stray folder tree beside the home folder).

Usage: unusual_home_test.py BUILD_DIR APP_ID
"""

import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_driver import TITLE, Failure, check, find_window, run_in_work_folder, wait_for  # noqa: E402
from services import Xvfb  # noqa: E402


def everything(root):
    found = set()
    for directory, folders, files in os.walk(root):
        found.update(os.path.join(directory, name) for name in folders + files)
    return found


def install(build, home, prefix):
    return subprocess.run(["cmake", "--install", build, "--prefix", prefix],
                          env=dict(os.environ, HOME=home), capture_output=True, text=True)


def running(pid):
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def launch_through_gio(entry, folder, home, display, work):
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, 0o700, exist_ok=True)
    env = {key: value for key, value in os.environ.items()
           if key not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(HOME=home, DISPLAY=display, XDG_RUNTIME_DIR=runtime,
               DBUS_SESSION_BUS_ADDRESS="disabled:")
    # The program inherits gio's output, so that goes to a file rather than
    # a pipe that would stay open while it runs.
    with open(os.path.join(work, "gio.log"), "w+") as log:
        result = subprocess.run(["gio", "launch", entry], env=env, stdout=log, stderr=log,
                                timeout=30)
        log.seek(0)
        said = log.read().strip()
    check(result.returncode == 0, "gio launch accepts the entry %s" % said)
    window = wait_for("the main dialog", lambda: find_window(TITLE))
    pid = int(subprocess.run(["xdotool", "getwindowpid", window], check=True,
                             capture_output=True, text=True).stdout)
    try:
        check(os.readlink("/proc/%d/exe" % pid) == os.path.join(folder, "lettersum"),
              "the installed program runs")
        check(os.readlink("/proc/%d/cwd" % pid) == folder, "it runs in its own folder")
        check(os.path.isfile(os.path.join(folder, "lettersum.INI")),
              "its profile is made in the program folder")
        deadline = time.monotonic() + 15
        while running(pid) and time.monotonic() < deadline:
            subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False,
                           stderr=subprocess.DEVNULL)
            subprocess.run(["xdotool", "key", "Escape"], check=False)
            time.sleep(0.5)
        check(not running(pid), "Esc ends it")
    finally:
        if running(pid):
            os.kill(pid, 9)


def works(build, app_id, work, name, display):
    print("--", "a home folder named %r" % name)
    home = os.path.join(work, name)
    os.makedirs(home)
    prefix = os.path.join(home, ".local")
    result = install(build, home, prefix)
    if result.returncode != 0:
        raise Failure("the install failed:\n" + result.stdout + result.stderr)
    folder = os.path.join(prefix, "lib", "lettersum")
    entry = os.path.join(prefix, "share", "applications", app_id + ".desktop")
    validated = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
    check(validated.returncode == 0 and not (validated.stdout + validated.stderr).strip(),
          "desktop-file-validate has nothing to say %s" % (validated.stdout + validated.stderr))
    launch_through_gio(entry, folder, home, display, work)
    result = subprocess.run([os.path.join(folder, "uninstall"), "--purge"],
                            env=dict(os.environ, HOME=home), capture_output=True, text=True)
    check(result.returncode == 0 and not os.path.exists(folder),
          "uninstall --purge removes it again")


def refused(build, work, name, home_name, prefix_of, reason):
    print("--", name)
    row = os.path.join(work, name.replace(" ", "-"))
    home = os.path.join(row, home_name)
    os.makedirs(home)
    before = everything(row)
    result = install(build, home, prefix_of(row, home))
    said = result.stdout + result.stderr
    print(said)
    said = " ".join(said.split())  # CMake wraps its messages
    check(result.returncode != 0, "%s: the install refuses" % name)
    check(reason in said and "Nothing was installed" in said,
          "%s: it says why (%r) and that nothing was installed" % (name, reason))
    check(everything(row) == before, "%s: nothing was written (%s)" % (
        name, sorted(everything(row) - before)))


def run(build, app_id, work):
    xvfb = Xvfb(work)
    try:
        os.environ["DISPLAY"] = xvfb.display  # for xdotool
        works(build, app_id, work, "50% off", xvfb.display)
        works(build, app_id, work, "it's a \"$HOME\" & more", xvfb.display)
    finally:
        xvfb.stop()
    refused(build, work, "a backslash in the home folder", "back\\slash",
            lambda row, home: os.path.join(home, ".local"), "backslash")
    refused(build, work, "a percent sign in a prefix outside the home folder", "home",
            lambda row, home: os.path.join(row, "100%", "apps"), "'%'")


def main():
    build, app_id = sys.argv[1:3]
    return run_in_work_folder("lettersum-unusual-home.",
                              lambda work: run(os.path.abspath(build), app_id, work))


if __name__ == "__main__":
    sys.exit(main())
