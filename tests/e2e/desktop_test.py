"""The program as a citizen of an X desktop, each case on a private Xvfb,
with openbox or without a window manager:

- restore: two screens side by side (one wide Xvfb screen split into two
  RandR monitors of different heights); a table of stored positions, each
  started once: a title bar that can still be grabbed keeps the stored
  place (on either screen), one that cannot moves the dialog the least
  distance onto the screen that holds it, a place off every screen gets the
  default placement; the record saved at the end is the place shown.
- owned: the product information, the help window and a message box are
  dialogs (_NET_WM_WINDOW_TYPE_DIALOG) transient for the main dialog (the
  box, owned by the desktop, for the program's window group), out of the
  task list; under openbox they stay above the main dialog when it is
  activated.
- identity: started from another folder, the main dialog still has the
  program's icon (every image of it in _NET_WM_ICON), as have the dialogs
  it owns; WM_CLASS is "lettersum", "Lettersum" and the accessible
  application is called "Lettersum" (run under dbus-run-session).
- activation: while another program's window is the active one (wmctrl -a
  under openbox; the X focus given to it without a window manager) the
  main dialog's title bar is drawn inactive, and active again once it is
  activated; product information over it keeps it inactive.
- help-keys: the help window's text has the keyboard focus when it opens
  and keeps it on Tab; Down, Page Down, Space, End, Home, Up and Page Up
  scroll it (its scroll bar's value over AT-SPI), with a panel longer than
  the window (run under dbus-run-session).
- minimised-keys: without a window manager the minimised dialog's icon has
  the keyboard: Tab and typing reach no hidden field, Enter restores it;
  Ctrl+Esc opens the window list ("Lettersum for OS/2"), where Enter
  switches to the dialog and restores it. Under openbox the window list
  opens from the dialog and Enter there activates it (run under
  dbus-run-session).
- keyboard-move: the system menu's Move from the keyboard (F10, M): the
  arrows move the dialog (by 8 pels a step without a window manager; by
  openbox's own keyboard move under openbox), Enter keeps the place, Esc
  puts it back, typed letters reach no field meanwhile; the saved record
  is the place kept (run under dbus-run-session).
- fullscreen-burst (openbox only): ten full-screen and unfull-screen
  requests to the window manager within a second, ending on full screen, leave the dialog where
  and as large as it was once the second is over, and not full screen.

Usage: desktop_test.py --case CASE [--window-manager] LETTERSUM APP.HLP
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

# The shared helpers, without leaving compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_driver import (TITLE, Failure, accessible_app, check, ended_after_escape,  # noqa: E402
                        geometry, help_window, icon_sizes, profile_window_record,
                        run_in_work_folder, stop_process, wait_for, write_profile)
from services import AccessibilityBus, Xvfb  # noqa: E402
from randr_monitors import set_monitors  # noqa: E402

def xdotool(*args, check_result=True):
    return subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, text=True,
                          check=check_result).stdout


def xprop(window, *names):
    return subprocess.run(["xprop", "-id", str(window)] + list(names), capture_output=True,
                          text=True).stdout


def find_windows(title):
    return xdotool("search", "--onlyvisible", "--name", "^%s$" % title,
                   check_result=False).split()


class Desktop:
    """A private X display, optionally split into monitors and managed by
    openbox; the environment of this process points at it."""

    def __init__(self, folder, size="1024x768x24", monitors=None, window_manager=False,
                 accessibility=False):
        self.xvfb = Xvfb(folder, size)
        os.environ.update(DISPLAY=self.xvfb.display)
        if accessibility:
            # The session bus of dbus-run-session, and a bus of its own.
            self.bus = AccessibilityBus(os.path.join(folder, "runtime"))
            os.environ.update(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", NO_AT_BRIDGE="0")
        else:
            self.bus = None
            os.environ.update(DBUS_SESSION_BUS_ADDRESS="disabled:",
                              XDG_RUNTIME_DIR=tempfile.mkdtemp(dir=folder))
        for variable in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"):
            os.environ.pop(variable, None)
        self.wm = None
        try:
            if monitors:
                found = set_monitors(self.xvfb.display, monitors)
                wanted = [tuple(m[1:]) for m in monitors]
                if sorted(found) != sorted(wanted):
                    raise Failure("the display has the monitors %s, not %s" % (found, wanted))
            if window_manager:
                self.wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
                wait_for("openbox", lambda: "window id" in subprocess.run(
                    ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                    text=True).stdout)
        except BaseException:
            self.stop()
            raise

    def stop(self):
        if self.wm is not None:
            self.wm.terminate()
            self.wm.wait()
            self.wm = None
        if self.bus is not None:
            self.bus.stop()
            self.bus = None
        self.xvfb.stop()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()


class Run:
    """One start of the program copied into `folder`, started from `cwd`
    (the folder itself unless given); as a context, killed at its end if it
    still runs."""

    def __init__(self, folder, cwd=None, env=None):
        self.folder = folder
        self.process = subprocess.Popen([os.path.join(folder, "lettersum")], cwd=cwd or folder,
                                        env=env)
        try:
            self.window = wait_for("the main dialog", lambda: (find_windows(TITLE) or [None])[0])
        except BaseException:
            self.stop()
            raise

    def settled_geometry(self, seconds=0.8):
        """The geometry once it has stopped changing."""
        last = None
        deadline = time.monotonic() + seconds
        while True:
            now = geometry(self.window)
            if now == last and time.monotonic() > deadline:
                return now
            last = now
            time.sleep(0.1)

    def key(self, *keys, window=None):
        xdotool("windowfocus", "--sync", window or self.window)
        time.sleep(0.1)
        xdotool("key", *keys)

    def close(self):
        self.key("Escape")
        ended_after_escape(self.process)

    def stop(self):
        stop_process(self.process)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()

    def open_product_information(self):
        """F10 and P: the system menu's Product information; returns its
        window."""
        self.key("F10")
        time.sleep(0.3)
        xdotool("key", "p")
        return wait_for("the product information",
                        lambda: (find_windows("Product information") or [None])[0])

    def close_product_information(self, info):
        """Esc in the product information closes it."""
        self.key("Escape", window=info)
        wait_for("the product information to close",
                 lambda: not find_windows("Product information"))


def install(folder, program, help_library):
    os.makedirs(folder, exist_ok=True)
    shutil.copy(program, os.path.join(folder, "lettersum"))
    shutil.copy(help_library, os.path.join(folder, "APP.HLP"))


# ---------------------------------------------------------------- restore

# The desktop is 2560 x 1024: the left screen 1280 x 1024, the right one
# 1280 x 768 along the top edge, so in the program's coordinates (origin at
# the desktop's lower-left corner, y up) the right screen spans y 256..1024.
DESKTOP = (2560, 1024)
MONITORS = [("Left", 0, 0, 1280, 1024), ("Right", 1280, 0, 1280, 768)]
RIGHT_BOTTOM = 1024 - 768


def restore_rows(cx, cy):
    """(name, stored place, expected place) in the program's coordinates for
    a dialog of cx x cy pels whose title row is the top 20 pels inside a
    3-pel border."""
    default = ((DESKTOP[0] - cx + 1) // 2, (DESKTOP[1] - cy + 1) // 2 + 10)
    return [
        ("on the right screen, kept", (1634, 400), (1634, 400)),
        ("65 % past the right screen's right edge, title bar reachable, kept",
         (DESKTOP[0] - cx * 35 // 100, 400), (DESKTOP[0] - cx * 35 // 100, 400)),
        ("across both screens, kept", (1100, 600), (1100, 600)),
        ("high on the left screen beside the shorter right one, kept", (900, 1024 - cy), (900, 1024 - cy)),
        ("title bar below the right screen, moved up onto it",
         (1634, RIGHT_BOTTOM - cy + 2), (1634, RIGHT_BOTTOM)),
        ("past the right screen's right edge, title bar off, moved back",
         (DESKTOP[0] - 15, 500), (DESKTOP[0] - cx, 500)),
        ("below the right screen, off every screen, default place",
         (1634, -cy - 50), default),
    ]


def restore(work, program, help_library, window_manager):
    folder = os.path.join(work, "program")
    install(folder, program, help_library)
    size = "%dx%dx24" % DESKTOP
    with Desktop(work, size=size, monitors=MONITORS, window_manager=window_manager):
        # The dialog's size, from a first start without a record.
        with Run(folder) as run:
            _, _, cx, cy = run.settled_geometry()
            run.close()
        failures = []
        for name, stored, expected in restore_rows(cx, cy):
            write_profile(folder, *stored)
            with Run(folder) as run:
                x, y, _, height = run.settled_geometry()
                shown = (x, DESKTOP[1] - (y + height))
                if shown == expected:
                    print("ok: %s: stored %s, shown at %s" % (name, stored, shown))
                else:
                    failures.append("%s: stored %s, expected %s, shown at %s" %
                                    (name, stored, expected, shown))
                run.close()
            record = profile_window_record(folder)
            if (record[4], record[3]) != shown:
                failures.append("%s: saved %s, not where it was shown" %
                                (name, (record[4], record[3])))
        check(not failures, "every stored position restored as the rule says\n  " +
              "\n  ".join(failures))


# ------------------------------------------------------------ owned windows


def window_property(window, name):
    """The value of a property as xprop shows it after " = " or "# ", or
    None when the window lacks it."""
    line = xprop(window, name).strip()
    for separator in (" = ", "# "):
        if separator in line:
            return line.split(separator, 1)[1]
    return None


def window_id(text):
    return int(text, 16) if text is not None else None


def stacking():
    line = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], capture_output=True,
                          text=True).stdout
    return [int(w.strip(), 16) for w in line.split("#", 1)[1].split(",")] if "#" in line else []


def check_dialog_of(window, name, transient_for):
    types = window_property(window, "_NET_WM_WINDOW_TYPE") or ""
    check(types.split(",")[0] == "_NET_WM_WINDOW_TYPE_DIALOG",
          "%s is a dialog window (%s)" % (name, types))
    owner = window_id(window_property(window, "WM_TRANSIENT_FOR"))
    check(owner == transient_for, "%s is transient for 0x%x (WM_TRANSIENT_FOR %s)" %
          (name, transient_for, None if owner is None else "0x%x" % owner))
    check("SKIP_TASKBAR" in (window_property(window, "_NET_WM_STATE") or ""),
          "%s is out of the task list" % name)


def stays_above(window, main, name):
    """Under a window manager: activating the main dialog keeps `window`
    above it."""
    subprocess.run(["wmctrl", "-i", "-a", hex(main)], check=True)
    time.sleep(0.5)
    order = stacking()
    check(int(window) in order and main in order and order.index(int(window)) > order.index(main),
          "%s stays above the main dialog when that is activated" % name)


def owned(work, program, help_library, window_manager):
    folder = os.path.join(work, "program")
    install(folder, program, help_library)
    # Without panel 3100 the product information's F1 brings the box "Help failed".
    boxed = os.path.join(work, "boxed")
    install(boxed, program, help_library)
    with open(help_library, encoding="utf-8") as library:
        text = library.read()
    start = text.index("panel 3100 ")
    end = text.find("\npanel ", start)
    with open(os.path.join(boxed, "APP.HLP"), "w", encoding="utf-8") as library:
        library.write(text[:start] + (text[end + 1:] if end >= 0 else ""))

    with Desktop(work, window_manager=window_manager):
        with Run(folder) as run:
            main = int(run.window)
            check(window_property(run.window, "WM_TRANSIENT_FOR") is None,
                  "the main dialog is transient for nothing")
            info = run.open_product_information()
            check_dialog_of(info, "the product information", main)
            if window_manager:
                stays_above(info, main, "the product information")
            run.key("F1", window=info)
            helpwin = wait_for("the help window", lambda: (find_windows("App Help") or [None])[0])
            check_dialog_of(helpwin, "the help window", main)
            run.key("Escape", window=helpwin)
            wait_for("the help window to close", lambda: not find_windows("App Help"))
            run.close_product_information(info)
            run.close()

        with Run(boxed) as run:
            leader = window_id(window_property(run.window, "WM_CLIENT_LEADER"))
            info = run.open_product_information()
            run.key("F1", window=info)
            box = wait_for("the box \"Help failed\"", lambda: (find_windows("Error") or [None])[0])
            check_dialog_of(box, "the message box, owned by the desktop,", leader)
            run.key("Return", window=box)
            wait_for("the box to close", lambda: not find_windows("Error"))
            run.close_product_information(info)
            run.close()


# --------------------------------------------------------- name and icon


def identity(work, program, help_library, window_manager):
    folder = os.path.join(work, "program")
    install(folder, program, help_library)
    elsewhere = os.path.join(work, "elsewhere")
    os.makedirs(elsewhere)
    with Desktop(work, window_manager=window_manager, accessibility=True):
        # As from a terminal in another folder: the file icon the dialog
        # asks for by a relative name is not there.
        with Run(folder, cwd=elsewhere) as run:
            check(icon_sizes(run.window) == [16, 20, 32, 40],
                  "started from another folder, the window has the program's icon, every image")
            wm_class = window_property(run.window, "WM_CLASS")
            check(wm_class == '"lettersum", "Lettersum"', "WM_CLASS is %s" % wm_class)
            app = wait_for("the program on the accessibility bus",
                           lambda: accessible_app(run.process.pid))
            check(app.name == "Lettersum", "the accessible application is called %r" % app.name)
            info = run.open_product_information()
            check(icon_sizes(info) == [16, 20, 32, 40],
                  "the product information shows the desktop the program's icon too")
            run.close_product_information(info)
            run.close()


# ------------------------------------------------------------- activation

ACTIVE_TITLE = (0, 0, 128)
INACTIVE_TITLE = (160, 160, 160)


def title_colour(window):
    """The colour of the title bar at its right end, beside the minimise
    button, where no text lies."""
    from PIL import ImageGrab  # only this case needs it
    x, y, width, _ = geometry(window)
    return ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).convert("RGB").getpixel(
        (x + width - 3 - 20 - 6, y + 3 + 3))


def active_window():
    line = subprocess.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"], capture_output=True,
                          text=True).stdout
    return window_id(line.split("#", 1)[1].strip().split(",")[0]) if "#" in line else None


def activate(window, window_manager):
    if window_manager:
        subprocess.run(["wmctrl", "-i", "-a", hex(int(window))], check=True)
        wait_for("the window manager to activate 0x%x" % int(window),
                 lambda: active_window() == int(window))
    else:
        xdotool("windowfocus", "--sync", window)


def activation(work, program, help_library, window_manager):
    folder = os.path.join(work, "program")
    install(folder, program, help_library)
    with Desktop(work, window_manager=window_manager):
        other = subprocess.Popen(["xmessage", "-geometry", "+600+500", "another program"],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        run = None
        try:
            other_window = wait_for("the other program's window",
                                    lambda: (xdotool("search", "--onlyvisible", "--class",
                                                     "^Xmessage$", check_result=False).split()
                                             or [None])[0])
            run = Run(folder)
            activate(run.window, window_manager)
            wait_for("the title bar drawn active", lambda: title_colour(run.window) == ACTIVE_TITLE)
            print("ok: activated, the title bar is drawn active")
            for turn in range(2):
                activate(other_window, window_manager)
                wait_for("the title bar drawn inactive",
                         lambda: title_colour(run.window) == INACTIVE_TITLE)
                print("ok: another program active, the title bar is drawn inactive (%d)" % turn)
                activate(run.window, window_manager)
                wait_for("the title bar drawn active again",
                         lambda: title_colour(run.window) == ACTIVE_TITLE)
                print("ok: activated again, the title bar is drawn active (%d)" % turn)
            info = run.open_product_information()
            wait_for("the main dialog drawn inactive under the product information",
                     lambda: title_colour(run.window) == INACTIVE_TITLE)
            print("ok: the product information over it leaves the main dialog inactive")
            run.close_product_information(info)
            wait_for("the title bar drawn active after the product information",
                     lambda: title_colour(run.window) == ACTIVE_TITLE)
            run.close()
        finally:
            if run is not None:
                run.stop()
            other.terminate()
            other.wait()


# ------------------------------------------------------ help by keyboard


def long_panel_library(help_library, path):
    """The help library with the product information's panel made longer
    than the help window: the text of the program's panel 2100 before its
    own."""
    with open(help_library, encoding="utf-8") as library:
        text = library.read()
    start = text.index("panel 2100 ")
    body = text[text.index("\n", start) + 1:text.index("\npanel ", start)]
    first = text.index("\n", text.index("panel 3100 ")) + 1
    with open(path, "w", encoding="utf-8") as library:
        library.write(text[:first] + body + "\n" + text[first:])


def help_text_accessible(app):
    """The help window's text and its vertical scroll bar."""
    import pyatspi
    window = help_window(app)
    if window is None:
        return None
    for index in range(window.childCount):
        node = window.getChildAtIndex(index)
        if node is None or not node.getState().contains(pyatspi.STATE_FOCUSABLE):
            continue
        bars = []
        stack = [node]
        while stack:
            current = stack.pop()
            if current.getRole() == pyatspi.ROLE_SCROLL_BAR:
                bars.append(current)
            stack.extend(current.getChildAtIndex(i) for i in range(current.childCount))
        vertical = [bar for bar in bars if bar.queryValue().maximumValue > 0]
        if vertical:
            return node, vertical[0]
    return None


def help_keys(work, program, help_library, window_manager):
    import pyatspi
    folder = os.path.join(work, "program")
    install(folder, program, help_library)
    long_panel_library(help_library, os.path.join(folder, "APP.HLP"))
    with Desktop(work, window_manager=window_manager, accessibility=True):
        with Run(folder) as run:
            info = run.open_product_information()
            run.key("F1", window=info)
            helpwin = wait_for("the help window", lambda: (find_windows("App Help") or [None])[0])
            app = wait_for("the program on the accessibility bus",
                           lambda: accessible_app(run.process.pid))
            text, bar = wait_for("the help text and its scroll bar",
                                 lambda: help_text_accessible(app))
            value = bar.queryValue()
            wait_for("the help text to have the focus",
                     lambda: text.getState().contains(pyatspi.STATE_FOCUSED))
            print("ok: the help text has the keyboard focus when the window opens")
            check(value.currentValue == 0, "the text starts at the top")
            run.key("Tab", window=helpwin)
            time.sleep(0.3)
            check(text.getState().contains(pyatspi.STATE_FOCUSED), "after Tab the text has the focus")

            def scrolled(keys, expect, what):
                before = value.currentValue
                xdotool("key", *keys)
                wait_for(what, lambda: expect(before, value.currentValue))
                print("ok: %s (%d x %s: %g to %g of %g)" % (what, len(keys), keys[0], before,
                                                           value.currentValue, value.maximumValue))

            scrolled(["Down"] * 30, lambda b, a: a > b, "Down scrolls the text down")
            scrolled(["Next"], lambda b, a: a > b, "Page Down scrolls further")
            scrolled(["space"], lambda b, a: a > b, "Space scrolls a page further")
            scrolled(["End"], lambda b, a: a == value.maximumValue, "End goes to the end")
            scrolled(["Up"] * 30, lambda b, a: a < b, "Up scrolls back up")
            scrolled(["Prior"], lambda b, a: a < b, "Page Up scrolls further up")
            scrolled(["Home"], lambda b, a: a == 0, "Home goes to the top")
            scrolled(["ctrl+End"], lambda b, a: a == value.maximumValue, "Ctrl+End goes to the end")
            run.key("Escape", window=helpwin)
            wait_for("the help window to close", lambda: not find_windows("App Help"))
            run.close_product_information(info)
            run.close()


# ------------------------------------------------ minimised, by keyboard


def minimise_with_button(run):
    x, y, width, _ = geometry(run.window)
    xdotool("mousemove", "--sync", x + width - 12, y + 12, "click", "1")


def minimised_keys(work, program, help_library, window_manager):
    from e2e_driver import field_text, visible_windows
    folder = os.path.join(work, "program")
    install(folder, program, help_library)
    with Desktop(work, window_manager=window_manager, accessibility=True):
        with Run(folder) as run:
            app = wait_for("the program on the accessibility bus",
                           lambda: accessible_app(run.process.pid))
            normal = run.settled_geometry()
            run.key("a")
            wait_for("the text 'a'", lambda: field_text(app, "Text to be analyzed") == "a")
            if window_manager:
                run.key("ctrl+Escape")
                wait_for("the window list", lambda: len(visible_windows(run.process.pid)) > 1)
                print("ok: Ctrl+Esc opens the window list")
                xdotool("key", "Return")
                wait_for("the window list to close",
                         lambda: len(visible_windows(run.process.pid)) == 1)
                check(active_window() == int(run.window),
                      "Enter in the window list activates the dialog")
                run.close()
                return
            minimise_with_button(run)
            icon = wait_for("the dialog shown as its icon",
                            lambda: (lambda g: g if g[2] < normal[2] else None)(
                                geometry(run.window)))
            print("ok: minimised to a %dx%d icon" % icon[2:])
            # The icon has the keyboard (the focus is not given again here).
            xdotool("key", "Tab", "b", "Tab", "c")
            time.sleep(0.5)
            check(field_text(app, "Text to be analyzed") == "a",
                  "Tab and typing on the icon reach no hidden field")
            xdotool("key", "Return")
            wait_for("Enter to restore the dialog", lambda: geometry(run.window) == normal)
            print("ok: Enter on the icon restores the dialog")

            minimise_with_button(run)
            wait_for("the dialog shown as its icon", lambda: geometry(run.window)[2] < normal[2])
            xdotool("key", "ctrl+Escape")
            wait_for("the window list", lambda: len(visible_windows(run.process.pid)) > 1)
            print("ok: Ctrl+Esc on the icon opens the window list")
            xdotool("key", "Return")
            wait_for("the window list to switch to the dialog and restore it",
                     lambda: geometry(run.window) == normal)
            print("ok: Enter in the window list restores the dialog")
            run.key("b")
            wait_for("typing to reach the entry field again",
                     lambda: field_text(app, "Text to be analyzed") == "ab")
            print("ok: typing reaches the entry field again")
            run.close()


# ------------------------------------------------------- keyboard move


def keyboard_move(work, program, help_library, window_manager):
    from e2e_driver import field_text
    folder = os.path.join(work, "program")
    install(folder, program, help_library)
    with Desktop(work, window_manager=window_manager, accessibility=True):
        with Run(folder) as run:
            app = wait_for("the program on the accessibility bus",
                           lambda: accessible_app(run.process.pid))
            start = run.settled_geometry()

            def start_move():
                run.key("F10")
                time.sleep(0.3)
                xdotool("key", "m")
                time.sleep(0.5)

            start_move()
            xdotool("key", "--delay", "60", "Right", "Right", "Right", "Right", "Right", "q",
                    "Down", "Down", "Down", "x")
            time.sleep(0.3)
            xdotool("key", "Return")
            moved = wait_for("the dialog to move right and down",
                             lambda: (lambda g: g if g[0] > start[0] and g[1] > start[1]
                                      else None)(run.settled_geometry()))
            if not window_manager:
                check(moved[:2] == (start[0] + 40, start[1] + 24),
                      "five Rights and three Downs moved it by (40, 24) pels")
            print("ok: arrows moved the dialog from %s to %s; Enter kept it there" %
                  (start[:2], moved[:2]))
            check(moved[2:] == start[2:], "at its size")
            check(field_text(app, "Text to be analyzed") == "",
                  "the letters typed while moving reached no field")

            start_move()
            xdotool("key", "--delay", "60", "Left", "Left", "Up")
            time.sleep(0.3)
            xdotool("key", "Escape")
            time.sleep(0.5)
            check(run.settled_geometry() == moved, "Esc puts the dialog back where it was")
            run.key("y")
            wait_for("typing to reach the entry field again",
                     lambda: field_text(app, "Text to be analyzed") == "y")
            print("ok: after the move, typing reaches the entry field")
            run.close()
        record = profile_window_record(folder)
        check((record[4], record[3]) == (moved[0], 768 - (moved[1] + moved[3])),
              "the saved record is the place kept (%d, %d)" % (record[4], record[3]))


# ---------------------------------------------------- a forced full screen


def fullscreen_burst(work, program, help_library, window_manager):
    if not window_manager:
        raise Failure("this case needs a window manager")
    folder = os.path.join(work, "program")
    install(folder, program, help_library)
    with Desktop(work, window_manager=True):
        with Run(folder) as run:
            before = run.settled_geometry()
            started = time.monotonic()
            # Full screen, unfull screen, ... ending on full screen, spread
            # over the second so that each request is answered apart.
            for request in range(10):
                action = "add" if request % 2 == 1 else "remove"
                subprocess.run(["wmctrl", "-i", "-r", hex(int(run.window)), "-b",
                                action + ",fullscreen"], check=True)
                time.sleep(0.08)
            took = time.monotonic() - started
            print("ten requests in %.2f s" % took)
            time.sleep(max(0.0, 1.5 - took))
            wait_for("the dialog back at its place and size",
                     lambda: run.settled_geometry() == before)
            check("FULLSCREEN" not in (window_property(run.window, "_NET_WM_STATE") or ""),
                  "after the burst the dialog is not left full screen, at %s" % (before,))
            run.close()


CASES = {
    "restore": restore,
    "owned": owned,
    "identity": identity,
    "activation": activation,
    "help-keys": help_keys,
    "minimised-keys": minimised_keys,
    "keyboard-move": keyboard_move,
    "fullscreen-burst": fullscreen_burst,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--case", required=True, choices=sorted(CASES))
    parser.add_argument("--window-manager", action="store_true")
    parser.add_argument("program")
    parser.add_argument("help_library")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    help_library = os.path.abspath(args.help_library)
    return run_in_work_folder("lettersum-desktop.", lambda work: CASES[args.case](
        work, program, help_library, args.window_manager))


if __name__ == "__main__":
    sys.exit(main())
