#!/usr/bin/env python3
"""Makes the web page's icon of SIZE x SIZE pixels from the program's icons: the one that
fills the most of it when scaled by a whole factor, its pixels made squares of that factor's
side (nearest neighbour, so they stay sharp), centred on black where it does not fill it all.

Usage: web_icon.py SIZE OUTPUT.png ICON.png...
Reads and writes 8-bit, non-interlaced PNG files in RGB or RGBA, with no module beyond
Python's own."""
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {2: 3, 6: 4}  # PNG colour type: RGB, RGBA


def chunks(data):
    """The (type, body) of each chunk of a PNG file's bytes."""
    if not data.startswith(SIGNATURE):
        raise ValueError("not a PNG file")
    at = len(SIGNATURE)
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        yield data[at + 4:at + 8], data[at + 8:at + 8 + length]
        at += 12 + length


def paeth(left, up, up_left):
    guess = left + up - up_left
    distances = abs(guess - left), abs(guess - up), abs(guess - up_left)
    return (left, up, up_left)[distances.index(min(distances))]


def unfilter(raw, width, height, channels):
    """The rows of pixels' bytes, each row's filter undone against the row above."""
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind, row = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up_left = previous[i - channels] if i >= channels else 0
            predictor = (0, left, previous[i], (left + previous[i]) // 2,
                         paeth(left, previous[i], up_left))[kind]
            row[i] = (row[i] + predictor) & 0xFF
        rows.append(row)
        previous = row
    return rows


def read_png(path):
    """Width, height and rows of RGB pixels (3 bytes each) of a PNG file."""
    with open(path, "rb") as file:
        data = file.read()
    header, compressed = None, b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in CHANNELS or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA PNG files without interlacing")
    channels = CHANNELS[colour]
    rows = unfilter(zlib.decompress(compressed), width, height, channels)
    # Transparency, where there is any, over the black the icon is shown on.
    return width, height, [over_black(row, channels) for row in rows]


def over_black(row, channels):
    """A row's RGB bytes, each pixel of an RGBA row laid over black."""
    if channels == 3:
        return bytes(row)
    out = bytearray()
    for x in range(0, len(row), 4):
        alpha = row[x + 3]
        out += bytes((row[x + c] * alpha + 127) // 255 for c in range(3))
    return bytes(out)


def scaled(width, height, rows, factor, size):
    """The picture with each pixel a square of FACTOR's side, centred on black in SIZE x SIZE."""
    left = (size - width * factor) // 2
    top = (size - height * factor) // 2
    black = bytes(3 * size)
    out = []
    for y in range(size):
        source_y = (y - top) // factor
        if not 0 <= y - top < height * factor:
            out.append(black)
            continue
        row = bytearray(black)
        for x in range(width):
            row[3 * (left + x * factor):3 * (left + (x + 1) * factor)] = \
                rows[source_y][3 * x:3 * x + 3] * factor
        out.append(bytes(row))
    return out


def write_png(path, size, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + \
            struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\0" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    with open(path, "wb") as file:
        file.write(SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                   chunk(b"IEND", b""))


def main():
    size, output, sources = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    icons = [read_png(path) for path in sources]
    # The largest picture a whole factor makes; of two as large, the one of larger pixels'
    # source, which holds more of the icon's detail.
    best = max(((min(size // w, size // h), (w, h, rows)) for w, h, rows in icons),
               key=lambda fit: (fit[0] * fit[1][0], fit[1][0]))
    factor, (width, height, rows) = best
    if factor < 1:
        sys.exit(f"web_icon.py: no icon fits in {size} x {size} pixels")
    write_png(output, size, scaled(width, height, rows, factor, size))


if __name__ == "__main__":
    main()
