#!/usr/bin/env python3
"""The page's buttons in headless Chromium: each draws an icon of its own, whatever fonts the
machine has, and names itself in Lithuanian and English; filming lights the film button red
with a blinking dot; a button reached by Tab shows a ring, one clicked does not; and a button
clicked while the program runs does not take the program's keys, which still reach it.

Usage: web_buttons_test.py SITE_DIR REPLAY_TOOL"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_session import (ISOLATING, Expected, fail, replay_first_picture,  # noqa: E402
                             require_tools, run_on_hosts, wait_until)
from selenium.webdriver.common.keys import Keys  # noqa: E402

BUTTONS = ["screenshot", "film", "pace", "record", "play", "share", "fullscreen", "keys"]
RING = (255, 255, 85)
# An icon is more than a stray dot or two of the button's colour.
ICON_PIXELS = 10


class Shot:
    """The page's screenshot, read in rectangles of CSS pixels (the browser draws one device
    pixel to each) as rows of RGB triples."""

    def __init__(self, page):
        self.page = page
        self.png = page.driver.get_screenshot_as_png()

    def area(self, left, top, width, height):
        geometry = f"{width}x{height}+{left}+{top}"
        raw = subprocess.run(["convert", "png:-", "-crop", geometry, "+repage", "-depth", "8",
                              "rgb:-"], input=self.png, capture_output=True, check=True).stdout
        if len(raw) != width * height * 3:
            fail(f"the screenshot holds no area {geometry}")
        return [[tuple(raw[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
                for y in range(height)]

    def button(self, name, margin=0):
        """The button's pixels inside its border, or with a margin around its border box."""
        left, top, width, height = self.page.script(
            "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];", name)
        inset = 1 if margin == 0 else -margin
        # The border box starts part way into a pixel where the gaps between buttons are
        # fractional: the rectangle is taken by whole pixels inside it.
        x, y = int(left + 0.999) + inset, int(top + 0.999) + inset
        return self.area(x, y, int(left + width) - inset - x, int(top + height) - inset - y)


def close(a, b):
    return all(abs(p - q) <= 3 for p, q in zip(a, b))


def drawn_colour(page, name):
    """The button's text colour as it shows on the black page through the button's opacity."""
    colour, opacity = page.script(
        "const s = getComputedStyle(document.getElementById(arguments[0]));"
        "return [s.color.match(/\\d+/g).map(Number), Number(s.opacity)];", name)
    return tuple(round(channel * opacity) for channel in colour)


def icon(rows, colour):
    """Where the icon's pixels lie, from the corner of the smallest box around them."""
    points = [(x, y) for y, row in enumerate(rows) for x, pixel in enumerate(row)
              if close(pixel, colour)]
    if not points:
        return frozenset()
    left, top = min(x for x, _ in points), min(y for _, y in points)
    return frozenset((x - left, y - top) for x, y in points)


def ring_pixels(shot, name):
    """The pixels of the ring's colour in the margin around the button's border box."""
    rows = shot.button(name, margin=3)
    return sum(close(pixel, RING) for row in rows for pixel in row)


def markup(page):
    """Each button holds an SVG, hidden from assistive technology and not focusable, and no
    visible text; its label has a Lithuanian and an English part."""
    for name in BUTTONS:
        found = page.script("""
            const b = document.getElementById(arguments[0]);
            const svg = b.querySelector('svg');
            const texts = [...b.childNodes].filter(n => n.nodeType === Node.TEXT_NODE)
                .map(n => n.textContent.trim()).filter(t => t !== '');
            return {svg: !!svg, hidden: svg && svg.getAttribute('aria-hidden'),
                    focusable: svg && svg.getAttribute('focusable'),
                    texts, label: b.getAttribute('aria-label')};""", name)
        if not found["svg"]:
            fail(f"the {name} button holds no SVG")
        if (found["hidden"], found["focusable"]) != ("true", "false"):
            fail(f"the {name} button's SVG is aria-hidden={found['hidden']!r}, "
                 f"focusable={found['focusable']!r}")
        if found["texts"]:
            fail(f"the {name} button holds the text {found['texts']}")
        parts = (found["label"] or "").split(" / ")
        if len(parts) != 2 or not all(part.strip() for part in parts):
            fail(f"the {name} button's label {found['label']!r} is not Lithuanian / English")


def icons_draw(page):
    """Every icon draws in the button's colour, and no two are alike."""
    shot = Shot(page)
    icons = {}
    for name in BUTTONS:
        icons[name] = icon(shot.button(name), drawn_colour(page, name))
        if len(icons[name]) <= ICON_PIXELS:
            fail(f"the {name} button shows {len(icons[name])} pixels of its colour")
    for i, first in enumerate(BUTTONS):
        for second in BUTTONS[i + 1:]:
            if icons[first] == icons[second]:
                fail(f"the {first} and {second} buttons show the same icon")


def filming_look(page, work):
    """While filming, the film button is red and a dot beside the icon blinks."""
    red = (255, 85, 85)

    def dot_pixels():
        shot = Shot(page)
        right = page.script("const b = document.getElementById('film');"
                            "return b.querySelector('svg').getBoundingClientRect().right -"
                            "       b.getBoundingClientRect().left;")
        rows = shot.button("film")
        return sum(close(pixel, red) for row in rows for pixel in row[int(right):])

    page.keys(Keys.F9)
    wait_until(lambda: page.script(
        "return document.getElementById('film').getAttribute('aria-pressed') === 'true'"),
        "the film button pressed", 10)
    if len(icon(Shot(page).button("film"), red)) <= ICON_PIXELS:
        fail("the film button's icon is not red while filming")
    wait_until(lambda: dot_pixels() >= 4, "the filming dot shown", 10)
    wait_until(lambda: dot_pixels() == 0, "the filming dot blinking off", 10)
    page.download(os.path.join(work, "film"), "*.webm", lambda: page.keys(Keys.F9))


def keys_past_clicked_button(page, expected):
    """The pace button, clicked during the colour cycling, keeps the focus; Enter and Space
    then go to the program (which passes over them), not to the button, and Esc stops the
    cycling."""
    page.driver.find_element("id", "pace").click()
    wait_until(lambda: page.script("return document.body.classList.contains('period')"),
               "the period pace after its button", 10)
    if page.script("return document.activeElement.id") != "pace":
        fail("the clicked pace button does not have the focus")
    page.point_at(639, 479)
    # One key at a time: the two together would switch the pace off and on again.
    for key, name in ((Keys.ENTER, "Enter"), (" ", "Space")):
        page.keys(key)
        if not page.script("return document.body.classList.contains('period')"):
            fail(f"{name} pressed the focused pace button")
    page.keys(Keys.ESCAPE)
    page.expect_screen(expected, "default", 639, 479)


def focus_ring(page):
    """After the program's end, Shift+Tab from the notice's button goes back through the bar,
    button by button: each shows the ring; a click on one shows none."""
    page.keys(Keys.ESCAPE)
    wait_until(lambda: "The program has ended" in page.notice(), "the program's end", 30)
    # One Shift+Tab to each: nothing else on the page, the hidden file input of the recordings
    # or the keypad's keys, is a tab stop between them.
    for name in reversed(BUTTONS):
        page.chord(Keys.SHIFT, Keys.TAB)
        wait_until(lambda: page.script("return document.activeElement.id") == name,
                   f"one Shift+Tab more to reach the {name} button", 10)
        shot = Shot(page)
        if ring_pixels(shot, name) < 40:
            fail(f"the {name} button reached by the keyboard shows no ring")
    page.driver.find_element("id", "pace").click()
    if page.script("return document.activeElement.id") != "pace":
        fail("the clicked pace button does not have the focus")
    if ring_pixels(Shot(page), "pace") != 0:
        fail("the clicked pace button shows a ring")


def buttons_checked(site, replay, browser=None, film=True):
    """The buttons' checks on the isolating host, in a Browser or one of the class given; the
    film button's look only where the browser films (film)."""
    work = tempfile.mkdtemp()
    expected = Expected(replay, work)
    expected.make(replay_first_picture() + "snap default.png\n")

    def check(page, server, host):
        page.find_screen_area()
        markup(page)
        icons_draw(page)
        page.point_at(639, 479)
        page.wait_for_screen(page.cycling, "colour cycling after the render")
        if film:
            filming_look(page, work)
        keys_past_clicked_button(page, expected)
        focus_ring(page)

    return run_on_hosts(site, work, [ISOLATING], check, browser)


def main():
    site, replay = sys.argv[1], sys.argv[2]
    require_tools("chromium", "chromedriver", "convert")
    return buttons_checked(site, replay)


if __name__ == "__main__":
    sys.exit(main())
