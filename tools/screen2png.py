#!/usr/bin/env python3
"""Writes the X display's screen ($DISPLAY) into a PNG file: screen2png.py FILE.png

The screen is read with one GetImage request on the root window, which returns the pixels the display
shows. xwd, used before, gave a black rectangle where the file window stood over the main window, while a
GetImage of the root, or of that window, held it painted."""
import ctypes
import ctypes.util
import struct
import sys
import zlib


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


def shift_of(mask):
    s = 0
    while mask and not mask & 1:
        mask >>= 1
        s += 1
    return s


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: screen2png.py FILE.png")
    name = ctypes.util.find_library("X11")
    if not name:
        sys.exit("screen2png: libX11 is not installed")
    x = ctypes.CDLL(name)
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultScreen.argtypes = [ctypes.c_void_p]
    x.XRootWindow.restype = ctypes.c_ulong
    x.XRootWindow.argtypes = [ctypes.c_void_p, ctypes.c_int]
    for f in (x.XDisplayWidth, x.XDisplayHeight):
        f.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XGetImage.restype = ctypes.POINTER(XImage)
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("screen2png: cannot open the display")
    screen = x.XDefaultScreen(display)
    width, height = x.XDisplayWidth(display, screen), x.XDisplayHeight(display, screen)
    ZPIXMAP, ALL_PLANES = 2, 0xFFFFFFFF
    image = x.XGetImage(display, x.XRootWindow(display, screen), 0, 0, width, height, ALL_PLANES, ZPIXMAP)
    if not image:
        sys.exit("screen2png: the screen could not be read")
    im = image.contents
    if im.bits_per_pixel not in (24, 32):
        sys.exit("screen2png: %d bits per pixel is not supported" % im.bits_per_pixel)
    step = im.bits_per_pixel // 8
    endian = "little" if im.byte_order == 0 else "big"
    rmask, gmask, bmask = im.red_mask, im.green_mask, im.blue_mask
    rs, gs, bs = shift_of(rmask), shift_of(gmask), shift_of(bmask)
    data = ctypes.string_at(im.data, im.bytes_per_line * im.height)
    rows = bytearray()
    for y in range(im.height):
        rows.append(0)  # no filter
        line = data[y * im.bytes_per_line:y * im.bytes_per_line + im.width * step]
        for i in range(0, im.width * step, step):
            v = int.from_bytes(line[i:i + step], endian)
            rows += bytes(((v & rmask) >> rs, (v & gmask) >> gs, (v & bmask) >> bs))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", im.width, im.height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 6))
    png += chunk(b"IEND", b"")
    with open(sys.argv[1], "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
