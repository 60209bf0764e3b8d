"""The real program as a Wayland client of a headless weston.

Weston runs with its headless backend in a private runtime directory, with
a module of ours (weston/test_input.cpp) that gives it a keyboard and a
pointer this test drives. The program runs on Qt's Wayland plugin. The test
types "red fox" and reads 13 and 4 over AT-SPI; drags the main dialog by
its title bar and the product information by its body, which on Wayland
the compositor does for the program (the dialogs must end up moved); opens
help with F1; opens the system menu's Move, which must ask the compositor for
a move; and ends with Esc and exit code 0.

Run inside a private session bus: dbus-run-session -- python3 wayland_test.py
LETTERSUM APP.HLP TEST_INPUT_MODULE
"""

import contextlib
import os
import re
import shutil
import socket
import subprocess
import sys
import time

# The shared helpers, without leaving compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_driver import (TITLE, Failure, accessible_app, accessible_named, check,  # noqa: E402
                        ended_after_escape, field_focused, field_text, run_in_work_folder,
                        stop_process, wait_for)
from services import AccessibilityBus, Weston  # noqa: E402

INFO = "Product information"


class Input:
    """The test seat of the weston module."""

    def __init__(self, path):
        # The module makes its socket while weston starts; it may not
        # listen yet when weston's own socket is there.
        deadline = time.monotonic() + 5
        while True:
            self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                self.socket.connect(path)
                break
            except (ConnectionRefusedError, FileNotFoundError):
                self.socket.close()
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.05)
        self.replies = self.socket.makefile("r")

    def send(self, command):
        self.socket.sendall((command + "\n").encode())
        answer = self.replies.readline().strip()
        if answer.startswith("error"):
            raise Failure("%s: %s" % (command, answer))
        return answer

    def where(self, title):
        answer = self.send("where " + title)
        return None if answer == "none" else tuple(int(v) for v in answer.split())

    def drag(self, x, y, dx, dy, steps=6, pressed=lambda: None):
        """Presses at (x, y), calls pressed(), and moves by (dx, dy) in
        steps before releasing."""
        self.send("move %d %d" % (x, y))
        self.send("press")
        pressed()
        for step in range(1, steps + 1):
            time.sleep(0.03)
            self.send("move %d %d" % (x + dx * step // steps, y + dy * step // steps))
        self.send("release")


def move_requests(log):
    """How many times the program asked the compositor to move a window."""
    with open(log, errors="replace") as text:
        return len(re.findall(r"-> xdg_toplevel@\d+\.move\(", text.read()))


def popups(log):
    with open(log, errors="replace") as text:
        return len(re.findall(r"-> xdg_surface@\d+\.get_popup\(", text.read()))


def open_system_menu(input, log):
    """Clicks the system-menu button at the left end of the title row.
    (Weston turns away a pop-up opened from the keyboard, so Alt+Space
    opens nothing there.)"""
    x, y, _, _ = input.where(TITLE)
    before = popups(log)
    input.send("move %d %d" % (x + 12, y + 12))
    input.send("press")
    input.send("release")
    wait_for("the system menu", lambda: popups(log) > before)
    time.sleep(0.3)


def dragged(input, log, title, dx, dy, grip):
    start = wait_for(title, lambda: input.where(title))
    x, y = grip(start)
    before = move_requests(log)
    # Weston moves the window from the program's request on, and only while
    # the button is down: the pointer moves once the request has been made.
    input.drag(x, y, dx, dy, pressed=lambda: wait_for(
        "the press on %s to ask weston for a move" % title,
        lambda: move_requests(log) > before, timeout=5))
    moved = wait_for("%s to follow the pointer" % title,
                     lambda: (lambda at: at if at and at[:2] == (start[0] + dx, start[1] + dy)
                              else None)(input.where(title)), timeout=5)
    check(moved[2:] == start[2:], "dragging moved %s by (%d, %d) at its size" % (title, dx, dy))


@contextlib.contextmanager
def program_on_weston(program, module, work):
    """Weston with the test seat, and the program on it with its protocol
    log; yields the seat, the log's path, the process and its accessible
    application once the main dialog is on the screen. The program is
    killed on the way out if it still runs."""
    input_path = os.path.join(work, "input.sock")
    with Weston(work, modules=[module],
                environment={"LETTERSUM_WESTON_INPUT": input_path}) as weston:
        wait_for("the test seat", lambda: os.path.exists(input_path))
        input = Input(input_path)
        log = os.path.join(work, "wayland.log")
        env = dict(os.environ, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", NO_AT_BRIDGE="0", **weston.environment)
        for name in ("DISPLAY", "QT_SCALE_FACTOR"):
            env.pop(name, None)
        with open(log, "w") as stderr:
            process = subprocess.Popen([program], cwd=os.path.dirname(program), env=env,
                                       stderr=stderr)
        try:
            wait_for("the main dialog", lambda: input.where(TITLE))
            app = wait_for("the program on the accessibility bus",
                           lambda: accessible_app(process.pid))
            yield input, log, process, app
        finally:
            stop_process(process)


def run(program, module, work):
    with program_on_weston(program, module, work) as (input, log, process, app):

        def entry_focused():
            return field_focused(app, "Text to be analyzed")

        wait_for("the keyboard focus in the entry field", entry_focused)
        input.send("type red fox")
        wait_for("the compound number 13", lambda: field_text(app, "Compound number") == "13")
        wait_for("the single number 4", lambda: field_text(app, "Single number") == "4")
        print("ok: typing 'red fox' under weston shows 13 and 4")

        dragged(input, log, TITLE, 60, 40, lambda at: (at[0] + at[2] // 2, at[1] + 10))
        check(move_requests(log) == 1, "the title-bar drag asked weston for one move")

        open_system_menu(input, log)
        input.send("type p")
        wait_for("the product information", lambda: input.where(INFO))
        dragged(input, log, INFO, -30, 25, lambda at: (at[0] + at[2] // 2, at[1] + 6))
        check(move_requests(log) == 2, "the body drag asked weston for one move")
        input.send("key f1")
        wait_for("the help window", lambda: input.where("App Help"))
        print("ok: F1 on the product information opens the help window")
        input.send("key escape")
        wait_for("the help window to close", lambda: input.where("App Help") is None)
        # Where the keyboard goes once the help window has gone is the
        # compositor's choice: the OK button, pressed through AT-SPI,
        # closes the product information whichever it is.
        ok = accessible_named(app, "OK")
        ok.queryAction().doAction(0)
        wait_for("the product information to close", lambda: input.where(INFO) is None)
        wait_for("the keyboard focus back in the entry field", entry_focused)

        open_system_menu(input, log)
        input.send("type m")
        wait_for("the system menu's Move to ask weston for a move",
                 lambda: move_requests(log) == 3, timeout=5)
        print("ok: the system menu's Move asks weston to move the dialog")

        time.sleep(0.2)
        input.send("key escape")
        ended_after_escape(process)


def main_of(prefix, run):
    """The command line of a Wayland test: LETTERSUM APP.HLP TEST_INPUT_MODULE.
    Installs the program with its help library in a work folder named from
    prefix and calls run(program, module, work) on an accessibility bus of
    the run's own."""
    program_source, help_library, module = (os.path.abspath(path) for path in sys.argv[1:4])

    def body(work):
        program = os.path.join(work, "program", "lettersum")
        os.makedirs(os.path.dirname(program))
        shutil.copy(program_source, program)
        shutil.copy(help_library, os.path.join(os.path.dirname(program), "APP.HLP"))
        with AccessibilityBus(runtime=os.path.join(work, "runtime")):
            run(program, module, work)

    return run_in_work_folder(prefix, body)


def main():
    return main_of("lettersum-wayland.", run)


if __name__ == "__main__":
    sys.exit(main())
