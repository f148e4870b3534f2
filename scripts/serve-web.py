#!/usr/bin/env python3
"""Serves the browser edition's site on 127.0.0.1 until interrupted, with the headers that
isolate the page from other origins, which its threads need; --plain leaves them out, as a
plain static host would; --no-service-worker also refuses the page's service worker, as a host
where the page cannot isolate itself either (it then runs without threads). Prints the page's
URL on a line of its own once it listens. With --check it only tells whether it could listen on
the port, and exits.

Every request gets an answer with a status line: 400 for a path that is not one (not starting
with "/", bad percent-encoding, not UTF-8, a NUL, characters a request cannot hold, ".."
above the site's folder), 404 for what is not there, for a folder without index.html (folders
are never listed) and for a file whose real path, symbolic links followed, lies outside the
site's folder. A connection has --timeout seconds from its start for a request's line and
headers, however slowly they come. A client that goes away is not reported.

Usage: serve-web.py SITE_DIR [--port N] [--timeout SECONDS] [--plain [--no-service-worker]]
       serve-web.py --check [--port N]
(port 0: any free port; default 8640; timeout default 10 s.) Where the port is in use it says
so on one line, with a free port to try, and exits with status 2.
"""
import argparse
import errno
import functools
import http.server
import io
import math
import os
import re
import socket
import sys
import time
import urllib.parse

SERVICE_WORKER = "isolation.js"
ISOLATION_HEADERS = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
}
# What a request's target may hold: visible ASCII; anything else is sent percent-encoded.
TARGET_CHARACTERS = re.compile(r"[\x21-\x7e]+")
BAD_PERCENT = re.compile(r"%(?![0-9A-Fa-f]{2})")


class BadTarget(ValueError):
    pass


def site_segments(target):
    """The folders and file below the site's root that a request's target names, with whether
    it ends in a slash; dot segments resolved as in a URL. Raises BadTarget where the target is
    not a path, or its ".." segments climb above the root."""
    path = target.split("?", 1)[0].split("#", 1)[0]
    if not TARGET_CHARACTERS.fullmatch(target) or not path.startswith("/") or \
            BAD_PERCENT.search(path):
        raise BadTarget(target)
    try:
        decoded = urllib.parse.unquote_to_bytes(path).decode("utf-8")
    except UnicodeDecodeError:
        raise BadTarget(target) from None
    if "\0" in decoded:
        raise BadTarget(target)
    segments = []
    words = decoded.split("/")[1:]
    for word in words:
        if word == "..":
            if not segments:
                raise BadTarget(target)
            segments.pop()
        elif word not in ("", "."):
            segments.append(word)
    return segments, words[-1] in ("", ".", "..")


class HeaderDeadline(io.RawIOBase):
    """A connection's reading side, on which the wait for a request and the reading of its
    line and headers have one time limit together, not one a read: a client that sends a byte
    now and then is cut off too."""

    def __init__(self, connection, seconds):
        self.connection = connection
        self.seconds = seconds
        self.deadline = None

    def readable(self):
        return True

    def start(self):
        self.deadline = time.monotonic() + self.seconds

    def stop(self):
        self.deadline = None

    def readinto(self, buffer):
        if self.deadline is None:
            return self.connection.recv_into(buffer)
        left = self.deadline - time.monotonic()
        if left <= 0:
            raise TimeoutError("no whole request in time")
        self.connection.settimeout(left)
        try:
            return self.connection.recv_into(buffer)
        finally:
            self.connection.settimeout(self.seconds)


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
    }
    # HTTP/0.9 answers have no status line and no headers; such requests are refused.
    default_request_version = "HTTP/1.0"

    def __init__(self, *args, isolated, service_worker, timeout, **kwargs):
        self.isolated = isolated
        self.service_worker = service_worker
        self.timeout = timeout
        super().__init__(*args, **kwargs)

    def setup(self):
        super().setup()
        self.rfile.close()
        self.reader = HeaderDeadline(self.connection, self.timeout)
        self.rfile = io.BufferedReader(self.reader)

    def handle_one_request(self):
        self.reader.start()
        super().handle_one_request()

    def parse_request(self):
        if len(str(self.raw_requestline, "iso-8859-1").split()) == 2:
            self.command, self.requestline = None, ""
            self.request_version = self.default_request_version
            self.close_connection = True
            self.send_error(400, "No HTTP version")
            return False
        parsed = super().parse_request()
        self.reader.stop()
        return parsed

    def translate_path(self, path):
        segments, slash = site_segments(path)
        return os.path.join(self.directory, *segments) + ("/" if slash else "")

    def send_head(self):
        try:
            segments, _ = site_segments(self.path)
        except BadTarget:
            self.send_error(400, "Bad request path")
            return None
        if not self.service_worker and segments == [SERVICE_WORKER]:
            self.send_error(404)
            return None
        real = os.path.realpath(self.translate_path(self.path))
        if real != self.directory and not real.startswith(self.directory + os.sep):
            self.send_error(404)
            return None
        return super().send_head()

    def list_directory(self, path):
        self.send_error(404)
        return None

    def end_headers(self):
        # Every start of the page takes the files as they are now.
        self.send_header("Cache-Control", "no-cache")
        if self.isolated:
            for name, value in ISOLATION_HEADERS.items():
                self.send_header(name, value)
        super().end_headers()

    def log_message(self, *args):
        pass


class SiteServer(http.server.ThreadingHTTPServer):
    # A browser opens many connections at once; a short queue makes some wait for a retry.
    request_queue_size = socket.SOMAXCONN

    def handle_error(self, request, client_address):
        # A client that went away or stopped sending is no fault of the server's.
        if not isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
            super().handle_error(request, client_address)


def port_number(text):
    if not re.fullmatch(r"[0-9]{1,5}", text) or int(text) > 65535:
        raise argparse.ArgumentTypeError(f"not a port number: {text!r}")
    return int(text)


def seconds(text):
    value = float(text)
    if not (value > 0 and math.isfinite(value)):
        raise argparse.ArgumentTypeError(f"not a number of seconds above 0: {text!r}")
    return value


def listen(port, handler=None):
    return SiteServer(("127.0.0.1", port), handler)


def free_port_after(port):
    """The first of the next ports on which a server could listen, or "N" if none is."""
    for candidate in range(port + 1, min(port + 100, 65536)):
        try:
            listen(candidate).server_close()
            return str(candidate)
        except OSError:
            pass
    return "N"


def refusal(port, error):
    if error.errno == errno.EADDRINUSE:
        return f"port {port} is in use; try --port {free_port_after(port)}"
    return f"cannot listen on port {port}: {error.strerror}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site", nargs="?", help="the folder to serve")
    parser.add_argument("--port", type=port_number, default=8640,
                        help="the port to listen on, 0 for any free one (default 8640)")
    parser.add_argument("--timeout", type=seconds, default=10.0,
                        help="seconds a connection has for a request's line and headers "
                        "(default 10)")
    parser.add_argument("--plain", action="store_true", help="no isolation headers")
    parser.add_argument("--no-service-worker", action="store_true",
                        help="no isolation through the page's service worker either")
    parser.add_argument("--check", action="store_true",
                        help="only tell whether the port is free, and exit")
    options = parser.parse_args()
    if (options.site is None) != options.check:
        parser.error("give either SITE_DIR or --check")
    handler = None
    if options.site is not None:
        handler = functools.partial(SiteHandler, directory=os.path.realpath(options.site),
                                    isolated=not options.plain,
                                    service_worker=not options.no_service_worker,
                                    timeout=options.timeout)
    try:
        server = listen(options.port, handler)
    except OSError as error:
        print(refusal(options.port, error), file=sys.stderr)
        return 2
    if options.check:
        server.server_close()
        return 0
    print(f"http://127.0.0.1:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
