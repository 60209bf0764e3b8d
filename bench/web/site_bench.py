"""Benchmarks of the web build's site in headless Chromium (medians; not a
test: it prints figures for the README).

  site_bench.py SITE_FOLDER [--presses N] [--starts N]

- Key press to both results: each key goes in through the DevTools
  protocol; in the page, from the keydown event's time stamp to the moment
  the second result field was given its new value (performance.now), and
  to the next animation frame after that (the frame that paints it). Its
  parts: the time stamp to the first keydown listener (the browser bringing
  the key to the page), that listener to the field's input event (the
  page's keydown listener, then the browser's own editing of the <input>),
  and the input event to the second result (the program).
  Beside it, the floor: a page holding only an <input>, from the key's
  time stamp to that field's input event.
  The site is served cross-origin isolated, so the page's clock counts in
  5 microsecond steps, not 100.
- Navigation start to the main dialog shown with its text field focused
  (performance.now at the field's first focus): from the local server with
  the browser's cache and the service worker bypassed, then from the
  service worker's cache with the network off.
- Sizes: every file of the site and the whole, gzip-compressed (level 9).
"""

import argparse
import gzip
import os
import statistics
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "web"))
from site_driver import Page, Site  # noqa: E402

HOOK = """
window.__bench = {presses: [], shown: null};
// On the window, so it runs before the page's own keydown listener.
window.addEventListener('keydown', (e) => {
  if (e.key.length !== 1) return;
  __bench.presses.push({down: e.timeStamp, keydown: performance.now(), results: [],
                        frame: null});
}, true);
document.addEventListener('input', (e) => {
  const press = __bench.presses[__bench.presses.length - 1];
  if (press && press.input === undefined) press.input = performance.now();
}, true);
// The page's script publishes LettersumPage on window: wrapped as it
// arrives, before the program runs.
Object.defineProperty(window, 'LettersumPage', {configurable: true, set(page) {
  Object.defineProperty(window, 'LettersumPage', {value: page, writable: true});
  const focus = page.focus;
  page.focus = function (hwnd) {
    focus.call(this, hwnd);
    const e = document.activeElement;
    if (__bench.shown === null && e && e.classList.contains('entry'))
      __bench.shown = performance.now();
  };
  const sync = page.sync;
  page.sync = function (hwnd, desc) {
    sync.call(this, hwnd, desc);
    const press = __bench.presses[__bench.presses.length - 1];
    const record = page.records.get(hwnd);
    if (press && record && record.kind === 'entry' && desc.readOnly) {
      press.results.push(performance.now());
      if (press.results.length === 2)
        requestAnimationFrame(() => { press.frame = performance.now(); });
    }
  };
}});
"""

def median_ms(values):
    return statistics.median(values) if values else float("nan")


def key_press(page, url, presses):
    page.start(url)
    for char in typed_text(presses):
        page.type(char)
        time.sleep(0.02)
    time.sleep(0.3)
    data = page.evaluate("__bench.presses")
    both = [p for p in data if len(p["results"]) == 2]
    results = [p["results"][1] - p["down"] for p in both]
    frames = [p["frame"] - p["down"] for p in both if p["frame"] is not None]
    typed = [p for p in both if p.get("input") is not None]
    parts = {"delivery": median_ms([p["keydown"] - p["down"] for p in typed]),
             "editing": median_ms([p["input"] - p["keydown"] for p in typed]),
             "program": median_ms([p["results"][1] - p["input"] for p in typed])}
    return len(both), median_ms(results), median_ms(frames), parts


# A page with nothing but a focused text field: how long the browser itself
# takes from a key to the field's input event.
FLOOR_PAGE = """<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>floor</title></head>
<body><input type="text" class="entry" spellcheck="false" autocomplete="off" autofocus>
<script>
window.__floor = [];
let down = null;
addEventListener('keydown', (e) => { if (e.key.length === 1) down = e.timeStamp; }, true);
addEventListener('input', () => { if (down !== null) __floor.push(performance.now() - down); down = null; }, true);
document.querySelector('input').focus();
</script></body></html>
"""


def floor(page, work, presses):
    folder = os.path.join(work, "floor")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "index.html"), "w") as f:
        f.write(FLOOR_PAGE)
    site = Site(folder, isolated=True)
    try:
        page.start(site.url)
        for char in typed_text(presses):
            page.type(char)
            time.sleep(0.02)
        time.sleep(0.3)
        return median_ms(page.evaluate("__floor"))
    finally:
        site.stop()


def typed_text(presses):
    text = "the quick brown fox jumps over a lazy dog and the brave bird "
    while len(text) < presses:
        text += text
    return text[:presses]


def starts(page, url, count, offline):
    times = []
    for _ in range(count):
        page.load(url)
        times.append(page.wait("__bench.shown", "the dialog focused"))
    return median_ms(times)


def sizes(folder):
    rows = []
    for name in sorted(os.listdir(folder)):
        data = open(os.path.join(folder, name), "rb").read()
        rows.append((name, len(data), len(gzip.compress(data, 9))))
    return rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--presses", type=int, default=200)
    parser.add_argument("--starts", type=int, default=15)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="lettersum-web-bench-")
    site = Site(args.site, isolated=True)
    page = Page(os.path.join(work, "browser"))
    try:
        page.hook(HOOK)
        counted, result_ms, frame_ms, parts = key_press(page, site.url, args.presses)
        print("key press to both results: median %.3f ms (%d presses)"
              % (result_ms, counted))
        print("  the key's time stamp to the first keydown listener: median %.3f ms"
              % parts["delivery"])
        print("  the keydown listener to the field's input event: median %.3f ms"
              % parts["editing"])
        print("  the field's input event to both results: median %.3f ms" % parts["program"])
        print("key press to the next animation frame after them: median %.2f ms" % frame_ms)
        print("a page with only an <input>, the key's time stamp to its input event: "
              "median %.3f ms" % floor(page, work, args.presses))

        page.browser.call("Network.setCacheDisabled", cacheDisabled=True)
        page.browser.call("Network.setBypassServiceWorker", bypass=True)
        print("navigation start to the dialog focused, local server: median %.1f ms"
              % starts(page, site.url, args.starts, False))
        page.browser.call("Network.setBypassServiceWorker", bypass=False)
        page.browser.call("Network.setCacheDisabled", cacheDisabled=False)
        page.load(site.url)
        page.wait("navigator.serviceWorker.ready.then(() => caches.keys()).then(k => k.length > 0)",
                  "the service worker's cache")
        page.load(site.url)
        page.wait("navigator.serviceWorker.controller !== null", "the service worker in control")
        site.stop()
        page.browser.call("Network.emulateNetworkConditions", offline=True, latency=0,
                          downloadThroughput=-1, uploadThroughput=-1)
        print("navigation start to the dialog focused, service worker, offline: median %.1f ms"
              % starts(page, site.url, args.starts, True))
    finally:
        page.stop()
        site.stop()

    total_raw = total_gz = 0
    for name, raw, gz in sizes(args.site):
        print("  %-22s %8d bytes, %7d gzip" % (name, raw, gz))
        total_raw += raw
        total_gz += gz
    print("  %-22s %8d bytes, %7d gzip" % ("all files", total_raw, total_gz))


if __name__ == "__main__":
    main()
