#!/usr/bin/env python3
"""The page's screenshot and period pace in headless Chromium. F12 and the button beside the
canvas download the screen as shown, an indexed PNG whose pixels are the replay tool's snap of
the same steps, and the title names the file; F10 and its button switch the period pace, kept
for the runs after: the first picture is still unfinished two seconds into its render, and F10
back to the full pace finishes it with the replay's pixels. Both with the viewer with threads
and the one without.

Usage: web_screenshot_pace_test.py SITE_DIR REPLAY_TOOL"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_session import (ISOLATING, WITHOUT_THREADS, Expected, fail, replay_first_picture,  # noqa: E402
                             require_tools, run_on_hosts, wait_until)
from selenium.webdriver.common.keys import Keys  # noqa: E402

PNG_COLOUR_TYPE = 25  # the byte of the header chunk that gives the colour type
INDEXED = 3


def screenshot(page, folder, trigger):
    """The screen the page downloads, as raw RGB, after checking it is an indexed PNG."""
    path = page.download(folder, "mandelbrot-*.png", trigger)
    with open(path, "rb") as f:
        png = f.read()
    if not png.startswith(b"\x89PNG\r\n\x1a\n") or png[PNG_COLOUR_TYPE] != INDEXED:
        fail(f"{path} is no indexed PNG")
    name = os.path.basename(path)
    wait_until(lambda: name in page.driver.title, f"the title to name {name}", 10)
    return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                          check=True).stdout


def first_picture(page, expected):
    page.point_at(639, 479)
    page.wait_for_screen(page.cycling, "colour cycling after the render")
    page.click_at(639, 479)
    page.expect_screen(expected, "default", 639, 479)


def screenshots(page, expected, work):
    first_picture(page, expected)
    by_key = screenshot(page, os.path.join(work, "f12"), lambda: page.keys(Keys.F12))
    if by_key != expected.rgb("default"):
        fail("the screenshot by F12 is not the replay's picture")
    button = page.driver.find_element("id", "screenshot")
    if screenshot(page, os.path.join(work, "button"), button.click) != expected.rgb("default"):
        fail("the screenshot by the button is not the replay's picture")


def period_pace(page, expected):
    """F10 during the cycling; the run started after it renders at the period pace."""
    page.keys(Keys.F10)
    wait_until(lambda: page.script("return document.body.classList.contains('period')") and
               "period pace" in page.driver.title, "the period pace shown", 10)
    page.keys(Keys.ESCAPE)
    wait_until(lambda: "The program has ended" in page.notice(), "the end after Esc", 30)
    page.driver.find_element("css selector", "#notice button").click()
    started = time.monotonic()
    page.find_screen_area()
    page.point_at(639, 479)
    # The first picture takes some 20 s at this pace: two seconds in, its lower rows are not
    # drawn yet.
    time.sleep(max(0.0, 2 - (time.monotonic() - started)))
    rgb = page.capture()
    bottom = slice(400 * 640 * 3, 470 * 640 * 3)
    if rgb[bottom] == expected.rgb("default")[bottom]:
        fail("the first picture's lower rows are drawn two seconds into a period-pace render")
    page.keys(Keys.F10)
    wait_until(lambda: not page.script("return document.body.classList.contains('period')"),
               "the full pace shown", 10)
    first_picture(page, expected)

    # The button switches the pace as the key does.
    button = page.driver.find_element("id", "pace")
    for period in (True, False):
        button.click()
        wait_until(lambda: page.script("return document.body.classList.contains('period')")
                   == period, f"the button's pace {'period' if period else 'full'}", 10)


def main():
    site, replay = sys.argv[1], sys.argv[2]
    require_tools("chromium", "chromedriver", "convert")
    work = tempfile.mkdtemp()
    expected = Expected(replay, work)
    expected.make(replay_first_picture() + "snap default.png\n")
    # The viewer with threads, and the one without, which a host that can neither send the
    # isolation headers nor run the page's service worker gets.
    def check(page, server, host):
        page.find_screen_area()
        screenshots(page, expected, os.path.join(work, host.replace(" ", "-")))
        period_pace(page, expected)

    return run_on_hosts(site, work, [ISOLATING, WITHOUT_THREADS], check)


if __name__ == "__main__":
    sys.exit(main())
