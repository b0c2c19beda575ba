# The drawing canvas of the skin artwork (anti-aliased shapes on RGBA pixels) and the BMP and cursor
# writers; make_skin.py draws every picture with them. Only the Python standard library is used.
import math
import struct


# ----------------------------------------------------------------------------------------------
# A tiny RGBA canvas with anti-aliased shapes.


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def shade(c, f):
    """f > 0 lightens towards white, f < 0 darkens towards black."""
    if f >= 0:
        return mix(c, (255, 255, 255), f)
    return mix(c, (0, 0, 0), -f)


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0), alpha=255):
        self.w, self.h = w, h
        self.px = [[(fill[0], fill[1], fill[2], alpha) for _ in range(w)] for _ in range(h)]

    def blend(self, x, y, c, cover):
        if cover <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        cover = min(cover, 1.0)
        r, g, b, a = self.px[y][x]
        ca = c[3] / 255.0 if len(c) > 3 else 1.0
        t = cover * ca
        na = a + (255 - a) * t
        self.px[y][x] = (r + (c[0] - r) * t, g + (c[1] - g) * t, b + (c[2] - b) * t, na)

    def fill(self, c, x0=0, y0=0, x1=None, y1=None):
        x1 = self.w if x1 is None else x1
        y1 = self.h if y1 is None else y1
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.blend(x, y, c, 1.0)

    def vgradient(self, top, bottom, x0=0, y0=0, x1=None, y1=None, span=None):
        x1 = self.w if x1 is None else x1
        y1 = self.h if y1 is None else y1
        n = max(1, (span or (y1 - y0)) - 1)
        for y in range(max(0, y0), min(self.h, y1)):
            c = mix(top, bottom, (y - y0) / n)
            for x in range(max(0, x0), min(self.w, x1)):
                self.blend(x, y, c, 1.0)

    def shape(self, dist, color_at, grow=0.0):
        """Paints every pixel whose centre lies inside the signed distance field dist(x, y) <= 0."""
        for y in range(self.h):
            for x in range(self.w):
                d = dist(x + 0.5, y + 0.5) - grow
                cover = 0.5 - d
                if cover > 0:
                    self.blend(x, y, color_at(x, y), cover)

    def clear_alpha_outside(self, dist):
        """Makes pixels outside the shape fully transparent (alpha 0), for bitmaps cut to their outline."""
        for y in range(self.h):
            for x in range(self.w):
                if dist(x + 0.5, y + 0.5) > 0.5:
                    r, g, b, _ = self.px[y][x]
                    self.px[y][x] = (r, g, b, 0)

    def line(self, x0, y0, x1, y1, c, width=1.0):
        def dist(px, py):
            vx, vy = x1 - x0, y1 - y0
            ln = vx * vx + vy * vy
            t = 0 if ln == 0 else max(0, min(1, ((px - x0) * vx + (py - y0) * vy) / ln))
            dx, dy = px - (x0 + t * vx), py - (y0 + t * vy)
            return math.hypot(dx, dy) - width / 2
        self.shape(dist, lambda x, y: c)

    def polygon(self, pts, c):
        def inside(px, py):
            n, res = len(pts), False
            j = n - 1
            for i in range(n):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                    res = not res
                j = i
            return res
        # 4x4 supersampling for smooth edges
        for y in range(self.h):
            for x in range(self.w):
                hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
                if hits:
                    self.blend(x, y, c, hits / 16)

    def circle(self, cx, cy, r, c, ring=None):
        if ring is None:
            self.shape(lambda x, y: math.hypot(x - cx, y - cy) - r, lambda x, y: c)
        else:
            self.shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - ring / 2, lambda x, y: c)


def rrect(x0, y0, x1, y1, rad):
    """Signed distance to a rounded rectangle [x0, x1] x [y0, y1] with corner radius rad."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - rad, (y1 - y0) / 2 - rad

    def d(px, py):
        qx, qy = abs(px - cx) - hx, abs(py - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - rad
    return d


# ----------------------------------------------------------------------------------------------
# Writers.

def write_bmp(path, cv, bpp=24):
    w, h = cv.w, cv.h
    stride = ((w * bpp // 8) + 3) & ~3
    rows = []
    for y in range(h - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(w):
            r, g, b, a = (int(round(v)) for v in cv.px[y][x])
            if bpp == 32:
                row += bytes((b, g, r, a))
            else:
                row += bytes((b, g, r))
        row += b'\0' * (stride - len(row))
        rows.append(bytes(row))
    data = b''.join(rows)
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, bpp, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + data)


def write_cur(path, cv, hot, icon=False):
    """A 32 x 32 cursor file (or, with icon, icon file) with one 32-bit image and its AND mask."""
    w, h = cv.w, cv.h
    xor = bytearray()
    andmask = bytearray()
    mstride = ((w + 31) // 32) * 4
    for y in range(h - 1, -1, -1):
        bits = bytearray(mstride)
        for x in range(w):
            r, g, b, a = (int(round(v)) for v in cv.px[y][x])
            xor += bytes((b, g, r, a))
            if a < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        andmask += bits
    info = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 32, 0, len(xor) + len(andmask), 0, 0, 0, 0)
    image = info + xor + andmask
    header = struct.pack('<HHH', 0, 1 if icon else 2, 1)
    # An icon's entry holds planes and bit count where a cursor's holds its hot spot.
    spot = (1, 32) if icon else hot
    entry = struct.pack('<BBBBHHII', w, h, 0, 0, spot[0], spot[1], len(image), 6 + 16)
    with open(path, 'wb') as f:
        f.write(header + entry + image)
