"""Drives the real program with Orca listening, and checks what Orca says.

Run by orca_test.sh through e2e_test.sh: a private PID namespace, HOME,
Xvfb and session bus. Starts the accessibility bus, a speech-dispatcher of
its own (espeak-ng, sound to ALSA's null device) and Orca, whose debug log
comes over a pty so that it arrives line by line; then the program. Types,
tabs and opens the system menu as a user would and reads Orca's
"SPEECH OUTPUT" lines:

- the dialog is presented with what the program is for, and nothing is
  announced at start-up;
- typing "red fox" makes Orca speak both results within 3 s of the last key;
- Tab onto each result speaks its name, "read only" and its whole value,
  the first one after the name of the results' group;
- a change that leaves the results as they were is not announced;
- each system-menu key opens the menu, whose first item Orca names, and
  Esc brings Orca back to the entry field without naming the dialog again;
  where-am-I in the menu gives the item's position ("2 of 4");
- a paste beyond the limit, a key into the full field and a key held there
  each make Orca say "Limit reached: 255 characters" once;
- the product information is read whole on opening, its version included;
- the frame's buttons are push buttons with a name and a press action, the
  title bar a label with the title, and the open menu a named menu of the
  dialog;
- Minimize in the system menu, without a window manager, gives the icon
  the focus and Orca speaks its title; Enter restores the dialog, Orca is
  back in the entry field, and typing there is announced as before.
"""

import contextlib
import os
import pty
import re
import subprocess
import sys
import threading
import time

import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib
import pyatspi

# The shared driver's helpers, without leaving compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_driver import (TITLE, Failure, accessible_app, accessible_named, check, drive,  # noqa: E402
                        find_window, output, wait_for)
from services import Service  # noqa: E402

TEXT = "red fox"
PROMPT = 3.0  # seconds from the last key within which the results are spoken
MENU_KEYS = ["shift+Escape", "F10", "Menu", "shift+F10", "alt+space"]
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)?\s*(?:\{.*)?$")


class Orca(Service):
    """Orca with its debug log on a pty; keeps every line it logged."""

    def __init__(self, env):
        master, slave = pty.openpty()
        # On a terminal Python writes the log line by line; to a file it
        # would keep it in its buffer.
        super().__init__(subprocess.Popen(
            ["orca", "--debug", "--debug-file", "/dev/stdout"], env=env,
            stdin=subprocess.DEVNULL, stdout=slave, stderr=slave))
        os.close(slave)
        self._master = master
        self._lock = threading.Lock()
        self._lines = []  # (monotonic time of arrival, line)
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
            now = time.monotonic()
            pending += chunk
            *lines, pending = pending.split(b"\n")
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
        """(time, text) of every SPEECH OUTPUT line from `since` on."""
        result = []
        for when, line in self.lines(since):
            found = SPOKEN.search(line)
            if found:
                result.append((when, found.group(1).strip()))
        return result

    def wait_spoken(self, what, matches, since, timeout=10.0):
        """The first (time, text) from `since` on that `matches`."""
        try:
            return wait_for(what, lambda: next(
                ((when, text) for when, text in self.spoken(since) if matches(text)), None),
                timeout)
        except Failure:
            heard = [text for _, text in self.spoken(since)]
            # The events Orca received since, for whoever reads the failure.
            for _, line in self.lines(since):
                if "EVENT" in line or "focus" in line.lower():
                    print("    orca log: " + line[:200], file=sys.stderr)
            raise Failure("Orca did not speak %s; it said %r" % (what, heard))

    def stop(self):
        super().stop()
        os.close(self._master)


class SpeechDispatcher(Service):
    """speech-dispatcher with espeak-ng, on a socket of this run."""

    def __init__(self):
        home = os.environ["HOME"]
        config = os.path.join(home, "speech-dispatcher")
        os.makedirs(os.path.join(config, "modules"), exist_ok=True)
        with open(os.path.join(config, "speechd.conf"), "w", encoding="ascii") as conf:
            conf.write('LogLevel 3\nLogDir "%s"\nAudioOutputMethod "alsa"\n'
                       'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                       'DefaultModule espeak-ng\nDefaultLanguage "en"\n' % config)
        with open("/etc/speech-dispatcher/modules/espeak-ng.conf", encoding="utf-8") as src, \
                open(os.path.join(config, "modules", "espeak-ng.conf"), "w",
                     encoding="utf-8") as dst:
            dst.write(src.read())
        self.log = os.path.join(config, "speech-dispatcher.log")
        self.socket = os.path.join(os.environ["XDG_RUNTIME_DIR"], "speechd.sock")
        super().__init__(subprocess.Popen(
            ["speech-dispatcher", "--run-single", "--config-dir", config,
             "--communication-method", "unix_socket", "--socket-path", self.socket,
             "--timeout", "0"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        try:
            wait_for("speech-dispatcher's socket", lambda: os.path.exists(self.socket))
        except Failure:
            self.stop()
            raise

    def address(self):
        return "unix_socket:" + self.socket


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def quote(label, lines):
    for _, text in lines:
        print("    %s: %r" % (label, text))


def played():
    """Bytes of sound played so far (orca_test.sh's ALSA file)."""
    try:
        return os.path.getsize(os.path.join(os.environ["HOME"], "speech.raw"))
    except OSError:
        return 0


def is_announcement(text):
    """The results, spoken unasked: a sentence that begins with the first
    result's name (Tab onto a result speaks "Compound number read only")."""
    return text.startswith("Compound number ") and "read only" not in text


def start_listened(orca, program):
    """Starts the program; Orca presents the dialog and the entry field, and
    nothing is announced. Returns the mark from which Orca listened."""
    mark = orca.mark()
    program.start()
    orca.wait_spoken("the dialog", lambda t: t.startswith(TITLE + " dialog"), mark)
    program.focus()
    orca.wait_spoken("the entry field", lambda t: t.startswith("Text to be analyzed"), mark)
    time.sleep(1.5)  # past the pause after which an announcement would come
    quote("start", orca.spoken(mark))
    check(not any(is_announcement(t) for _, t in orca.spoken(mark)),
          "nothing announced at start-up")
    return mark


PURPOSE = "Lettersum computes the Chaldean name numbers of a text."


def run(args, orca, program):
    compound, single = output(args.analyse, TEXT).split()
    mark = start_listened(orca, program)
    check(any(t == TITLE + " dialog " + PURPOSE for _, t in orca.spoken(mark)),
          "the dialog is presented with what the program is for")

    # Typing: one announcement with both results, soon after the last key.
    mark = orca.mark()
    xdotool("type", "--delay", "40", TEXT)
    last_key = time.monotonic()
    sentence = "Compound number %s, single number %s" % (compound, single)
    when, said = orca.wait_spoken("the results", lambda t: sentence in t, mark, PROMPT + 2)
    quote("typing %r" % TEXT, orca.spoken(mark))
    check(when - last_key <= PROMPT,
          "Orca spoke the results %.2f s after the last key" % (when - last_key))
    check(said.rstrip(".") == sentence, "the results are spoken without a role's name: %r" % said)
    wait_for("sound from espeak-ng", lambda: played() > 0)
    print("ok: the speech reached the sound device (espeak-ng through ALSA)")

    # Tab onto each result: its name, read only, and its whole value.
    for name, value in (("Compound number", compound), ("Single number", single)):
        mark = orca.mark()
        xdotool("key", "Tab")
        if name == "Compound number":
            # Entering the results' group names it.
            orca.wait_spoken("the group", lambda t: t == "Result after analysis panel.", mark)
        orca.wait_spoken(name, lambda t: t.startswith(name + " read only"), mark)
        orca.wait_spoken("the value " + value, lambda t: re.fullmatch(
            re.escape(value) + r"\.?", t) is not None, mark)
        time.sleep(0.3)
        quote("Tab", orca.spoken(mark))
        print("ok: Tab onto %s speaks its name and the whole value %s" % (name, value))

    # Back in the entry field, a blank at the end leaves both results:
    # nothing is announced; a letter then changes them and is announced.
    mark = orca.mark()
    xdotool("key", "shift+Tab", "shift+Tab")
    orca.wait_spoken("the whole text", lambda t: t.rstrip(".") == TEXT, mark)
    quote("Shift+Tab twice", orca.spoken(mark))
    mark = orca.mark()
    xdotool("key", "End", "space")
    time.sleep(1.0)
    xdotool("key", "m")
    after = output(args.analyse, TEXT + " m").split()
    orca.wait_spoken("the new results", lambda t: is_announcement(t) and after[0] in t, mark)
    announced = [t for _, t in orca.spoken(mark) if is_announcement(t)]
    quote("End, space, m", orca.spoken(mark))
    check(len(announced) == 1, "the blank was not announced, the letter was: %r" % announced)

    # The system-menu keys: the menu opens with its first item, which Orca
    # names; Esc closes it and Orca is back in the entry field.
    for key in MENU_KEYS:
        mark = orca.mark()
        xdotool("key", key)
        orca.wait_spoken("the first item after " + key, lambda t: t == "Move.", mark)
        opened = orca.spoken(mark)
        mark = orca.mark()
        xdotool("key", "Escape")
        orca.wait_spoken("the entry field after Esc", lambda t: t.startswith("Text to be analyzed"),
                         mark)
        quote(key, opened)
        quote("Esc", orca.spoken(mark))
        print("ok: %s opens the system menu and Orca names its first item" % key)
        check(not any(t.startswith(TITLE) for _, t in orca.spoken(mark)),
              "Esc out of the menu does not name the dialog again")

    app = accessible_app(program.process.pid)
    menu_position(orca, app)
    full_field(orca)
    product_information(orca)
    frame_buttons(app)
    minimise_and_restore(args, orca)
    close_with_escape(program)


LIMIT = "Limit reached: 255 characters."


def menu_position(orca, app):
    """The open system menu is a menu of the dialog; Orca's where-am-I
    (KP_Enter) gives the item and its position among the four items."""
    mark = orca.mark()
    xdotool("key", "F10")
    orca.wait_spoken("the first item", lambda t: t == "Move.", mark)
    dialog = accessible_named(app, TITLE)
    menu = accessible_named(dialog, "System menu")
    menus = [menu] if menu is not None and menu.getRoleName() == "popup menu" else []
    check(len(menus) == 1 and menus[0].parent.name == TITLE,
          "the open system menu is a menu named System menu inside the dialog")
    items = [menus[0].getChildAtIndex(i) for i in range(menus[0].childCount)]
    focusable = [item.name for item in items if item.getState().contains(
        pyatspi.STATE_FOCUSABLE)]
    check(focusable == ["Move", "Minimize", "Close", "Product information"],
          "its items can take the focus: %r" % focusable)
    # Where-am-I asks for the item that has the focus: wait until Orca has
    # followed Down onto the second item, or it may answer for the first.
    mark = orca.mark()
    xdotool("key", "Down")
    orca.wait_spoken("the second item", lambda t: t == "Minimize.", mark)
    mark = orca.mark()
    xdotool("key", "KP_Enter")
    orca.wait_spoken("the position", lambda t: t == "2 of 4.", mark)
    quote("where am I", orca.spoken(mark))
    print("ok: where-am-I in the menu gives the item's position")
    xdotool("key", "Escape")
    orca.wait_spoken("the entry field", lambda t: t.startswith("Text to be analyzed"), mark)


def full_field(orca):
    """A paste cut at the limit, a key into the full field and a key held
    there are each told once."""
    # Ten letters doubled by copying and pasting them (fewer keys than
    # typing them all, which would keep Orca busy for seconds): 160, then
    # 320, which the limit cuts to 255.
    xdotool("key", "ctrl+a", "BackSpace")
    xdotool("type", "--delay", "100", "abcdefghij")
    doubling = ["ctrl+a", "ctrl+c", "End", "ctrl+v"]
    for _ in range(4):
        xdotool("key", *doubling)
        time.sleep(0.4)
    mark = orca.mark()
    xdotool("key", *doubling)
    orca.wait_spoken("the limit after the paste", lambda t: t == LIMIT, mark)
    time.sleep(1.5)
    told = [t for _, t in orca.spoken(mark) if t == LIMIT]
    check(len(told) == 1, "a paste beyond the limit is told once: %r" % told)
    mark = orca.mark()
    xdotool("key", "x")
    orca.wait_spoken("the limit after a key", lambda t: t == LIMIT, mark)
    mark = orca.mark()
    xdotool("keydown", "y")
    time.sleep(1.5)  # the key repeats while held
    xdotool("keyup", "y")
    time.sleep(1.0)
    told = [t for _, t in orca.spoken(mark) if t == LIMIT]
    quote("a key held in the full field", orca.spoken(mark))
    check(len(told) == 1, "a key held in the full field is told once: %r" % told)


def product_information(orca):
    """Opened from the system menu, the product information is read whole:
    its title, and every line in order, the version line included."""
    mark = orca.mark()
    xdotool("key", "F10")
    orca.wait_spoken("the first item", lambda t: t == "Move.", mark)
    mark = orca.mark()
    xdotool("key", "Down", "Down", "Down", "Return")
    _, said = orca.wait_spoken("the product information",
                               lambda t: t.startswith("Product information dialog"), mark)
    quote("Product information", orca.spoken(mark))
    check("Version 1.0." in said and said.index("Lettersum for OS/2") < said.index("Version 1.0")
          < said.index("All rights reserved"),
          "the product information is read with every line in order, the version included")
    help_from_product_information(orca)
    mark = orca.mark()
    hold_until("Escape", "the product information to close",
               lambda: find_window("Product information") is None)
    orca.wait_spoken("the entry field", lambda t: t.startswith("Text to be analyzed"), mark)


def help_from_product_information(orca):
    """F1 in the product information opens the help window with its text
    focused: Orca speaks the text's first line, and Down the next one; Esc
    closes the help window and Orca presents the product information once."""
    mark = orca.mark()
    xdotool("key", "F1")
    wait_for("the help window", lambda: find_window("App Help"))
    orca.wait_spoken("the help text's first line",
                     lambda t: t.rstrip(".") == "Product information", mark)
    quote("F1", orca.spoken(mark))
    mark = orca.mark()
    xdotool("key", "Down")
    orca.wait_spoken("the help text's next line",
                     lambda t: t.startswith("The product information window"), mark)
    quote("Down", orca.spoken(mark))
    mark = orca.mark()
    hold_until("Escape", "the help window to close", lambda: find_window("App Help") is None)
    orca.wait_spoken("the product information",
                     lambda t: t.startswith("Product information dialog"), mark)
    time.sleep(1.0)
    quote("Esc", orca.spoken(mark))
    presented = [t for _, t in orca.spoken(mark) if t.startswith("Product information dialog")]
    check(len(presented) == 1,
          "Esc out of help presents the product information once: %r" % presented)


def minimise_and_restore(args, orca):
    """Minimize in the system menu, without a window manager: Orca speaks
    the icon's title; Enter restores the dialog, which Orca presents again,
    and typing into the field is announced as before."""
    mark = orca.mark()
    xdotool("key", "F10")
    orca.wait_spoken("the first item", lambda t: t == "Move.", mark)
    mark = orca.mark()
    xdotool("key", "Down")
    orca.wait_spoken("Minimize", lambda t: t == "Minimize.", mark)
    mark = orca.mark()
    xdotool("key", "Return")
    orca.wait_spoken("the icon's title", lambda t: t.rstrip(".") == TITLE, mark)
    quote("Minimize", orca.spoken(mark))
    mark = orca.mark()
    xdotool("key", "Return")
    orca.wait_spoken("the entry field", lambda t: t.startswith("Text to be analyzed"), mark)
    quote("Enter on the icon", orca.spoken(mark))
    mark = orca.mark()
    xdotool("key", "ctrl+a")
    xdotool("type", "--delay", "40", TEXT)
    compound, single = output(args.analyse, TEXT).split()
    sentence = "Compound number %s, single number %s" % (compound, single)
    orca.wait_spoken("the results after restoring", lambda t: sentence in t, mark)
    quote("typing after restoring", orca.spoken(mark))
    print("ok: minimised, restored with Enter, and typing is announced again")


def hold_until(key, what, done):
    """Presses `key` and lets it come up only once `done()` is true. While a
    screen reader listens, Qt's accessibility bridge holds a copy of each key
    event until the reader has seen it, and loses the copy (which
    LeakSanitizer reports) when the window it was for is destroyed
    meanwhile: a key that closes a window, released at once, has its
    release queued for the window it is closing. Held until that window is
    gone (a fraction of the keyboard's repeat delay), the release goes to
    the window that has the focus then."""
    xdotool("keydown", key)
    try:
        wait_for(what, done)
    finally:
        xdotool("keyup", key)


def frame_buttons(app):
    """The drawn frame parts: buttons with a name and a press action, the
    title bar a label that holds the title."""
    dialog = accessible_named(app, TITLE)
    parts = {}
    for i in range(dialog.childCount):
        child = dialog.getChildAtIndex(i)
        parts[child.name] = child
        for j in range(child.childCount):
            parts[child.getChildAtIndex(j).name] = child.getChildAtIndex(j)
    for name in ("System menu", "Minimize"):
        button = parts.get(name)
        actions = []
        if button is not None:
            action = button.queryAction()
            actions = [action.getName(i) for i in range(action.nActions)]
        check(button is not None and button.getRoleName() == "push button" and "Press" in actions,
              "%s is a push button that can be pressed" % name)
    title = [child for child in parts.values()
             if child.name == TITLE and child.getRoleName() == "label"]
    check(len(title) == 1, "the title bar is a label with the title")


def close_with_escape(program):
    """Esc ends the program; the key comes up only once the program is gone
    (hold_until: the release would otherwise be queued for the closing
    dialog)."""
    program.focus()
    try:
        hold_until("Escape", "the program to end after Esc",
                   lambda: program.process.poll() is not None)
    except Failure:
        raise Failure("the program did not end after Esc")
    code = program.process.returncode
    check(code == 0, "exit code %d after Esc" % code)


# The events whose presentation the test hears: without listeners for them
# a program sends none of them.
LISTENED = {"Window:Activate:", "Focus::", "Object:StateChanged:Focused",
            "Object:PropertyChange:AccessibleName", "Object:TextChanged:Insert"}


class Registry:
    """The accessibility bus's registry, asked which events its clients
    listen for. A program asks it once, when it starts, and sends only those
    events (Qt's bridge does not follow later registrations); a client's
    registrations reach it only once the client's main loop runs."""

    def __init__(self):
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                    None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000,
                                    None).unpack()[0]
        self._bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def events(self):
        reply = self._bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                    "org.a11y.atspi.Registry", "GetRegisteredEvents", None,
                                    GLib.VariantType("(a(ss))"), Gio.DBusCallFlags.NONE, 5000,
                                    None)
        return {event for _, event in reply.unpack()[0]}

    def close(self):
        self._bus.close_sync(None)


@contextlib.contextmanager
def orca_listening():
    """Starts a speech-dispatcher and Orca speaking through it, and yields
    Orca once the accessibility registry has all its listeners, so that a
    program started then sends the events Orca presents. Orca ends before
    speech-dispatcher."""
    with SpeechDispatcher() as speech, \
            Orca(dict(os.environ, SPEECHD_ADDRESS=speech.address())) as orca:
        wait_for("Orca to start",
                 lambda: any("ORCA: Starting registry" in line for _, line in orca.lines()))
        # Orca has registered its listeners before its main loop starts;
        # the program may start once the registry has them all.
        registry = Registry()
        try:
            wait_for("the registry to have Orca's listeners",
                     lambda: LISTENED <= registry.events())
        finally:
            registry.close()
        yield orca


def run_with_orca(args, program, body=None):
    """Starts speech-dispatcher and Orca, then runs body(args, orca, program)
    (by default this driver's run); the program ends before Orca, and Orca
    before speech-dispatcher."""
    with orca_listening() as orca:
        check(not any("Speech Dispatcher" in line and "ERROR" in line
                      for _, line in orca.lines()),
              "Orca speaks through the run's speech-dispatcher")
        try:
            (body or run)(args, orca, program)
        finally:
            program.stop()


def main():
    return drive(run_with_orca)


if __name__ == "__main__":
    sys.exit(main())
