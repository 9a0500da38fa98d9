"""The levels, level 1 first: one row per level holds everything that differs between levels.
The level scene (its levels, layouts, objectives and the Timer's countdowns), the menu's level
grid and the level count the C++ tests use are all made from this table; scripts/generate.py
writes them again. A new level is a new row here.

place     where the fight is, as the objective says it
fight     the centre of the fight (x, z), on open ground: a street, a pavement, a park's path, the quay
axis      the axis the enemies stand along ("x" or "z")
start     where the hero starts (x, z), on a street or pavement. The hero faces north (the follow
          camera looks north), so a start lies south of its place where the streets allow; each is
          about as far from its place as the walk its countdown was set for.
countdown seconds on the Timer
enemies   targets of the Easy, Normal and Hard layouts: more with the level and with the mode.
          Measured with `stickcity bot --all` (docs/balance.md) against the countdown.
pack      how many of the Hard targets wait together at the end of the line met last, a pack of
          stickmen that come at the hero at once (scripts/level_enemies.py); the rest stand in
          the line as on Easy and Normal."""
from collections import namedtuple

MODES = ("Easy", "Normal", "Hard")

Level = namedtuple("Level", "place fight axis start countdown enemies pack")

LEVELS = [
    Level("on Main Street", (0, 34), "z", (0, 0), 35, (3, 4, 5), 2),
    Level("on Cross Street east", (40, 0), "x", (7.5, -36), 40, (3, 4, 5), 2),
    Level("on Cross Street west", (-46, 0), "x", (-7.5, 40), 43, (3, 4, 5), 2),
    Level("in Central Park", (57, -70), "x", (107.5, 0), 56, (4, 5, 6), 2),
    Level("on North Avenue", (0, 100), "x", (-25, -7.5), 60, (4, 5, 7), 2),
    Level("on East Avenue", (100, 40), "z", (92.5, -60), 58, (4, 5, 7), 3),
    Level("on West Avenue", (-100, -40), "z", (-107.5, -140), 70, (5, 6, 9), 3),
    Level("on South Avenue", (30, -100), "x", (-75, -107.5), 72, (5, 6, 10), 2),
    Level("at the harbour", (-60, 162), "x", (107.5, 107.5), 68, (5, 7, 7), 2),
    Level("in West Park", (-178, 0), "z", (-157.5, -176), 65, (6, 7, 7), 2),
]


def check(levels):
    """Refuses a table the generators cannot build from, naming the level."""
    if not levels:
        raise ValueError("the level table has no level")
    for n, lv in enumerate(levels, 1):
        if lv.axis not in ("x", "z"):
            raise ValueError("level %d: axis is %r, not \"x\" or \"z\"" % (n, lv.axis))
        if len(lv.enemies) != len(MODES) or min(lv.enemies) < 1:
            raise ValueError("level %d: enemies needs one count of at least 1 per mode %s" % (n, MODES))
        if not 0 <= lv.pack < lv.enemies[-1]:
            raise ValueError("level %d: the pack must leave at least one Hard target in the line" % n)
        if lv.countdown <= 0:
            raise ValueError("level %d: the countdown must be positive" % n)


check(LEVELS)
