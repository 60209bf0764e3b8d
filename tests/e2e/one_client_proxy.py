"""A display that lets one client in and turns the next ones away.

Listens as X display :N (the abstract socket "/tmp/.X11-unix/XN", which
libxcb tries first, so no file is made), relays the first client to the real
server's socket and closes every later connection at once. Prints N on the
first line of standard output when it is listening; runs until killed.

Usage: one_client_proxy.py SERVER_DISPLAY_NUMBER
"""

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


def main():
    server_path = "/tmp/.X11-unix/X%s" % sys.argv[1]
    number, listener = listen_on_free_display()
    print(number, flush=True)

    selector = selectors.DefaultSelector()
    selector.register(listener, selectors.EVENT_READ)
    peers = {}
    admitted = False
    while True:
        for key, _ in selector.select():
            sock = key.fileobj
            if sock is listener:
                client, _ = listener.accept()
                if admitted:
                    client.close()
                    continue
                admitted = True
                server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                server.connect(server_path)
                peers[client] = server
                peers[server] = client
                selector.register(client, selectors.EVENT_READ)
                selector.register(server, selectors.EVENT_READ)
                continue
            data = sock.recv(65536)
            other = peers.get(sock)
            if not data or other is None:
                for end in (sock, other):
                    if end is not None and end in peers:
                        selector.unregister(end)
                        del peers[end]
                        end.close()
                continue
            other.sendall(data)


if __name__ == "__main__":
    main()
