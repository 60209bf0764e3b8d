"""The web site read by Orca: a headed Chromium with its accessibility on,
on the private Xvfb and buses orca_site_test.sh made. Once the page has
loaded, Orca must speak both results once typing pauses ("Compound number
13, single number 4") within 3 s of the last key, as on the desktop, and
Tab onto a result must speak its name and value.

  orca_site_driver.py HOME SITE_FOLDER
"""

import os
import sys
import time

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "e2e"))
import devtools  # noqa: E402
from e2e_driver import Failure, check  # noqa: E402
from orca_driver import orca_listening  # noqa: E402
from services import AccessibilityBus, Xvfb  # noqa: E402
from site_driver import Page, Site  # noqa: E402


def headed_chromium(url, profile, width, height):
    """Chromium on the run's display with its accessibility tree always on."""
    command = devtools_command(url, profile, width, height)
    command.remove("--headless")
    return command[:-1] + ["--force-renderer-accessibility"] + command[-1:]


devtools_command = devtools.chromium_command
devtools.chromium_command = headed_chromium


def main():
    home, folder = sys.argv[1], sys.argv[2]
    with Xvfb(home) as xvfb:
        os.environ["DISPLAY"] = xvfb.display
        with AccessibilityBus(os.path.join(home, "runtime")):
            os.environ["ACCESSIBILITY_ENABLED"] = "1"
            with orca_listening() as orca:
                site = Site(folder)
                page = Page(os.path.join(home, "browser"))
                try:
                    mark = orca.mark()
                    page.start(site.url)
                    orca.wait_spoken("the page loaded", lambda t: "Finished loading" in t,
                                     mark, 20)
                    # The browser window's own focus starts in its address
                    # bar: a click into the text field gives it to the page.
                    field = page.box("#desktop input:not([readonly])")
                    mark = orca.mark()
                    page.click(field["x"], field["y"])
                    orca.wait_spoken("the text field", lambda t: "Text to be analyzed" in t, mark)
                    time.sleep(1.0)
                    mark = orca.mark()
                    page.type("red fox")
                    last_key = time.monotonic()
                    when, _ = orca.wait_spoken(
                        "the results", lambda t: "Compound number 13, single number 4" in t,
                        mark, 10)
                    check(when - last_key <= 3.0,
                          "Orca spoke the results %.2f s after the last key" % (when - last_key))
                    print("ok: Orca spoke the results %.2f s after the last key"
                          % (when - last_key), flush=True)
                    for _, text in orca.spoken(mark):
                        print("    said: %r" % text, flush=True)
                    # Tab onto a result: its name and its value.
                    mark = orca.mark()
                    page.key("Tab")
                    orca.wait_spoken("the compound number's name",
                                     lambda t: t.startswith("Compound number"), mark)
                    orca.wait_spoken("its value", lambda t: "13" in t, mark)
                    for _, text in orca.spoken(mark):
                        print("    Tab: %r" % text, flush=True)
                    print("ok: Tab onto the compound number speaks its name and value",
                          flush=True)
                finally:
                    page.stop()
                    site.stop()
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print("FAIL: %s" % failure)
        sys.exit(1)
