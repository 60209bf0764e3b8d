"""Installs Lettersum for a user and uses it as the desktop would.

Installs the build with `cmake --install BUILD --prefix $HOME/.local` into a
fresh HOME (whose name has a space, as home folders may), starts the
program exactly as the desktop entry's Exec and Path say on a private Xvfb,
and checks that the window shows with its icon and the entry's window
class, that the profile appears in the installed program folder, that a
second start through ~/.local/bin/lettersum (found on PATH, from the home
folder) opens the window where the first run left it, that on a headless
weston the window's Wayland app id is the entry's name, and that
uninstalling removes every installed file, keeping the profile (and the
uninstaller) until --purge.

Usage: install_test.py BUILD_DIR SOURCE_DIR APP_ID
"""

import os
import re
import shlex
import subprocess
import sys

# The shared helpers, without leaving compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_driver import (TITLE, Failure, check, drag, find_window, geometry,  # noqa: E402
                        icon_sizes, model_position, output, profile_window_record,
                        run_in_work_folder, wait_for)
from services import Xvfb  # noqa: E402


def desktop_entry(path):
    """The keys of the [Desktop Entry] group, string escapes undone."""
    keys = {}
    group = None
    with open(path, encoding="utf-8") as entry:
        for line in entry:
            line = line.rstrip("\n")
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
                key, _, value = line.partition("=")
                keys[key] = value.replace("\\s", " ").replace("\\n", "\n").replace(
                    "\\t", "\t").replace("\\r", "\r").replace("\\\\", "\\")
    return keys


def exec_argv(value):
    """The Exec key's arguments: its quoting is the shell's double quoting;
    this entry has no field codes, so a '%' can only be a doubled one."""
    return [argument.replace("%%", "%") for argument in shlex.split(value)]


def installed_files(root):
    found = set()
    for directory, _, files in os.walk(root):
        found.update(os.path.join(directory, name) for name in files)
    return found


def wayland_app_id(argv, cwd, env, work):
    """The app id the program gives its window on a headless weston, as its
    Wayland connection's log shows it."""
    runtime = os.path.join(work, "wayland")
    os.mkdir(runtime, 0o700)
    socket = "wayland-lettersum"
    with open(os.path.join(work, "weston.log"), "w") as log:
        weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--socket=" + socket,
                                   "--idle-time=0"], env=dict(env, XDG_RUNTIME_DIR=runtime),
                                  stdout=log, stderr=log)
    program = None
    try:
        wait_for("weston", lambda: os.path.exists(os.path.join(runtime, socket))
                 or weston.poll() is not None and failed("weston ended at once"))
        session = {key: value for key, value in env.items() if key != "DISPLAY"}
        session.update(XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=socket, WAYLAND_DEBUG="client")
        protocol = os.path.join(work, "wayland.log")
        with open(protocol, "w") as log:
            program = subprocess.Popen(argv, cwd=cwd, env=session, stdout=log, stderr=log)

        def app_id():
            with open(protocol, errors="replace") as log:
                found = re.findall(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', log.read())
            if not found and program.poll() is not None:
                failed("the program ended with exit code %d on Wayland" % program.returncode)
            return found[0] if found else None
        return wait_for("the window's app id", app_id)
    finally:
        for process in (program, weston):
            if process is not None and process.poll() is None:
                process.terminate()
                process.wait()


def failed(message):
    raise Failure(message)


class Run:
    """One start of the program, ended with Esc."""

    def __init__(self, argv, cwd, env):
        self.process = subprocess.Popen(argv, cwd=cwd, env=env)
        self.window = wait_for("the main dialog", lambda: self.process.poll() is None
                               and find_window(TITLE) or self.failed_start())

    def failed_start(self):
        if self.process.poll() is not None:
            raise Failure("the program ended at once with exit code %d" % self.process.returncode)
        return None

    def close(self):
        # Without a window manager nothing activates the window: focus it,
        # then Esc until the dialog manager has it (the first may come
        # before the program has taken the focus into its entry field).
        def ended():
            if self.process.poll() is None:
                subprocess.run(["xdotool", "windowfocus", "--sync", self.window], check=False,
                               stderr=subprocess.DEVNULL)
                subprocess.run(["xdotool", "key", "Escape"], check=False)
                try:
                    self.process.wait(timeout=0.5)
                except subprocess.TimeoutExpired:
                    return False
            return True
        wait_for("the program to end after Esc", ended, timeout=15)
        check(self.process.returncode == 0, "exit code 0 after Esc")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def run(build, source, app_id, work):
    home = os.path.join(work, "home dir")
    os.makedirs(home)
    prefix = os.path.join(home, ".local")
    env = dict(os.environ, HOME=home)
    install = subprocess.run(["cmake", "--install", build, "--prefix", prefix], env=env,
                             capture_output=True, text=True)
    if install.returncode != 0:
        raise Failure("cmake --install failed:\n" + install.stdout + install.stderr)
    check("CMake Warning" not in install.stdout + install.stderr,
          "installing into the home folder gives no warning")
    installed = installed_files(prefix)

    folder = os.path.join(prefix, "lib", "lettersum")
    program = os.path.join(folder, "lettersum")
    entry_path = os.path.join(prefix, "share", "applications", app_id + ".desktop")
    entry = desktop_entry(entry_path)
    argv = exec_argv(entry["Exec"])
    check(argv == [program], "Exec names the installed program: %s" % entry["Exec"])
    check(entry["Path"] == folder, "Path is the program folder")
    check(os.path.realpath(os.path.join(prefix, "bin", "lettersum")) == program,
          "~/.local/bin/lettersum leads to the program")

    xvfb = Xvfb(work)
    display = xvfb.display
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    session = {key: value for key, value in env.items()
               if key not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR")}
    session.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime, DBUS_SESSION_BUS_ADDRESS="disabled:")
    os.environ.update(DISPLAY=display)  # for xdotool, xprop and xwininfo
    runs = []
    try:
        # As the desktop starts it from the menu.
        first = Run(argv, entry["Path"], session)
        runs.append(first)
        wm_class = output("xprop", "-id", first.window, "WM_CLASS").split("=", 1)[1]
        check(entry["StartupWMClass"] in [name.strip(' "\n') for name in wm_class.split(",")][1:],
              "the window's class is the entry's StartupWMClass (WM_CLASS =%s)" % wm_class.rstrip())
        check(icon_sizes(first.window) == [16, 20, 32, 40],
              "_NET_WM_ICON is set, with every image of the icon")
        profile = os.path.join(folder, "lettersum.INI")
        check(os.path.isfile(profile), "the profile is created in the program folder")

        before = geometry(first.window)
        drag(before[0] + before[2] // 2, before[1] + 10, 70, 40)
        moved = wait_for("the window to follow the pointer", lambda: (
            lambda g: g if g[:2] == (before[0] + 70, before[1] + 40) else None)(
                geometry(first.window)))
        left_at = model_position(moved)
        first.close()
        record = profile_window_record(folder)
        check((record[4], record[3]) == left_at, "the profile holds where the window was left")

        # As a user types it in a terminal in the home folder.
        session["PATH"] = os.path.join(prefix, "bin") + os.pathsep + session.get("PATH", "")
        second = Run(["lettersum"], home, session)
        runs.append(second)
        again = model_position(geometry(second.window))
        check(again == left_at, "started through the link, it opens where it was left %s" % (again,))
        second.close()
        check(sorted(os.listdir(folder)) == sorted(["lettersum", "APP.HLP", "uninstall",
                                                    "installed-files", "lettersum.INI"]),
              "the program folder holds what was installed and the one profile")
    finally:
        for started in runs:
            started.stop()
        xvfb.stop()

    # The same entry on a Wayland compositor.
    app_id_given = wayland_app_id(argv, entry["Path"], session, work)
    check(app_id_given == os.path.basename(entry_path)[:-len(".desktop")],
          "on Wayland the window's app id is the entry's name, %s" % app_id_given)

    subprocess.run([os.path.join(folder, "uninstall")], check=True, env=env)
    left = installed_files(prefix)
    uninstaller = {os.path.join(folder, "uninstall"), os.path.join(folder, "installed-files")}
    check(left & installed == uninstaller, "uninstalling removed every other installed file")
    check(left == {profile} | uninstaller,
          "uninstalling kept the profile, and the uninstaller to remove it later")
    subprocess.run([os.path.join(source, "scripts", "uninstall"), "--purge", "--prefix", prefix],
                   check=True, env=env)
    check(not os.path.exists(folder), "--purge removed the profile and the program folder")


def main():
    build, source, app_id = sys.argv[1:4]
    return run_in_work_folder(
        "lettersum-install.",
        lambda work: run(os.path.abspath(build), os.path.abspath(source), app_id, work))


if __name__ == "__main__":
    sys.exit(main())
