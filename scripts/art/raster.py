"""A small anti-aliased painter for the game's sprites, with the standard library only.

Shapes are unions of primitives measured by signed distance (negative inside), less any holes;
painting one blends a colour over the canvas with a one-pixel soft edge, or a wider one for
shadows. Everything is plain float arithmetic, so the same script writes the same pixels on every
machine. PNGs are written as 8-bit RGBA with straight alpha.
"""
import math
import struct
import zlib


def _seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    len2 = dx * dx + dy * dy
    t = 0.0 if len2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / len2))
    ex, ey = px - (ax + t * dx), py - (ay + t * dy)
    return math.sqrt(ex * ex + ey * ey)


class Shape:
    """Primitives given in units of scale pixels (and moved by origin); d(x, y) is the
    union's signed distance less the holes."""

    def __init__(self, scale=1.0, origin=(0.0, 0.0)):
        self.k, self.o = scale, origin
        self.prims = []  # (kind, params, bbox), in pixels
        self.holes = []

    def _p(self, p):
        return (self.o[0] + p[0] * self.k, self.o[1] + p[1] * self.k)

    def _add(self, hole, kind, params, bbox):
        (self.holes if hole else self.prims).append((kind, params, bbox))
        return self

    def seg(self, a, b, r, hole=False):
        a, b, r = self._p(a), self._p(b), r * self.k
        bbox = (min(a[0], b[0]) - r, min(a[1], b[1]) - r, max(a[0], b[0]) + r, max(a[1], b[1]) + r)
        return self._add(hole, "seg", (a[0], a[1], b[0], b[1], r), bbox)

    def line(self, points, r, hole=False):
        for a, b in zip(points, points[1:]):
            self.seg(a, b, r, hole)
        return self

    def disc(self, c, r, hole=False):
        c, r = self._p(c), r * self.k
        return self._add(hole, "disc", (c[0], c[1], r), (c[0] - r, c[1] - r, c[0] + r, c[1] + r))

    def ring(self, c, r, w, hole=False):
        c, r, w = self._p(c), r * self.k, w * self.k
        o = r + w / 2
        return self._add(hole, "ring", (c[0], c[1], r, w / 2), (c[0] - o, c[1] - o, c[0] + o, c[1] + o))

    def poly(self, points, hole=False):
        points = [self._p(p) for p in points]
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        return self._add(hole, "poly", tuple(points), (min(xs), min(ys), max(xs), max(ys)))

    def rrect(self, x0, y0, x1, y1, rad, hole=False):
        (x0, y0), (x1, y1), rad = self._p((x0, y0)), self._p((x1, y1)), rad * self.k
        return self._add(hole, "rrect", (x0, y0, x1, y1, rad), (x0, y0, x1, y1))

    def arc(self, c, r, a0, a1, w, steps=24, hole=False):
        """A stroke along a circle from angle a0 to a1 (degrees, 0 to the right, 90 up)."""
        pts = []
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            pts.append((c[0] + r * math.cos(a), c[1] - r * math.sin(a)))
        return self.line(pts, w / 2, hole)

    @staticmethod
    def _dist(kind, p, x, y):
        if kind == "seg":
            return _seg_dist(x, y, p[0], p[1], p[2], p[3]) - p[4]
        if kind == "disc":
            return math.hypot(x - p[0], y - p[1]) - p[2]
        if kind == "ring":
            return abs(math.hypot(x - p[0], y - p[1]) - p[2]) - p[3]
        if kind == "rrect":
            x0, y0, x1, y1, rad = p
            cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
            qx = abs(x - cx) - (x1 - x0) / 2 + rad
            qy = abs(y - cy) - (y1 - y0) / 2 + rad
            return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - rad
        # A polygon: distance to the nearest edge, negative inside (even-odd).
        best, inside = 1e9, False
        n = len(p)
        for i in range(n):
            ax, ay = p[i]
            bx, by = p[(i + 1) % n]
            best = min(best, _seg_dist(x, y, ax, ay, bx, by))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -best if inside else best

    def field(self, w, h, margin):
        """Signed distances over the canvas (row-major), exact within margin of the shape."""
        far = margin + 1.0
        d = [far] * (w * h)
        self._fill(d, w, h, self.prims, margin, min)
        if self.holes:
            hd = [far] * (w * h)
            self._fill(hd, w, h, self.holes, margin, min)
            d = [max(a, -b) for a, b in zip(d, hd)]
        return d

    def _fill(self, d, w, h, prims, margin, pick):
        for kind, p, (bx0, by0, bx1, by1) in prims:
            x0, y0 = max(0, int(bx0 - margin)), max(0, int(by0 - margin))
            x1, y1 = min(w - 1, int(bx1 + margin) + 1), min(h - 1, int(by1 + margin) + 1)
            for y in range(y0, y1 + 1):
                row = y * w
                fy = y + 0.5
                for x in range(x0, x1 + 1):
                    v = self._dist(kind, p, x + 0.5, fy)
                    i = row + x
                    if v < d[i]:
                        d[i] = v


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def paint(self, shape, colour, soft=1.0, offset=(0, 0), grow=0.0):
        """Blends colour (r, g, b, a in 0..1, or a function of x, y giving one) over the shape,
        grown by grow pixels and moved by offset; soft is the width of the edge in pixels."""
        margin = soft + grow + abs(offset[0]) + abs(offset[1]) + 1
        d = shape.field(self.w, self.h, margin)
        w, h = self.w, self.h
        ox, oy = int(round(offset[0])), int(round(offset[1]))
        fn = colour if callable(colour) else None
        for y in range(h):
            sy = y - oy
            if sy < 0 or sy >= h:
                continue
            for x in range(w):
                sx = x - ox
                if sx < 0 or sx >= w:
                    continue
                dist = d[sy * w + sx] - grow
                cover = 0.5 - dist / soft
                if cover <= 0:
                    continue
                if cover > 1:
                    cover = 1.0
                r, g, b, a = fn(x, y) if fn else colour
                self._over(y * w + x, r, g, b, a * cover)

    def _over(self, i, r, g, b, a):
        dst = self.px[i]
        da = dst[3]
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        k = da * (1 - a)
        dst[0] = (r * a + dst[0] * k) / oa
        dst[1] = (g * a + dst[1] * k) / oa
        dst[2] = (b * a + dst[2] * k) / oa
        dst[3] = oa

    def fill(self, colour):
        """Paints every pixel (a colour or a function of x, y)."""
        for y in range(self.h):
            for x in range(self.w):
                r, g, b, a = colour(x, y) if callable(colour) else colour
                self._over(y * self.w + x, r, g, b, a)

    def bleed(self, rgb):
        """Gives fully clear pixels a colour, so smaller mipmaps fade to it rather than to black."""
        for p in self.px:
            if p[3] <= 0:
                p[0], p[1], p[2] = rgb

    def rgba_bytes(self):
        out = bytearray()
        for p in self.px:
            out += bytes(max(0, min(255, int(v * 255 + 0.5))) for v in p)
        return bytes(out)


def hex_colour(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, alpha)


def png_bytes(w, h, rgba):
    """An 8-bit RGBA PNG with no row filters (deterministic for a given zlib)."""
    raw = bytearray()
    stride = w * 4
    for y in range(h):
        raw.append(0)
        raw += rgba[y * stride:(y + 1) * stride]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def png_pixels(data):
    """Width, height and RGBA bytes of a PNG this module wrote (filter 0 rows only)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        length, = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = w * 4
    rows = []
    for y in range(h):
        start = y * (stride + 1)
        assert raw[start] == 0, "a row filter this reader does not undo"
        rows.append(raw[start + 1:start + 1 + stride])
    return w, h, b"".join(rows)
