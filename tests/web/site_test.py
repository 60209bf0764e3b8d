"""The web build's site in headless Chromium: the main scenarios of the
desktop's end-to-end tests, written as a table of named scenarios, each on
a fresh load of the page with empty storage; then the profile across
reloads, storage refused, the offline start and the manifest.

  site_test.py SITE_FOLDER [--only NAME...] [--rows-program PROGRAM]

PROGRAM (field_text_rows_json) writes the shared table of entry-field
conversions (tests/pm/field_text_rows.h): each row is put into the text
field as the browser's edit, and the field must show the row's expected
text with the cursor where the row says.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from site_driver import Failure, Page, Site, check, wait_for  # noqa: E402

MAIN = "Lettersum for OS/2"

# Records every tone the page plays through Web Audio: frequency at start,
# length from start to stop.
AUDIO_HOOK = """
window.__tones = [];
(() => {
  const C = window.AudioContext || window.webkitAudioContext;
  if (!C) return;
  const make = C.prototype.createOscillator;
  C.prototype.createOscillator = function () {
    const o = make.call(this);
    const start = o.start.bind(o), stop = o.stop.bind(o);
    let tone = null;
    o.start = (when) => { tone = {frequency: o.frequency.value, from: this.currentTime};
                          window.__tones.push(tone); return start(when); };
    o.stop = (when) => { if (tone) tone.ms = Math.round(((when || this.currentTime) - tone.from) * 1000);
                         return stop(when); };
    return o;
  };
})();
"""

# The page may not use IndexedDB, as in a private window that refuses it.
REFUSE_STORAGE = """
Object.defineProperty(window, 'indexedDB', {get() {
  throw new DOMException('The user denied permission to access the database.', 'SecurityError'); }});
"""

# The tab closes in the middle of storing: from the write-back numbered
# window.__tearFrom on (counting from 1 in this load), every IndexedDB
# transaction of the page is aborted after its first change, so nothing
# after that point reaches the storage.
TEAR_WRITES = """
(() => {
  let count = 0;
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) {
    const request = put.apply(this, args);
    const transaction = this.transaction;
    if (window.__tearFrom && !transaction.__counted) {
      transaction.__counted = true;
      if (++count >= window.__tearFrom) {
        window.__torn = true;
        queueMicrotask(() => transaction.abort());
      }
    }
    return request;
  };
})();
"""

# The program's help library without the product information's panel
# (3100), put in place of the embedded one before main runs, as a site
# built with such a library would start: the help manager then refuses
# that panel, and the shell says "Help failed".
HELP_WITHOUT_PANEL_3100 = """
Object.defineProperty(globalThis, 'Module', {configurable: true, set(module) {
  Object.defineProperty(globalThis, 'Module', {value: module, writable: true, configurable: true});
  const initialized = module.onRuntimeInitialized;
  module.onRuntimeInitialized = function () {
    const bytes = module.FS.readFile('/APP.HLP');
    let text = '';
    for (const b of bytes) text += String.fromCharCode(b);
    const from = text.indexOf('panel 3100 ');
    const to = text.indexOf('\\npanel ', from);
    text = text.slice(0, from) + (to < 0 ? '' : text.slice(to + 1));
    module.FS.writeFile('/APP.HLP', Uint8Array.from(text, (c) => c.charCodeAt(0)));
    window.__panelRemoved = from >= 0;
    return initialized.call(this);
  };
}});
"""


def text_field(page):
    return page.box("#desktop input:not([readonly])")


def open_system_menu(page, *keys):
    page.key(*keys)
    page.wait("[...document.querySelectorAll('.pulldown')].some(m => !m.hidden)",
              "the system menu open")


def choose(page, item_text):
    """Down to the item and Enter, as a keyboard user chooses."""
    for _ in range(12):
        if page.evaluate("document.activeElement.textContent") == item_text:
            page.key("Enter")
            return
        page.key("ArrowDown")
    raise Failure("no menu item %r in %r" % (item_text, page.menu()))


def open_product_information(page):
    open_system_menu(page, "Space", "Alt")
    choose(page, "Product information")
    return wait_for("the product information", lambda: page.frame("Product information"))


# ------------------------------------------------------------ the scenarios

def red_fox(page):
    page.type("red fox")
    page.wait("document.querySelectorAll('#desktop input')[2].value === '4'", "the results")
    check(page.values() == ["red fox", "13", "4"], "red fox: %r" % page.values())
    announced = page.wait("document.getElementById('announcements').textContent",
                          "the announcement")
    check(announced == "Compound number 13, single number 4", "announced %r" % announced)


def announcements_wait_for_the_pause(page):
    """Typing faster than the pause: one announcement, of the values that
    stand when the pause ends; a key that changes no result says nothing."""
    page.evaluate("""window.__said = []; new MutationObserver(() => __said.push(
        document.getElementById('announcements').textContent)).observe(
        document.getElementById('announcements'), {childList: true, characterData: true,
                                                    subtree: true})""")
    page.type("red fox")
    page.wait("__said.length > 0", "the announcement")
    time.sleep(0.5)
    said = page.evaluate("__said")
    check(said == ["Compound number 13, single number 4"], "said %r" % said)
    page.type(" ")
    time.sleep(0.6)
    check(page.evaluate("__said.length") == 1, "an unchanged result was told: %r"
          % page.evaluate("__said"))
    page.type("a")
    page.wait("__said.length > 1", "the next announcement")
    said = page.evaluate("__said")
    values = page.values()
    check(said[1] == "Compound number %s, single number %s" % (values[1], values[2]),
          "said %r for %r" % (said[1], values))
    # Keys 100 ms apart for longer than the pause: the pause starts again
    # at every change, so the results are told once, after the last key.
    for char in "ndthebrave":
        page.type(char)
        time.sleep(0.1)
    page.wait("__said.length > 2", "the announcement after the slower typing")
    time.sleep(0.5)
    said = page.evaluate("__said")
    values = page.values()
    check(said[2:] == ["Compound number %s, single number %s" % (values[1], values[2])],
          "said %r during and after typing for %r" % (said[2:], values))


def master_number(page):
    page.type("independence")
    page.wait("document.querySelectorAll('#desktop input')[2].value === '1'", "the results")
    check(page.values() == ["independence", "55", "1"], "master number: %r" % page.values())


def paste_beyond_the_limit(page):
    page.insert("abc " * 80)
    page.wait("document.querySelectorAll('#desktop input')[0].value.length > 0", "the paste")
    text = page.values()[0]
    check(text == ("abc " * 80)[:255], "pasted %d characters" % len(text))
    page.insert("xyz")
    check(page.values()[0] == text, "typing into a full field changed it")


def clipboard(page):
    """Ctrl+A, Ctrl+X, Ctrl+V in the text field: the browser's own editing,
    and every change reaches the results."""
    page.type("red fox")
    page.wait("document.querySelectorAll('#desktop input')[2].value === '4'", "the results")
    page.command("selectAll", "a", "KeyA", 65)
    page.command("cut", "x", "KeyX", 88)
    page.wait("document.querySelectorAll('#desktop input')[0].value === ''", "the cut")
    after_cut = page.values()
    check(after_cut[1:] != ["13", "4"], "the results stayed after the cut: %r" % after_cut)
    page.command("paste", "v", "KeyV", 86)
    page.command("paste", "v", "KeyV", 86)
    page.wait("document.querySelectorAll('#desktop input')[0].value === 'red foxred fox'",
              "the pastes")
    page.wait("document.querySelectorAll('#desktop input')[2].value === '8'", "the results")
    check(page.values() == ["red foxred fox", "17", "8"], "after the pastes: %r" % page.values())


def tab_order(page):
    seen = [page.focused()]
    for _ in range(3):
        page.key("Tab")
        seen.append(page.focused())
    check(seen == ["Text to be analyzed", "Compound number", "Single number",
                   "Text to be analyzed"], "Tab visits %r" % seen)
    page.key("Tab", "Shift")
    check(page.focused() == "Single number", "Shift+Tab went to %r" % page.focused())


def system_menu_by_each_key(page):
    for keys in (("Space", "Alt"), ("F10",), ("F10", "Shift"), ("Escape", "Shift"),
                 ("ContextMenu",)):
        open_system_menu(page, *keys)
        items = page.menu()
        check("Product information" in items and "Close" in items,
              "%s: system menu %r" % ("+".join(keys[1:] + keys[:1]), items))
        check(page.evaluate("document.activeElement.getAttribute('role')") == "menuitem",
              "the open menu has no keyboard focus")
        page.key("Escape")
        page.wait("[...document.querySelectorAll('.pulldown')].every(m => m.hidden)",
                  "the menu closed")
        check(page.focused() == "Text to be analyzed", "focus after the menu: %r" % page.focused())
    check(page.frame(MAIN) is not None, "the menu's Esc ended the program")


def system_menu_by_its_button(page):
    button = page.box(".sysmenu")
    page.click(button["x"], button["y"])
    page.wait("[...document.querySelectorAll('.pulldown')].some(m => !m.hidden)", "the menu")
    check("Product information" in page.menu(), "menu %r" % page.menu())
    page.key("Escape")
    page.wait("[...document.querySelectorAll('.pulldown')].every(m => m.hidden)", "closed")


def product_information(page):
    info = open_product_information(page)
    for text in ("Lettersum for OS/2", "Chaldean", "Version", "All rights reserved."):
        check(text in info["text"], "product information lacks %r: %r" % (text, info["text"]))
    # Dragged by its body.
    page.drag(info["x"] + 20, info["y"] + 10, 40, 30)
    moved = page.frame("Product information")
    check((moved["x"] - info["x"], moved["y"] - info["y"]) == (40, 30),
          "dragged by %r" % ((moved["x"] - info["x"], moved["y"] - info["y"]),))
    # F1: its help, whose text the keyboard reaches.
    page.key("F1")
    page.wait("document.querySelector('.helptext') && "
              "document.querySelector('.helptext').textContent.length > 20", "the help")
    check(page.evaluate("document.activeElement.classList.contains('helptext')"),
          "the help text has no focus")
    page.key("Escape")
    page.wait("!document.querySelector('.helptext')", "the help closed")
    page.key("Enter")
    wait_for("Enter closed the product information", lambda: not page.frame("Product information"))
    open_product_information(page)
    page.key("Escape")
    wait_for("Esc closed the product information", lambda: not page.frame("Product information"))
    check(page.frame(MAIN) is not None, "the main dialog went with it")


def minimise_and_restore_by_pointer(page):
    button = page.box(".minmax-button")
    page.click(button["x"], button["y"])
    wait_for("minimised", lambda: page.frame(MAIN)["minimized"])
    tile = page.box(".frame .tile")
    page.click(tile["x"], tile["y"], count=2)
    wait_for("restored", lambda: not page.frame(MAIN)["minimized"])


def minimise_and_restore_by_keyboard(page):
    """The system menu's Minimize; then Enter on the icon, which has the
    focus, as the window list restores a window."""
    open_system_menu(page, "Space", "Alt")
    choose(page, "Minimize")
    wait_for("minimised", lambda: page.frame(MAIN)["minimized"])
    page.wait("document.activeElement.classList.contains('tile')", "the focus on the icon")
    page.key("Enter")
    wait_for("restored", lambda: not page.frame(MAIN)["minimized"])
    page.wait("document.activeElement.classList.contains('entry')", "the focus back in the field")


def window_list(page):
    """Ctrl+Esc lists the program's window-list entry; Esc closes the list
    and the program goes on; Enter on the entry (or a click on it) brings
    the minimised dialog back, active, with the focus in its field."""
    page.type("fox")
    page.key("Escape", "Ctrl")
    page.wait("document.activeElement.getAttribute('role') === 'option'",
              "the window list with the focus on an entry")
    nodes = page.browser.call("Accessibility.getFullAXTree")["nodes"]
    named = [(n.get("role", {}).get("value"), n.get("name", {}).get("value")) for n in nodes
             if not n.get("ignored")]
    check(("dialog", "Window List") in named and ("option", MAIN) in named,
          "the window list in the accessibility tree: %r" % named)
    entries = page.evaluate("[...document.querySelectorAll('#window-list li')].map(i => i.textContent)")
    check(entries == [MAIN], "the window list shows %r" % entries)
    page.key("Escape")
    page.wait("document.getElementById('window-list').hidden", "Esc closed the list")
    page.wait("document.activeElement.classList.contains('entry')", "the focus back in the field")
    check(page.evaluate("!LettersumPage.ended") and page.frame(MAIN) is not None,
          "Esc in the window list reached the program")

    open_system_menu(page, "Space", "Alt")
    choose(page, "Minimize")
    wait_for("minimised", lambda: page.frame(MAIN)["minimized"])
    page.key("Escape", "Ctrl")
    page.wait("document.activeElement.textContent === %r" % MAIN, "the entry focused")
    page.key("Enter")
    wait_for("restored from the window list", lambda: not page.frame(MAIN)["minimized"])
    page.wait("document.activeElement.classList.contains('entry')", "the focus back in the field")
    check(page.values()[0] == "fox", "the dialog came back with %r" % page.values())
    check(page.evaluate("document.querySelector('#desktop > .frame .titlebar').classList"
                        ".contains('active')"), "the dialog is not the active window")
    check(page.evaluate("document.getElementById('window-list').hidden"), "the list stayed open")
    # By the pointer: a click on the entry does what Enter does.
    open_system_menu(page, "Space", "Alt")
    choose(page, "Minimize")
    wait_for("minimised again", lambda: page.frame(MAIN)["minimized"])
    page.key("Escape", "Ctrl")
    entry = page.box("#window-list li")
    page.click(entry["x"], entry["y"])
    wait_for("restored by a click in the list", lambda: not page.frame(MAIN)["minimized"])
    page.wait("document.getElementById('window-list').hidden", "the list closed by the click")


def esc_ends_the_program(page):
    page.key("Escape")
    page.wait("window.LettersumPage.ended === true", "the page says the program ended")
    text = page.evaluate("document.getElementById('ended').innerText")
    check("Lettersum has ended with exit code 0." in text, "ended: %r" % text)
    check(page.evaluate("document.activeElement.id") == "restart", "no offer to start again")


def accessibility_tree(page):
    page.type("fox")
    nodes = page.browser.call("Accessibility.getFullAXTree")["nodes"]
    named = {(n.get("role", {}).get("value"), n.get("name", {}).get("value")) for n in nodes
             if not n.get("ignored")}
    for expected in (("dialog", MAIN), ("textbox", "Text to be analyzed"),
                     ("textbox", "Compound number"), ("textbox", "Single number")):
        check(expected in named, "accessibility tree lacks %r" % (expected,))
    open_system_menu(page, "Space", "Alt")
    nodes = page.browser.call("Accessibility.getFullAXTree")["nodes"]
    roles = {n.get("role", {}).get("value") for n in nodes if not n.get("ignored")}
    check({"menu", "menuitem"} <= roles, "the system menu's roles: %r" % roles)
    page.key("Escape")


def idle_page_uses_no_processor(page):
    """Waiting for input is a promise, not a loop: an idle page runs no
    script and no tasks to speak of (the DevTools performance metrics)."""
    page.type("red fox")
    time.sleep(0.5)  # the announcement's pause is over
    page.browser.call("Performance.enable")

    def metrics():
        return {m["name"]: m["value"] for m in page.browser.call("Performance.getMetrics")["metrics"]}

    before = metrics()
    time.sleep(2)
    after = metrics()
    script = after["ScriptDuration"] - before["ScriptDuration"]
    tasks = after["TaskDuration"] - before["TaskDuration"]
    check(script < 0.005 and tasks < 0.05,
          "idle for 2 s: %.1f ms of script, %.1f ms of tasks" % (script * 1000, tasks * 1000))


SCENARIOS = [
    ("RedFoxGives13And4", red_fox),
    ("AnnouncementsWaitForThePause", announcements_wait_for_the_pause),
    ("MasterNumber", master_number),
    ("PasteBeyond255Characters", paste_beyond_the_limit),
    ("ClipboardCutAndPaste", clipboard),
    ("TabOrder", tab_order),
    ("SystemMenuByEachKey", system_menu_by_each_key),
    ("SystemMenuByItsButton", system_menu_by_its_button),
    ("ProductInformation", product_information),
    ("MinimiseAndRestoreByPointer", minimise_and_restore_by_pointer),
    ("MinimiseAndRestoreByKeyboard", minimise_and_restore_by_keyboard),
    ("WindowListSwitchesToTheDialog", window_list),
    ("EscEndsTheProgramWithExitCode0", esc_ends_the_program),
    ("AccessibilityTree", accessibility_tree),
    ("IdlePageUsesNoProcessor", idle_page_uses_no_processor),
]


# ------------------ on a page of their own: storage, offline, manifest, help

def clear_storage(page, site):
    page.browser.call("Storage.clearDataForOrigin", origin=site.url.rstrip("/"),
                      storageTypes="all")


def end_and_reload(page, site):
    page.key("Escape")
    page.wait("window.LettersumPage.ended === true", "the program ended")
    page.start(site.url)


def profile_kept_across_reload(page, site):
    frame = page.frame(MAIN)
    title = page.box(".titlebar")
    page.drag(title["x"], title["y"], -100, -60)
    moved = page.frame(MAIN)
    check((moved["x"], moved["y"]) == (frame["x"] - 100, frame["y"] - 60), "not moved: %r" % moved)
    end_and_reload(page, site)
    again = page.frame(MAIN)
    check((again["x"], again["y"]) == (moved["x"], moved["y"]),
          "reopened at %r, closed at %r" % ((again["x"], again["y"]), (moved["x"], moved["y"])))


def profile_kept_across_browser_restart(page, site):
    title = page.box(".titlebar")
    page.drag(title["x"], title["y"], 120, 70)
    moved = page.frame(MAIN)
    page.key("Escape")
    page.wait("window.LettersumPage.ended === true", "the program ended")
    page.stop()
    again = Page(page.work)
    try:
        again.start(site.url)
        frame = again.frame(MAIN)
        check((frame["x"], frame["y"]) == (moved["x"], moved["y"]),
              "after a restart at %r, closed at %r" % ((frame["x"], frame["y"]),
                                                      (moved["x"], moved["y"])))
    finally:
        again.stop()


def torn_write_keeps_the_old_profile(page, site):
    """Whichever write-back the tab closes in, the next start finds the
    profile from before the move or from after it, and opens."""
    title = page.box(".titlebar")
    page.drag(title["x"], title["y"], -100, -60)
    end_and_reload(page, site)
    for tear_from in (1, 2, 3):
        before = page.frame(MAIN)
        page.evaluate("window.__tearFrom = %d" % tear_from)
        title = page.box(".titlebar")
        page.drag(title["x"], title["y"], 30 * tear_from, 20 * tear_from)
        after = page.frame(MAIN)
        page.key("Escape")
        page.wait("window.LettersumPage.ended === true", "the program ended")
        check(page.evaluate("window.__torn === true"), "no write-back was torn")
        page.start(site.url)
        again = page.frame(MAIN)
        check((again["x"], again["y"]) in ((before["x"], before["y"]), (after["x"], after["y"])),
              "torn from write-back %d: opened at %r, not at %r or %r"
              % (tear_from, (again["x"], again["y"]), (before["x"], before["y"]),
                 (after["x"], after["y"])))


def storage_refused(page, site):
    page.load(site.url)
    page.wait("window.LettersumPage.ended === true", "the program ended")
    code = page.evaluate("window.LettersumPage.exitCode")
    tones = page.evaluate("window.__tones")
    check(code == 3, "exit code %r" % code)
    check([(t["frequency"], t.get("ms")) for t in tones] == [(1800, 100), (1900, 100), (2000, 100)],
          "tones %r" % tones)
    check(page.frame(MAIN) is None, "the dialog opened without storage")


def offline_start(page, site):
    page.wait("navigator.serviceWorker.controller !== null || "
              "(navigator.serviceWorker.ready.then(() => location.reload()), false)",
              "the service worker in control", timeout=30)
    page.wait("document.activeElement && document.activeElement.classList.contains('entry')",
              "the dialog again")
    page.wait("caches.keys().then(k => k.length > 0)", "the cache filled")
    site.stop()
    page.browser.call("Network.emulateNetworkConditions", offline=True, latency=0,
                      downloadThroughput=-1, uploadThroughput=-1)
    page.start(site.url)
    page.type("red fox")
    page.wait("document.querySelectorAll('#desktop input')[2].value === '4'", "results offline")


def manifest_validates(page, site):
    manifest = page.browser.call("Page.getAppManifest")
    check(not manifest.get("errors"), "manifest errors: %r" % manifest.get("errors"))
    data = json.loads(manifest["data"])
    check(data["name"] == "Lettersum", "name %r" % data.get("name"))
    check(data["start_url"] == "./", "start_url %r" % data.get("start_url"))
    for icon in data["icons"]:
        status = page.evaluate("fetch(%r).then(r => r.ok && r.headers.get('content-type'))"
                               % icon["src"])
        check(status and status.startswith(icon["type"].split("+")[0]),
              "icon %s: %r" % (icon["src"], status))
    errors = page.browser.call("Page.getInstallabilityErrors")["installabilityErrors"]
    check(not errors, "not installable: %r" % errors)


def help_failed_message_box(page, site):
    """F1 in the product information with a library that lacks its panel:
    the "Help failed" error box, an alertdialog named by its caption and
    described by its text, its OK button focused; Enter closes it and the
    product information has the focus again; the next F1 says it again."""
    check(page.evaluate("window.__panelRemoved === true"), "the panel was not taken out")
    open_product_information(page)
    for time_round in (1, 2):
        page.key("F1")
        page.wait("document.querySelector('#desktop [role=alertdialog]') !== null",
                  "the message box (F1 number %d)" % time_round)
        page.wait("document.querySelector('#desktop [role=alertdialog]')"
                  ".contains(document.activeElement)", "the focus in the message box")
        box = page.evaluate("""(() => { const b = document.querySelector('#desktop [role=alertdialog]');
            const text = id => document.getElementById(id).textContent.trim();
            return {name: text(b.getAttribute('aria-labelledby')),
                    description: text(b.getAttribute('aria-describedby')),
                    focus: document.activeElement.textContent.trim(),
                    inBox: b.contains(document.activeElement)}; })()""")
        check(box == {"name": "Error", "description": "Help failed", "focus": "OK", "inBox": True},
              "the message box: %r" % box)
        nodes = page.browser.call("Accessibility.getFullAXTree")["nodes"]
        alerts = [(n.get("name", {}).get("value"), n.get("description", {}).get("value"))
                  for n in nodes if n.get("role", {}).get("value") == "alertdialog"]
        check(alerts == [("Error", "Help failed")], "alertdialogs in the tree: %r" % alerts)
        check(page.evaluate("!document.querySelector('.helptext')"), "a help window came up")
        page.key("Enter")
        page.wait("document.querySelector('#desktop [role=alertdialog]') === null",
                  "Enter closed the message box")
        page.wait("(() => { const f = [...document.querySelectorAll('#desktop > .frame')].find("
                  "f => f.innerText.includes('Chaldean')); return f && f.contains("
                  "document.activeElement); })()", "the focus back in the product information")
    page.key("Escape")
    wait_for("Esc closed the product information", lambda: not page.frame("Product information"))
    check(page.frame(MAIN) is not None and not page.evaluate("LettersumPage.ended === true"),
          "the program went on after the message box")


STORAGE = [
    ("ProfileKeptAcrossReload", profile_kept_across_reload, TEAR_WRITES, True),
    ("ProfileKeptAcrossBrowserRestart", profile_kept_across_browser_restart, "", True),
    ("TornWriteKeepsTheOldProfile", torn_write_keeps_the_old_profile, TEAR_WRITES, True),
    ("StorageRefusedGivesThreeTonesAndExitCode3", storage_refused, REFUSE_STORAGE, False),
    ("OfflineStartFromTheServiceWorker", offline_start, "", True),
    ("ManifestValidates", manifest_validates, "", True),
    ("HelpFailedMessageBox", help_failed_message_box, HELP_WITHOUT_PANEL_3100, True),
]


def conversion_rows(page, table):
    """The shared table's rows as edits of the text field."""
    failures = []
    script = """((units, at) => { const input = document.querySelector('#desktop input');
        const text = String.fromCharCode(...units); input.value = text;
        input.setSelectionRange(at, at); input.dispatchEvent(new Event('input'));
        })(%s, %d)"""
    read = "[...document.querySelector('#desktop input').value].map(c => c.charCodeAt(0))"
    # An <input> holds no line breaks: the browser takes CR and LF out of
    # any text before a script sees it, so here the rows go without them.
    def single_line(units):
        return [u for u in units if u not in (10, 13)]

    rows = [(r["name"], single_line(r["input"]), len(single_line(r["input"])),
             single_line(r["expected"]), None) for r in table["text"]]
    # The text field's limit is 255; rows of other limits are the model's own.
    rows += [(r["name"], r["text"], r["cursor"], r["expectedText"], r["expectedCursor"])
             for r in table["edit"] if r["limit"] == 255]
    for name, units, cursor, expected, expected_cursor in rows:
        page.evaluate(script % (json.dumps([]), 0))
        page.evaluate(script % (json.dumps(units), cursor))
        shown = wait_for(name, lambda: page.evaluate(read) == expected and page.evaluate(read),
                         timeout=5) if expected else page.evaluate(read)
        if shown != expected:
            failures.append("%s: %r" % (name, shown))
        if expected_cursor is not None:
            at = page.evaluate("document.querySelector('#desktop input').selectionStart")
            if at != expected_cursor:
                failures.append("%s: cursor %r" % (name, at))
    check(not failures, "; ".join(failures))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--only", nargs="*")
    parser.add_argument("--rows-program")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="lettersum-web-")
    results = []

    def run(name, body):
        if args.only and name not in args.only:
            return
        start = time.monotonic()
        try:
            body()
            results.append((name, None))
            print("ok   %-45s %.1f s" % (name, time.monotonic() - start), flush=True)
        except Exception as error:  # noqa: BLE001 - every failure is reported
            results.append((name, error))
            print("FAIL %-45s %s" % (name, error), flush=True)

    try:
        site = Site(args.site)
        page = Page(os.path.join(work, "main"))
        try:
            page.hook(AUDIO_HOOK)
            for name, scenario in SCENARIOS:
                def one(scenario=scenario):
                    clear_storage(page, site)
                    page.start(site.url)
                    scenario(page)
                run(name, one)
            if args.rows_program:
                table = json.loads(subprocess.run([args.rows_program], check=True,
                                                  capture_output=True, text=True).stdout)

                def rows():
                    clear_storage(page, site)
                    page.start(site.url)
                    conversion_rows(page, table)
                run("SharedConversionTable", rows)
        finally:
            page.stop()
            site.stop()
        for index, (name, body, hook, starts) in enumerate(STORAGE):
            def one(body=body, hook=hook, starts=starts, index=index):
                site = Site(args.site)
                page = Page(os.path.join(work, "storage%d" % index))
                try:
                    page.hook(AUDIO_HOOK)
                    if hook:
                        page.hook(hook)
                    if starts:
                        page.start(site.url)
                    body(page, site)
                finally:
                    page.stop()
                    site.stop()
            run(name, one)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    failed = [name for name, error in results if error is not None]
    print("%d scenarios, %d failed %s" % (len(results), len(failed), " ".join(failed)))
    return 1 if failed or not results else 0


if __name__ == "__main__":
    sys.exit(main())
