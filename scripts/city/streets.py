"""Where things stand on the city's streets, worked out from the description (city.py): a point
on a street by the distance along it and across it, the lane a car drives in, the junctions."""
import math

import city as desc


def street(name):
    """(axis, at, from, to) of the named street."""
    for n, axis, at, a, b in desc.STREETS:
        if n == name:
            return axis, at, a, b
    raise KeyError("no street named %r in city.py" % name)


def on_street(name, across, along):
    """The point `along` metres on the street's own axis and `across` from its centre line (+x
    for a street running north-south, +z for one running east-west)."""
    axis, at, _, _ = street(name)
    return (at + across, along) if axis == "z" else (along, at + across)


def junctions():
    """Every point where a north-south street meets an east-west one, with whether each of its
    four arms goes on: {(x, z): set of (dx, dz)}."""
    out = {}
    for _, _, x, za, zb in [s for s in desc.STREETS if s[1] == "z"]:
        for _, _, z, xa, xb in [s for s in desc.STREETS if s[1] == "x"]:
            if xa <= x <= xb and za <= z <= zb:
                arms = {(dx, dz) for dx, dz, ok in ((0, 1, z < zb), (0, -1, z > za), (1, 0, x < xb), (-1, 0, x > xa))
                        if ok}
                out[(x, z)] = arms
    return out


def near_junction(x, z, clear):
    """Whether (x, z) is within `clear` metres of a junction's square (on either axis)."""
    half = desc.STREET_WIDTH / 2.0 + clear
    return any(abs(x - jx) < half and abs(z - jz) < half for jx, jz in junctions())


def heading(dx, dz):
    """Degrees about y for driving along (dx, dz): 0 north, 90 east."""
    return round(math.degrees(math.atan2(dx, dz))) % 360


def right_of(dx, dz):
    """The unit vector to the right of driving along (dx, dz) (x east, z north)."""
    return dz, -dx


def parking(name, side, along):
    """A parked car's (x, z, heading) against the kerb on `side`, pointing the way that side's
    traffic drives."""
    axis, _, _, _ = street(name)
    x, z = on_street(name, side * desc.PARKING, along)
    if axis == "z":
        return x, z, 0 if side > 0 else 180
    return x, z, 90 if side < 0 else 270
