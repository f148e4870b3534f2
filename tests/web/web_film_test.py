#!/usr/bin/env python3
"""Filming the page in headless Chromium. F9 and the film button start filming the canvas and a
second press stops it; the film downloads as mandelbrot-YYYYMMDD-HHMMSS.webm, a VP9 video of
640 x 480 that ffprobe reads, and its last frame is the replay tool's snap of the same steps
with the page's pointer drawn in. The program never sees F9. The program's end stops the film
and downloads it, a run ended to play a recording does not; leaving the page while filming
asks first. A browser that offers VP8 only films in VP8, and one that cannot film at all has
the button disabled, saying why. With the viewer with threads and the one without.

The film is lossy, so its frame is held to the snap by the mean absolute difference of the
colour channels, which must stay below MEAN_DIFFERENCE_BOUND (a film of another picture, such
as the screen during the colour cycling, is far above it).

Usage: web_film_test.py SITE_DIR REPLAY_TOOL"""
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_session import (ISOLATING, WITHOUT_THREADS, Browser, Expected,  # noqa: E402
                             Failure, Server, fail, replay_first_picture, report, require_tools,
                             run_on_hosts, wait_until)
from selenium.webdriver.common.keys import Keys  # noqa: E402
from web_recording_test import drop  # noqa: E402

FILM_NAME = re.compile(r"mandelbrot-\d{8}-\d{6}\.webm")
# Out of 255, over the screen's three colour channels.
MEAN_DIFFERENCE_BOUND = 8
# The pointer's tip over the picture's black rows, and two dots of its white body.
POINTER = (300, 470)
POINTER_BODY = ((301, 472), (303, 478))


def filming(page):
    return page.script("return document.getElementById('film').getAttribute('aria-pressed')") \
        == "true"


def film(page, folder, start, stop, between=lambda: None):
    """Films from start() to stop(), between() in the middle, and gives the download's path
    once the button shows filming has stopped."""
    start()
    wait_until(lambda: filming(page) and "filming" in page.driver.title, "filming shown", 10)
    between()
    path = page.download(folder, "mandelbrot-*.webm", stop)
    wait_until(lambda: not filming(page), "the film button released", 10)
    name = os.path.basename(path)
    if not FILM_NAME.fullmatch(name):
        fail(f"the film is named {name}")
    wait_until(lambda: name in page.driver.title, f"the title to name {name}", 10)
    return path


def probe(path):
    """The film's video stream as ffprobe reads it, every frame decoded."""
    ran = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames",
                          "-show_entries", "stream=codec_name,width,height,nb_read_frames",
                          "-of", "json", path], capture_output=True, text=True)
    streams = json.loads(ran.stdout or "{}").get("streams") if ran.returncode == 0 else None
    if not streams:
        fail(f"ffprobe finds no video in {path}: {ran.stderr}")
    stream = streams[0]
    if (stream["width"], stream["height"]) != (640, 480):
        fail(f"the film is {stream['width']} x {stream['height']}, not 640 x 480")
    return stream["codec_name"], int(stream["nb_read_frames"])


FRAME_BYTES = 640 * 480 * 3


def last_frame(path):
    """The film's last frame as 640 x 480 raw RGB: every frame decoded to raw RGB, and only the
    last one kept (a film from the browser tells no length to seek by)."""
    decoder = subprocess.Popen(["ffmpeg", "-v", "error", "-i", path, "-f", "rawvideo",
                                "-pix_fmt", "rgb24", "-"], stdout=subprocess.PIPE)
    frame = b""
    while chunk := decoder.stdout.read(FRAME_BYTES):
        frame = chunk
    if decoder.wait() != 0 or len(frame) != FRAME_BYTES:
        fail(f"ffmpeg cannot decode the last frame of {path}")
    return frame


def mean_difference(a, b, box):
    """The mean absolute difference of the colour channels outside the box (x1, y1, x2, y2)."""
    x1, y1, x2, y2 = box
    total = count = 0
    for y in range(480):
        row = slice(y * 640 * 3, (y + 1) * 640 * 3)
        pairs = zip(a[row], b[row])
        if y1 <= y <= y2:
            pairs = [p for i, p in enumerate(pairs) if not x1 <= i // 3 <= x2]
        for p, q in pairs:
            total += abs(p - q)
            count += 1
    return total / count


def shows_screen(rgb, snap, pointer):
    """The frame is the snap with the page's arrow, its tip at the pointer: alike outside the
    arrow, and, at POINTER over the black rows, the arrow's white body."""
    x, y = pointer
    difference = mean_difference(rgb, snap, (x, y, x + 9, y + 15))
    if difference >= MEAN_DIFFERENCE_BOUND:
        fail(f"the film's last frame differs from the snap by {difference:.1f} on average")
    for bx, by in POINTER_BODY if pointer == POINTER else ():
        i = (by * 640 + bx) * 3
        if min(rgb[i:i + 3]) < 200:
            fail(f"the film's last frame has no pointer at {pointer}: {tuple(rgb[i:i + 3])}")


def recorded_keys(page, folder):
    """The key steps of the session's recording so far, downloaded by its button: every key
    the program was given."""
    record = page.driver.find_element("id", "record")
    with open(page.download(folder, "mandelbrot-*.replay", record.click)) as f:
        return re.findall(r"^key .*$", f.read(), re.MULTILINE)


def films(page, expected, work):
    """F9 starts and stops a film of the cycling until the click that stops it, and the
    pointer moved; the button does the same, and the program's end stops a film too."""
    page.find_screen_area()
    page.point_at(639, 479)
    page.wait_for_screen(page.cycling, "colour cycling after the render")

    def cycling_then_still():
        # A few of the cycling's frames, seen change on the page, then the picture as the
        # snap has it and the pointer moved over it.
        seen = set()
        page.wait_for_screen(lambda: seen.add(page.pixel(480, 230)) or len(seen) >= 3,
                             "the cycling to change the colours while filming")
        page.click_at(639, 479)
        page.expect_screen(expected, "default", 639, 479)
        page.point_at(*POINTER)
        page.wait_for_screen(lambda: page.pixel(*POINTER_BODY[0]) == (255, 255, 255),
                             f"the pointer at {POINTER}")

    by_key = film(page, os.path.join(work, "key"), lambda: page.keys(Keys.F9),
                  lambda: page.keys(Keys.F9), cycling_then_still)
    codec, frames = probe(by_key)
    if codec != "vp9" or frames < 3:
        fail(f"the film by F9 is {codec} with {frames} frames, expected vp9 with 3 or more")
    shows_screen(last_frame(by_key), expected.rgb("default"), POINTER)
    keys = recorded_keys(page, os.path.join(work, "recording"))
    if keys:
        fail(f"the program was given keys while only F9 was pressed: {keys}")

    # By the button, of a still screen: the film holds the screen as it stands, the pointer
    # where the mouse on the button leaves it, at the screen's top right-hand corner.
    button = page.driver.find_element("id", "film")
    by_button = film(page, os.path.join(work, "button"), button.click, button.click)
    codec, frames = probe(by_button)
    if frames < 1:
        fail("the film of a still screen has no frame")
    shows_screen(last_frame(by_button), expected.rgb("default"), (639, 0))

    # Leaving the page while filming asks first. A run that ends to play a recording goes on
    # being filmed; the program's end, by Esc, stops the film and downloads it.
    def leaving_and_playing():
        if not leaving_asks(page):
            fail("leaving the page while filming does not ask first")
        drop(page, "waiting.replay", "timing exact\nidle 9332\nat 600\nidle 1\n")
        wait_until(lambda: page.script("return window.seenPlaying"), "the playback to begin", 30)
        if not filming(page):
            fail("filming stopped as a recording began to play")

    def end():
        # The first key hands the played program over, which sees it and the keys after it.
        def ended():
            page.keys(Keys.ESCAPE)
            return "The program has ended" in page.notice()
        wait_until(ended, "the program to end by Esc", 30)
    probe(film(page, os.path.join(work, "end"), lambda: page.keys(Keys.F9), end,
               leaving_and_playing))
    if leaving_asks(page):
        fail("leaving the page asks first after the film has been downloaded")


def leaving_asks(page):
    """Whether the page asks before it is left: it cancels the beforeunload event."""
    return page.script("""
        const leaving = new Event('beforeunload', {cancelable: true});
        dispatchEvent(leaving);
        return leaving.defaultPrevented;""")


# Browsers that film otherwise, simulated in Chromium by a script run before the page's: each a
# name, the script, and the codec of its film or, where it cannot film, None and the words of
# the disabled button's title that say why.
BROWSERS = [
    ("VP8 only", "const supported = MediaRecorder.isTypeSupported;"
     "MediaRecorder.isTypeSupported = type => !type.includes('vp9') && supported(type);",
     "vp8", None),
    ("no WebM", "MediaRecorder.isTypeSupported = () => false;", None, "cannot record WebM"),
    ("no MediaRecorder", "delete self.MediaRecorder;", None, "lacks MediaRecorder"),
    ("no captureStream", "delete HTMLCanvasElement.prototype.captureStream;", None,
     "lacks MediaRecorder or captureStream"),
]


def films_otherwise(page, codec, reason, work):
    button = page.driver.find_element("id", "film")
    if codec:
        path = film(page, work, button.click, button.click)
        if probe(path)[0] != codec:
            fail(f"the film is {probe(path)[0]}, expected {codec}")
        return
    if button.is_enabled() or reason not in button.get_attribute("title"):
        fail(f"the film button is enabled or does not say why not: "
             f"{button.get_attribute('title')!r}")
    # F9 films nothing there, and the program does not get it either.
    page.keys(Keys.F9)
    wait_until(lambda: "cannot" in page.driver.title, "F9 to tell it cannot film", 10)
    if recorded_keys(page, work):
        fail("the program was given F9")


def other_browsers(site, work):
    """Each of BROWSERS in a fresh Chromium; gives 0 if all film as they should, else 1."""
    for name, simulation, codec, reason in BROWSERS:
        server = Server(site)
        page = Browser(work)
        try:
            page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                        {"source": simulation})
            page.open(server.url)
            page.find_screen_area()
            films_otherwise(page, codec, reason, os.path.join(work, name.replace(" ", "-")))
        except Failure as failure:
            return report(page, name, failure)
        finally:
            page.close()
            server.close()
    return 0


def main():
    site, replay = sys.argv[1], sys.argv[2]
    require_tools("chromium", "chromedriver", "ffprobe", "ffmpeg")
    work = tempfile.mkdtemp()
    expected = Expected(replay, work)
    expected.make(replay_first_picture() + "snap default.png\n")
    if other_browsers(site, work) != 0:
        return 1
    return run_on_hosts(site, work, [ISOLATING, WITHOUT_THREADS],
                        lambda page, server, host: films(
                            page, expected, os.path.join(work, host.replace(" ", "-"))))


if __name__ == "__main__":
    sys.exit(main())
