#!/usr/bin/python3
"""Measures the CPU time the browser edition takes in headless Chromium in each state in which
it waits for the user: it builds and serves the site, drives the page into each state, waits
until the canvas shows it (compared with the replay tool's snaps of the same steps) and then
leaves it alone for a few seconds, reading the user and system time of the browser's
processes from /proc. Prints one line per state, in percent of one core: the renderer
process, which runs the page, the program's threads and the engine's workers, and the whole
browser with its GPU and utility processes; the colour cycling once more while the page films
it (F9). With --single-thread the site is served where the page cannot isolate itself (no
headers, no service worker), so it runs the viewer without threads.

Usage: scripts/measure-web-cpu.py [SECONDS] [--single-thread]   (default 5 s per state)"""
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from browser_session import (Browser, Expected, Server, replay_click,  # noqa: E402
                             replay_drag, replay_first_picture, require_tools, wait_until)
from selenium.webdriver.common.keys import Keys  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(parent, []).append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo.extend(children.get(p, []))
    return found


def kind(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            arguments = f.read().split(b"\0")
    except OSError:
        return None
    # Chromium rewrites its processes' command lines into one string, spaces and all.
    for argument in b" ".join(arguments).split():
        if argument.startswith(b"--type="):
            return argument[7:].decode()
    return "browser"


def cpu_ticks(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except (OSError, IndexError):
            pass
    return total


def measure(page, state, seconds):
    tree = descendants(page.driver.service.process.pid)
    renderers = [p for p in tree if kind(p) == "renderer"]
    start = (cpu_ticks(renderers), cpu_ticks(tree), time.monotonic())
    time.sleep(seconds)
    end = (cpu_ticks(renderers), cpu_ticks(tree), time.monotonic())
    elapsed = end[2] - start[2]
    shares = [100 * (end[i] - start[i]) / TICKS / elapsed for i in (0, 1)]
    print(f"{state:<28} {shares[0]:6.2f} %   {shares[1]:6.2f} %", flush=True)


def main():
    arguments = sys.argv[1:]
    single_thread = "--single-thread" in arguments
    numbers = [a for a in arguments if a != "--single-thread"]
    seconds = float(numbers[0]) if numbers else 5
    require_tools("chromium", "chromedriver", "convert")
    build = os.path.join(ROOT, "build-web")
    subprocess.run([os.path.join(ROOT, "scripts", "setup-web.sh"), build], check=True,
                   stdout=sys.stderr)
    work = tempfile.mkdtemp()
    expected = Expected(os.path.join(build, "mandelbrot-replay"), work)
    expected.make(replay_first_picture() + "snap default.png\n" +
                  replay_drag(100, 100, 300, 200) + "snap menu.png\n" +
                  replay_click(296, 156) + "snap about.png\nkey Space\nidle 100\n" +
                  replay_click(639, 479) + replay_drag(100, 50, 400, 300) +
                  replay_click(300, 188) + "snap dialog.png\n" + replay_click(380, 172) +
                  "key Backspace\nkey Backspace\ntype 500\n" + replay_click(200, 372) +
                  "idle 1000\nsnap warning.png\n")
    server = Server(os.path.join(build, "www"), plain=single_thread,
                    service_worker=not single_thread)
    page = Browser(work)
    try:
        page.open(server.url)
        page.find_screen_area()
        print(f"{'state':<28} renderer   whole browser (one core = 100 %)")
        page.point_at(639, 479)
        page.wait_for_screen(page.cycling, "colour cycling after the render")
        measure(page, "colour cycling", seconds)
        page.keys(Keys.F9)
        wait_until(lambda: "filming" in page.driver.title, "filming shown", 10)
        measure(page, "colour cycling, filmed", seconds)
        page.download(os.path.join(work, "film"), "mandelbrot-*.webm", lambda: page.keys(Keys.F9))
        page.click_at(639, 479)
        page.expect_screen(expected, "default", 639, 479)
        measure(page, "waiting for a button", seconds)
        page.drag(100, 100, 300, 200)
        page.expect_screen(expected, "menu", 300, 200)
        measure(page, "main menu", seconds)
        page.click_at(296, 156)
        page.expect_screen(expected, "about", 296, 156)
        measure(page, "About box", seconds)
        page.keys(" ")
        page.point_at(639, 479)
        page.wait_for_screen(page.cycling, "colour cycling after the About box")
        page.click_at(639, 479)
        page.drag(100, 50, 400, 300)
        page.click_at(300, 188)
        page.expect_dialog(expected, 300, 188)
        measure(page, "properties dialog", seconds)
        page.click_at(380, 172)
        page.keys(Keys.BACKSPACE, Keys.BACKSPACE, "500")
        page.click_at(200, 372)
        page.expect_screen(expected, "warning", 200, 372)
        measure(page, "iteration warning", seconds)
    finally:
        page.close()
        server.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
