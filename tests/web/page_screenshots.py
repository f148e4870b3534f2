#!/usr/bin/env python3
"""Makes the pictures of the page in docs/: the first picture on a phone upright
(docs/phone-portrait.png) and on its side (docs/phone-landscape.png), with the keypad, and in
a small desktop window (docs/small-window.png), each as the browser shows it, in device
pixels. Run by scripts/screenshots.sh once the web edition is built.

Usage: page_screenshots.py SITE_DIR DOCS_DIR"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_session import Handheld, Server, require_tools  # noqa: E402

# Each picture: its file, the display (CSS pixels and device pixels to one) and whether it
# is a touch screen.
PICTURES = [
    ("phone-portrait.png", (390, 844, 3), True),
    ("phone-landscape.png", (844, 390, 3), True),
    ("small-window.png", (500, 400, 1), False),
]


def picture(work, server, display, touch):
    """The page's screenshot once the first picture is rendered and its colours stopped."""
    page = Handheld(work)
    try:
        page.emulate(*display, touch=touch)
        page.open(server.url)
        page.find_canvas()
        page.wait_for_screen(page.cycling, "colour cycling after the render")
        if touch:
            page.tap(639, 479)
        else:
            page.click_at(639, 479)
        page.wait_for_screen(lambda: page.pixel(480, 230) == (255, 255, 255),
                             "the colours stopped")
        return page.driver.get_screenshot_as_png()
    finally:
        page.close()


def main():
    site, docs = sys.argv[1], sys.argv[2]
    require_tools("chromium", "chromedriver", "convert")
    work = tempfile.mkdtemp()
    server = Server(site)
    try:
        for name, display, touch in PICTURES:
            path = os.path.join(docs, name)
            # No time stamps in the files, so that the same page gives the same bytes.
            subprocess.run(["convert", "png:-", "-strip", "-define",
                            "png:exclude-chunks=date,time", path],
                           input=picture(work, server, display, touch), check=True)
            print(f"wrote {path}")
    finally:
        server.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
