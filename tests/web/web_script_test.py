"""scripts/web as a user runs it: it builds the site, prints one address on
127.0.0.1, serves every file of the site there (the module as
application/wasm), listens nowhere else, and Ctrl+C stops it with exit
code 0."""

import os
import re
import signal
import subprocess
import sys
import urllib.request

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def main():
    process = subprocess.Popen([os.path.join(ROOT, "scripts", "web")], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True, process_group=0)
    try:
        url = None
        for line in process.stdout:
            found = re.search(r"Open (http://127\.0\.0\.1:(\d+)/) in a web browser", line)
            if found:
                url, port = found.group(1), found.group(2)
                break
        if url is None:
            print("FAIL: no address printed")
            return 1
        for name, kind in (("", "text/html"), ("lettersum.wasm", "application/wasm"),
                           ("sw.js", "text/javascript"),
                           ("manifest.webmanifest", "application/manifest+json")):
            with urllib.request.urlopen(url + name, timeout=10) as answer:
                if answer.status != 200 or not answer.headers["Content-Type"].startswith(kind):
                    print("FAIL: %s answered %s %s" % (name, answer.status,
                                                       answer.headers["Content-Type"]))
                    return 1
        listening = subprocess.run(["ss", "-Htln", "sport = :%s" % port], capture_output=True,
                                   text=True).stdout.split()
        if [a for a in listening if ":" + port in a and not a.startswith("127.0.0.1:")]:
            print("FAIL: listens beyond 127.0.0.1: %r" % listening)
            return 1
        os.killpg(process.pid, signal.SIGINT)
        code = process.wait(timeout=10)
        if code != 0:
            print("FAIL: Ctrl+C ended it with %d" % code)
            return 1
        print("ok: %s served the site and stopped on Ctrl+C" % url)
        return 0
    finally:
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


if __name__ == "__main__":
    sys.exit(main())
