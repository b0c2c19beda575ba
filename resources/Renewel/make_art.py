#!/usr/bin/env python3
# Draws the upgrader's pictures: its window frame pieces, its two buttons' faces and its icon.
#
# usage: make_art.py OUT_DIR
#   OUT_DIR gets <id>.bmp (24-bit) for the frame and button bitmaps and Renewel.ico for icon 128.
# Only the Python standard library is used, and the output depends on nothing but the arguments.
import os
import struct
import sys

TITLE_TOP = (86, 142, 200)
TITLE_BOTTOM = (48, 98, 160)
TITLE_LINE = (140, 186, 232)
BODY = (233, 237, 241)      # the body colour the window fills itself
LINE = (146, 176, 198)      # the side lines the window draws itself
FACE_TOP = (252, 253, 255)
FACE_BOTTOM = (214, 224, 236)
FACE_LINE = (120, 146, 176)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


class Picture:
    def __init__(self, w, h, fill=(0, 0, 0)):
        self.w, self.h = w, h
        self.px = [[fill for _ in range(w)] for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def blend(self, x, y, c, t):
        if 0 <= x < self.w and 0 <= y < self.h and t > 0:
            self.px[y][x] = mix(self.px[y][x], c, min(t, 1.0))

    def rows_bmp(self):
        # Bottom-up rows of BGR triples, each padded to four bytes.
        out = bytearray()
        pad = (4 - (self.w * 3) % 4) % 4
        for y in range(self.h - 1, -1, -1):
            for x in range(self.w):
                r, g, b = self.px[y][x]
                out += bytes((b, g, r))
            out += b'\0' * pad
        return bytes(out)

    def save_bmp(self, path):
        data = self.rows_bmp()
        header = struct.pack('<IiiHHIIiiII', 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(path, 'wb') as f:
            f.write(b'BM' + struct.pack('<IHHI', 14 + len(header) + len(data), 0, 0, 14 + len(header)))
            f.write(header + data)


def title_piece(w):
    p = Picture(w, 32)
    for y in range(32):
        c = mix(TITLE_TOP, TITLE_BOTTOM, y / 31.0)
        for x in range(w):
            p.set(x, y, c)
    for x in range(w):
        p.set(x, 0, TITLE_LINE)
    return p


def bottom_piece(w, left_edge, right_edge):
    # Rows 0-4 continue the body, row 5 is the bottom line; the edge columns carry the side line.
    p = Picture(w, 6, BODY)
    for x in range(w):
        p.set(x, 5, LINE)
    for y in range(6):
        if left_edge:
            p.set(0, y, LINE)
        if right_edge:
            p.set(w - 2, y, LINE)
            p.set(w - 1, y, BODY)
    return p


def close_glyph(state):
    # The small close button of the title bar: a cross, lit when hovered, sunk when pressed.
    size = 24
    p = title_piece(size)
    for y in range(size):
        c = mix(TITLE_TOP, TITLE_BOTTOM, (y + 4) / 31.0)
        for x in range(size):
            p.set(x, y, c)
    if state in ('hover', 'pressed'):
        ring = (196, 72, 60) if state == 'hover' else (150, 50, 42)
        for y in range(4, 20):
            for x in range(4, 20):
                p.set(x, y, ring)
    off = 1 if state == 'pressed' else 0
    for i in range(8, 16):
        for d in (0, 1):
            p.set(i + off + d, i + off, (255, 255, 255))
            p.set(23 - i + off - d, i + off, (255, 255, 255))
    return p


def face(state):
    # The 55 x 22 push button: a rounded frame around a vertical gradient.
    w, h = 55, 22
    top, bottom, line = FACE_TOP, FACE_BOTTOM, FACE_LINE
    if state == 'hover':
        top, bottom, line = (255, 255, 255), (200, 222, 246), (70, 120, 180)
    elif state == 'pressed':
        top, bottom, line = (190, 208, 230), (228, 236, 246), (60, 100, 150)
    elif state == 'disabled':
        top, bottom, line = (240, 240, 240), (226, 226, 226), (176, 176, 176)
    p = Picture(w, h, BODY)
    for y in range(1, h - 1):
        c = mix(top, bottom, (y - 1) / float(h - 3))
        for x in range(1, w - 1):
            p.set(x, y, c)
    for x in range(2, w - 2):
        p.set(x, 0, line)
        p.set(x, h - 1, line)
    for y in range(2, h - 2):
        p.set(0, y, line)
        p.set(w - 1, y, line)
    for (x, y) in ((1, 1), (w - 2, 1), (1, h - 2), (w - 2, h - 2)):
        p.set(x, y, line)
    return p


def icon_picture():
    # A circular arrow around a down arrow: download and install.
    n = 32
    px = [[(0, 0, 0, 0) for _ in range(n)] for _ in range(n)]
    cx = cy = 15.5
    for y in range(n):
        for x in range(n):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d <= 15.0:
                t = y / 31.0
                c = mix((70, 150, 225), (28, 80, 150), t)
                px[y][x] = (c[0], c[1], c[2], 255)
                if d > 13.8:
                    px[y][x] = (20, 60, 120, 255)
    for y in range(7, 19):
        for x in range(14, 18):
            px[y][x] = (255, 255, 255, 255)
    for k in range(7):
        for x in range(9 + k, 23 - k):
            px[18 + k][x] = (255, 255, 255, 255)
    return px


def save_icon(path):
    px = icon_picture()
    n = 32
    xor = bytearray()
    for y in range(n - 1, -1, -1):
        for x in range(n):
            r, g, b, a = px[y][x]
            xor += bytes((b, g, r, a))
    mask = bytearray()
    for y in range(n - 1, -1, -1):
        bits = 0
        for x in range(n):
            if px[y][x][3] == 0:
                bits |= 1 << (31 - x)
        mask += struct.pack('>I', bits)
    header = struct.pack('<IiiHHIIiiII', 40, n, n * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(mask)
    with open(path, 'wb') as f:
        f.write(struct.pack('<HHH', 0, 1, 1))
        f.write(struct.pack('<BBBBHHII', n, n, 0, 0, 1, 32, len(image), 6 + 16))
        f.write(image)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    pictures = {
        144: title_piece(10),
        145: title_piece(1),
        146: title_piece(10),
        134: bottom_piece(6, True, False),
        135: bottom_piece(1, False, False),
        136: bottom_piece(6, False, True),
        138: close_glyph('normal'),
        139: close_glyph('hover'),
        140: close_glyph('pressed'),
        143: face('normal'),
        142: face('hover'),
        137: face('pressed'),
        141: face('disabled'),
    }
    for nid, pic in pictures.items():
        pic.save_bmp(os.path.join(out, '%d.bmp' % nid))
    save_icon(os.path.join(out, 'Renewel.ico'))


if __name__ == '__main__':
    main()
