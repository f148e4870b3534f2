#!/usr/bin/env python3
"""The page installable and kept for visits without the network, in headless Chromium: the
manifest it links is served with its fields, and its icons are PNG files of 192 and 512 pixels
whose pixels are whole squares of the program's icon; after one visit, with the server stopped,
the page reloaded at once, reloaded again, and opened again, starts the program and draws the
replay tool's first picture; and a build of another id, served at the same address, drops the
older build's cache. On an isolating server and on a plain host, where the page's service
worker isolates it, reloading the page once.

Usage: web_offline_test.py SITE_DIR REPLAY_TOOL"""
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_session import (ISOLATING, PLAIN, Browser, Expected, Failure, Server, fail,  # noqa: E402
                             replay_first_picture, report, require_tools, wait_until)
from web_page_test import TITLE, first_picture  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PROGRAM_ICONS = glob.glob(os.path.join(ROOT, "data", "icons", "hicolor", "*", "apps",
                                       "mandelbrot.png"))
WORKER = "isolation.js"
BUILD = re.compile(r"const BUILD = \"([0-9a-f]+)\";")


def served(server, path):
    with urllib.request.urlopen(urllib.parse.urljoin(server.url, path), timeout=10) as answer:
        return answer.headers.get_content_type(), answer.read()


def rgb_of(png):
    """Width, height and the RGB bytes of a PNG file's bytes, read by ImageMagick."""
    size = subprocess.run(["identify", "-format", "%w %h", "png:-"], input=png,
                          capture_output=True, check=True).stdout.split()
    rgb = subprocess.run(["convert", "png:-", "-depth", "8", "rgb:-"], input=png,
                         capture_output=True, check=True).stdout
    return int(size[0]), int(size[1]), rgb


def squares_of(icon, source):
    """Whether every pixel of the icon is a pixel of the source, scaled by a whole factor."""
    width, height, rgb = icon
    source_width, source_height, source_rgb = source
    if width % source_width or height % source_height:
        return False
    factor = width // source_width
    if height // source_height != factor:
        return False
    for y in range(height):
        for x in range(width):
            at = (y * width + x) * 3
            source_at = ((y // factor) * source_width + x // factor) * 3
            if rgb[at:at + 3] != source_rgb[source_at:source_at + 3]:
                return False
    return True


def check_manifest(page, server):
    link = page.script("const l = document.querySelector('link[rel=manifest]');"
                       "return l && l.getAttribute('href')")
    if not link:
        fail("the page links no manifest")
    if page.script("const m = document.querySelector('meta[name=theme-color]');"
                   "return m && m.content") != "#000000":
        fail("the page's theme colour is not black")
    kind, body = served(server, link)
    if kind != "application/manifest+json":
        fail(f"the manifest is served as {kind}")
    manifest = json.loads(body)
    wanted = {"name": TITLE, "start_url": "./", "background_color": "#000000",
              "theme_color": "#000000"}
    for field, value in wanted.items():
        if manifest.get(field) != value:
            fail(f"the manifest's {field} is {manifest.get(field)!r}, not {value!r}")
    if not manifest.get("short_name") or manifest.get("display") not in ("standalone",
                                                                          "fullscreen"):
        fail(f"the manifest has no short name or shows no app of its own: {manifest}")
    sources = [rgb_of(open(path, "rb").read()) for path in PROGRAM_ICONS]
    sizes = set()
    for icon in manifest.get("icons", []):
        kind, png = served(server, icon["src"])
        width, height, rgb = rgb_of(png)
        if kind != "image/png" or icon.get("sizes") != f"{width}x{height}":
            fail(f"the icon {icon} is served as {kind} of {width} x {height} pixels")
        if not any(squares_of((width, height, rgb), source) for source in sources):
            fail(f"the icon {icon['src']}'s pixels are no whole squares of the program's icon")
        sizes.add(width)
    if not {192, 512} <= sizes:
        fail(f"the manifest's icons are of {sorted(sizes)} pixels, not 192 and 512")


def caches(page):
    return page.driver.execute_async_script(
        "caches.keys().then(arguments[arguments.length - 1])")


def build_of(site):
    with open(os.path.join(site, WORKER), encoding="utf-8") as file:
        found = BUILD.search(file.read())
    if not found:
        fail(f"the site's {WORKER} holds no build id")
    return found.group(1)


def kept(page, build):
    """Waits until the page's worker controls it and keeps this build's cache alone."""
    wanted = ["mandelbrot-" + build]
    wait_until(lambda: page.script("return navigator.serviceWorker.controller !== null") and
               caches(page) == wanted, f"the worker to keep the cache {wanted}", 120)


def another_build(site, work):
    """A copy of the site whose worker has another build id."""
    copy = os.path.join(work, "another-build")
    shutil.copytree(site, copy)
    path = os.path.join(copy, WORKER)
    with open(path, encoding="utf-8") as file:
        text = file.read()
    with open(path, "w", encoding="utf-8") as file:
        file.write(BUILD.sub('const BUILD = "0123456789abcdef";', text))
    return copy, "0123456789abcdef"


def open_again(page, url):
    """The page opened anew at the url, as a visitor coming back to it."""
    page.open("about:blank")
    page.open(url)
    page.find_screen_area()


def reload(page, url):
    """The browser's reload of the page, as its button does it."""
    page.driver.refresh()
    page.find_screen_area()


def reloaded_itself(page):
    return page.script("return performance.getEntriesByType('navigation')[0].type") == "reload"


def offline_and_after(site, work, expected, host, plain, browser=Browser):
    server = Server(site, plain)
    page = browser(work)
    try:
        page.open(server.url)
        page.find_screen_area()
        first_picture(page, expected)
        if host == ISOLATING[0]:
            check_manifest(page, server)
        build = build_of(site)
        kept(page, build)
        if reloaded_itself(page) != plain:
            fail("the page " + ("did not reload itself to be isolated" if plain else
                                "reloaded itself though the server isolates it"))

        # Without the server, a reload right after the first visit (on the plain host, right
        # after the page's own reload that isolated it), a reload of that, and the page opened
        # again each start the program from the cache, with its threads.
        port = urllib.parse.urlsplit(server.url).port
        server.close()
        for how, start_again in (("a reload", reload), ("another reload", reload),
                                 ("opening it again", open_again)):
            start_again(page, server.url)
            first_picture(page, expected)
            if not page.script("return self.crossOriginIsolated"):
                fail(f"the page without the network, after {how}, is not isolated, so it runs "
                     "without threads")

        # Another build at the same address takes over and drops this one's cache.
        copy, other = another_build(site, work)
        server = Server(copy, plain, port=port)
        open_again(page, server.url)
        # The browser looks for a new worker on its own after a navigation, when it gets to it;
        # asked, it looks at once, as it does for a visitor whose page stays open.
        page.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.serviceWorker.getRegistration()"
            ".then(r => r && r.update()).then(() => done(), () => done());")
        kept(page, other)
        open_again(page, server.url)
        first_picture(page, expected)
    except Failure as failure:
        return report(page, host, failure)
    finally:
        page.close()
        server.close()
        shutil.rmtree(os.path.join(work, "another-build"), ignore_errors=True)
    return 0


def main():
    site, replay = sys.argv[1], sys.argv[2]
    require_tools("chromium", "chromedriver", "convert", "identify")
    work = tempfile.mkdtemp()
    expected = Expected(replay, work)
    expected.make(replay_first_picture() + "snap default.png\n")
    for host, (plain, _) in (ISOLATING, PLAIN):
        if offline_and_after(site, work, expected, host, plain):
            return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
