"""Splits one X screen into monitors, as a desktop with several screens side
by side shows them to its programs (RandR 1.5 monitors, which Qt reports as
one screen each). xrandr's --setmonitor of Debian 12 sets nothing on Xvfb,
so the requests go through libXrandr itself.
"""

import ctypes


class _Monitor(ctypes.Structure):
    _fields_ = [("name", ctypes.c_ulong), ("primary", ctypes.c_int), ("automatic", ctypes.c_int),
                ("noutput", ctypes.c_int), ("x", ctypes.c_int), ("y", ctypes.c_int),
                ("width", ctypes.c_int), ("height", ctypes.c_int), ("mwidth", ctypes.c_int),
                ("mheight", ctypes.c_int), ("outputs", ctypes.POINTER(ctypes.c_ulong))]


class _ScreenResources(ctypes.Structure):
    _fields_ = [("timestamp", ctypes.c_ulong), ("config_timestamp", ctypes.c_ulong),
                ("ncrtc", ctypes.c_int), ("crtcs", ctypes.POINTER(ctypes.c_ulong)),
                ("noutput", ctypes.c_int), ("outputs", ctypes.POINTER(ctypes.c_ulong))]


def _libraries():
    x11 = ctypes.CDLL("libX11.so.6")
    xrandr = ctypes.CDLL("libXrandr.so.2")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xrandr.XRRAllocateMonitor.restype = ctypes.POINTER(_Monitor)
    xrandr.XRRAllocateMonitor.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xrandr.XRRSetMonitor.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_Monitor)]
    xrandr.XRRGetMonitors.restype = ctypes.POINTER(_Monitor)
    xrandr.XRRGetMonitors.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                      ctypes.POINTER(ctypes.c_int)]
    xrandr.XRRGetScreenResourcesCurrent.restype = ctypes.POINTER(_ScreenResources)
    xrandr.XRRGetScreenResourcesCurrent.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    return x11, xrandr


def set_monitors(display, monitors):
    """Makes `monitors`, a list of (name, x, y, width, height) in X
    coordinates, the display's monitors, the first one primary; it takes the
    screen's one output, so the output's own whole-screen monitor goes.
    Returns the monitors the server then reports, as (x, y, width, height)."""
    x11, xrandr = _libraries()
    dpy = x11.XOpenDisplay(display.encode())
    if not dpy:
        raise RuntimeError("cannot open display " + display)
    try:
        root = x11.XDefaultRootWindow(dpy)
        resources = xrandr.XRRGetScreenResourcesCurrent(dpy, root)
        output = (ctypes.c_ulong * 1)(resources.contents.outputs[0])
        for index, (name, x, y, width, height) in enumerate(monitors):
            monitor = xrandr.XRRAllocateMonitor(dpy, 0)
            monitor.contents.name = x11.XInternAtom(dpy, name.encode(), 0)
            monitor.contents.primary = int(index == 0)
            monitor.contents.automatic = 0
            monitor.contents.x, monitor.contents.y = x, y
            monitor.contents.width, monitor.contents.height = width, height
            # About 96 dots per inch.
            monitor.contents.mwidth, monitor.contents.mheight = width * 254 // 960, height * 254 // 960
            if index == 0:
                monitor.contents.noutput = 1
                monitor.contents.outputs = output
            xrandr.XRRSetMonitor(dpy, root, monitor)
        x11.XSync(dpy, 0)
        count = ctypes.c_int()
        found = xrandr.XRRGetMonitors(dpy, root, 0, ctypes.byref(count))
        return [(found[i].x, found[i].y, found[i].width, found[i].height)
                for i in range(count.value)]
    finally:
        x11.XCloseDisplay(dpy)
