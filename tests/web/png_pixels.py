#!/usr/bin/env python3
"""Prints, for each 8-bit indexed PNG file given, one line: the size, the palette and the
SHA-256 of the palette indices row by row, so that two files with the same line hold the same
picture whatever their compression. Every chunk's CRC and the zlib stream's checksum are
checked on the way."""
import hashlib
import struct
import sys
import zlib


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def unfiltered(data, width, height):
    """The rows of one byte a pixel with their filters undone. Both encoders filter none, which
    leaves a row as it is: only the other filters are undone pixel by pixel."""
    rows, prior, at = [], bytearray(width), 0
    for _ in range(height):
        kind, row = data[at], bytearray(data[at + 1:at + 1 + width])
        at += 1 + width
        if kind == 2:
            row = bytearray((value + up) & 255 for value, up in zip(row, prior))
        elif kind != 0:
            for i in range(width):
                left = row[i - 1] if i else 0
                up, corner = prior[i], prior[i - 1] if i else 0
                row[i] = (row[i] + [0, left, up, (left + up) // 2, paeth(left, up, corner)][kind]) & 255
        rows.append(bytes(row))
        prior = row
    return b"".join(rows)


def describe(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    at, chunks = 8, {}
    while at < len(data):
        (size,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8].decode("ascii")
        (crc,) = struct.unpack(">I", data[at + 8 + size:at + 12 + size])
        assert crc == zlib.crc32(data[at + 4:at + 8 + size]), f"{kind} chunk's CRC is wrong"
        chunks[kind] = chunks.get(kind, b"") + data[at + 8:at + 8 + size]
        at += 12 + size
    width, height, depth, colour = struct.unpack(">IIBB", chunks["IHDR"][:10])
    assert (depth, colour) == (8, 3), "not 8-bit indexed"
    pixels = unfiltered(zlib.decompress(chunks["IDAT"]), width, height)
    return f"{width}x{height} palette {chunks['PLTE'].hex()} pixels {hashlib.sha256(pixels).hexdigest()}"


for name in sys.argv[1:]:
    print(f"{name}: {describe(name)}")
