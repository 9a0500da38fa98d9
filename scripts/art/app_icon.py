#!/usr/bin/env python3
"""The home-screen icon of the browser build (web/icons/icon-SIZE.png): the logo's cheering hero
in front of a row of towers, on a full-bleed evening sky. Phones cut their own shape out of it,
so everything that matters stays in the middle 80 % of the square.
Run it after changing the drawing and commit the pictures; `app_icon.py --check` says which
committed files differ from what it draws."""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import logo  # noqa: E402
from raster import Canvas, Shape, hex_colour, png_bytes  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "web", "icons")
SIZES = (192, 512)
SKY_TOP, SKY_BOTTOM = hex_colour("#3b64b8"), hex_colour("#101a33")


def draw(size):
    c = Canvas(size, size)
    u = size / 100.0  # drawn on a 100 x 100 grid

    def sky(_x, y):
        t = y / max(1, size - 1)
        return tuple(a + (b - a) * t for a, b in zip(SKY_TOP, SKY_BOTTOM))

    c.fill(sky)
    towers = Shape()
    for i, height in enumerate((30, 44, 36, 52, 40, 47, 32)):
        x = 14 + i * 10.5
        towers.rrect(x * u, (78 - height) * u, (x + 9) * u, 90 * u, 1.2 * u)
    c.paint(towers, (logo.TOWERS[0] * 0.6, logo.TOWERS[1] * 0.6, logo.TOWERS[2] * 0.75, 1.0), soft=1.2)
    hero = Shape()
    k, x, y = 50 * u, 50 * u, 30 * u  # the logo's hero: a cap height k, arms up in a cheer
    hero.disc((x, y - 0.10 * k), 0.13 * k)
    r = 0.07 * k
    hero.line([(x, y + 0.06 * k), (x, y + 0.58 * k)], r)
    arm = r * 0.85
    for side in (-1, 1):
        hero.line([(x, y + 0.20 * k), (x + side * 0.20 * k, y + 0.05 * k), (x + side * 0.30 * k, y - 0.14 * k)], arm)
        hero.line([(x, y + 0.58 * k), (x + side * 0.14 * k, y + 0.78 * k), (x + side * 0.24 * k, y + 1.0 * k)], arm)
    c.paint(hero, (0.0, 0.0, 0.0, 0.45), soft=3 * u, offset=(0, 2 * u), grow=2.0 * u)
    c.paint(hero, logo.OUTLINE, soft=1.0, grow=1.6 * u)
    c.paint(hero, lambda _x, py: tuple(
        a + (b - a) * min(1.0, max(0.0, (py - y + 0.2 * k) / (1.2 * k))) for a, b in zip(logo.FILL_TOP, logo.FILL_BOTTOM)))
    return c


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed pictures, write nothing")
    args = parser.parse_args()
    os.makedirs(OUT, exist_ok=True)
    differ = []
    for size in SIZES:
        data = png_bytes(size, size, draw(size).rgba_bytes())
        path = os.path.join(OUT, f"icon-{size}.png")
        if args.check:
            if not os.path.exists(path) or open(path, "rb").read() != data:
                differ.append(path)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if differ:
        sys.exit("differs from the drawing: " + ", ".join(differ))


if __name__ == "__main__":
    main()
