#!/usr/bin/env python3
"""Sends one input to the X display and prints the milliseconds until the viewer's window shows
its answer: the screen as an expected picture shows it, or changed from what it showed before.

The window's screen is read straight from the display (XGetImage), a few milliseconds a look,
which is the resolution of the figure.

Usage: frame_latency.py AREA_X AREA_Y SCALE (--shows FILE.rgb | --changes N)
                        [--mask X1 Y1 X2 Y2]... ACTION ARGUMENT
  FILE.rgb  640 x 480 raw RGB, the expected screen; N  the fewest pixels that must change.
  Masked rectangles (screen pixels, corners included) are left out of every comparison.
  ACTION    click BUTTON | up BUTTON | key KEYSYM
"""
import ctypes
import sys
import time

WIDTH, HEIGHT = 640, 480
TIMEOUT_SECONDS = 3


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


x11 = ctypes.CDLL("libX11.so.6")
xtest = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xtest.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                       ctypes.c_ulong]
xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

ALL_PLANES, Z_PIXMAP = 0xFFFFFFFF, 2


def grab(display, root, area_x, area_y, scale):
    """The window's screen as 640 x 480 pixels of 3 bytes (blue, green, red)."""
    image = x11.XGetImage(display, root, area_x, area_y, WIDTH * scale, HEIGHT * scale,
                          ALL_PLANES, Z_PIXMAP)
    if not image:
        sys.exit("cannot read the display")
    line = image.contents.bytes_per_line
    data = ctypes.string_at(image.contents.data, line * HEIGHT * scale)
    x11.XFree(image.contents.data)
    x11.XFree(image)
    rows = []
    for y in range(HEIGHT):
        row = data[y * scale * line:y * scale * line + WIDTH * scale * 4]
        pixels = bytearray(WIDTH * 3)
        for channel in range(3):
            pixels[channel::3] = row[channel::4 * scale]
        rows.append(pixels)
    return rows


def apply_mask(rows, masks):
    for x1, y1, x2, y2 in masks:
        for y in range(max(0, y1), min(HEIGHT - 1, y2) + 1):
            rows[y][3 * max(0, x1):3 * (min(WIDTH - 1, x2) + 1)] = bytes(
                3 * (min(WIDTH - 1, x2) + 1 - max(0, x1)))
    return rows


def read_expected(path):
    """The expected screen from raw RGB, as grab gives it (blue, green, red)."""
    with open(path, "rb") as file:
        data = file.read()
    rows = []
    for y in range(HEIGHT):
        rgb = data[y * WIDTH * 3:(y + 1) * WIDTH * 3]
        pixels = bytearray(WIDTH * 3)
        pixels[0::3], pixels[1::3], pixels[2::3] = rgb[2::3], rgb[1::3], rgb[0::3]
        rows.append(pixels)
    return rows


def changes_at_least(rows, reference, fewest):
    """Whether at least this many pixels differ; counting stops there, to keep a look short."""
    count = 0
    for row, ref in zip(rows, reference):
        if row == ref:
            continue
        for i in range(0, WIDTH * 3, 3):
            if row[i:i + 3] != ref[i:i + 3]:
                count += 1
                if count >= fewest:
                    return True
    return False


def send(display, action, argument):
    if action == "key":
        code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(argument.encode()))
        xtest.XTestFakeKeyEvent(display, code, 1, 0)
        xtest.XTestFakeKeyEvent(display, code, 0, 0)
    else:
        button = int(argument)
        if action == "click":
            xtest.XTestFakeButtonEvent(display, button, 1, 0)
        xtest.XTestFakeButtonEvent(display, button, 0, 0)
    x11.XSync(display, 0)


def main(argv):
    area_x, area_y, scale = int(argv[0]), int(argv[1]), int(argv[2])
    argv = argv[3:]
    expected, fewest, masks = None, 0, []
    while argv[0].startswith("--"):
        if argv[0] == "--shows":
            expected, argv = argv[1], argv[2:]
        elif argv[0] == "--changes":
            fewest, argv = int(argv[1]), argv[2:]
        elif argv[0] == "--mask":
            masks.append(tuple(int(v) for v in argv[1:5]))
            argv = argv[5:]
        else:
            sys.exit("unknown option " + argv[0])
    action, argument = argv
    display = x11.XOpenDisplay(None)
    root = x11.XDefaultRootWindow(display)
    if expected:
        reference = apply_mask(read_expected(expected), masks)
        answered = lambda rows: rows == reference
    else:
        reference = apply_mask(grab(display, root, area_x, area_y, scale), masks)
        answered = lambda rows: changes_at_least(rows, reference, max(1, fewest))
    start = time.monotonic()
    send(display, action, argument)
    while time.monotonic() - start < TIMEOUT_SECONDS:
        if answered(apply_mask(grab(display, root, area_x, area_y, scale), masks)):
            print(f"{1000 * (time.monotonic() - start):.0f}")
            return 0
    print("timeout")
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
