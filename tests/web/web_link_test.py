#!/usr/bin/env python3
"""Links that play a session, in headless Chromium: a session in the page is shared by the
share button, whose link holds the page's recording so far (read here by Python's zlib and
base64, the format as it is written down); the link opened in a fresh page plays at its pace to
the replay tool's last screen of the same recording; a damaged link, one of another kind and
one whose recording is no script are refused with the page's notice, and the program then
starts as usual. With the viewer with threads and with the one without.

Usage: web_link_test.py SITE_DIR REPLAY_TOOL"""
import base64
import difflib
import os
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_session import ISOLATING, WITHOUT_THREADS, fail, require_tools, run_on_hosts, wait_until  # noqa: E402
from web_recording_test import STEPS_RAN_OUT, Recordings, expect_rgb, last_pointer, session  # noqa: E402

MARK = "#play="


def link_of(site, text):
    data = base64.urlsafe_b64encode(zlib.compress(text.encode("latin-1"), 9))
    return site + MARK + data.decode("ascii").rstrip("=")


def text_of(link):
    if MARK not in link:
        fail(f"the shared link has no {MARK}: {link[:100]}")
    data = link.split(MARK, 1)[1]
    if any(c not in "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
           for c in data):
        fail(f"the shared link's data is not unpadded base64url: {data[:100]}")
    return zlib.decompress(base64.urlsafe_b64decode(data + "=" * (-len(data) % 4))).decode(
        "latin-1")


def shared_link(page):
    """Shares the session by the page's button; the link the page shows in its field."""
    page.driver.find_element("id", "share").click()
    field = wait_until(lambda: page.script("return document.getElementById('link')"),
                       "the shared link shown", 10)
    if "The link that plays this session" not in page.notice():
        fail(f"the shared link comes with the notice {page.notice()!r}")
    if not page.script("return arguments[0].readOnly", field):
        fail("the shared link's field can be edited")
    link = field.get_attribute("value")
    page.driver.find_element("css selector", "#notice button").click()
    wait_until(lambda: page.notice() == "", "the link's notice cleared by its button", 10)
    return link


def open_fresh(page, url):
    """The page opened anew at the url, as from another tab: not a change of fragment alone."""
    page.open("about:blank")
    page.open(url)
    page.find_screen_area()


def expect_refused(page, url, reason):
    """The link is refused with the reason, and the program starts as usual: its first
    picture renders and its colours flow."""
    open_fresh(page, url)
    wanted = "The link cannot be played: " + reason
    wait_until(lambda: wanted in page.notice(), f"the refusal {wanted!r}", 30)
    if "Nuorodos negalima rodyti: " + reason not in page.notice():
        fail(f"the refusal is not told in Lithuanian: {page.notice()!r}")
    page.driver.find_element("css selector", "#notice button").click()
    page.point_at(639, 479)
    page.wait_for_screen(page.cycling, f"the program started as usual after {url[:80]}")


def main():
    site, replay = sys.argv[1], sys.argv[2]
    require_tools("chromium", "chromedriver", "convert")
    work = tempfile.mkdtemp()

    def check(page, server, host):
        page.find_screen_area()
        recordings = Recordings(page, replay, os.path.join(work, host.replace(" ", "-")))

        # The share button's link holds the recording so far, as the download has it.
        session(page)
        link = shared_link(page)
        path, text = recordings.download()
        if not link.startswith(server.url + MARK):
            fail(f"the link does not open the page it was shared from: {link[:100]}")
        # The download, later, holds more: the polls since, and the count of quiet polls at
        # the end of the linked recording grown.
        linked = text_of(link)
        settled = linked[:linked.rstrip("\n").rfind("\n") + 1]
        if not linked.startswith("# mandelbrot ") or not text.startswith(settled):
            difference = difflib.unified_diff(text.splitlines(), linked.splitlines(),
                                              "downloaded", "linked", lineterm="")
            fail("the shared link holds another recording:\n" + "\n".join(difference))
        final = recordings.replay_screen(path, STEPS_RAN_OUT)

        # Opened anew, the link plays at its pace to the replay's last screen; the first key
        # afterwards is the user's.
        open_fresh(page, link_of(server.url, text))
        wait_until(lambda: page.script("return document.body.classList.contains('playing')"),
                   "the link's playback to begin", 30)
        wait_until(lambda: not page.script("return document.body.classList.contains('playing')"),
                   "the link's playback to end", 60)
        expect_rgb(page, final, "the link's last screen", last_pointer(text))

        good = link_of(server.url, "timing exact\nidle 120\nat 0.5\nmove 100 100\n")
        data = len(server.url) + len(MARK)
        flipped = good[:data + 8] + ("A" if good[data + 8] != "A" else "B") + good[data + 9:]
        for url, reason in [
                (good[:-4], "it is damaged: its data does not decode"),
                (flipped, "it is damaged: its data does not decode"),
                (good[:data + 5] + "." + good[data + 6:], "it is damaged: its data is not base64url"),
                (server.url + "#film=" + good[data:], "it is not a link of this program"),
                (link_of(server.url, "idle 3\nfly 2\n"),
                 'its recording is not a script: line 2: unknown step "fly"')]:
            expect_refused(page, url, reason)

    return run_on_hosts(site, work, [ISOLATING, WITHOUT_THREADS], check)


if __name__ == "__main__":
    sys.exit(main())
