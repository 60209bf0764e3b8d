"""Drives the real program on an X display as a user would.

Run by e2e_test.sh inside a private session bus on a private Xvfb. Starts
the accessibility bus, starts the program, types a text with xdotool, reads
both result fields through AT-SPI, drags the window by its title bar,
presses Esc, checks the exit code and the profile's WINDOW record against
the window's real position, then starts the program again and finds the
window where it was left.
"""

import argparse
import glob
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

import pyatspi

# The shared services, without leaving compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from services import AccessibilityBus, ServiceError  # noqa: E402

TITLE = "Lettersum for OS/2"
TEXT = "John Smith"


class Failure(Exception):
    pass


def output(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def wait_for(what, probe, timeout=20.0):
    """Calls probe until it returns something true; returns that."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)


def find_window(title):
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                            capture_output=True, text=True)
    ids = result.stdout.split()
    return ids[0] if ids else None


def map_state(window):
    """IsViewable, IsUnviewable or IsUnMapped; None for a window that is gone."""
    result = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True)
    for line in result.stdout.splitlines():
        key, _, value = line.strip().partition(":")
        if key == "Map State":
            return value.strip()
    return None


def focus_window(window, timeout=20.0):
    """Gives `window` the keyboard focus and waits until it has it. X gives
    the focus only to a viewable window and refuses it (BadMatch) to one
    that is not viewable yet, or not for a moment, as while a window manager
    takes it over; so each try waits until the window is viewable, and a
    refusal is tried again until the timeout."""
    deadline = time.monotonic() + timeout
    while True:
        wait_for("window %s to be viewable" % window, lambda: map_state(window) == "IsViewable",
                 max(deadline - time.monotonic(), 0.5))
        result = subprocess.run(["xdotool", "windowfocus", "--sync", window],
                                capture_output=True, text=True)
        if result.returncode == 0:
            return
        if time.monotonic() > deadline:
            raise Failure("window %s did not take the focus: %s" % (window, result.stderr.strip()))
        time.sleep(0.05)


def visible_windows(pid):
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                            capture_output=True, text=True)
    return result.stdout.split()


def geometry(window):
    """(x, y, width, height) of the window, upper-left origin."""
    info = {}
    for line in output("xwininfo", "-id", window).splitlines():
        key, _, value = line.strip().partition(":")
        info[key] = value.strip()
    return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
            int(info["Width"]), int(info["Height"]))


def screen_height():
    return int(output("xdotool", "getdisplaygeometry").split()[1])


def model_position(geom):
    """The window's lower-left corner with y upward, as the program counts."""
    x, y, _, height = geom
    return x, screen_height() - (y + height)


SWP_FLAGS = 0x0001 | 0x0002 | 0x0008 | 0x0080  # size, move, show, activate


def write_profile(folder, x, y):
    """A profile in `folder` whose window record puts the main dialog's
    lower-left corner at (x, y)."""
    record = struct.pack("<9i", SWP_FLAGS, 0, 0, y, x, 0, 0, 0, 0)
    groups = " ".join(record[i:i + 4].hex() for i in range(0, 36, 4))
    with open(os.path.join(folder, "lettersum.INI"), "w", encoding="ascii") as profile:
        profile.write("# profile v1\n[LETTERSUM]\nWINDOW = %s\nSETTINGS = 00000000\n" % groups)


def profile_window_record(directory):
    files = glob.glob(os.path.join(directory, "*.INI"))
    if len(files) != 1:
        raise Failure("expected one profile in %s, found %s" % (directory, files))
    with open(files[0], encoding="ascii") as profile:
        for line in profile:
            key, _, value = line.rstrip("\n").partition(" = ")
            if key == "WINDOW":
                data = bytes.fromhex(value.replace(" ", ""))
                if len(data) != 36:
                    raise Failure("WINDOW record of %d bytes" % len(data))
                return struct.unpack("<9i", data)
    raise Failure("no WINDOW record in " + files[0])


def accessible_app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that just went away
            continue
    return None


def accessible_named(root, name, labels=False):
    """The first accessible called `name`; labels only when asked for, as a
    field carries the name of the label before it."""
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        try:
            if node.name == name and (labels or node.getRole() != pyatspi.ROLE_LABEL):
                return node
            stack.extend(node.getChildAtIndex(i) for i in range(node.childCount))
        except Exception:
            continue
    return None


def help_window(app):
    """The application's help window (the last one, should there be more),
    or None while none is open."""
    window = None
    for index in range(app.childCount):
        child = app.getChildAtIndex(index)
        if child is not None and child.name == "App Help":
            window = child
    return window


def help_text(app):
    """The text the help window shows, None while it shows none."""
    window = help_window(app)
    stack = [window] if window is not None else []
    while stack:
        node = stack.pop()
        try:
            text = node.queryText()
            content = text.getText(0, text.characterCount)
            if content:
                return content
        except Exception:
            pass
        try:
            stack.extend(node.getChildAtIndex(i) for i in range(node.childCount))
        except Exception:
            continue
    return None


def field_text(app, name):
    field = accessible_named(app, name)
    if field is None:
        return None
    text = field.queryText()
    return text.getText(0, text.characterCount)


def field_focused(app, name):
    field = accessible_named(app, name) if app is not None else None
    try:
        return field is not None and field.getState().contains(pyatspi.STATE_FOCUSED)
    except Exception:
        return False


class Program:
    def __init__(self, path):
        self.path = path
        self.directory = os.path.dirname(path)
        self.process = None

    def start(self):
        self.process = subprocess.Popen([self.path], cwd=self.directory)
        self.window = wait_for("the main dialog", lambda: find_window(TITLE))
        return self.window

    def focus(self):
        focus_window(self.window)
        # Typing goes to the entry field once the program has taken the
        # keyboard focus into it.
        wait_for("the keyboard focus in the entry field", self.entry_field_focused)

    def entry_field_focused(self):
        return field_focused(accessible_app(self.process.pid), "Text to be analyzed")

    def close_with_escape(self):
        self.focus()
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        ended_after_escape(self.process)

    def stop(self):
        stop_process(self.process)


def ended_after_escape(process):
    """Waits for the program to end after the Esc just sent: it must end
    within 20 s (else it is killed) and with exit code 0."""
    try:
        code = process.wait(timeout=20)
    except subprocess.TimeoutExpired:
        process.kill()
        raise Failure("the program did not end after Esc")
    check(code == 0, "exit code %d after Esc" % code)


def stop_process(process):
    """Kills the program if it still runs, as after a failed check."""
    if process is not None and process.poll() is None:
        process.kill()
        process.wait()


def window_states(window):
    return output("xprop", "-id", window, "_NET_WM_STATE")


def icon_sizes(window):
    text = output("xprop", "-id", window, "_NET_WM_ICON")
    return sorted({int(size) for size in re.findall(r"Icon \((\d+) x \d+\)", text)})


def screenshot(window, path):
    subprocess.run(["import", "-window", window, path], check=True)
    print("saved", path)


def check(condition, message):
    if not condition:
        raise Failure(message)
    print("ok:", message)


def drag(x, y, dx, dy, steps=5):
    """Presses button 1 at (x, y), moves by (dx, dy) in steps, releases."""
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)
    subprocess.run(["xdotool", "mousedown", "1"], check=True)
    for step in range(1, steps + 1):
        subprocess.run(["xdotool", "mousemove", "--sync", str(x + dx * step // steps),
                        str(y + dy * step // steps)], check=True)
        time.sleep(0.05)
    subprocess.run(["xdotool", "mouseup", "1"], check=True)


def wm_state(window):
    for line in output("xprop", "-id", window, "WM_STATE").splitlines():
        if "window state:" in line:
            return line.split(":")[1].strip()
    return None


def minimise_and_restore(program):
    """The frame's own minimise button, then the window manager restores."""
    before = geometry(program.window)
    x, y, width, _ = before
    # The button is the square at the right end of the title row.
    subprocess.run(["xdotool", "mousemove", "--sync", str(x + width - 12), str(y + 12),
                    "click", "1"], check=True)
    wait_for("the window manager to minimise the dialog",
             lambda: wm_state(program.window) == "Iconic")
    print("ok: the minimise button minimises through the window manager")
    subprocess.run(["xdotool", "windowactivate", "--sync", program.window], check=False)
    wait_for("the window manager to restore the dialog",
             lambda: wm_state(program.window) == "Normal")
    check(geometry(program.window) == before, "restored where it was, at its size")


def minimise_to_icon_and_restore(program):
    """With no window manager the frame shows as its icon, on the same
    lower-left corner; a double click on it restores the dialog."""
    before = geometry(program.window)
    x, y, width, height = before
    subprocess.run(["xdotool", "mousemove", "--sync", str(x + width - 12), str(y + 12),
                    "click", "1"], check=True)
    icon = wait_for("the dialog to show as its icon",
                    lambda: (lambda g: g if g[2] < width else None)(geometry(program.window)))
    check(model_position(icon) == model_position(before) and icon[2] == icon[3],
          "minimised to a %dx%d icon on the same lower-left corner" % icon[2:])
    subprocess.run(["xdotool", "mousemove", "--sync", str(icon[0] + icon[2] // 2),
                    str(icon[1] + icon[3] // 2), "click", "--repeat", "2", "--delay", "80", "1"],
                   check=True)
    wait_for("the dialog to come back", lambda: geometry(program.window) == before)
    print("ok: a double click on the icon restores the dialog")


# Where F1 is pressed, and the title of the panel it shows there.
HELP_PANELS = {
    # No row of the help table names the main dialog: the help manager's
    # notice for a window without help.
    "the main dialog": "Help not available",
    "the product information": "Product information",
}


def help_by_f1(where, window, app, focus=focus_window):
    """F1 in `window` (which HELP_PANELS names `where`) shows its panel in
    the help window; Esc there closes the help window again. `focus` gives
    a window the keyboard."""
    focus(window)
    subprocess.run(["xdotool", "key", "F1"], check=True)
    helpwin = wait_for("the help window", lambda: find_window("App Help"))
    panel = wait_for("the help panel's text", lambda: help_text(app))
    check(panel.splitlines()[0] == HELP_PANELS[where],
          "F1 in %s shows the panel %r" % (where, panel.splitlines()[0]))
    focus(helpwin)
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    wait_for("the help window to close", lambda: not find_window("App Help"))


def run(args, program):
    expected = output(args.analyse, TEXT).split()

    # First run: type, read the results, move the window, close.
    program.start()
    program.focus()
    subprocess.run(["xdotool", "type", "--delay", "40", TEXT], check=True)
    app = wait_for("the program on the accessibility bus",
                   lambda: accessible_app(program.process.pid))
    compound = wait_for("the compound number",
                        lambda: field_text(app, "Compound number") == expected[0] and expected[0])
    single = wait_for("the single number",
                      lambda: field_text(app, "Single number") == expected[1] and expected[1])
    check(compound == expected[0], "compound number %s for %r" % (compound, TEXT))
    check(single == expected[1], "single number %s for %r" % (single, TEXT))
    check(field_text(app, "Text to be analyzed") == TEXT, "the entry field holds the text")
    program.focus()
    help_by_f1("the main dialog", program.window, app)

    # The main dialog has a window-list entry, so the task list shows it;
    # its icon carries every image of the icon resource.
    check("SKIP_TASKBAR" not in window_states(program.window), "the main dialog is in the task list")
    check(icon_sizes(program.window) == [16, 20, 32, 40], "the window icon has all four images")
    if args.screenshots:
        os.makedirs(args.screenshots, exist_ok=True)
        screenshot(program.window, os.path.join(args.screenshots, "main-dialog.png"))

    # The product information, from the system menu.
    program.focus()
    if args.window_manager:
        # Window managers keep Alt+Space for their own window menu: the
        # system-menu button at the left end of the title row.
        x, y, _, _ = geometry(program.window)
        subprocess.run(["xdotool", "mousemove", "--sync", str(x + 12), str(y + 12), "click", "1"],
                       check=True)
    else:
        subprocess.run(["xdotool", "key", "alt+space"], check=True)
    wait_for("the system menu", lambda: len(visible_windows(program.process.pid)) > 1)
    subprocess.run(["xdotool", "key", "p"], check=True)
    info = wait_for("the product information", lambda: find_window("Product information"))
    wait_for("the version line", lambda: accessible_named(app, "Version 1.0", labels=True))
    print("ok: the product information shows its version")
    check("SKIP_TASKBAR" in window_states(info), "the product information is not in the task list")
    if args.screenshots:
        time.sleep(0.3)
        screenshot(info, os.path.join(args.screenshots, "product-info.png"))
    # F1 shows its help panel, formatted, in the help window; Esc closes it.
    help_by_f1("the product information", info, app)

    # It has no title bar: pressing on its body drags it (WM_TRACKFRAME).
    start = geometry(info)
    drag(start[0] + start[2] // 2, start[1] + 6, 30, 20)
    wait_for("the product information to follow the pointer",
             lambda: geometry(info)[:2] == (start[0] + 30, start[1] + 20))
    print("ok: dragging its body moves the product information")
    focus_window(info)
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    wait_for("the product information to close", lambda: not find_window("Product information"))

    if args.window_manager:
        minimise_and_restore(program)
    else:
        minimise_to_icon_and_restore(program)

    before = geometry(program.window)
    # Drag by the title bar.
    drag(before[0] + before[2] // 2, before[1] + 10, -60, 40)
    moved = wait_for("the window to follow the pointer",
                     lambda: (lambda g: g if g[:2] == (before[0] - 60, before[1] + 40) else None)(
                         geometry(program.window)))
    check(moved[2:] == before[2:], "dragging kept the size %sx%s" % before[2:])
    real = model_position(moved)
    print("window at", real, "(lower-left origin)")

    program.close_with_escape()
    print("ok: exit code 0 after Esc")
    record = profile_window_record(program.directory)
    check((record[4], record[3]) == real,
          "WINDOW record x=%d y=%d is the real position" % (record[4], record[3]))
    # SWP_MINIMIZE: a dialog restored before closing is not saved minimised.
    check(record[0] & 0x0400 == 0, "the record's flags do not say minimised")

    # Second run: the window comes back where it was left.
    program.start()
    again = model_position(geometry(program.window))
    check(again == real, "second start at %s, where the first run left it" % (again,))
    program.close_with_escape()
    print("ok: exit code 0 after Esc, second run")


def driver_arguments():
    """The options e2e_test.sh gives every driver it runs."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--analyse", required=True)
    parser.add_argument("--screenshots")
    parser.add_argument("--window-manager", action="store_true")
    return parser.parse_args()


def run_in_work_folder(prefix, body):
    """A test script's main: calls body(work) with a fresh temporary folder,
    removed afterwards, and reports a failure. Returns the exit code."""
    work = tempfile.mkdtemp(prefix=prefix)
    try:
        body(work)
    except (Failure, ServiceError, subprocess.CalledProcessError) as failure:
        print("FAILED:", failure, file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


def drive(run):
    """A driver's main: starts the accessibility bus, calls run(args,
    program) and reports a Failure; the program is stopped before the bus.
    Returns the exit code."""
    args = driver_arguments()
    program = Program(args.program)
    with AccessibilityBus():
        try:
            run(args, program)
        except Failure as failure:
            print("FAILED:", failure, file=sys.stderr)
            return 1
        finally:
            program.stop()
    return 0


def main():
    return drive(run)


if __name__ == "__main__":
    sys.exit(main())
