"""The program as a citizen of a Wayland desktop: a headless weston with the
test seat of weston/test_input.cpp, the program on Qt's Wayland plugin, its
requests read from the client's protocol log (WAYLAND_DEBUG).

- The product information and the help window are given their owner as
  xdg parent (xdg_toplevel.set_parent), so the compositor keeps them with
  the main dialog.
- The minimise button asks the compositor to minimise the dialog
  (xdg_toplevel.set_minimized): the window leaves the screen, the program
  still runs and still answers over AT-SPI; nothing is drawn in its place
  and the window keeps its size. (Weston has no task list or other way to
  bring a minimised window back, so restoring is not tried here.)

Run inside a private session bus: dbus-run-session -- python3
wayland_desktop_test.py LETTERSUM APP.HLP TEST_INPUT_MODULE
"""

import os
import re
import sys
import time

# The shared helpers, without leaving compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_driver import TITLE, accessible_named, check, field_text, wait_for  # noqa: E402
from wayland_test import INFO, main_of, open_system_menu, program_on_weston  # noqa: E402


def requests(log, request):
    with open(log, errors="replace") as text:
        return re.findall(r"-> xdg_toplevel@(\d+)\.%s\(([^)]*)\)" % request, text.read())


def run(program, module, work):
    with program_on_weston(program, module, work) as (input, log, process, app):
        time.sleep(0.5)
        input.send("type red fox")
        wait_for("the compound number 13", lambda: field_text(app, "Compound number") == "13")

        # The owned windows name their owner as xdg parent.
        check(not requests(log, "set_parent"), "the main dialog has no xdg parent")
        open_system_menu(input, log)
        input.send("type p")
        wait_for("the product information", lambda: input.where(INFO))
        wait_for("the product information to be given an xdg parent",
                 lambda: any(parent.startswith("xdg_toplevel@")
                             for _, parent in requests(log, "set_parent")), timeout=5)
        print("ok: the product information has the main dialog as its xdg parent")
        input.send("key f1")
        wait_for("the help window", lambda: input.where("App Help"))
        wait_for("the help window to be given an xdg parent",
                 lambda: len([p for _, p in requests(log, "set_parent")
                              if p.startswith("xdg_toplevel@")]) >= 2, timeout=5)
        print("ok: the help window has an xdg parent too")
        input.send("key escape")
        wait_for("the help window to close", lambda: input.where("App Help") is None)
        # The OK button, pressed through AT-SPI, closes the product
        # information wherever the compositor put the keyboard.
        ok = wait_for("the OK button", lambda: accessible_named(app, "OK"))
        ok.queryAction().doAction(0)
        wait_for("the product information to close", lambda: input.where(INFO) is None)

        # The minimise button, at the right end of the title row.
        x, y, width, height = input.where(TITLE)
        input.send("move %d %d" % (x + width - 12, y + 12))
        input.send("press")
        input.send("release")
        wait_for("the program to ask weston to minimise the dialog",
                 lambda: requests(log, "set_minimized"), timeout=5)
        print("ok: the minimise button asks the compositor to minimise the dialog")
        wait_for("the dialog to leave the screen", lambda: input.where(TITLE) is None, timeout=5)
        print("ok: the dialog has left the screen")
        time.sleep(0.5)
        check(process.poll() is None, "the program still runs")
        check(field_text(app, "Compound number") == "13",
              "and still answers: the compound number is 13")
        with open(log, errors="replace") as text:
            sizes = re.findall(r"-> xdg_surface@\d+\.set_window_geometry\(0, 0, (\d+), (\d+)\)",
                               text.read().split("set_minimized", 1)[1])
        check(("40", "40") not in sizes,
              "no 40 x 40 square is drawn in its place (window geometries after: %s)" %
              sorted(set(sizes)))


def main():
    return main_of("lettersum-wayland-desktop.", run)


if __name__ == "__main__":
    sys.exit(main())
