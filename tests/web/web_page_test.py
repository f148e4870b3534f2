#!/usr/bin/env python3
"""The browser edition in headless Chromium, compared with the replay tool's snaps of the same
steps: the first picture, a drag's outline, the menu, the About box, and a whole zoom through
the dialog (a typed iteration limit above 400, the warning answered, XOR mode) with the next
picture. The page takes the keys without a click, refuses the context menu, switches to full
screen and back by F11 and by its button; Esc ends the program and the page says so; the
program starts again without a reload; a resize during a render and a hidden tab lose
nothing; a high-density display keeps the pixels sharp; Ctrl+Break stops the program with
the break report; a browser without WebAssembly gets a plain message and one without its
SIMD the portable build; a host without the isolation headers shows the same pixels, and so
does one where the page cannot isolate itself either, through the viewer without threads, and
without SIMD through its portable build.

Usage: web_page_test.py SITE_DIR REPLAY_TOOL"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_session import (ISOLATING, PLAIN, WITHOUT_THREADS, Browser, Expected, fail,  # noqa: E402
                             replay_click, replay_drag, replay_first_picture, require_tools,
                             run_on_hosts, wait_until)
from selenium.webdriver.common.keys import Keys  # noqa: E402

TITLE = "Mandelbroto funkcijos atvaizdavimas"


def first_picture(page, expected, stop_by_key=False):
    """The first picture, its colour cycling stopped by a click or by Esc."""
    page.point_at(639, 479)
    page.wait_for_screen(page.cycling, "colour cycling after the render")
    if stop_by_key:
        page.keys(Keys.ESCAPE)
    else:
        page.click_at(639, 479)
    page.expect_screen(expected, "default", 639, 479)


def expect_ended(page, *texts):
    wait_until(lambda: all(text in page.notice() for text in texts),
               f"the page to say {texts}", 30)


def interaction(page, expected):
    """The picture, the pointer, a drag, the menu, the About box; Esc ends the program."""
    if page.driver.title != TITLE:
        fail(f"the page's title is {page.driver.title!r}")
    if page.find_screen_area() != 2:
        fail(f"a 1500 x 1200 browser window shows the screen at scale {page.scale}, expected 2")
    if page.script("return getComputedStyle(document.getElementById('screen')).cursor") != "none":
        fail("the system's pointer shows over the canvas")
    # The page takes the keys from the start, without a click.
    first_picture(page, expected, stop_by_key=True)
    if page.pixel(0, 0) != (0, 0, 0) or page.pixel(480, 230) != (255, 255, 255):
        fail("unexpected colours in the default picture")

    # The right button, before any selection, leaves the program waiting; the browser's
    # context menu does not open.
    page.script("addEventListener('contextmenu', e => window.menuRefused = e.defaultPrevented)")
    page.click_at(200, 300, "right")
    wait_until(lambda: page.script("return window.menuRefused === true"),
               "the context menu to be refused", 10)
    page.expect_screen(expected, "default", 200, 300)

    # F11 switches the page to full screen and back; the program never sees it.
    page.keys(Keys.F11)
    wait_until(lambda: page.script("return document.fullscreenElement !== null"),
               "full screen after F11", 10)
    page.keys(Keys.F11)
    wait_until(lambda: page.script("return document.fullscreenElement === null"),
               "the window again after F11", 10)
    # So does the button beside the canvas.
    button = page.driver.find_element("id", "fullscreen")
    button.click()
    wait_until(lambda: page.script("return document.fullscreenElement !== null"),
               "full screen after the button", 10)
    button.click()
    wait_until(lambda: page.script("return document.fullscreenElement === null"),
               "the window again after the button", 10)
    page.find_screen_area()
    page.point_at(639, 479)
    page.expect_screen(expected, "default", 639, 479)

    # The program's pointer, a white arrow with its tip at the mouse, over the black rows.
    page.point_at(300, 470)
    page.wait_for_screen(
        lambda: page.pixel(301, 472) == (255, 255, 255) and page.pixel(303, 478) == (
            255, 255, 255) and page.pixel(299, 472) == (0, 0, 0), "the pointer at (300, 470)")

    page.point_at(100, 100)
    page.press()
    page.point_at(300, 200)
    page.expect_screen(expected, "drag", 300, 200)
    page.release()
    page.expect_screen(expected, "menu", 300, 200)
    page.click_at(296, 156)
    page.expect_screen(expected, "about", 296, 156)

    # A key, taken by the page without a click on the canvas, closes the About box; the right
    # button opens no context menu and the next pass cycles again.
    page.keys(" ")
    page.point_at(639, 479)
    page.wait_for_screen(page.cycling, "colour cycling after the About box")
    page.click_at(639, 479)
    page.expect_screen(expected, "default", 639, 479)

    page.keys(Keys.ESCAPE)
    expect_ended(page, "Programa baigė darbą", "The program has ended")


def restart_and_zoom(page, expected, window=(1000, 800)):
    """Starting again without a reload; then a zoom through the dialog with a limit of 500,
    the warning answered "N", in XOR mode, and the picture drawn over the old one; during its
    render the browser window is resized to the size given, which shows the screen at scale 1."""
    page.script("window.startedOnce = true")
    page.driver.find_element("css selector", "#notice button").click()
    page.find_screen_area()
    first_picture(page, expected)
    if not page.script("return window.startedOnce === true"):
        fail("starting again reloaded the page")
    page.drag(100, 50, 400, 300)
    page.expect_screen(expected, "menu-zoom", 400, 300)
    page.click_at(300, 188)
    page.expect_dialog(expected, 300, 188)
    page.click_at(380, 172)
    page.keys(Keys.BACKSPACE, Keys.BACKSPACE, Keys.BACKSPACE, "500")
    page.click_at(270, 348)
    page.click_at(200, 372)
    page.expect_screen(expected, "warning", 200, 372)
    page.keys("n")
    # A resize during the render: the screen takes the new scale, the render goes on.
    page.driver.set_window_size(*window)
    if page.find_screen_area() != 1:
        fail(f"a {window[0]} x {window[1]} browser window shows the screen at scale "
             f"{page.scale}, expected 1")
    page.point_at(639, 479)
    page.wait_for_screen(page.cycling, "colour cycling after the zoom")
    page.click_at(639, 479)
    page.expect_screen(expected, "zoomed", 639, 479)


def hidden_tab(page, expected):
    """A hidden tab gets no animation frames, so the colour cycling pauses; shown again, it
    goes on and the program still takes the mouse."""
    page.point_at(639, 479)
    page.wait_for_screen(page.cycling, "colour cycling")
    page.script("""
        window.hiddenLog = {hidden: 0, drawnWhileHidden: 0};
        const draw = Module.drawImage;
        Module.drawImage = (...frame) => {
          if (document.hidden) hiddenLog.drawnWhileHidden++;
          draw(...frame);
        };
        document.addEventListener('visibilitychange', () => {
          if (document.hidden) hiddenLog.hidden++;
        });""")
    shown = page.driver.current_window_handle
    page.driver.switch_to.new_window("tab")
    page.driver.get("about:blank")
    # The blank tab shows a few animation frames of its own, time for the hidden one to draw.
    page.script("return new Promise(done => { let n = 0; const f = () => ++n < 30 ? "
                "requestAnimationFrame(f) : done(); requestAnimationFrame(f); })")
    page.driver.close()
    page.driver.switch_to.window(shown)
    log = page.script("return window.hiddenLog")
    if log["hidden"] == 0:
        fail("the page was not hidden behind the other tab")
    if log["drawnWhileHidden"] != 0:
        fail(f"the hidden page drew {log['drawnWhileHidden']} frames")
    page.wait_for_screen(page.cycling, "colour cycling after the tab was shown again")
    page.click_at(639, 479)
    page.expect_screen(expected, "default", 639, 479)


def without_webassembly(work, server):
    """A browser without WebAssembly gets a plain message. Chromium always has it, so the page
    is opened with it taken away before any of the page's scripts run."""
    page = Browser(work)
    try:
        page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                    {"source": "delete self.WebAssembly;"})
        page.open(server.url)
        wait_until(lambda: "WebAssembly" in page.notice() and "nevykdo" in page.notice(),
                   "the message for a browser without WebAssembly", 30)
    finally:
        page.close()


def without_simd(work, server, expected, viewer="mandelbrot-portable.js"):
    """A browser without WebAssembly SIMD gets the viewer built without it, with threads or
    without as the host lets it have them, and the same pixels. Chromium has SIMD, so the page
    is told otherwise before its scripts run."""
    page = Browser(work)
    try:
        page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                    {"source": "WebAssembly.validate = () => false;"})
        page.open(server.url)
        page.find_screen_area()
        if not page.script("return [...document.scripts].some(s => "
                           f"s.src.endsWith('/{viewer}'))"):
            fail(f"the page without SIMD did not load {viewer}")
        first_picture(page, expected)
    finally:
        page.close()


def high_density(work, server, expected):
    """On a display of 1.5 device pixels to the page's pixel, the whole scale is one of device
    pixels, so every screen pixel is still a sharp square."""
    page = Browser(work, ["--force-device-scale-factor=1.5"])
    try:
        page.open(server.url)
        if page.find_screen_area() != 3:
            fail(f"at 1.5 device pixels a page pixel the screen has scale {page.scale}, "
                 "expected 3")
        first_picture(page, expected)
    finally:
        page.close()


def break_key(page):
    """Ctrl+Break stops the program with the break report on the screen; a key ends it."""
    page.chord(Keys.CONTROL, Keys.PAUSE)
    # The closing prompt's pause flushes the keys typed before it is over: keep typing.
    def ended():
        page.keys(" ")
        return "Ctrl+Break" in page.notice()
    wait_until(ended, "the end after Ctrl+Break", 30)


def main():
    site, replay = sys.argv[1], sys.argv[2]
    require_tools("chromium", "chromedriver", "convert")
    work = tempfile.mkdtemp()
    expected = Expected(replay, work)
    expected.make(replay_first_picture() + "snap default.png\n" +
                  "move 100 100\npress left\nmove 300 200\nidle 10\nsnap drag.png\n" +
                  "release\nidle 10\nsnap menu.png\n" + replay_click(296, 156) +
                  "snap about.png\n")
    expected.make(replay_first_picture() + replay_drag(100, 50, 400, 300) +
                  "snap menu-zoom.png\n" + replay_click(300, 188) + "snap dialog.png\n" +
                  replay_click(380, 172) + "key Backspace\nkey Backspace\nkey Backspace\n" +
                  "type 500\n" + replay_click(270, 348) + replay_click(200, 372) +
                  "snap warning.png\nkey n\n" + replay_first_picture() + "snap zoomed.png\n")

    def check(page, server, host):
        if host == WITHOUT_THREADS[0]:
            # Without threads: the viewer built for that, on the page's own thread.
            wait_until(lambda: page.script("return [...document.scripts].some(s => "
                                           "s.src.endsWith('/mandelbrot-single-thread.js'))"),
                       "the page that cannot isolate itself to load the viewer without threads")
            if page.script("return self.crossOriginIsolated"):
                fail("the page isolated itself without its service worker")
            interaction(page, expected)
            restart_and_zoom(page, expected)
            break_key(page)
            without_simd(work, server, expected, "mandelbrot-single-thread-portable.js")
        elif host == PLAIN[0]:
            # The page isolates itself through its service worker, after one reload.
            wait_until(lambda: page.script("return self.crossOriginIsolated"),
                       "the page served without the headers to isolate itself")
            interaction(page, expected)
            restart_and_zoom(page, expected)
            break_key(page)
        else:
            if not page.script("return self.crossOriginIsolated"):
                fail("the page served with the isolation headers is not isolated")
            interaction(page, expected)
            page.driver.find_element("css selector", "#notice button").click()
            page.find_screen_area()
            hidden_tab(page, expected)
            without_webassembly(work, server)
            without_simd(work, server, expected)
            high_density(work, server, expected)

    return run_on_hosts(site, work, [ISOLATING, PLAIN, WITHOUT_THREADS], check)


if __name__ == "__main__":
    sys.exit(main())
