#!/usr/bin/env python3
# Draws the player's own pictures: the minimise and close faces of its control bar for skins 1 to 4 and
# its icon.
#
# usage: make_art.py OUT_DIR
#   OUT_DIR gets <id>.bmp (24-bit) for bitmaps 206-229 and Rewindo.ico for icon 101.
# Only the Python standard library is used, and the output depends on nothing but the arguments.
import os
import struct
import sys

# Per skin number: the face colour and the glyph colour.
SKIN_TINTS = {
    1: ((92, 140, 196), (255, 255, 255)),
    2: ((70, 160, 130), (255, 255, 255)),
    3: ((196, 120, 64), (255, 255, 255)),
    4: ((120, 104, 176), (255, 255, 255)),
}
# skin number -> (minimise normal, hover, pressed), (close normal, hover, pressed)
FACES = {
    1: ((210, 211, 209), (207, 208, 206)),
    2: ((225, 224, 226), (217, 213, 218)),
    3: ((222, 221, 223), (216, 215, 212)),
    4: ((228, 227, 229), (219, 214, 220)),
}


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


class Picture:
    def __init__(self, w, h, fill=(0, 0, 0)):
        self.w, self.h = w, h
        self.px = [[fill for _ in range(w)] for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def save_bmp(self, path):
        out = bytearray()
        pad = (4 - (self.w * 3) % 4) % 4
        for y in range(self.h - 1, -1, -1):
            for x in range(self.w):
                r, g, b = self.px[y][x]
                out += bytes((b, g, r))
            out += b'\0' * pad
        header = struct.pack('<IiiHHIIiiII', 40, self.w, self.h, 1, 24, 0, len(out), 2835, 2835, 0, 0)
        with open(path, 'wb') as f:
            f.write(b'BM' + struct.pack('<IHHI', 14 + len(header) + len(out), 0, 0, 14 + len(header)))
            f.write(header + bytes(out))


def face(w, h, tint, glyph_col, state, kind):
    base = {'normal': tint, 'hover': mix(tint, (255, 255, 255), 0.3), 'pressed': mix(tint, (0, 0, 0), 0.25)}[state]
    p = Picture(w, h, (236, 240, 244))
    for y in range(1, h - 1):
        c = mix(mix(base, (255, 255, 255), 0.35), base, y / float(h - 2))
        for x in range(1, w - 1):
            p.set(x, y, c)
    edge = mix(base, (0, 0, 0), 0.35)
    for x in range(1, w - 1):
        p.set(x, 0, edge)
        p.set(x, h - 1, edge)
    for y in range(1, h - 1):
        p.set(0, y, edge)
        p.set(w - 1, y, edge)
    off = 1 if state == 'pressed' else 0
    cx, cy = w // 2 + off, h // 2 + off
    if kind == 'min':
        for x in range(cx - 5, cx + 5):
            for y in (cy + 3, cy + 4):
                p.set(x, y, glyph_col)
    else:
        for d in range(-4, 5):
            for t in (0, 1):
                p.set(cx + d + t, cy + d, glyph_col)
                p.set(cx + d + t, cy - d, glyph_col)
    return p


def icon_picture():
    # 32 x 32: a rounded film frame with a play triangle.
    px = [[None for _ in range(32)] for _ in range(32)]
    for y in range(3, 29):
        for x in range(2, 30):
            px[y][x] = mix((64, 112, 180), (30, 64, 120), (y - 3) / 25.0)
    for y in range(5, 27, 4):
        for x in (4, 5, 26, 27):
            px[y][x] = (230, 236, 244)
            px[y + 1][x] = (230, 236, 244)
    for y in range(9, 23):
        span = (y - 9) if y < 16 else (22 - y)
        for x in range(12, 13 + span):
            px[y][x] = (255, 255, 255)
    return px


def save_icon(path):
    px = icon_picture()
    xor = bytearray()
    for y in range(31, -1, -1):
        for x in range(32):
            c = px[y][x] or (0, 0, 0)
            xor += bytes((c[2], c[1], c[0], 0))
    mask = bytearray()
    for y in range(31, -1, -1):
        bits = 0
        row = bytearray()
        for x in range(32):
            bits = (bits << 1) | (1 if px[y][x] is None else 0)
            if x % 8 == 7:
                row.append(bits)
                bits = 0
        mask += row
    header = struct.pack('<IiiHHIIiiII', 40, 32, 64, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(mask)
    with open(path, 'wb') as f:
        f.write(struct.pack('<HHH', 0, 1, 1))
        f.write(struct.pack('<BBBBHHII', 32, 32, 0, 0, 1, 32, len(image), 22))
        f.write(image)


def main():
    if len(sys.argv) != 2:
        sys.stderr.write('usage: make_art.py OUT_DIR\n')
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for skin, (mins, closes) in FACES.items():
        tint, glyph_col = SKIN_TINTS[skin]
        for ident, state in zip(mins, ('normal', 'hover', 'pressed')):
            face(24, 23, tint, glyph_col, state, 'min').save_bmp(os.path.join(out, '%d.bmp' % ident))
        for ident, state in zip(closes, ('normal', 'hover', 'pressed')):
            face(23, 22, tint, glyph_col, state, 'close').save_bmp(os.path.join(out, '%d.bmp' % ident))
    save_icon(os.path.join(out, 'Rewindo.ico'))
    return 0


if __name__ == '__main__':
    sys.exit(main())
