"""The web build's site as a user meets it: served on 127.0.0.1, opened in
headless Chromium, driven through the DevTools protocol with real input
events, and read back from the page.

The page's own script names every window's element by its handle
(data-hwnd) and describes it (LettersumPage.records): the tests read what
the page shows, never the program's memory.
"""

import functools
import http.server
import os
import socketserver
import sys
import threading
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from devtools import Chromium  # noqa: E402
from e2e_driver import Failure, wait_for  # noqa: E402


class Site:
    """The folder served on a free port of 127.0.0.1 until stop().

    isolated: every answer carries the headers that make the page
    cross-origin isolated, whose clock (performance.now, event time stamps)
    then counts in 5 microsecond steps instead of 100: for benchmarks."""

    def __init__(self, folder, isolated=False):
        handler = functools.partial(_IsolatedHandler if isolated else _QuietHandler,
                                    directory=folder)
        self.server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
        self.server.daemon_threads = True
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        if self.server is not None:
            self.server.shutdown()
            self.server.server_close()
            self.server = None


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                             ".js": "text/javascript"})

    def log_message(self, *args):
        pass


class _IsolatedHandler(_QuietHandler):
    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()


# key name -> (key, code, Windows virtual key code, text)
KEYS = {
    "Tab": ("Tab", "Tab", 9, None),
    "Escape": ("Escape", "Escape", 27, None),
    "Enter": ("Enter", "Enter", 13, "\r"),
    "F1": ("F1", "F1", 112, None),
    "F10": ("F10", "F10", 121, None),
    "ContextMenu": ("ContextMenu", "ContextMenu", 93, None),
    "Space": (" ", "Space", 32, " "),
    "ArrowDown": ("ArrowDown", "ArrowDown", 40, None),
    "ArrowUp": ("ArrowUp", "ArrowUp", 38, None),
    "n": ("n", "KeyN", 78, "n"),
    "p": ("p", "KeyP", 80, "p"),
    "r": ("r", "KeyR", 82, "r"),
}
MODIFIERS = {"Alt": 1, "Ctrl": 2, "Shift": 8}


class Page:
    """One headless Chromium on the site; every start() loads it afresh."""

    def __init__(self, work, width=1024, height=768):
        self.work = work  # the browser's profile lives here; a new Page on it keeps it
        # The port file of a browser that ran on this profile before names
        # its port, not the new one's.
        stale = os.path.join(work, "chromium-profile", "DevToolsActivePort")
        if os.path.exists(stale):
            os.remove(stale)
        self.browser = Chromium("about:blank", work, width, height)
        self.hooks = []
        self.browser.call("Page.enable")
        self.browser.call("Network.enable")

    def stop(self):
        self.browser.stop()

    def hook(self, source):
        """Script run in the page before any of its own, at every load."""
        self.browser.call("Page.addScriptToEvaluateOnNewDocument", source=source)

    def load(self, url):
        self.browser.call("Page.navigate", url=url)
        self.wait("document.readyState === 'complete'", "the page loaded")

    def start(self, url):
        """Loads the page and waits for the main dialog, focused."""
        self.load(url)
        self.wait("document.activeElement && document.activeElement.classList.contains('entry')",
                  "the main dialog with its text field focused")

    def evaluate(self, expression):
        """The value of the expression; a promise's once it settles."""
        result = self.browser.call("Runtime.evaluate", expression=expression, returnByValue=True,
                                   awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure("script failed: %s" % result["exceptionDetails"])
        return result["result"].get("value")

    def wait(self, expression, what, timeout=20.0):
        return wait_for(what, lambda: self.evaluate(expression), timeout)

    def key(self, name, *modifiers):
        key, code, vk, text = KEYS[name]
        flags = sum(MODIFIERS[m] for m in modifiers)
        down = {"type": "keyDown", "key": key,
                "code": code, "windowsVirtualKeyCode": vk, "modifiers": flags}
        if text is not None and not flags & 3:
            down["text"] = text
        self.browser.call("Input.dispatchKeyEvent", **down)
        self.browser.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                          windowsVirtualKeyCode=vk, modifiers=flags)

    def command(self, name, key, code, vk):
        """Ctrl+key carrying the browser's editing command (selectAll, cut,
        copy, paste), as a keyboard shortcut of the page gives it."""
        self.browser.call("Input.dispatchKeyEvent", type="rawKeyDown", key=key, code=code,
                          windowsVirtualKeyCode=vk, modifiers=MODIFIERS["Ctrl"], commands=[name])
        self.browser.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                          windowsVirtualKeyCode=vk, modifiers=MODIFIERS["Ctrl"])

    def type(self, text):
        self.browser.type_text(text, delay=0)

    def insert(self, text):
        """Text committed at the cursor, as a paste or an input method gives it."""
        self.browser.call("Input.insertText", text=text)

    def mouse(self, kind, x, y, buttons=0, count=1):
        self.browser.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                          buttons=buttons, clickCount=count)

    def click(self, x, y, count=1):
        self.mouse("mouseMoved", x, y)
        for c in range(1, count + 1):
            self.mouse("mousePressed", x, y, 1, c)
            self.mouse("mouseReleased", x, y, 0, c)

    def drag(self, x, y, dx, dy, steps=5):
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, 1)
        for i in range(1, steps + 1):
            self.mouse("mouseMoved", x + dx * i / steps, y + dy * i / steps, 1)
        self.mouse("mouseReleased", x + dx, y + dy, 0)

    # What the page shows.

    def values(self):
        return self.evaluate("[...document.querySelectorAll('#desktop input')].map(i => i.value)")

    def focused(self):
        """The accessible name of the focused element (its label's text)."""
        return self.evaluate("""(() => { const e = document.activeElement;
            const l = e && e.getAttribute('aria-labelledby');
            return l ? document.getElementById(l).textContent.trim()
                     : e ? (e.textContent || e.getAttribute('aria-label') || e.tagName) : null; })()""")

    def frames(self):
        """Every shown frame: title, box on the page, minimised, active."""
        return self.evaluate("""[...document.querySelectorAll('#desktop > .frame')]
            .filter(f => !f.hidden).map(f => { const b = f.getBoundingClientRect();
              const t = f.querySelector('.title');
              return {title: t ? t.textContent : f.getAttribute('aria-label'),
                      x: b.left, y: b.top, width: b.width, height: b.height,
                      minimized: f.classList.contains('minimized'),
                      text: f.innerText}; })""")

    def frame(self, title):
        for f in self.frames():
            if f["title"] == title:
                return f
        return None

    def box(self, selector):
        return self.evaluate("""(() => { const e = document.querySelector(%r);
            if (!e || e.hidden) return null; const b = e.getBoundingClientRect();
            return {x: b.left + b.width / 2, y: b.top + b.height / 2}; })()""" % selector)

    def menu(self):
        """The items of the open pull-down, or None."""
        return self.evaluate("""(() => { const m = [...document.querySelectorAll('.pulldown')]
            .find(m => !m.hidden); return m ? [...m.querySelectorAll('[role=menuitem]')]
            .map(i => i.textContent) : null; })()""")


def check(condition, message):
    if not condition:
        raise Failure(message)


__all__ = ["Site", "Page", "Failure", "check", "wait_for"]
