#!/usr/bin/python3
# Draws the game's icon large for the web app's manifest: each of its pixels
# a square of pixels, as the game's pictures are drawn at higher scales, with
# what does not fill the size left transparent around it.
#   enlarge_icon.py ICON.png OUT.png SIZE [OUT.png SIZE ...]
import struct
import sys
import zlib


def Read(path):
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"enlarge_icon: {path} is no PNG")
    at, chunks, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace:
        sys.exit(f"enlarge_icon: {path} is not 8-bit RGBA without interlacing")
    raw = zlib.decompress(chunks)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = row[x - 4] if x >= 4 else 0
            b = previous[x]
            c = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                row[x] = (row[x] + a) & 255
            elif kind == 2:
                row[x] = (row[x] + b) & 255
            elif kind == 3:
                row[x] = (row[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(row)
        previous = row
    return width, height, rows


def Write(path, size, width, height, rows):
    factor = size // max(width, height)
    margin_x, margin_y = (size - width * factor) // 2, (size - height * factor) // 2
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        source = (y - margin_y) // factor
        for x in range(size):
            column = (x - margin_x) // factor
            if 0 <= source < height and 0 <= column < width:
                raw += rows[source][column * 4:column * 4 + 4]
            else:
                raw += b"\0\0\0\0"

    def Chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n" + Chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
                   Chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + Chunk(b"IEND", b""))


if __name__ == "__main__":
    if len(sys.argv) < 4 or len(sys.argv) % 2:
        sys.exit("usage: enlarge_icon.py ICON.png OUT.png SIZE [OUT.png SIZE ...]")
    icon = Read(sys.argv[1])
    for out, size in zip(sys.argv[2::2], sys.argv[3::2]):
        Write(out, int(size), *icon)
