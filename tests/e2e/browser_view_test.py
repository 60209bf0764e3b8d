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
  --case door     the door serves the page's files under the printed token
                  and nothing else (no folder listing, nothing without the
                  token); a WebSocket without the token is refused and
                  reaches nothing; another local user hammering the port for
                  30 s neither gets anything relayed nor locks the real user
                  out: their logins and the open browser session keep
                  working.
  --case ends     Ctrl+C, the program killed, the program's own exit code:
                  the view returns the matching code and leaves nothing
                  running.
  --case display-lost
                  Xvnc killed at moments from 0 to 2 s after the program
                  started: the program never ends by a signal (its exit
                  code as the view reports it), nor does the view; nothing
                  the view started is left running; the profile beside the
                  program is whole, or absent when the display went away
                  before the program got past its start.

Each case copies the program and its help library into a fresh directory
(the program writes its profile beside itself) and runs the view there
without DISPLAY or WAYLAND_DISPLAY. The browser case runs under
dbus-run-session, for the accessibility bus.
"""

import argparse
import base64
import ipaddress
import json
import os
import random
import re
import secrets
import select
import shutil
import signal
import socket
import string
import struct
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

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
from display_loss_test import WHOLE_PROFILE  # noqa: E402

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

    def __init__(self, args, work, command=None, session_bus=True, stderr=None):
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
                                        env=env, stdout=subprocess.PIPE, stderr=stderr,
                                        text=True)
        self.started = set()
        try:
            ready, _, _ = select.select([self.process.stdout], [], [], 30)
            self.line = self.process.stdout.readline() if ready else ""
            print("the view says:", self.line.strip())
            found = re.search(r"(http://127\.0\.0\.1:(\d+)/([\w-]+)/vnc\.html"
                              r"\?path=\3/websockify\S*#password=(\w+))", self.line)
            if not found:
                raise Failure("no address in the view's line %r" % self.line)
            self.url, self.port, self.token, self.password = (
                found.group(1), int(found.group(2)), found.group(3), found.group(4))
            check("ssh -L %d:127.0.0.1:%d " % (self.port, self.port) in self.line,
                  "the line tells how to forward the port from another machine")
            self.xvnc = wait_for("Xvnc", lambda: self.child("Xvnc"))
            arguments = command_line(self.xvnc)
            self.directory = os.path.dirname(arguments[arguments.index("-rfbauth") + 1])
            self.program = wait_for("the program",
                                    lambda: self.child_not("Xvnc", "browser-view-door"))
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
        """Remembers every process the view runs now (the door forks one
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
        # Xvnc, the door and the program at least.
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
    """RFB bytes over the door's WebSocket, in any framing."""

    def __init__(self, port, token):
        self.socket = websocket.create_connection("ws://127.0.0.1:%d/%s/websockify" % (port, token),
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


def vnc_login(port, token, password):
    """Logs in as a VNC viewer (RFB 3.8, VNC authentication) through the
    web client's port; returns (security types offered, accepted)."""
    stream = RfbStream(port, token)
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
            types, result = vnc_login(view.port, view.token, password)
            check(types == [2], "%s: the server offers VNC authentication only" % name)
            check(result == accepted, "%s: %s" % (name, "accepted" if accepted else "refused"))

        for name, xauthority, accepted in [("its cookie", display["XAUTHORITY"], True),
                                           ("no cookie", "/dev/null", False)]:
            check(x_client_accepted(display["DISPLAY"], xauthority) == accepted,
                  "an X client with %s is %s" % (name, "accepted" if accepted else "refused"))
    finally:
        view.stop()


# ------------------------------------------------------------- the door case

HAMMER_SECONDS = 30
HAMMERS = 2  # processes, each one connection after another
HAMMER_RATE = 60  # attempts a second, each (the attack that locked users out made 60)
NOBODY = 65534


def door_answer(port, path, upgrade=False):
    """(status code, bytes relayed) of one request to the door: a GET of
    path, as a WebSocket upgrade when asked. Relayed bytes are whatever
    follows a 101 answer within a second (an RFB greeting)."""
    with socket.create_connection(("127.0.0.1", port), timeout=10) as connection:
        request = "GET %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n" % (path, port)
        if upgrade:
            request += ("Upgrade: websocket\r\nConnection: Upgrade\r\n"
                        "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n"
                        "Sec-WebSocket-Protocol: binary\r\n" %
                        base64.b64encode(secrets.token_bytes(16)).decode())
        else:
            request += "Connection: close\r\n"
        connection.sendall((request + "\r\n").encode())
        answer = b""
        while b"\r\n\r\n" not in answer:
            data = connection.recv(4096)
            if not data:
                break
            answer += data
        head, _, body = answer.partition(b"\r\n\r\n")
        fields = head.split(b" ", 2)
        status = int(fields[1]) if len(fields) > 1 and fields[1].isdigit() else 0
        if status == 101 and not body:
            connection.settimeout(1)
            try:
                body = connection.recv(4096)
            except socket.timeout:
                pass
        return status, body if status == 101 else b""


def hammer(port, seconds, token_length):
    """What a stranger does who knows the port but not the address: one
    WebSocket request after another, for seconds, at the paths of the page
    and with guessed tokens. Prints a JSON summary."""
    statuses, relayed, attempts = {}, 0, 0
    start = time.monotonic()
    end = start + seconds
    while time.monotonic() < end:
        pause = start + attempts / HAMMER_RATE - time.monotonic()
        if pause > 0:
            time.sleep(pause)
        path = random.choice(["/websockify", "/", "/vnc.html", "/%s/websockify" % "".join(
            random.choice(string.ascii_letters) for _ in range(token_length))])
        try:
            status, data = door_answer(port, path, upgrade=True)
        except OSError as error:
            status, data = type(error).__name__, b""
        statuses[str(status)] = statuses.get(str(status), 0) + 1
        relayed += 1 if data or status == 101 else 0
        attempts += 1
    print(json.dumps({"attempts": attempts, "relayed": relayed, "statuses": statuses}))


def as_stranger():
    """Runs in the hammer's process before exec: another user than the
    view's when the test has the rights to be one."""
    if os.geteuid() == 0:
        os.setgroups([])
        os.setgid(NOBODY)
        os.setuid(NOBODY)


def stranger_copy():
    """A copy of this folder's scripts that another user can read, in a
    folder of its own: the checkout may be readable by its owner only (a
    root's clone is), and the test's work folder holds the view's secrets.
    The caller removes it."""
    here = os.path.dirname(os.path.abspath(__file__))
    copy = tempfile.mkdtemp(prefix="lettersum-strangers.")
    os.chmod(copy, 0o755)
    for name in os.listdir(here):
        if name.endswith(".py"):
            shutil.copy(os.path.join(here, name), copy)
            os.chmod(os.path.join(copy, name), 0o644)
    return copy


def vnc_connections(view):
    """How many connections the VNC server has accepted so far."""
    with open(os.path.join(view.directory, "Xvnc.log"), errors="replace") as log:
        return log.read().count("Connections: accepted:")


def case_door(args, work):
    view = View(args, work)
    chromium = None
    strangers = None
    try:
        token = view.token
        check(len(token) * 6 >= 128, "the token has %d bits" % (len(token) * 6))
        rows = [(200, "the page under the token", "/%s/vnc.html" % token),
                (200, "a script the page loads", "/%s/app/ui.js" % token),
                (200, "a module the page loads", "/%s/core/rfb.js" % token),
                (404, "the page without the token", "/vnc.html"),
                (404, "the root without the token", "/"),
                (404, "the page under another token", "/%s/vnc.html" % ("A" * len(token))),
                (404, "the token's folder (no listing)", "/%s/" % token),
                (404, "a folder of the page (no listing)", "/%s/app/" % token),
                (404, "a file the page does not need", "/%s/vnc_lite.html" % token),
                (404, "noVNC's tools", "/%s/utils/novnc_proxy" % token),
                (404, "a way out of the folder", "/%s/app/%%2e%%2e/vnc.html" % token),
                (404, "a way out with '..'", "/%s/../%s/vnc.html" % (token, token)),
                (404, "the WebSocket's path as a file", "/%s/websockify" % token)]
        for expected, name, path in rows:
            status, _ = door_answer(view.port, path)
            check(status == expected, "%s: %d" % (name, status))

        before = vnc_connections(view)
        for name, path in [("no token", "/websockify"), ("another token", "/%s/websockify" % (
                "A" * len(token))), ("the token's folder", "/%s/" % token)]:
            status, data = door_answer(view.port, path, upgrade=True)
            check(status == 404 and not data,
                  "a WebSocket with %s is refused (%d)" % (name, status))
        check(vnc_connections(view) == before, "none of them reached the VNC server")

        chromium = Chromium(view.url, work)
        wait_for("noVNC to connect", lambda: "noVNC_connected" in chromium.evaluate(
            "document.documentElement ? document.documentElement.className : ''"))
        print("ok: the browser session is open")
        before = vnc_connections(view)

        strangers = stranger_copy()
        hammers = [subprocess.Popen([sys.executable, os.path.join(strangers, os.path.basename(
                                         __file__)), "--hammer", str(view.port),
                                     str(HAMMER_SECONDS), str(len(token))],
                                    stdout=subprocess.PIPE, text=True, preexec_fn=as_stranger,
                                    cwd=strangers)
                   for _ in range(HAMMERS)]
        logins, refused = 0, []
        end = time.monotonic() + HAMMER_SECONDS
        while time.monotonic() < end:
            try:
                _, accepted = vnc_login(view.port, view.token, view.password)
            except Exception as error:  # a refused or broken connection
                accepted = False
                refused.append(str(error))
            logins += 1
            if not accepted:
                refused.append("login %d refused" % logins)
            time.sleep(1)
        summaries = [json.loads(h.communicate(timeout=60)[0]) for h in hammers]
        attempts = sum(s["attempts"] for s in summaries)
        print("  the strangers made %d attempts (%.0f a second): %s" % (
            attempts, attempts / HAMMER_SECONDS, [s["statuses"] for s in summaries]))
        check(attempts >= HAMMER_RATE * HAMMER_SECONDS,
              "the strangers hammered at least %d times a second" % HAMMER_RATE)
        check(sum(s["relayed"] for s in summaries) == 0, "none of their attempts was relayed")
        check(not refused, "all %d logins of the real user during the attack were accepted %s" % (
            logins, refused[:3]))
        check(vnc_connections(view) - before == logins,
              "the VNC server saw the real user's %d logins and nothing else" % logins)
        _, accepted = vnc_login(view.port, view.token, view.password)
        check(accepted, "a login right after the attack is accepted")

        # The session opened before the attack still works: keys typed
        # into the page reach the program.
        check("noVNC_connected" in chromium.evaluate("document.documentElement.className"),
              "the browser session stayed connected")
        canvas = chromium.evaluate(
            "(() => { const r = document.querySelector('#noVNC_container canvas')"
            ".getBoundingClientRect(); return [r.x, r.y]; })()")
        app = wait_for("the program on the accessibility bus", lambda: accessible_app(view.program))
        fx, fy, fwidth, fheight = extents(accessible_named(app, "Text to be analyzed"))
        chromium.click(round(canvas[0]) + fx + fwidth // 2, round(canvas[1]) + fy + fheight // 2)
        wait_for("the keyboard focus in the entry field",
                 lambda: field_focused(app, "Text to be analyzed"))
        chromium.type_text(TEXT)
        wait_for("the typed text in the program",
                 lambda: field_text(app, "Text to be analyzed") == TEXT)
        print("ok: keys typed into the open page after the attack reach the program")
    finally:
        if chromium is not None:
            chromium.stop()
        view.stop()
        if strangers is not None:
            shutil.rmtree(strangers, ignore_errors=True)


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


# ------------------------------------------------------------- the display-lost case

LOST_RUNS = 30
LOST_LONGEST_DELAY = 2.0  # s after the program started
LOST_PARALLEL = 6  # runs at a time, each with a view of its own
PROGRAM_END = re.compile(r"Xvnc ended while the program ran; the program ended with exit code (\d+)")


def display_lost_once(args, work, index):
    """Starts the view with the program, kills its Xvnc after this run's
    delay, and returns (name, problems, summary)."""
    # Closer together near the start, where more happens.
    delay = LOST_LONGEST_DELAY * (index / (LOST_RUNS - 1)) ** 2
    name = "Xvnc killed at %.2f s" % delay
    run_work = os.path.join(work, "%02d" % index)
    os.mkdir(run_work)
    problems = []
    with open(os.path.join(run_work, "view.err"), "w+") as errors:
        view = View(args, run_work, session_bus=False, stderr=errors)
        try:
            time.sleep(delay)
            os.kill(view.xvnc, signal.SIGKILL)
            try:
                code = view.wait(timeout=20)
            except Failure as failure:
                code = None
                problems.append(str(failure))
            errors.seek(0)
            said = errors.read()
            try:
                view.check_all_ended(timeout=10)
            except Failure as failure:
                problems.append(str(failure))
        finally:
            view.stop()
            shutil.rmtree(view.directory, ignore_errors=True)
    found = PROGRAM_END.search(said)
    if code is not None and code < 0:
        problems.append("the view ended by signal %s" % signal.Signals(-code).name)
    elif code is not None and code not in (0, 1):
        problems.append("the view ended with exit code %d" % code)
    if found:
        program_code = int(found.group(1))
    elif code in (0, 1) and "browser-view:" not in said:
        program_code = code  # the program ended before the view saw Xvnc go
    else:
        program_code = None
        if code is not None:
            problems.append("the view does not say how the program ended: %r" % said[:300])
    if program_code is not None and program_code not in (0, 1):
        problems.append("the program ended with exit code %d%s" % (
            program_code, " (signal %d)" % (program_code - 128) if program_code > 128 else ""))
    profiles = [entry for entry in os.listdir(view.app) if entry.endswith(".INI")]
    profile = None
    if profiles:
        with open(os.path.join(view.app, profiles[0]), encoding="latin-1") as text:
            profile = text.read()
        if not WHOLE_PROFILE.match(profile):
            problems.append("the profile is not whole: %r" % profile[:300])
    if program_code == 0 and (profile is None or "WINDOW = " not in profile):
        problems.append("exit code 0 without the end of run's records: %r" % profile)
    summary = "view %s, program %s%s" % (code, program_code, ", profile" if profile else "")
    return name, problems, summary


def case_display_lost(args, work):
    with ThreadPoolExecutor(max_workers=LOST_PARALLEL) as pool:
        results = list(pool.map(lambda i: display_lost_once(args, work, i), range(LOST_RUNS)))
    endings, failures = {}, 0
    for name, problems, summary in results:
        endings[summary] = endings.get(summary, 0) + 1
        if problems:
            failures += 1
            print("FAILED: %s: %s" % (name, "; ".join(problems)))
        else:
            print("ok: %s: %s" % (name, summary))
    print("endings: %s" % ", ".join("%s x%d" % item for item in sorted(endings.items())))
    check(failures == 0, "all %d runs ended soundly" % LOST_RUNS)


def main():
    if sys.argv[1:2] == ["--hammer"]:
        hammer(int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4]))
        return 0
    parser = argparse.ArgumentParser()
    parser.add_argument("--case", required=True, choices=["browser", "private", "door", "ends", "display-lost"])
    parser.add_argument("--view", required=True, help="scripts/browser-view")
    parser.add_argument("--program", required=True)
    parser.add_argument("--help-library", required=True)
    parser.add_argument("--analyse", required=True)
    parser.add_argument("--screenshots")
    args = parser.parse_args()

    case = {"browser": case_browser, "private": case_private, "door": case_door,
            "ends": case_ends, "display-lost": case_display_lost}[args.case]

    def body(work):
        if args.case in ("browser", "door"):
            with AccessibilityBus(runtime=os.path.join(work, "runtime")):
                case(args, work)
        else:
            case(args, work)

    return run_in_work_folder("lettersum-browser-view.", body)


if __name__ == "__main__":
    sys.exit(main())
