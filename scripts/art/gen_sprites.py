#!/usr/bin/env python3
"""Writes the game's pictures into assets/sprites: the icons (icon-*.png, white to be tinted, but the gold coin), the title logo
(title-logo.png), the menu's backdrop (menu-backdrop.png) and the tiles of the promoted games (promo-*.png). The user interface finds a
picture by its file name without ".png". Run it after changing a drawing and commit both;
`gen_sprites.py --check` says which committed files differ from what it draws."""
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import icons  # noqa: E402
import logo  # noqa: E402
from raster import Canvas, Shape, hex_colour, png_bytes, png_pixels  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "sprites")
ICON = 128
WHITE = (1.0, 1.0, 1.0, 1.0)


def icon(painters):
    c = Canvas(ICON, ICON)
    shapes = []
    for paint in painters:
        s = Shape(ICON - 12, (6, 6))
        paint(s)
        shapes.append(s)
    for s in shapes:  # a soft shadow under the whole picture, so it reads on any button colour
        c.paint(s, (0.0, 0.0, 0.0, 0.35), soft=5, offset=(0, 3), grow=1)
    for s in shapes:
        c.paint(s, WHITE)
    c.bleed((1.0, 1.0, 1.0))
    return c


def coin():
    """The coin: gold, with a rim and a star, in its own colours."""
    c = Canvas(ICON, ICON)
    disc, rim, mark = Shape(ICON - 12, (6, 6)), Shape(ICON - 12, (6, 6)), Shape(ICON - 12, (6, 6))
    disc.disc((0.5, 0.5), 0.46)
    rim.ring((0.5, 0.5), 0.36, 0.05)
    pts = []
    for i in range(10):
        r = 0.22 if i % 2 == 0 else 0.095
        a = math.radians(90 + i * 36)
        pts.append((0.5 + r * math.cos(a), 0.52 - r * math.sin(a)))
    mark.poly(pts)
    c.paint(disc, (0.0, 0.0, 0.0, 0.35), soft=5, offset=(0, 3), grow=1)
    c.paint(disc, gradient(hex_colour("#ffe066"), hex_colour("#f5a623"), ICON))
    c.paint(rim, hex_colour("#c77d0a"))
    c.paint(mark, hex_colour("#c77d0a"))
    c.bleed(hex_colour("#f5a623")[:3])
    return c


def gradient(top, bottom, h):
    def colour(_x, y):
        t = y / max(1, h - 1)
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return colour


def promo_tile(top, bottom, painters):
    size = 256
    c = Canvas(size, size)
    tile = Shape()
    tile.rrect(4, 4, size - 4, size - 4, 44)
    c.paint(tile, gradient(hex_colour(top), hex_colour(bottom), size))
    for paint, colour in painters:
        s = Shape(size - 72, (36, 36))
        paint(s)
        c.paint(s, (0.0, 0.0, 0.0, 0.3), soft=6, offset=(0, 5), grow=1)
        c.paint(s, colour)
    gloss = Shape()  # a light band across the top, as app icons have
    gloss.rrect(4, 4, size - 4, 110, 44)
    c.paint(gloss, (1.0, 1.0, 1.0, 0.10))
    c.bleed(hex_colour(bottom)[:3])
    return c


def road(s):
    s.poly([(0.30, 0.70), (0.70, 0.70), (1.10, 1.12), (-0.10, 1.12)])


def road_marks(s):
    for y0, y1, w0, w1 in ((0.76, 0.84, 0.025, 0.035), (0.92, 1.04, 0.04, 0.05)):
        s.poly([(0.5 - w0, y0), (0.5 + w0, y0), (0.5 + w1, y1), (0.5 - w1, y1)])


def _smaller(s, paint):
    """Paints a picture at four fifths of the size, a little higher: the car above the road."""
    k = Shape(s.k * 0.8, (s.o[0] + s.k * 0.1, s.o[1] - s.k * 0.12))
    paint(k)
    s.prims += k.prims
    s.holes += k.holes


def racer_car(s):
    _smaller(s, icons.car)


def racer_wheels(s):
    _smaller(s, icons.car_wheels)


def hero_stars(s):
    for cx, cy, r in ((0.14, 0.82, 0.10), (0.86, 0.74, 0.07), (0.20, 0.20, 0.06)):
        pts = []
        for i in range(10):
            rr = r if i % 2 == 0 else r * 0.45
            a = math.radians(90 + i * 36)
            pts.append((cx + rr * math.cos(a), cy - rr * math.sin(a)))
        s.poly(pts)


def backdrop():
    """The menu's backdrop: an evening sky over a row of towers with lit windows. It is stretched
    to any screen, so it holds no round shapes that would show the stretch."""
    w, h = 270, 480
    c = Canvas(w, h)
    c.fill(gradient(hex_colour("#0a1026"), hex_colour("#2e2150"), h))
    seed = [12345]

    def rand():  # a fixed sequence, so every run draws the same city
        seed[0] = (seed[0] * 1103515245 + 12345) % 2147483648
        return seed[0] / 2147483648

    for layer, colour, base in ((0, "#1c2448", 0.62), (1, "#0b1024", 0.72)):
        towers, windows = Shape(), Shape()
        x = -4.0
        while x < w:
            tw = 22 + rand() * 30
            top = h * (base + rand() * 0.12 - 0.06)
            towers.rrect(x, top, x + tw - 2, h + 4, 2)
            if layer == 1:
                for wy in range(int(top) + 8, h - 8, 14):
                    for wx in range(int(x) + 5, int(x + tw) - 8, 9):
                        if rand() < 0.28:
                            windows.rrect(wx, wy, wx + 4, wy + 6, 1)
            x += tw
        c.paint(towers, hex_colour(colour))
        if windows.prims:
            c.paint(windows, hex_colour("#ffd66b", 0.75))
    return c


def pictures():
    """name -> Canvas, in a fixed order."""
    out = {}
    for name, paint in icons.ICONS.items():
        out["icon-" + name] = icon([paint])
    for name, painters in icons.MULTI.items():
        out["icon-" + name] = icon(painters)
    out["icon-coin"] = coin()
    out["promo-racer"] = promo_tile("#ff6b3d", "#c81d4e", [(road, hex_colour("#3a2040")),
                                                           (road_marks, hex_colour("#ffd23f")),
                                                           (racer_car, WHITE), (racer_wheels, WHITE)])
    out["promo-heroes"] = promo_tile("#4b7bff", "#5a2bb8", [(icons.flight, WHITE),
                                                            (hero_stars, hex_colour("#ffd23f"))])
    out["title-logo"] = logo.draw()
    out["menu-backdrop"] = backdrop()
    return out


def _close(a, b):
    """Same size and every channel within 2 of the other: another machine's maths library may
    round an edge pixel the other way, and that is not a changed drawing."""
    return a[:2] == b[:2] and len(a[2]) == len(b[2]) and all(abs(x - y) <= 2 for x, y in zip(a[2], b[2]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed files, write nothing")
    parser.add_argument("--only", help="draw only the pictures whose names contain this text")
    args = parser.parse_args()
    os.makedirs(OUT, exist_ok=True)
    stale = []
    for name, canvas in pictures().items():
        if args.only and args.only not in name:
            continue
        path = os.path.join(OUT, name + ".png")
        rgba = canvas.rgba_bytes()
        if args.check:
            try:
                with open(path, "rb") as f:
                    same = _close(png_pixels(f.read()), (canvas.w, canvas.h, rgba))
            except (OSError, AssertionError) as e:
                print(f"{path}: {e}")
                same = False
            if not same:
                stale.append(name)
            continue
        with open(path, "wb") as f:
            f.write(png_bytes(canvas.w, canvas.h, rgba))
    if stale:
        print("differs from its drawing: " + ", ".join(stale) + " (run scripts/art/gen_sprites.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
