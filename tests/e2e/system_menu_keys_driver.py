"""The system menu by keyboard, under a window manager that keeps Alt+Space.

Run by e2e_test.sh (--driver system_menu_keys_driver.py --window-manager):
openbox manages a private Xvfb. Each of Shift+Esc, F10, the Menu key and
Shift+F10 opens the main dialog's system menu and Esc closes it again, the
dialog staying open with the focus in its entry field; with the last key the
arrows and Enter choose Product information, whose F1 help shows its panel.
No pointer is used.
"""

import os
import re
import subprocess
import sys

# The shared driver's helpers, without leaving compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_driver import (TITLE, accessible_app, check, drive, find_window,  # noqa: E402
                        help_by_f1, map_state, visible_windows, wait_for)

MENU_KEYS = ["shift+Escape", "F10", "Menu", "shift+F10"]
# From the first item (highlighted when the menu opens) to Product
# information: Move, Minimize, Close, Product information.
DOWN_TO_PRODUCT_INFO = 3


def key(*names):
    subprocess.run(["xdotool", "key", *names], check=True)


def activate(window):
    """Under the window manager a window is given the keyboard by asking
    the manager to activate it."""
    subprocess.run(["xdotool", "windowactivate", "--sync", window], check=False)


def shown_windows():
    """The viewable windows at the top of the screen's tree: the window
    manager's frames, and menus, its own and the program's."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True,
                          text=True).stdout
    return {window for window in re.findall(r"^\s+(0x[0-9a-f]+) ", tree, re.MULTILINE)
            if map_state(window) == "IsViewable"}


def menu_open(program):
    return len(visible_windows(program.process.pid)) > 1


def run(_args, program):
    program.start()
    program.focus()
    app = wait_for("the program on the accessibility bus",
                   lambda: accessible_app(program.process.pid))

    # The window manager keeps Alt+Space: its own window menu opens, not the
    # program's. Esc is pressed only once a menu shows, so that it closes
    # that menu rather than reach the dialog (which it would end).
    before = shown_windows()
    key("alt+space")
    opened = wait_for("a menu after Alt+Space", lambda: shown_windows() - before)
    wm_took_it = not menu_open(program)
    key("Escape")
    wait_for("the menu to close after Esc", lambda: not shown_windows() & opened)
    print("note: the window manager %s Alt+Space" % ("keeps" if wm_took_it else "passes on"))

    for name in MENU_KEYS:
        program.focus()
        key(name)
        wait_for("the system menu after " + name, lambda: menu_open(program))
        print("ok: %s opens the system menu under the window manager" % name)
        if name != MENU_KEYS[-1]:
            key("Escape")
            wait_for("the system menu to close", lambda: not menu_open(program))
            wait_for("the focus back in the entry field", program.entry_field_focused)
            check(find_window(TITLE) == program.window,
                  "Esc closes the menu and the dialog stays open")

    # Arrows and Enter choose Product information; F1 there shows its help.
    key(*["Down"] * DOWN_TO_PRODUCT_INFO, "Return")
    info = wait_for("the product information", lambda: find_window("Product information"))
    print("ok: the arrows and Enter reach Product information")
    help_by_f1("the product information", info, app, focus=activate)
    activate(info)
    key("Escape")
    wait_for("the product information to close", lambda: not find_window("Product information"))
    program.close_with_escape()
    print("ok: exit code 0 after Esc")


def main():
    return drive(run)


if __name__ == "__main__":
    sys.exit(main())
