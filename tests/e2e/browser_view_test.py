"""The browser view (scripts/browser-view) as a user meets it on a machine
without a display.

  --case browser  headless Chromium opens the printed address; a screenshot
                  of the page shows the main dialog with its title bar where
                  the program has it; a click and keys sent to the page reach
                  the program (its fields read back over AT-SPI); Esc ends
                  the program, and with it everything the view started.
  --case private  only loopback addresses listen; the VNC server takes the
                  printed password and refuses others; the X display refuses
                  clients without its cookie.
  --case ends     Ctrl+C, the program killed, the program's own exit code:
                  the view returns the matching code and leaves nothing
                  running.

Each case copies the program and its help library into a fresh directory
(the program writes its profile beside itself) and runs the view there
without DISPLAY or WAYLAND_DISPLAY. The browser case runs under
dbus-run-session, for the accessibility bus.
"""

import argparse
import ipaddress
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys

import pyatspi
import websocket
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

# The shared helpers, without leaving compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Chromium  # noqa: E402
from e2e_driver import (TITLE, Failure, accessible_app, accessible_named, check,  # noqa: E402
                        field_focused, field_text, output, run_in_work_folder, wait_for)
from services import AccessibilityBus  # noqa: E402

TEXT = "red fox"
SCREEN = (1024, 768)  # the view's default display size
TITLE_COLOUR = (0, 0, 128)  # an active title bar


# ------------------------------------------------------------- processes

def parent_of(pid):
    """The parent pid and state letter from /proc, or None once it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
    except (OSError, IndexError):
        return None
    return int(fields[1]), fields[0]


def descendants(root):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            info = parent_of(int(entry))
            if info is not None:
                children.setdefault(info[0], []).append(int(entry))
    found, stack = [], list(children.get(root, []))
    while stack:
        pid = stack.pop()
        found.append(pid)
        stack.extend(children.get(pid, []))
    return found


def running(pid):
    info = parent_of(pid)
    return info is not None and info[1] != "Z"  # a zombie has ended


def command_line(pid):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as cmdline:
            return [arg.decode() for arg in cmdline.read().split(b"\0") if arg]
    except OSError:
        return []


def environment(pid):
    with open("/proc/%d/environ" % pid, "rb") as environ:
        pairs = (item.decode().partition("=") for item in environ.read().split(b"\0") if item)
        return {key: value for key, _, value in pairs}


class View:
    """scripts/browser-view running a program in a fresh directory."""

    def __init__(self, args, work, command=None, session_bus=True):
        self.app = os.path.join(work, "app")
        os.mkdir(self.app)
        shutil.copy(args.program, os.path.join(self.app, "lettersum"))
        shutil.copy(args.help_library, os.path.join(self.app, "APP.HLP"))
        env = dict(os.environ, XDG_RUNTIME_DIR=os.path.join(work, "runtime"),
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", NO_AT_BRIDGE="0")
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"):
            env.pop(name, None)
        if not session_bus:
            env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.process = subprocess.Popen([args.view] + (command or ["./lettersum"]), cwd=self.app,
                                        env=env, stdout=subprocess.PIPE, text=True)
        self.started = set()
        try:
            ready, _, _ = select.select([self.process.stdout], [], [], 30)
            self.line = self.process.stdout.readline() if ready else ""
            print("the view says:", self.line.strip())
            found = re.search(r"(http://127\.0\.0\.1:(\d+)/vnc\.html\S*#password=(\w+))", self.line)
            if not found:
                raise Failure("no address in the view's line %r" % self.line)
            self.url, self.port, self.password = found.group(1), int(found.group(2)), found.group(3)
            check("ssh -L %d:127.0.0.1:%d " % (self.port, self.port) in self.line,
                  "the line tells how to forward the port from another machine")
            self.xvnc = wait_for("Xvnc", lambda: self.child("Xvnc"))
            arguments = command_line(self.xvnc)
            self.directory = os.path.dirname(arguments[arguments.index("-rfbauth") + 1])
            self.program = wait_for("the program", lambda: self.child_not("Xvnc", "websockify"))
            self.note_processes()
        except Exception:
            self.stop()
            raise

    def child(self, name):
        for pid in descendants(self.process.pid):
            if os.path.basename((command_line(pid) or [""])[0]) == name:
                return pid
        return None

    def child_not(self, *names):
        for pid in descendants(self.process.pid):
            arguments = command_line(pid)
            if arguments and not any(os.path.basename(arg) in names for arg in arguments[:2]):
                return pid
        return None

    def note_processes(self):
        """Remembers every process the view runs now (websockify forks one
        per viewer)."""
        self.started.update(descendants(self.process.pid))

    def display_environment(self):
        env = environment(self.program)
        return {"DISPLAY": env["DISPLAY"], "XAUTHORITY": env["XAUTHORITY"]}

    def wait(self, timeout=20):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the view did not end within %d s" % timeout)

    def check_all_ended(self, timeout=0):
        try:
            wait_for("the processes the view started to end",
                     lambda: not any(running(pid) for pid in self.started), timeout)
        except Failure:
            raise Failure("processes the view started still run: %s" %
                          sorted(pid for pid in self.started if running(pid)))
        # Xvnc, websockify and the program at least.
        check(len(self.started) >= 3,
              "all %d processes the view started have ended" % len(self.started))

    def stop(self):
        """Ends the view, and whatever it left running after a failure."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stdout.close()
        for pid in self.started:
            if running(pid):
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass


# ------------------------------------------------------------- the browser case

def extents(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def title_bar(app):
    """The dialog's child that carries its title (the bridge gives a title
    bar no role of its own)."""
    dialog = accessible_named(app, TITLE)
    try:
        for index in range(dialog.childCount):
            child = dialog.getChildAtIndex(index)
            if child.name == TITLE and child.getRole() != pyatspi.ROLE_PUSH_BUTTON:
                return child
    except Exception:
        pass
    return None


def share_of_title_colour(image, box):
    """The share of pixels in box (left, top, right, bottom) within a small
    distance of the title bar's colour; compression may shift it a little."""
    pixels = list(image.crop(box).getdata())
    near = sum(1 for p in pixels if sum(abs(a - b) for a, b in zip(p, TITLE_COLOUR)) <= 48)
    return near / max(1, len(pixels))


def title_bar_at(image, rect):
    """True when the page shows a title bar exactly on rect: its colour
    fills the rectangle (the title text aside) and not the rows just above
    and below it."""
    x, y, width, height = rect
    inside = share_of_title_colour(image, (x + 1, y + 1, x + width - 1, y + height - 1))
    above = share_of_title_colour(image, (x, y - 4, x + width, y - 1))
    below = share_of_title_colour(image, (x, y + height + 1, x + width, y + height + 4))
    return inside > 0.6 and above < 0.1 and below < 0.1


def case_browser(args, work):
    expected = output(args.analyse, TEXT).split()
    view = View(args, work)
    chromium = None
    try:
        chromium = Chromium(view.url, work)
        # Whole pixels for the display on the page.
        chromium.call("Emulation.setDeviceMetricsOverride", width=1280, height=900,
                      deviceScaleFactor=1, mobile=False)
        wait_for("noVNC to connect", lambda: "noVNC_connected" in chromium.evaluate(
            "document.documentElement ? document.documentElement.className : ''"))
        print("ok: the page connects with the password from the address")
        view.note_processes()
        canvas = chromium.evaluate(
            "(() => { const c = document.querySelector('#noVNC_container canvas');"
            " const r = c.getBoundingClientRect(); return [r.x, r.y, c.width, c.height]; })()")
        check(tuple(canvas[2:]) == SCREEN, "the page shows the whole %dx%d display" % SCREEN)
        left, top = round(canvas[0]), round(canvas[1])

        app = wait_for("the program on the accessibility bus", lambda: accessible_app(view.program))
        bar = wait_for("the title bar", lambda: title_bar(app))
        x, y, width, height = extents(bar)
        check(width > 100 and height > 10, "the title bar is %dx%d at (%d, %d)" % (width, height, x, y))
        on_page = (left + x, top + y, width, height)
        shot = wait_for("the title bar on the page",
                        lambda: (lambda image: image if title_bar_at(image, on_page) else None)(
                            chromium.screenshot()))
        if args.screenshots:
            os.makedirs(args.screenshots, exist_ok=True)
            shot.save(os.path.join(args.screenshots, "browser-view.png"))
        print("ok: the screenshot shows the title bar's colour at (%d, %d) on the page" % on_page[:2])

        # A click on the entry field, as a user gives it the keyboard.
        fx, fy, fwidth, fheight = extents(accessible_named(app, "Text to be analyzed"))
        chromium.click(left + fx + fwidth // 2, top + fy + fheight // 2)
        wait_for("the keyboard focus in the entry field",
                 lambda: field_focused(app, "Text to be analyzed"))
        chromium.type_text(TEXT)
        compound = wait_for("the compound number",
                            lambda: field_text(app, "Compound number") == expected[0] and expected[0])
        single = wait_for("the single number",
                          lambda: field_text(app, "Single number") == expected[1] and expected[1])
        check(field_text(app, "Text to be analyzed") == TEXT, "keys sent to the page typed %r" % TEXT)
        check((compound, single) == tuple(expected),
              "compound number %s, single number %s" % (compound, single))

        chromium.press("Escape", "Escape", 27)
        code = view.wait()
        check(code == 0, "Esc ends the program and the view with exit code %d" % code)
        view.check_all_ended()
        check(not os.path.exists(view.directory), "its private directory is gone")
    finally:
        if chromium is not None:
            chromium.stop()
        view.stop()


# ------------------------------------------------------------- the private case

def listeners(pids):
    """(process name, pid, address, port) of every TCP or UDP socket these
    processes listen on, from ss."""
    found = []
    for line in subprocess.run(["ss", "-H", "-l", "-t", "-u", "-n", "-p"], check=True,
                               capture_output=True, text=True).stdout.splitlines():
        fields = line.split()
        users = re.findall(r'\("([^"]+)",pid=(\d+)', line)
        if len(fields) < 5:
            continue
        address, _, port = fields[4].rpartition(":")
        for name, pid in users:
            if int(pid) in pids:
                found.append((name, int(pid), address.strip("[]").split("%")[0], int(port)))
    return found


def vnc_key(password):
    """The DES key of VNC authentication: eight bytes, each bit-reversed."""
    padded = password.encode()[:8].ljust(8, b"\0")
    return bytes(int("{:08b}".format(byte)[::-1], 2) for byte in padded)


class RfbStream:
    """RFB bytes over websockify's WebSocket, in any framing."""

    def __init__(self, port):
        self.socket = websocket.create_connection("ws://127.0.0.1:%d/websockify" % port,
                                                  subprotocols=["binary"], timeout=10)
        self.buffer = b""

    def read(self, count):
        while len(self.buffer) < count:
            data = self.socket.recv()
            if not data:
                raise Failure("the VNC server closed the connection")
            self.buffer += data if isinstance(data, bytes) else data.encode()
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def send(self, data):
        self.socket.send_binary(data)

    def close(self):
        self.socket.close()


def vnc_login(port, password):
    """Logs in as a VNC viewer (RFB 3.8, VNC authentication) through the
    web client's port; returns (security types offered, accepted)."""
    stream = RfbStream(port)
    try:
        version = stream.read(12)
        if not version.startswith(b"RFB 003."):
            raise Failure("not an RFB server: %r" % version)
        stream.send(b"RFB 003.008\n")
        types = list(stream.read(stream.read(1)[0]))
        if 2 not in types:
            return types, False
        stream.send(b"\x02")
        challenge = stream.read(16)
        encryptor = Cipher(algorithms.TripleDES(vnc_key(password)), modes.ECB()).encryptor()
        stream.send(encryptor.update(challenge) + encryptor.finalize())
        (result,) = struct.unpack(">I", stream.read(4))
        return types, result == 0
    finally:
        stream.close()


def x_client_accepted(display, xauthority):
    result = subprocess.run(["xdpyinfo", "-display", display], capture_output=True,
                            env=dict(os.environ, XAUTHORITY=xauthority))
    return result.returncode == 0


def case_private(args, work):
    view = View(args, work, session_bus=False)
    try:
        display = view.display_environment()
        wait_for("the main dialog", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(view.program)],
            env=dict(os.environ, **display), capture_output=True).returncode == 0)
        view.note_processes()

        sockets = listeners(view.started)
        for name, pid, address, port in sockets:
            print("  %s (pid %d) listens on %s port %d" % (name, pid, address, port))
        check(any(port == view.port for _, _, _, port in sockets),
              "the web client listens on the printed port")
        check(all(ipaddress.ip_address(address).is_loopback for _, _, address, _ in sockets),
              "every listening socket of the view is on a loopback address")
        check(not any(pid == view.xvnc for _, pid, _, _ in sockets),
              "the VNC server listens on no network address at all")
        check(os.stat(view.directory).st_mode & 0o777 == 0o700,
              "its Unix socket lies in a directory only its owner can enter")

        wrong = view.password[:-1] + ("a" if view.password[-1] != "a" else "b")
        rows = [("the printed password", view.password, True),
                ("a password differing in its last character", wrong, False),
                ("an empty password", "", False)]
        for name, password, accepted in rows:
            types, result = vnc_login(view.port, password)
            check(types == [2], "%s: the server offers VNC authentication only" % name)
            check(result == accepted, "%s: %s" % (name, "accepted" if accepted else "refused"))

        for name, xauthority, accepted in [("its cookie", display["XAUTHORITY"], True),
                                           ("no cookie", "/dev/null", False)]:
            check(x_client_accepted(display["DISPLAY"], xauthority) == accepted,
                  "an X client with %s is %s" % (name, "accepted" if accepted else "refused"))
    finally:
        view.stop()


# ------------------------------------------------------------- the ends case

def case_ends(args, work):
    def interrupt(view):
        view.process.send_signal(signal.SIGINT)

    def kill_program(view):
        os.kill(view.program, signal.SIGKILL)

    def kill_view(view):
        view.process.kill()

    # A stand-in that checks it can reach the display, then ends with a
    # code of its own.
    own_code = ["/bin/sh", "-c", "xdpyinfo > /dev/null && sleep 1 && exit 5"]
    # Killed itself, the view cannot tidy up its directory, but what it
    # started still ends.
    rows = [("Ctrl+C", None, interrupt, 130, True),
            ("the program killed", None, kill_program, 128 + signal.SIGKILL, True),
            ("the program's own exit code", own_code, None, 5, True),
            ("the view killed", None, kill_view, -signal.SIGKILL, False)]
    for index, (name, command, action, expected, tidies) in enumerate(rows):
        print("--", name)
        row_work = os.path.join(work, str(index))
        os.mkdir(row_work)
        view = View(args, row_work, command=command, session_bus=False)
        try:
            if action is not None:
                display = view.display_environment()
                wait_for("the main dialog", lambda: subprocess.run(
                    ["xdotool", "search", "--onlyvisible", "--pid", str(view.program)],
                    env=dict(os.environ, **display), capture_output=True).returncode == 0)
                action(view)
            code = view.wait()
            check(code == expected, "%s: the view ends with exit code %d" % (name, code))
            # Ending with the view takes them a moment when it was killed.
            view.check_all_ended(timeout=0 if tidies else 10)
            if tidies:
                check(not os.path.exists(view.directory), "its private directory is gone")
        finally:
            view.stop()
            shutil.rmtree(view.directory, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--case", required=True, choices=["browser", "private", "ends"])
    parser.add_argument("--view", required=True, help="scripts/browser-view")
    parser.add_argument("--program", required=True)
    parser.add_argument("--help-library", required=True)
    parser.add_argument("--analyse", required=True)
    parser.add_argument("--screenshots")
    args = parser.parse_args()

    case = {"browser": case_browser, "private": case_private, "ends": case_ends}[args.case]

    def body(work):
        if args.case == "browser":
            with AccessibilityBus(runtime=os.path.join(work, "runtime")):
                case(args, work)
        else:
            case(args, work)

    return run_in_work_folder("lettersum-browser-view.", body)


if __name__ == "__main__":
    sys.exit(main())
