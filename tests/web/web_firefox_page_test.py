#!/usr/bin/env python3
"""The browser edition in headless Firefox, compared with the replay tool's snaps of the same
steps, as web_page_test.py holds it in Chromium: the first picture, taken without a click and
stopped by Esc, a drag's menu and the About box, the end by Esc, the start again without a
reload, and a zoom through the dialog (a typed iteration limit above 400, the warning answered,
XOR mode) with a resize during its render; then Ctrl+Break. On an isolating server, on a plain
host, where the page isolates itself through its service worker, and where it cannot, through
the viewer without threads.

Usage: web_firefox_page_test.py SITE_DIR REPLAY_TOOL"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_session import (ISOLATING, PLAIN, WITHOUT_THREADS, Expected, fail,  # noqa: E402
                             replay_click, replay_drag, replay_first_picture, run_on_hosts,
                             wait_until)
from firefox_session import FirefoxBrowser, require_firefox  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from web_page_test import (TITLE, break_key, expect_ended, first_picture,  # noqa: E402
                           restart_and_zoom)

# Firefox's window, as its driver sizes it, is all page, with no frame around it: one that shows
# the screen at scale 1 and has no room for a larger one.
WINDOW_AT_SCALE_1 = (800, 640)


def menu_and_about(page, expected):
    """The first picture; a drag's menu, its About box closed by a key; Esc ends the program."""
    if page.driver.title != TITLE:
        fail(f"the page's title is {page.driver.title!r}")
    if page.find_screen_area() != 2:
        fail(f"a 1500 x 1200 browser window shows the screen at scale {page.scale}, expected 2")
    first_picture(page, expected, stop_by_key=True)
    page.drag(100, 100, 300, 200)
    page.expect_screen(expected, "menu", 300, 200)
    page.click_at(296, 156)
    page.expect_screen(expected, "about", 296, 156)
    page.keys(" ")
    first_picture(page, expected)
    page.keys(Keys.ESCAPE)
    expect_ended(page, "Programa baigė darbą", "The program has ended")


def main():
    site, replay = sys.argv[1], sys.argv[2]
    require_firefox()
    work = tempfile.mkdtemp()
    expected = Expected(replay, work)
    expected.make(replay_first_picture() + "snap default.png\n" +
                  replay_drag(100, 100, 300, 200) + "snap menu.png\n" + replay_click(296, 156) +
                  "snap about.png\n")
    expected.make(replay_first_picture() + replay_drag(100, 50, 400, 300) +
                  "snap menu-zoom.png\n" + replay_click(300, 188) + "snap dialog.png\n" +
                  replay_click(380, 172) + "key Backspace\nkey Backspace\nkey Backspace\n" +
                  "type 500\n" +
                  replay_click(270, 348) + replay_click(200, 372) +
                  "snap warning.png\nkey n\n" + replay_first_picture() + "snap zoomed.png\n")

    def check(page, server, host):
        isolated = host != WITHOUT_THREADS[0]
        wait_until(lambda: page.script("return self.crossOriginIsolated") == isolated,
                   f"the page on the {host} to be {'' if isolated else 'not '}isolated")
        menu_and_about(page, expected)
        restart_and_zoom(page, expected, WINDOW_AT_SCALE_1)
        break_key(page)

    return run_on_hosts(site, work, [ISOLATING, PLAIN, WITHOUT_THREADS], check, FirefoxBrowser)


if __name__ == "__main__":
    sys.exit(main())
