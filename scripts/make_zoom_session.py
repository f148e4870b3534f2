#!/usr/bin/env python3
"""Writes a recording of a session of zooms by selection, as the viewer's --record writes one:
a replay script in exact timing, each poll that brings something new after an `at` with its
moment, the quiet polls between as `idle N`. Every few seconds a click stops the flowing
colours, a rectangle is dragged, PIESIMO SAVYBES is chosen and the dialog accepted; every
sixth zoom starts again from the first picture (Pradines). The rectangles come from the seed,
so the same seed gives the same session on every machine.

Usage: make_zoom_session.py [--seed N] [--minutes M] [OUT]   (OUT defaults to standard output)
"""
import argparse
import random
import sys

WIDTH, HEIGHT = 640, 480
# Polls the program is given after the dialog is accepted: the render (a few thousand blocks, a
# poll each) and the flowing colours after it, until the next click.
RENDER_AND_FLOW_POLLS = 40000
# A zoom's steps take this long, and the picture is shown for the rest of the period.
ZOOM_SECONDS = 10.0
DEFAULTS_EVERY = 6
MENU_PROPERTIES = (300, 188)
DIALOG_ACCEPT = (200, 372)
DIALOG_DEFAULTS = (420, 372)


class Session:
    def __init__(self):
        self.lines = []

    def poll(self, seconds, steps, quiet=20):
        """One poll at its moment with its news, and the quiet polls after it."""
        self.lines.append(f"at {seconds:.3f}")
        self.lines.extend(steps)
        self.lines.append(f"idle {quiet}")

    def click(self, seconds, x, y, quiet_after=200):
        self.poll(seconds, [f"move {x} {y}"])
        self.poll(seconds + 0.2, ["press left"], 6)
        self.poll(seconds + 0.3, ["release"], quiet_after)


def rectangle(rng):
    """A selection of a quarter to a half of the screen's width, in its proportions."""
    width = rng.randint(WIDTH // 4, WIDTH // 2)
    height = width * HEIGHT // WIDTH
    left = rng.randint(20, WIDTH - 20 - width)
    top = rng.randint(20, HEIGHT - 20 - height)
    return left, top, left + width, top + height


def zoom(session, rng, start, defaults):
    # A click in the corner stops the colours and selects nothing.
    session.click(start, 5, 5)
    left, top, right, bottom = rectangle(rng)
    t = start + 0.8
    session.poll(t, [f"move {left} {top}"])
    session.poll(t + 0.2, ["press left"])
    for i in range(1, 6):
        session.poll(t + 0.2 + 0.12 * i,
                     [f"move {left + (right - left) * i // 5} {top + (bottom - top) * i // 5}"])
    session.poll(t + 1.0, ["release"], 200)
    session.click(t + 1.6, *MENU_PROPERTIES)
    if defaults:
        session.click(t + 2.6, *DIALOG_DEFAULTS)
    session.click(t + 3.6, *DIALOG_ACCEPT, quiet_after=RENDER_AND_FLOW_POLLS)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--minutes", type=float, default=10)
    parser.add_argument("out", nargs="?")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    session = Session()
    session.lines += [f"# A session of zooms by selection, seed {args.seed}, "
                      f"{args.minutes:g} minutes: scripts/make_zoom_session.py",
                      "timing exact", f"idle {RENDER_AND_FLOW_POLLS}"]
    count = int(args.minutes * 60 // ZOOM_SECONDS)
    for i in range(count):
        zoom(session, rng, 2.0 + i * ZOOM_SECONDS, defaults=(i + 1) % DEFAULTS_EVERY == 0)
    end = 2.0 + count * ZOOM_SECONDS
    session.click(end - 0.5, 5, 5)
    session.poll(end, ["key Esc"], 1)
    text = "\n".join(session.lines) + "\n"
    if args.out:
        with open(args.out, "w") as out:
            out.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
