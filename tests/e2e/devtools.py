"""Headless Chromium driven over its DevTools protocol.

Starts Debian's chromium with a fresh profile on one page, and speaks the
protocol over the page's WebSocket: evaluate script, take screenshots,
press keys, click. Only what the browser-view test needs.
"""

import base64
import io
import json
import os
import signal
import subprocess
import time
import urllib.request

import websocket
from PIL import Image

from e2e_driver import Failure, wait_for


def chromium_command(url, profile, width, height):
    command = ["chromium", "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + profile, "--remote-debugging-port=0",
               "--window-size=%d,%d" % (width, height), "--force-device-scale-factor=1"]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    return command + [url]


class Chromium:
    """A headless browser showing one page; stop() ends it."""

    def __init__(self, url, work, width=1280, height=960):
        profile = os.path.join(work, "chromium-profile")
        os.makedirs(profile, exist_ok=True)  # a browser started again keeps its profile
        self.log = open(os.path.join(work, "chromium.log"), "wb")
        # A group of its own: the browser's helper processes end with it.
        self.process = subprocess.Popen(chromium_command(url, profile, width, height),
                                        stdout=self.log, stderr=subprocess.STDOUT,
                                        process_group=0)
        self.socket = None
        self.next_id = 0
        try:
            # The browser writes the port it chose, then the browser target's path.
            port_file = os.path.join(profile, "DevToolsActivePort")
            port = wait_for("chromium's DevTools port",
                            lambda: self.alive() and os.path.exists(port_file) and
                            open(port_file).read().split("\n")[0])
            page = wait_for("the page target", lambda: self.page_target(port, url))
            # The protocol needs no Origin header; Chromium refuses foreign ones.
            self.socket = websocket.create_connection(page["webSocketDebuggerUrl"],
                                                      suppress_origin=True, timeout=20)
        except Exception:
            self.stop()
            raise

    def alive(self):
        if self.process.poll() is not None:
            raise Failure("chromium ended with %d" % self.process.returncode)
        return True

    @staticmethod
    def page_target(port, url):
        with urllib.request.urlopen("http://127.0.0.1:%s/json/list" % port, timeout=5) as answer:
            targets = json.load(answer)
        for target in targets:
            if target.get("type") == "page" and target.get("url", "").startswith(url.split("#")[0]):
                return target
        return None

    def call(self, method, **params):
        """Sends one command and returns its result; events in between are
        dropped."""
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise Failure("%s: %s" % (method, message["error"]))
                return message["result"]

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            raise Failure("script failed: %s" % result["exceptionDetails"])
        return result["result"].get("value")

    def screenshot(self):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        return Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      clickCount=1)

    def press(self, key, code, key_code, text=None):
        """One key down and up, as a keyboard sends it."""
        down = {"type": "keyDown", "key": key, "code": code, "windowsVirtualKeyCode": key_code}
        if text is not None:
            down["text"] = text
        self.call("Input.dispatchKeyEvent", **down)
        self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                  windowsVirtualKeyCode=key_code)

    def type_text(self, text, delay=0.03):
        """Letters and spaces, one key at a time."""
        for char in text:
            if char == " ":
                self.press(" ", "Space", 32, " ")
            elif char.isascii() and char.isalpha():
                self.press(char, "Key" + char.upper(), ord(char.upper()), char)
            else:
                raise ValueError("no key for %r" % char)
            time.sleep(delay)

    def stop(self):
        if self.socket is not None:
            self.socket.close()
            self.socket = None
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()
        self.log.close()
