"""Where the coins, the knockable props and the street furniture stand, from the description's
runs and spacings (city.py): along the pavements and centre lines, never on a traffic lane or in
a crossing."""
import city as desc
from levels import LEVELS
from streets import near_junction, on_street

KERB = desc.STREET_WIDTH / 2.0
# Lamps and hydrants stand at the kerb's edge of a pavement, benches and bins at its far edge:
# the middle of the pavement stays free to walk (and for the coins).
KERB_LINE = KERB + 0.45
FAR_LINE = KERB + desc.PAVEMENT - 0.55


def _on_carriageway(x, z, margin=0.0):
    """Whether (x, z) is on a street's carriageway or within `margin` metres of its kerb."""
    edge = KERB + margin
    for _, axis, at, a, b in desc.STREETS:
        if axis == "z" and abs(x - at) < edge and a - edge <= z <= b + edge:
            return True
        if axis == "x" and abs(z - at) < edge and a - edge <= x <= b + edge:
            return True
    return False


def _at_a_start(x, z):
    return any(abs(x - sx) < 3 and abs(z - sz) < 3 for sx, sz in (row.start for row in LEVELS))


def coins():
    """Every coin's (x, z): a run on a pavement leaves out the points where it crosses a street,
    and no run lays a coin where a level starts (the hero would have it before moving)."""
    out = []
    for name, across, a, b, step in desc.COIN_RUNS:
        along = a
        while along <= b:
            x, z = on_street(name, across, along)
            if (across == 0 or not _on_carriageway(x, z)) and not _at_a_start(x, z):
                out.append((x, z))
            along += step
    return out


def _spots(spacing, line, clear):
    """(street name, side, x, z, turn) every `spacing` metres along every street, on alternate
    sides, `line` metres from the centre line, kept `clear` metres off the crossings."""
    out = []
    for name, axis, at, a, b in desc.STREETS:
        k = 0
        along = a + spacing / 2.0
        while along < b:
            side = 1 if k % 2 == 0 else -1
            x, z = on_street(name, side * line, along)
            # A street that ends across another (Main Street at Cross Street) must not put its
            # furniture on the other's carriageway.
            if not near_junction(x, z, clear) and not _on_carriageway(x, z, 0.2) \
                    and -desc.HALF < x < desc.HALF and -desc.HALF < z < desc.HALF:
                # A bench lies along its street. The shapes are symmetric boxes, so only a
                # north-south street's turns its bench: a turned object costs more to load.
                out.append((name, side, x, z, 90 if axis == "z" else 0))
            along += spacing
            k += 1
    return out


def lamps():
    return [(x, z) for _, _, x, z, _ in _spots(desc.LAMP_SPACING, KERB_LINE, 2)]


def hydrants():
    # Between two lamps, so they never stand in one another.
    return [(x, z) for _, _, x, z, _ in _spots(desc.FURNITURE_SPACING * 2, KERB_LINE, 4)]


def props():
    """Knockable props: (prefab, x, z, turn) for the benches and bins along the pavements and
    the cones of the road works."""
    out = []
    for k, (_, _, x, z, turn) in enumerate(_spots(desc.FURNITURE_SPACING, FAR_LINE, 2)):
        bench = k % 2 == 0
        out.append(("PropBench.json" if bench else "PropBin.json", x, z, turn if bench else 0))
    out += [("PropCone.json", x, z, 0) for x, z in desc.CONES]
    return out
