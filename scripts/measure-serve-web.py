#!/usr/bin/python3
"""Measures how the page's server answers a burst: it serves a folder with one small page on a
free port and sends REQUESTS requests, PARALLEL at a time, each on a connection of its own, as
a browser opening the page does. Prints how many were answered, the median and the worst time
from connecting to the answer's last byte, and how many took a second or more (the time a
client waits before it tries a connection again that the server had no room for), and the
time of the whole burst.

Usage: scripts/measure-serve-web.py [REQUESTS [PARALLEL [SERVER]]]   (default 500, 50 and
scripts/serve-web.py)"""
import concurrent.futures
import http.client
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def fetch(port):
    """The seconds one request takes on a fresh connection, or None where it got no answer."""
    start = time.monotonic()
    try:
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
        connection.request("GET", "/index.html")
        connection.getresponse().read()
        connection.close()
    except OSError:
        return None
    return time.monotonic() - start


def main():
    requests = int(sys.argv[1]) if len(sys.argv) > 1 else 500
    parallel = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    server = sys.argv[3] if len(sys.argv) > 3 else os.path.join(ROOT, "scripts", "serve-web.py")
    with tempfile.TemporaryDirectory() as site:
        with open(os.path.join(site, "index.html"), "w") as page:
            page.write("<!DOCTYPE html>\n<title>x</title>\n" + "<p>text</p>\n" * 100)
        process = subprocess.Popen([sys.executable, server, site, "--port", "0"],
                                   stdout=subprocess.PIPE, text=True)
        try:
            port = int(process.stdout.readline().strip().rsplit(":", 1)[1].rstrip("/"))
            start = time.monotonic()
            with concurrent.futures.ThreadPoolExecutor(parallel) as pool:
                times = list(pool.map(lambda _: fetch(port), range(requests)))
            total = time.monotonic() - start
        finally:
            process.terminate()
            process.wait()
    answered = [t for t in times if t is not None]
    print(f"{len(answered)} of {requests} answered, {parallel} at a time: "
          f"median {statistics.median(answered) * 1000:.1f} ms, "
          f"worst {max(answered) * 1000:.0f} ms, "
          f"{sum(t >= 1 for t in answered)} took a second or more; all in {total:.2f} s")
    return 0 if len(answered) == requests else 1


if __name__ == "__main__":
    sys.exit(main())
