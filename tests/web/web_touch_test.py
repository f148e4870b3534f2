#!/usr/bin/env python3
"""The page on a phone and in a small window, in headless Chromium emulating the display
through the DevTools protocol: a whole zoom through the dialog by touch and the page's keypad
alone (a tap, a drag, the menu item, a field, the limit typed on the keypad, the mode,
"Vykdyk", the warning answered on the keypad) equals the replay tool's snaps of the same steps,
in the viewer with threads and in the one without; a finger held after a selection is the
right button, shown at the finger, and opens the menu for the selection; the page never
scrolls; upright and on its side the canvas and the keypad fit the phone's screen, side by side
or one below the other, the canvas the screen's whole width upright; the keypad's keys are big
enough for a finger and named as a replay script names them; a small desktop window shows the
whole screen, and its keypad, shown by its button, takes no focus from the keyboard.

Usage: web_touch_test.py SITE_DIR REPLAY_TOOL"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_session import (ISOLATING, PAD_KEYS, WITHOUT_THREADS, Expected, Failure,  # noqa: E402
                             Handheld, Server, fail, replay_click, replay_drag,
                             replay_first_picture, report, require_tools, wait_until)
from selenium.webdriver.common.keys import Keys  # noqa: E402

PORTRAIT = (390, 844, 3)
LANDSCAPE = (844, 390, 3)


def open_page(work, server, display, touch=True):
    page = Handheld(work)
    page.emulate(*display, touch=touch)
    page.open(server.url)
    page.find_canvas()
    return page


def rect_of(page, selector):
    return page.script("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height];", selector)


def inside(rect, width, height):
    left, top, w, h = rect
    return left >= -0.5 and top >= -0.5 and left + w <= width + 0.5 and top + h <= height + 0.5


def apart(a, b):
    return (a[0] + a[2] <= b[0] + 0.5 or b[0] + b[2] <= a[0] + 0.5 or
            a[1] + a[3] <= b[1] + 0.5 or b[1] + b[3] <= a[1] + 0.5)


def never_scrolled(page, after):
    offsets = page.script("return [scrollX, scrollY, document.scrollingElement.scrollLeft,"
                          " document.scrollingElement.scrollTop, visualViewport.pageLeft,"
                          " visualViewport.pageTop, visualViewport.scale]")
    if offsets != [0, 0, 0, 0, 0, 0, 1]:
        fail(f"after {after} the page has scrolled or zoomed: {offsets}")


def first_picture(page, expected, by_mouse=False):
    """The first picture, its colour cycling stopped by a tap in the corner, or a click."""
    page.wait_for_screen(page.cycling, "colour cycling after the render")
    if by_mouse:
        page.click_at(639, 479)
    else:
        page.tap(639, 479)
    page.expect_screen(expected, "default", 639, 479)


def zoom_by_touch(page, expected):
    """The zoom of web_page_test.py's restart_and_zoom, by fingers and the keypad."""
    first_picture(page, expected)
    page.swipe(100, 50, 400, 300)
    page.expect_screen(expected, "menu-zoom", 400, 300)
    never_scrolled(page, "a drag")
    page.tap(300, 188)
    page.expect_dialog(expected, 300, 188)
    page.tap(380, 172)
    page.pad("Backspace", "Backspace", "Backspace", "5", "0", "0")
    page.tap(270, 348)
    page.tap(200, 372)
    page.expect_screen(expected, "warning", 200, 372)
    page.pad("n")
    page.wait_for_screen(page.cycling, "colour cycling after the zoom")
    page.tap(639, 479)
    page.expect_screen(expected, "zoomed", 639, 479)
    never_scrolled(page, "the taps")


def held_after_selection(page, expected):
    """A selection, its menu closed by a tap beside it, then a finger held: the right button,
    which opens the menu for the selection while it is held; lifted, the choice is made and the
    program ends."""
    first_picture(page, expected)
    page.swipe(100, 50, 400, 300)
    page.expect_screen(expected, "menu-zoom", 400, 300)
    page.tap(600, 450)
    page.hold_at(200, 300)
    mark = rect_of(page, "#hold-mark")
    finger = page._at(200, 300)
    if abs(mark[0] + mark[2] / 2 - finger[0]) > 2 or abs(mark[1] + mark[3] / 2 - finger[1]) > 2:
        fail(f"the mark of the held finger is at {mark}, not around the finger at {finger}")
    page.expect_screen(expected, "held", 200, 300)
    page.touch_up()
    if page.held():
        fail("the mark of the held finger stays after it lifted")
    wait_until(lambda: "The program has ended" in page.notice(), "the program's end", 30)
    never_scrolled(page, "the held finger")


def fits(page, display, beside):
    """The canvas, the buttons and the keypad within the display, apart from each other; the
    keypad beside the canvas on its side, below it upright, where the canvas spans at least
    90 % of the width."""
    width, height, _ = display
    canvas = page.find_canvas()
    wait_until(lambda: page.script("return !document.getElementById('keypad').hidden"),
               "the keypad shown on a touch screen", 10)
    keypad, controls = rect_of(page, "#keypad"), rect_of(page, "#controls")
    for name, rect in (("canvas", canvas), ("keypad", keypad), ("buttons", controls)):
        if not inside(rect, width, height):
            fail(f"on {width} x {height} the {name} at {rect} is not all on the screen")
    if not apart(canvas, keypad) or not apart(canvas, controls):
        fail(f"on {width} x {height} the keypad {keypad} or the buttons {controls} cover the "
             f"canvas {canvas}")
    if beside and keypad[0] < canvas[0] + canvas[2] - 0.5:
        fail(f"on its side the keypad {keypad} is not beside the canvas {canvas}")
    if not beside:
        if keypad[1] < canvas[1] + canvas[3] - 0.5:
            fail(f"upright the keypad {keypad} is not below the canvas {canvas}")
        if canvas[2] < 0.9 * width:
            fail(f"upright the canvas spans {canvas[2]} of {width} CSS pixels")
    if page.script("return getComputedStyle(document.getElementById('screen')).touchAction")\
            != "none":
        fail("the canvas lets the browser take touches for itself")
    rendering = page.script(
        "return getComputedStyle(document.getElementById('screen')).imageRendering")
    if rendering not in ("pixelated", "crisp-edges"):
        fail(f"the canvas is drawn with image-rendering {rendering}, not its pixels sharp")
    keys = page.script("""
        return [...document.querySelectorAll('#keypad button')].map(b => {
          const r = b.getBoundingClientRect();
          return [b.dataset.key, r.width, r.height];
        });""")
    if [key for key, _, _ in keys] != PAD_KEYS:
        fail(f"the keypad's keys are {[key for key, _, _ in keys]}, expected {PAD_KEYS}")
    small = [(key, w, h) for key, w, h in keys if w < 44 or h < 44]
    if small:
        fail(f"keys smaller than 44 x 44 CSS pixels: {small}")
    never_scrolled(page, "placing the canvas")


def small_window(page, expected):
    """A 500 x 400 window without touch shows the whole screen, the buttons beside it and the
    keypad hidden, and takes the mouse on the screen scaled down; the keypad, shown by its
    button, moves the canvas aside; a key clicked on it takes no focus from the keyboard, whose
    keys still reach the program."""
    canvas = page.find_canvas()
    if not inside(canvas, 500, 400) or canvas[2] < 400:
        fail(f"in a 500 x 400 window the canvas is at {canvas}")
    if not apart(canvas, rect_of(page, "#controls")):
        fail("in a 500 x 400 window the buttons cover the canvas")
    if not page.script("return document.getElementById('keypad').hidden"):
        fail("the keypad shows without a touch screen")
    first_picture(page, expected, by_mouse=True)
    page.driver.find_element("id", "keys").click()
    wait_until(lambda: page.canvas_rect() != canvas, "the canvas to make room for the keypad", 10)
    canvas = page.find_canvas()
    if not inside(canvas, 500, 400) or not apart(canvas, rect_of(page, "#keypad")):
        fail(f"with the keypad shown the canvas is at {canvas}, the keypad at "
             f"{rect_of(page, '#keypad')}")
    # The click on the keypad's button took the program's pointer there.
    page.point_at(639, 479)
    page.expect_screen(expected, "default", 639, 479)
    page.driver.find_element("css selector", '#keypad [data-key="Esc"]').click()
    if page.script("return document.activeElement.closest('#keypad') !== null"):
        fail("a key clicked on the keypad took the focus")
    wait_until(lambda: "The program has ended" in page.notice(), "Esc on the keypad to end", 30)
    page.driver.find_element("css selector", "#notice button").click()
    page.find_canvas()
    page.point_at(639, 479)
    page.wait_for_screen(page.cycling, "colour cycling after the start again")
    page.keys(Keys.ESCAPE)
    page.expect_screen(expected, "default", 639, 479)


def main():
    site, replay = sys.argv[1], sys.argv[2]
    require_tools("chromium", "chromedriver", "convert")
    work = tempfile.mkdtemp()
    expected = Expected(replay, work)
    expected.make(replay_first_picture() + "snap default.png\n" + replay_drag(100, 50, 400, 300) +
                  "snap menu-zoom.png\n" + replay_click(300, 188) + "snap dialog.png\n" +
                  replay_click(380, 172) + "key Backspace\nkey Backspace\nkey Backspace\n" +
                  "type 500\n" + replay_click(270, 348) + replay_click(200, 372) +
                  "snap warning.png\nkey n\n" + replay_first_picture() + "snap zoomed.png\n")
    expected.make(replay_first_picture() + replay_drag(100, 50, 400, 300) +
                  replay_click(600, 450) + "move 200 300\npress right\nidle 10\nsnap held.png\n")
    runs = [
        (ISOLATING, "upright", lambda page: (fits(page, PORTRAIT, False),
                                             zoom_by_touch(page, expected)), PORTRAIT, True),
        (ISOLATING, "on its side", lambda page: (fits(page, LANDSCAPE, True),
                                                 held_after_selection(page, expected)),
         LANDSCAPE, True),
        (WITHOUT_THREADS, "upright", lambda page: zoom_by_touch(page, expected), PORTRAIT, True),
        (ISOLATING, "a small window", lambda page: small_window(page, expected), (500, 400, 1),
         False),
    ]
    for (host, (plain, service_worker)), what, check, display, touch in runs:
        server = Server(site, plain, service_worker)
        page = None
        try:
            page = open_page(work, server, display, touch)
            check(page)
        except Failure as failure:
            if page is None:
                print(f"FAIL ({host}, {what}): {failure}", file=sys.stderr)
                return 1
            return report(page, f"{host}, {what}", failure)
        finally:
            if page is not None:
                page.close()
            server.close()
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
