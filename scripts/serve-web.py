#!/usr/bin/env python3
"""Serves the browser edition's site on 127.0.0.1 until interrupted, with the headers that
isolate the page from other origins, which its threads need; --plain leaves them out, as a
plain static host would; --no-service-worker also refuses the page's service worker, as a host
where the page cannot isolate itself either (it then runs without threads). Prints the page's
URL on a line of its own once it listens.

Usage: serve-web.py SITE_DIR [--port N] [--plain [--no-service-worker]]   (port 0: any free port)
"""
import argparse
import functools
import http.server
import sys

SERVICE_WORKER = "/isolation.js"
ISOLATION_HEADERS = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
    }

    def __init__(self, *args, isolated, service_worker, **kwargs):
        self.isolated = isolated
        self.service_worker = service_worker
        super().__init__(*args, **kwargs)

    def send_head(self):
        if not self.service_worker and self.path.split("?")[0] == SERVICE_WORKER:
            self.send_error(404)
            return None
        return super().send_head()

    def end_headers(self):
        # Every start of the page takes the files as they are now.
        self.send_header("Cache-Control", "no-cache")
        if self.isolated:
            for name, value in ISOLATION_HEADERS.items():
                self.send_header(name, value)
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8640)
    parser.add_argument("--plain", action="store_true", help="no isolation headers")
    parser.add_argument("--no-service-worker", action="store_true",
                        help="no isolation through the page's service worker either")
    options = parser.parse_args()
    handler = functools.partial(SiteHandler, directory=options.site,
                                isolated=not options.plain,
                                service_worker=not options.no_service_worker)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler)
    print(f"http://127.0.0.1:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
