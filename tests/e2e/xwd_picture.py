#!/usr/bin/env python3
# What a window shows, read from xwd on standard input, in the form
# window_picture prints ("WIDTHxHEIGHT ink PIXELS black PIXELS picture
# HASH"), for the runs that have xwd but no window_picture of their build:
# the Windows program's windows under Wine.
import hashlib
import struct
import sys

data = sys.stdin.buffer.read()
if len(data) < 100:
    sys.exit("xwd_picture: no picture on standard input")
header = struct.unpack(">25I", data[:100])
size, depth, width, height, order, bits, line, ncolors = (
    header[0], header[3], header[4], header[5], header[7], header[11], header[12], header[19])
if bits not in (24, 32) or depth != 24:
    sys.exit(f"xwd_picture: {bits} bits a pixel at depth {depth}, want 24 or 32 at 24")
pixels = data[size + 12 * ncolors:]
if len(pixels) < line * height:
    sys.exit("xwd_picture: the picture is cut short")
step = bits // 8
form = "little" if order == 0 else "big"
ink = black = 0
digest = hashlib.sha1()
for row in range(height):
    at = row * line
    for column in range(width):
        value = int.from_bytes(pixels[at + column * step:at + column * step + step], form) & 0xffffff
        ink += value != 0xffffff
        black += value == 0
    digest.update(pixels[at:at + width * step])
print(f"{width}x{height} ink {ink} black {black} picture {digest.hexdigest()[:16]}")
