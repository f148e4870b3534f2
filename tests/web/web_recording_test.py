#!/usr/bin/env python3
"""Recordings in the browser edition, in headless Chromium: a session in the page (the first
picture, a drag, the menu, the About box closed by a key, the colour cycling stopped) is
downloaded by the page's button, and the replay tool run on the download gives the page's
screen; a recording that runs out of memory is told in the notice and the title, until the
next run; the program ended by Esc gives a recording that replays to status 0. The download
dropped on the page plays at its pace to the replay's screen, and the recording of that run
replays to it too; a key during a playback hands the program over; a file that is no script
is refused with its line. All of it with the viewer with threads and with the one without.

Usage: web_recording_test.py SITE_DIR REPLAY_TOOL"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_session import (ISOLATING, WITHOUT_THREADS, fail, require_tools, run_on_hosts,  # noqa: E402
                             wait_until)
from selenium.webdriver.common.keys import Keys  # noqa: E402

STEPS_RAN_OUT = 3


class Recordings:
    """The page's downloads, each into a folder of its own, and their replays."""

    def __init__(self, page, replay, work):
        self.page, self.replay, self.work = page, replay, work
        self.count = 0

    def download(self):
        self.count += 1
        folder = os.path.join(self.work, f"download-{self.count}")
        record = self.page.driver.find_element("id", "record")
        path = self.page.download(folder, "mandelbrot-*.replay", record.click)
        with open(path) as f:
            text = f.read()
        if not text.startswith("# mandelbrot ") or "\ntiming exact\n" not in text:
            fail(f"the download is no recording:\n{text[:300]}")
        return path, text

    def replay_screen(self, path, status):
        """The replay's final screen as raw RGB, its exit status required."""
        picture = path + ".png"
        ran = subprocess.run([self.replay, path, "--out", picture], capture_output=True,
                             text=True)
        if ran.returncode != status:
            fail(f"the replay of {path} ended with status {ran.returncode}, expected {status}: "
                 f"{ran.stderr}")
        return subprocess.run(["convert", picture, "-depth", "8", "rgb:-"],
                              capture_output=True, check=True).stdout


def last_pointer(text):
    """Where the recording leaves the mouse."""
    moves = re.findall(r"^move (\d+) (\d+)$", text, re.MULTILINE)
    if not moves:
        fail("the recording has no move")
    return tuple(int(v) for v in moves[-1])


def where_the_record_button_leaves_the_pointer(page):
    """The screen pixel nearest the middle of the record button, where its click leaves the
    program's pointer."""
    middle = page.script("""
        const r = document.getElementById('record').getBoundingClientRect();
        return [(r.left + r.right) / 2 * devicePixelRatio, (r.top + r.bottom) / 2 * devicePixelRatio];""")
    return tuple(min(max(int((at - origin) // page.scale), 0), last)
                 for at, origin, last in zip(middle, (page.left, page.top), (639, 479)))


def expect_rgb(page, rgb, what, pointer):
    """Waits for the screen, masked at the recording's last pointer and where the record
    button's click leaves it, whose move may come after the download's text."""
    page.mask_at(*pointer)
    x, y = where_the_record_button_leaves_the_pointer(page)
    page.mask_rect(x, y, x + 9, y + 15)
    wanted = page._masked(rgb)
    page.wait_for_screen(lambda: page.rgb == wanted, what)
    page.mask_at()


def drop(page, name, text):
    """A file dropped on the page, as a person drags one from the desktop; the page is watched
    for showing that a recording plays."""
    page.script("""
        window.seenPlaying = false;
        new MutationObserver(() => {
          if (document.body.classList.contains('playing')) window.seenPlaying = true;
        }).observe(document.body, {attributes: true});
        const [name, text] = arguments;
        const files = new DataTransfer();
        files.items.add(new File([text], name, {type: 'text/plain'}));
        window.dispatchEvent(new DragEvent('drop', {dataTransfer: files, bubbles: true,
                                                    cancelable: true}));""", name, text)


def played_out(page):
    """Waits for a playback to begin and to end, by the page's sign of it."""
    wait_until(lambda: page.script("return window.seenPlaying"), "the playback to begin", 30)
    wait_until(lambda: not page.script("return document.body.classList.contains('playing')"),
               "the playback to end", 60)


def session(page):
    """The session the recording keeps; it ends on the first picture, the cycling stopped."""
    page.point_at(639, 479)
    page.wait_for_screen(page.cycling, "colour cycling after the render")
    page.click_at(639, 479)
    page.drag(100, 50, 400, 300)
    page.click_at(296, 156)
    page.keys(" ")
    page.point_at(639, 479)
    page.wait_for_screen(page.cycling, "colour cycling after the About box")
    page.click_at(639, 479)
    page.wait_for_screen(lambda: not page.cycling(), "the cycling stopped")
    # Where the buttons above the screen's right-hand corner leave the program's pointer.
    page.point_at(639, 0)


def main():
    site, replay = sys.argv[1], sys.argv[2]
    require_tools("chromium", "chromedriver", "convert")
    work = tempfile.mkdtemp()
    # The viewer with threads, and the one without, which a host that can neither send the
    # isolation headers nor run the page's service worker gets.
    def check(page, server, host):
        page.find_screen_area()
        recordings = Recordings(page, replay, os.path.join(work, host.replace(" ", "-")))

        # The session so far, downloaded while the program runs, replays to the page's screen.
        session(page)
        path, text = recordings.download()
        final = recordings.replay_screen(path, STEPS_RAN_OUT)
        expect_rgb(page, final, "the page's screen as the replay of its recording ends",
                   last_pointer(text))

        # A recording that runs out of memory (told by the program as its growth fails) is
        # told in the notice and stays in the title; the notice's button clears it and the
        # program goes on.
        title = page.script("return document.title")
        page.script("Module.recordingFailed()")
        wait_until(lambda: "run out of memory" in page.notice(), "the recording's failure told", 10)
        lasting = title + " - the recording ran out of memory"
        if page.script("return document.title") != lasting:
            fail(f"the title is {page.script('return document.title')!r}, expected {lasting!r}")
        page.driver.find_element("css selector", "#notice button").click()
        wait_until(lambda: page.notice() == "", "the notice cleared by its button", 10)

        # Ended by Esc, the whole session replays to the program's end.
        page.keys(Keys.ESCAPE)
        wait_until(lambda: "The program has ended" in page.notice(), "the end after Esc", 30)
        ended, _ = recordings.download()
        recordings.replay_screen(ended, 0)

        # The first download, dropped on the page, plays to its replay's screen; the recording
        # of the played run replays to that screen as well.
        drop(page, "session.replay", text)
        played_out(page)
        if page.script("return document.title") != title:
            fail("a new run's title still tells the last run's recording failed")
        expect_rgb(page, final, "the played recording's last screen", last_pointer(text))
        replayed, replayed_text = recordings.download()
        expect_rgb(page, recordings.replay_screen(replayed, STEPS_RAN_OUT),
                   "the played run's own recording replayed", last_pointer(replayed_text))

        # Dropped while a program runs, a recording starts from the program's start. This one
        # waits ten minutes after the first picture; the first key hands the program over,
        # which sees it and the keys after it: Esc until it ends.
        drop(page, "waiting.replay", "timing exact\nidle 9332\nat 600\nidle 1\n")
        wait_until(lambda: page.script("return window.seenPlaying"),
                   "the playback to begin", 30)
        page.keys(Keys.ESCAPE)
        wait_until(lambda: not page.script(
            "return document.body.classList.contains('playing')"), "the key to take over", 10)

        def ended():
            page.keys(Keys.ESCAPE)
            return "The program has ended" in page.notice()
        wait_until(ended, "the handed-over program to end by Esc", 30)

        # A file that is not a script is refused with the line that is wrong.
        bad = os.path.join(work, "bad.replay")
        with open(bad, "w") as f:
            f.write("timing exact\nidle 10\nfly 3\n")
        page.driver.find_element("id", "recording-file").send_keys(bad)
        wait_until(lambda: "line 3:" in page.notice() and "bad.replay" in page.notice(),
                   "the bad recording refused", 30)

    return run_on_hosts(site, work, [ISOLATING, WITHOUT_THREADS], check)


if __name__ == "__main__":
    sys.exit(main())
