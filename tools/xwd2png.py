#!/usr/bin/env python3
"""Converts an X window dump (xwd, TrueColor, 24/32 bits per pixel) on stdin to a PNG file."""
import struct
import sys
import zlib


def shift_of(mask):
    s = 0
    while mask and not mask & 1:
        mask >>= 1
        s += 1
    return s


def main():
    data = sys.stdin.buffer.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bpp, bpl = fields[7], fields[11], fields[12]
    rmask, gmask, bmask = fields[14], fields[15], fields[16]
    ncolors = fields[19]
    if bpp not in (24, 32):
        sys.exit("xwd2png: %d bits per pixel is not supported" % bpp)
    pixels = data[header_size + 12 * ncolors:]
    step = bpp // 8
    endian = "little" if byte_order == 0 else "big"
    rs, gs, bs = shift_of(rmask), shift_of(gmask), shift_of(bmask)
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        line = pixels[y * bpl:y * bpl + width * step]
        for x in range(0, width * step, step):
            v = int.from_bytes(line[x:x + step], endian)
            rows += bytes(((v & rmask) >> rs, (v & gmask) >> gs, (v & bmask) >> bs))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 6))
    png += chunk(b"IEND", b"")
    with open(sys.argv[1], "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
