#!/usr/bin/env python3
"""Writes the document tree's three 16x16 icons (folder, open folder, document) as .ico files."""
import struct
import sys


def icon(pixels):
    # 32-bit BGRA image, bottom-up, plus a 1-bit AND mask (all opaque where alpha is set).
    w = h = 16
    xor = b''
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = pixels(x, y)
            xor += bytes((b, g, r, a))
    mask = b''
    for y in range(h - 1, -1, -1):
        bits = 0
        for x in range(w):
            if pixels(x, y)[3] == 0:
                bits |= 1 << (31 - x)
        mask += struct.pack('>I', bits)
    header = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    return struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', w, h, 0, 0, 1, 32, len(image), 22) + image


def folder(open_):
    def px(x, y):
        body = (236, 190, 70, 255) if not open_ else (250, 214, 110, 255)
        edge = (150, 110, 30, 255)
        if 1 <= x <= 6 and 2 <= y <= 3:
            return edge if y == 2 or x in (1, 6) else body
        if 1 <= x <= 14 and 4 <= y <= 13:
            return edge if x in (1, 14) or y in (4, 13) else body
        return (0, 0, 0, 0)
    return px


def document(x, y):
    if 3 <= x <= 12 and 1 <= y <= 14:
        if x in (3, 12) or y in (1, 14):
            return (70, 90, 130, 255)
        if y in (4, 6, 8, 10) and 5 <= x <= 10:
            return (120, 150, 200, 255)
        return (255, 255, 255, 255)
    return (0, 0, 0, 0)


if __name__ == '__main__':
    out = sys.argv[1] if len(sys.argv) > 1 else '.'
    for name, px in (('DocFolder.ico', folder(False)), ('DocFolderOpen.ico', folder(True)),
                     ('DocFile.ico', document)):
        with open(f'{out}/{name}', 'wb') as f:
            f.write(icon(px))
