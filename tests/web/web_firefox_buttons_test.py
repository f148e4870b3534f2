#!/usr/bin/env python3
"""The page's buttons in headless Firefox, as web_buttons_test.py holds them in Chromium: each
draws an icon of its own with the fonts the machine has, none alike, and names itself in
Lithuanian and English; a button clicked while the program runs does not take the program's
keys, which still reach it; a button reached by Shift+Tab shows the ring, one clicked does not.

Usage: web_firefox_buttons_test.py SITE_DIR REPLAY_TOOL"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_session import ISOLATING, Expected, replay_first_picture, run_on_hosts  # noqa: E402
from firefox_session import FirefoxBrowser, require_firefox  # noqa: E402
from web_buttons_test import focus_ring, icons_draw, keys_past_clicked_button, markup  # noqa: E402


def main():
    site, replay = sys.argv[1], sys.argv[2]
    require_firefox()
    work = tempfile.mkdtemp()
    expected = Expected(replay, work)
    expected.make(replay_first_picture() + "snap default.png\n")

    def check(page, server, host):
        page.find_screen_area()
        markup(page)
        icons_draw(page)
        page.point_at(639, 479)
        page.wait_for_screen(page.cycling, "colour cycling after the render")
        keys_past_clicked_button(page, expected)
        focus_ring(page)

    return run_on_hosts(site, work, [ISOLATING], check, FirefoxBrowser)


if __name__ == "__main__":
    sys.exit(main())
