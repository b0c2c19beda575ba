#!/usr/bin/env python3
# Draws the converter's icon (32x32, 24-bit): a page with a picture band, as an .ico file.
# usage: make_icon.py OUT.ico   (standard library only; the output depends on nothing else)
import struct
import sys

W = H = 32
px = [[(0, 0, 0)] * W for _ in range(H)]
mask = [[1] * W for _ in range(H)]
for y in range(2, 30):
    for x in range(6, 26):
        mask[y][x] = 0
        edge = x in (6, 25) or y in (2, 29)
        px[y][x] = (90, 90, 90) if edge else (250, 250, 250)
for y in range(8, 18):
    for x in range(9, 23):
        px[y][x] = (40, 120, 210)
for y in (21, 24, 27):
    for x in range(9, 23):
        px[y][x] = (150, 150, 150)

xor = bytearray()
for y in reversed(range(H)):
    for x in range(W):
        r, g, b = px[y][x]
        xor += bytes((b, g, r))
andbits = bytearray()
for y in reversed(range(H)):
    row = 0
    for x in range(W):
        row = (row << 1) | mask[y][x]
    andbits += struct.pack(">I", row)
header = struct.pack("<IiiHHIIiiII", 40, W, H * 2, 1, 24, 0, len(xor) + len(andbits), 0, 0, 0, 0)
image = header + xor + andbits
ico = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", W, H, 0, 0, 1, 24, len(image), 22) + image
with open(sys.argv[1], "wb") as f:
    f.write(ico)
