#!/usr/bin/env python3
"""The page's buttons in headless Firefox, as web_buttons_test.py holds them in Chromium: each
draws an icon of its own with the fonts the machine has, none alike, and names itself in
Lithuanian and English; a button clicked while the program runs does not take the program's
keys, which still reach it; a button reached by Shift+Tab shows the ring, one clicked does not.

Usage: web_firefox_buttons_test.py SITE_DIR REPLAY_TOOL"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from firefox_session import FirefoxBrowser, require_firefox  # noqa: E402
from web_buttons_test import buttons_checked  # noqa: E402


def main():
    site, replay = sys.argv[1], sys.argv[2]
    require_firefox()
    # The film button's look ends by downloading the film, which the Firefox session cannot
    # wait for; it is held in Chromium.
    return buttons_checked(site, replay, FirefoxBrowser, film=False)


if __name__ == "__main__":
    sys.exit(main())
