"""The title logo: "STICK CITY" in thick rounded strokes, the letters' own stick style, with the
hero standing in for the I of STICK and a row of towers behind CITY."""
import math

from raster import Canvas, Shape, hex_colour

W, H = 1024, 288
LETTER = 116  # cap height in pixels
TOP = 88  # where the caps start
STROKE = 0.115  # half the stroke, in cap heights

FILL_TOP, FILL_BOTTOM = hex_colour("#ffe45c"), hex_colour("#ff9a1f")
HERO = hex_colour("#ff4d5e")
OUTLINE = hex_colour("#101a33")
TOWERS = hex_colour("#3b64b8")


def _arc(c, rx, ry, a0, a1, steps=20):
    pts = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append((c[0] + rx * math.cos(a), c[1] - ry * math.sin(a)))
    return pts


# Each letter: (width in cap heights, strokes as point lists in cap heights, y down).
def _s():
    upper = _arc((0.30, 0.26), 0.25, 0.24, 25, 270)
    lower = _arc((0.30, 0.74), 0.27, 0.26, 90, -155)
    return 0.62, [upper + lower[1:]]


LETTERS = {
    "S": _s,
    "T": lambda: (0.70, [[(0.0, 0.0), (0.70, 0.0)], [(0.35, 0.0), (0.35, 1.0)]]),
    "C": lambda: (0.62, [_arc((0.36, 0.5), 0.36, 0.5, 48, 312, 28)]),
    "K": lambda: (0.62, [[(0.0, 0.0), (0.0, 1.0)], [(0.58, 0.0), (0.04, 0.56)], [(0.22, 0.38), (0.62, 1.0)]]),
    "I": lambda: (0.0, [[(0.0, 0.0), (0.0, 1.0)]]),
    "Y": lambda: (0.66, [[(0.0, 0.0), (0.33, 0.5)], [(0.66, 0.0), (0.33, 0.5)], [(0.33, 0.5), (0.33, 1.0)]]),
}


def _hero(s, x):
    """The stickman who is the I: arms up in a cheer, his head above the caps."""
    k = LETTER
    y = TOP
    s.disc((x, y - 0.06 * k), 0.16 * k)
    s.line([(x, y + 0.12 * k), (x, y + 0.58 * k)], STROKE * k)
    r = STROKE * k * 0.85
    s.line([(x, y + 0.20 * k), (x - 0.20 * k, y + 0.05 * k), (x - 0.30 * k, y - 0.16 * k)], r)
    s.line([(x, y + 0.20 * k), (x + 0.20 * k, y + 0.05 * k), (x + 0.30 * k, y - 0.16 * k)], r)
    s.line([(x, y + 0.58 * k), (x - 0.14 * k, y + 0.78 * k), (x - 0.20 * k, y + 1.0 * k)], r)
    s.line([(x, y + 0.58 * k), (x + 0.14 * k, y + 0.78 * k), (x + 0.20 * k, y + 1.0 * k)], r)


def _layout(text):
    """Left edges of each letter in pixels, the text centred on the canvas."""
    gap, space = 0.26, 0.40
    widths = []
    for ch in text:
        widths.append(space if ch == " " else LETTERS[ch]()[0])
    total = (sum(widths) + gap * (len(text) - 1)) * LETTER
    x = (W - total) / 2
    out = []
    for ch, w in zip(text, widths):
        out.append((ch, x))
        x += (w + gap) * LETTER
    return out


def _towers(s, x0, x1):
    """A skyline behind the second word: blocks of uneven height along the baseline."""
    heights = (0.7, 1.1, 0.85, 1.3, 0.95, 1.2, 0.8, 1.05, 0.65)
    n = len(heights)
    step = (x1 - x0) / n
    base = TOP + LETTER * 1.02
    for i, hgt in enumerate(heights):
        bx = x0 + i * step
        s.rrect(bx + step * 0.08, base - hgt * LETTER, bx + step * 0.92, base, 4)


def draw():
    c = Canvas(W, H)
    letters, hero = Shape(), Shape()
    placed = _layout("STICK CITY")
    second = [x for ch, x in placed[6:]]
    towers = Shape()
    _towers(towers, second[0] - 0.2 * LETTER, second[-1] + 0.9 * LETTER)
    first_i = True
    for ch, x in placed:
        if ch == " ":
            continue
        if ch == "I" and first_i:
            first_i = False
            _hero(hero, x + STROKE * LETTER)
            continue
        _, strokes = LETTERS[ch]()
        for pts in strokes:
            letters.line([(x + (px + STROKE) * LETTER, TOP + py * LETTER) for px, py in pts], STROKE * LETTER)
    c.paint(towers, (TOWERS[0], TOWERS[1], TOWERS[2], 0.85), soft=1.5)
    # Shadow, then a dark outline, then the fill: the usual sticker look of a game's title.
    for shape in (letters, hero):
        c.paint(shape, (0.0, 0.0, 0.0, 0.45), soft=8, offset=(0, 12), grow=9)
    for shape in (letters, hero):
        c.paint(shape, OUTLINE, soft=1.5, grow=9)

    def fill(_x, y):
        t = min(1.0, max(0.0, (y - TOP) / LETTER))
        return tuple(a + (b - a) * t for a, b in zip(FILL_TOP, FILL_BOTTOM))

    c.paint(letters, fill, soft=1.5)
    c.paint(hero, HERO, soft=1.5)
    c.bleed(OUTLINE[:3])
    return c
