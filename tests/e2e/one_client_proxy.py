"""A display that lets one client in and turns the next ones away.

X11: listens as display :N (the abstract socket "/tmp/.X11-unix/XN", which
libxcb tries first, so no file is made) and relays to the X server of the
given display number. Wayland (or any Unix socket): listens on LISTEN_PATH
and relays to SERVER_PATH. With ADMIT 0 every connection is closed at once.

The first ADMIT clients (1 by default) are relayed to the real server; every
later connection is closed at once. Prints the display number, or the path,
on the first line of standard output when it is listening; runs until
killed.

Usage: one_client_proxy.py [--admit N] x11 SERVER_DISPLAY_NUMBER
       one_client_proxy.py [--admit N] unix LISTEN_PATH SERVER_PATH
"""

import array
import os
import selectors
import socket
import sys


def listen_on_free_display():
    for number in range(200, 400):
        sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            sock.bind("\0/tmp/.X11-unix/X%d" % number)
        except OSError:
            sock.close()
            continue
        # A file socket of that number would be found too: leave it alone.
        if os.path.exists("/tmp/.X11-unix/X%d" % number):
            sock.close()
            continue
        sock.listen(8)
        return number, sock
    raise SystemExit("no free display number")


def listen_on_path(path):
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    sock.bind(path)
    sock.listen(8)
    return sock


def main():
    arguments = sys.argv[1:]
    admit = 1
    if arguments[0] == "--admit":
        admit = int(arguments[1])
        arguments = arguments[2:]
    if arguments[0] == "x11":
        server_path = "/tmp/.X11-unix/X%s" % arguments[1]
        number, listener = listen_on_free_display()
        print(number, flush=True)
    else:
        listener = listen_on_path(arguments[1])
        server_path = arguments[2]
        print(arguments[1], flush=True)

    selector = selectors.DefaultSelector()
    selector.register(listener, selectors.EVENT_READ)
    peers = {}
    admitted = 0
    while True:
        for key, _ in selector.select():
            sock = key.fileobj
            if sock is listener:
                client, _ = listener.accept()
                if admitted >= admit:
                    client.close()
                    continue
                admitted += 1
                server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                server.connect(server_path)
                peers[client] = server
                peers[server] = client
                selector.register(client, selectors.EVENT_READ)
                selector.register(server, selectors.EVENT_READ)
                continue
            # File descriptors travel too: Wayland clients send buffers so.
            data, ancillary, _, _ = sock.recvmsg(65536, socket.CMSG_SPACE(64 * 4))
            other = peers.get(sock)
            if not data or other is None:
                for end in (sock, other):
                    if end is not None and end in peers:
                        selector.unregister(end)
                        del peers[end]
                        end.close()
                continue
            other.sendmsg([data], ancillary)
            for level, kind, fds in ancillary:
                if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
                    for fd in array.array("i", fds[:len(fds) - len(fds) % 4]):
                        os.close(fd)


if __name__ == "__main__":
    main()
