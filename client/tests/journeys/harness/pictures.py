# Pictures: the pilot's screen captures and the skin's own bitmaps, read as rows of RGB bytes, and the
# search of a small bitmap (an icon the skin draws) inside a region of a capture.
import os
import struct
import zlib


class Picture:
    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.rows = rows  # top-down, 3 bytes (R, G, B) a pixel

    def pixel(self, x, y):
        r = self.rows[y]
        return r[3 * x], r[3 * x + 1], r[3 * x + 2]


def read_bmp(path):
    """A 24- or 32-bit BMP (bottom-up or top-down)."""
    data = open(path, "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    if bits not in (24, 32):
        raise ValueError("%s: %d bits a pixel" % (path, bits))
    size = bits // 8
    stride = (width * size + 3) & ~3
    rows = []
    for y in range(abs(height)):
        source = y if height < 0 else abs(height) - 1 - y
        raw = data[offset + source * stride: offset + source * stride + width * size]
        rgb = bytearray(width * 3)
        rgb[0::3] = raw[2::size]
        rgb[1::3] = raw[1::size]
        rgb[2::3] = raw[0::size]
        rows.append(bytes(rgb))
    return Picture(width, abs(height), rows)


def png_pixel(path, x, y):
    """The pixel at (x, y) of an 8-bit RGB PNG whose rows are unfiltered (as tools/screenshot writes them),
    as "rrggbb"."""
    data = open(path, "rb").read()
    width, height, depth, kind = struct.unpack_from(">IIBB", data, 16)
    if depth != 8 or kind != 2:
        raise ValueError("%s: not an 8-bit RGB picture" % path)
    chunks, at = [], 8
    while at < len(data):
        size, name = struct.unpack_from(">I4s", data, at)
        if name == b"IDAT":
            chunks.append(data[at + 8:at + 8 + size])
        at += 12 + size
    rows = zlib.decompress(b"".join(chunks))
    stride = 1 + 3 * width
    if rows[y * stride] != 0:
        raise ValueError("%s: a filtered row" % path)
    return rows[y * stride + 1 + 3 * x:y * stride + 4 + 3 * x].hex()


def find_bitmap(picture, region, bitmap):
    """Whether the bitmap appears, pixel for pixel, with its top-left corner inside the region
    (left, top, right, bottom of the picture)."""
    left, top, right, bottom = region
    first = bitmap.rows[0]
    for y in range(max(0, top), min(bottom, picture.height - bitmap.height + 1)):
        row = picture.rows[y]
        for x in range(max(0, left), min(right, picture.width - bitmap.width + 1)):
            if row[3 * x: 3 * (x + bitmap.width)] != first:
                continue
            if all(picture.rows[y + j][3 * x: 3 * (x + bitmap.width)] == bitmap.rows[j]
                   for j in range(1, bitmap.height)):
                return True
    return False


def skin_bitmap(build_dir, skin_name, number):
    path = os.path.join(build_dir, "resources", "Skins", skin_name, "%d.bmp" % number)
    return read_bmp(path)
