"""The installed icons as GTK programs load them (GdkPixbuf, which tells a
file's format by its first bytes): every bitmap of the icon theme, and the
scalable icon at sizes the theme has no bitmap for, which GTK then takes
from the SVG. An icon GdkPixbuf cannot read shows as a generic one in GTK
programs (application finders, docks).

Usage: gdk_pixbuf_icons.py HICOLOR_DIR APP_ID
"""

import glob
import os
import sys

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf  # noqa: E402


def main():
    hicolor, app_id = sys.argv[1:3]
    failures = []
    bitmaps = sorted(glob.glob(os.path.join(hicolor, "*x*", "apps", app_id + ".png")))
    if not bitmaps:
        failures.append("no bitmaps under " + hicolor)
    for path in bitmaps:
        side = int(os.path.basename(os.path.dirname(os.path.dirname(path))).split("x")[0])
        try:
            image = GdkPixbuf.Pixbuf.new_from_file(path)
            if (image.get_width(), image.get_height()) != (side, side):
                failures.append("%s is %dx%d" % (path, image.get_width(), image.get_height()))
        except Exception as error:  # GLib.Error
            failures.append("%s: %s" % (path, error))
    svg = os.path.join(hicolor, "scalable", "apps", app_id + ".svg")
    for side in (36, 40, 96, 512):
        try:
            image = GdkPixbuf.Pixbuf.new_from_file_at_size(svg, side, side)
            if (image.get_width(), image.get_height()) != (side, side):
                failures.append("%s at %d is %dx%d" % (svg, side, image.get_width(),
                                                       image.get_height()))
        except Exception as error:  # GLib.Error
            failures.append("%s at %d: %s" % (svg, side, error))
    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    if not failures:
        print("ok: GdkPixbuf reads %d bitmaps and the scalable icon at 36 to 512" % len(bitmaps))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
