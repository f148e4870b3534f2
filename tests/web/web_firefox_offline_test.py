#!/usr/bin/env python3
"""The page without the network in headless Firefox, as web_offline_test.py holds it in
Chromium: after one visit, with the server stopped, the page opened again, and reloaded,
starts the program with its threads and draws the replay tool's first picture; and a build of
another id, served at the same address, drops the older build's cache. On an isolating server
and on a plain host, where the page's service worker isolates it.

Usage: web_firefox_offline_test.py SITE_DIR REPLAY_TOOL"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_session import (ISOLATING, PLAIN, Expected, replay_first_picture,  # noqa: E402
                             require_tools)
from firefox_session import FirefoxBrowser, require_firefox  # noqa: E402
from web_offline_test import offline_and_after  # noqa: E402


def main():
    site, replay = sys.argv[1], sys.argv[2]
    require_firefox()
    require_tools("identify")
    work = tempfile.mkdtemp()
    expected = Expected(replay, work)
    expected.make(replay_first_picture() + "snap default.png\n")
    for host, (plain, _) in (ISOLATING, PLAIN):
        if offline_and_after(site, work, expected, host, plain, FirefoxBrowser):
            return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
