#!/usr/bin/env python3
"""The page's server (scripts/serve-web.py) under requests no browser sends: every request
answered with a status line (files with the isolation headers, or none on a plain host, and
with their types; the service worker refused where the host has none; missing files, folders
without index.html, NULs, malformed paths and request lines, ".." above the site and symbolic
links out of it refused), half-sent requests cut off by the time limit, aborted connections
leaving nothing on standard error, bursts of connections all answered, and a port in use
refused with one line.

usage: serve_web_test.py SOURCE_ROOT"""
import concurrent.futures
import os
import re
import select
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest

SERVER = None  # scripts/serve-web.py of the source tree, from the command line
TIMEOUT = 1  # the server's time limit for a request's headers in these tests
ISOLATION = {"cross-origin-opener-policy": "same-origin",
             "cross-origin-embedder-policy": "require-corp"}
PAGE = b"<!DOCTYPE html>\n<title>page</title>\n"
BIG = b"\0asm" + bytes(16 << 20)


def make_site(work):
    """A site with a page, a script, a module, a folder with and one without index.html, and
    symbolic links into it and out of it; beside it, a file that must never be served."""
    site = os.path.join(work, "site")
    for folder in ("sub", "empty"):
        os.makedirs(os.path.join(site, folder))
    files = {"index.html": PAGE, "page.js": b"let x = 1;\n", "viewer.wasm": b"\0asm\1\0\0\0",
             "isolation.js": b"// worker\n", "big.wasm": BIG, "sub/index.html": b"sub\n", "empty/note.txt": b"note\n"}
    for name, content in files.items():
        with open(os.path.join(site, name), "wb") as f:
            f.write(content)
    with open(os.path.join(work, "secret.txt"), "wb") as f:
        f.write(b"secret\n")
    os.symlink(os.path.join(work, "secret.txt"), os.path.join(site, "out.txt"))
    os.symlink(work, os.path.join(site, "outside"))
    os.symlink("index.html", os.path.join(site, "same.html"))
    return site


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """serve-web.py on a free port, its standard error kept in a file."""

    def __init__(self, site, *options):
        self.errors = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen(
            [sys.executable, SERVER, site, "--port", "0", "--timeout", str(TIMEOUT), *options],
            stdout=subprocess.PIPE, stderr=self.errors, text=True)
        url = self.process.stdout.readline().strip()
        match = re.fullmatch(r"http://127\.0\.0\.1:(\d+)/", url)
        if not match:
            self.close()
            raise AssertionError(f"the server did not start: {url!r}, {self.stderr()!r}")
        self.port = int(match.group(1))

    def connect(self):
        return socket.create_connection(("127.0.0.1", self.port), timeout=10)

    def threads(self):
        return len(os.listdir(f"/proc/{self.process.pid}/task"))

    def wait_for_idle(self):
        """Waits until the server has no connection's thread left, only its own."""
        deadline = time.monotonic() + 10
        while self.threads() > 1:
            if time.monotonic() > deadline:
                raise AssertionError(f"the server still holds {self.threads() - 1} connections")
            time.sleep(0.05)

    def stderr(self):
        self.errors.seek(0)
        return self.errors.read()

    def close(self):
        self.process.terminate()
        self.process.wait()
        self.process.stdout.close()
        self.errors.close()


def exchange(server, request):
    """Sends the raw request and reads the answer until the server closes the connection."""
    with server.connect() as connection:
        connection.sendall(request)
        answer = b""
        while chunk := connection.recv(65536):
            answer += chunk
    return answer


def parse(answer):
    """The status, the headers (names in lower case) and the body of an answer."""
    head, _, body = answer.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    match = re.fullmatch(r"HTTP/1\.[01] (\d{3}) .*", lines[0])
    if not match:
        raise AssertionError(f"no status line: {answer[:80]!r}")
    headers = dict(line.split(": ", 1) for line in lines[1:])
    return int(match.group(1)), {k.lower(): v for k, v in headers.items()}, body


class Answers(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.site = make_site(self.work.name)
        self.server = Server(self.site)

    def tearDown(self):
        self.server.close()
        self.work.cleanup()

    def test_every_request_gets_a_status_line(self):
        # The request line, the answer's status, and the body a file's answer brings.
        cases = [
            (b"GET / HTTP/1.1", 200, PAGE),
            (b"GET /index.html HTTP/1.1", 200, PAGE),
            (b"GET /index.html?v=%00 HTTP/1.1", 200, PAGE),
            (b"GET /sub/../index.html HTTP/1.1", 200, PAGE),
            (b"GET /%69ndex.html HTTP/1.1", 200, PAGE),
            (b"GET /same.html HTTP/1.1", 200, PAGE),
            (b"GET /sub/ HTTP/1.1", 200, b"sub\n"),
            (b"GET /sub HTTP/1.1", 301, None),
            (b"GET /empty/ HTTP/1.1", 404, None),
            (b"GET /missing.html HTTP/1.1", 404, None),
            (b"GET /index.html/ HTTP/1.1", 404, None),
            (b"GET /out.txt HTTP/1.1", 404, None),
            (b"GET /outside/secret.txt HTTP/1.1", 404, None),
            (b"GET /index.html%00.png HTTP/1.1", 400, None),
            (b"GET /index.html\0.png HTTP/1.1", 400, None),
            (b"GET /../secret.txt HTTP/1.1", 400, None),
            (b"GET /%2e%2e/secret.txt HTTP/1.1", 400, None),
            (b"GET /sub/../../secret.txt HTTP/1.1", 400, None),
            (b"GET /%zz HTTP/1.1", 400, None),
            (b"GET /index.html% HTTP/1.1", 400, None),
            (b"GET /%ff HTTP/1.1", 400, None),
            (b"GET /\xc3\xadndex.html HTTP/1.1", 400, None),
            (b"GET index.html HTTP/1.1", 400, None),
            (b"GET * HTTP/1.1", 400, None),
            (b"GET /index.html", 400, None),
            (b"GET /index.html HTTP/x", 400, None),
            (b"GET /a b HTTP/1.1", 400, None),
            (b"GARBAGE", 400, None),
            (b"BREW /index.html HTTP/1.1", 501, None),
        ]
        for line, status, body in cases:
            with self.subTest(line):
                answer = exchange(self.server,
                                  line + b"\r\nHost: x\r\nConnection: close\r\n\r\n")
                got, headers, got_body = parse(answer)
                self.assertEqual(got, status, answer[:200])
                if body is not None:
                    self.assertEqual(got_body, body)
                    for name, value in ISOLATION.items():
                        self.assertEqual(headers.get(name), value)
        self.assertEqual(self.server.stderr(), "")

    def test_files_keep_their_types(self):
        for path, kind in [("/index.html", "text/html"), ("/page.js", "text/javascript"),
                           ("/viewer.wasm", "application/wasm")]:
            with self.subTest(path):
                request = f"HEAD {path} HTTP/1.1\r\nHost: x\r\n\r\n".encode()
                status, headers, body = parse(exchange(self.server, request))
                self.assertEqual((status, headers.get("content-type"), body), (200, kind, b""))

    def test_half_sent_requests_are_cut_off(self):
        # Connections that send nothing, part of a request line, or headers without their end;
        # a dozen of each, all held at once, and one that sends a byte now and then.
        parts = [b"", b"GET /index.ht", b"GET /index.html HTTP/1.1\r\nHost: x\r\n"]
        connections = []
        for part in parts * 12:
            connections.append(self.server.connect())
            self.addCleanup(connections[-1].close)
            connections[-1].sendall(part)
        trickle = self.server.connect()
        self.addCleanup(trickle.close)
        trickle.sendall(b"GET /index.html HTTP/1.1\r\nX-Slow: ")
        deadline = time.monotonic() + 10
        while not select.select([trickle], [], [], 0.2)[0]:
            if time.monotonic() > deadline:
                self.fail("a header sent a byte at a time for 10 s was never cut off")
            try:
                trickle.sendall(b"a")
            except (BrokenPipeError, ConnectionResetError):
                break
        for connection in connections + [trickle]:
            try:
                self.assertEqual(connection.recv(65536), b"", "a half-sent request was answered")
            except ConnectionResetError:
                pass
            except TimeoutError:
                self.fail("a half-sent request was still open after 10 s")
        self.server.wait_for_idle()
        status, _, body = parse(exchange(self.server, b"GET / HTTP/1.0\r\n\r\n"))
        self.assertEqual((status, body), (200, PAGE))
        self.assertEqual(self.server.stderr(), "")

    def test_aborted_connections_leave_no_trace(self):
        # Clients that ask for a large file and leave: some reset the connection, some close it.
        for reset in [True, False] * 10:
            connection = self.server.connect()
            connection.sendall(b"GET /big.wasm HTTP/1.1\r\nHost: x\r\n\r\n")
            connection.recv(1)
            if reset:
                connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                      struct.pack("ii", 1, 0))
            connection.close()
        self.server.wait_for_idle()
        self.assertEqual(self.server.stderr(), "")

    def test_bursts_are_all_answered(self):
        def fetch(_):
            return parse(exchange(self.server, b"GET / HTTP/1.0\r\n\r\n"))[0]
        with concurrent.futures.ThreadPoolExecutor(100) as pool:
            statuses = list(pool.map(fetch, range(500)))
        self.assertEqual(statuses, [200] * 500)


class Hosts(unittest.TestCase):
    def test_each_host_keeps_its_headers_and_service_worker(self):
        # The server's options, a path, the answer's status and whether it is isolated.
        cases = [((), "/index.html", 200, True), ((), "/isolation.js", 200, True),
                 (("--plain",), "/index.html", 200, False),
                 (("--plain",), "/isolation.js", 200, False),
                 (("--plain", "--no-service-worker"), "/index.html", 200, False),
                 (("--plain", "--no-service-worker"), "/isolation.js", 404, False),
                 (("--plain", "--no-service-worker"), "/%69solation.js", 404, False)]
        with tempfile.TemporaryDirectory() as work:
            site = make_site(work)
            for options, path, status, isolated in cases:
                with self.subTest(options=options, path=path):
                    server = Server(site, *options)
                    try:
                        request = f"GET {path} HTTP/1.0\r\n\r\n".encode()
                        got, headers, _ = parse(exchange(server, request))
                    finally:
                        server.close()
                    self.assertEqual(got, status)
                    for name, value in ISOLATION.items():
                        self.assertEqual(headers.get(name), value if isolated else None)


class Ports(unittest.TestCase):
    def run_server(self, *arguments):
        return subprocess.run([sys.executable, SERVER, *arguments], capture_output=True,
                              text=True, timeout=30)

    def test_a_port_in_use_is_refused_in_one_line(self):
        with tempfile.TemporaryDirectory() as site, socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            port = taken.getsockname()[1]
            for arguments in [[site, "--port", str(port)], ["--check", "--port", str(port)]]:
                with self.subTest(arguments[0]):
                    run = self.run_server(*arguments)
                    self.assertEqual(run.returncode, 2)
                    self.assertEqual(run.stdout, "")
                    match = re.fullmatch(rf"port {port} is in use; try --port (\d+)\n",
                                         run.stderr)
                    self.assertTrue(match, run.stderr)
                    with socket.socket() as suggested:
                        suggested.bind(("127.0.0.1", int(match.group(1))))

    def test_a_free_port_passes_the_check(self):
        run = self.run_server("--check", "--port", str(free_port()))
        self.assertEqual((run.returncode, run.stdout, run.stderr), (0, "", ""))

    def test_a_port_that_is_no_number_is_refused(self):
        for port in ["abc", "65536", "-1", "1e3", "80 "]:
            with self.subTest(port):
                run = self.run_server("--check", "--port", port)
                self.assertEqual(run.returncode, 2)
                self.assertIn("not a port number", run.stderr)


if __name__ == "__main__":
    SERVER = os.path.join(sys.argv.pop(1), "scripts", "serve-web.py")
    unittest.main()
