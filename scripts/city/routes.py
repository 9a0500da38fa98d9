"""Traffic routes from the description's corners (city.py): each corner becomes the points a car
drives through to turn from one lane into the next, and the cars are spread along the straight
stretches. Every car keeps to the right, LANE metres from the centre line."""
import math

import city as desc
from streets import right_of

# The radius a car turns at: its speed over its turning rate.
RADIUS = desc.TRAFFIC_SPEED / math.radians(desc.TRAFFIC_TURN)
# After a turn back at a dead end the car has swung wide; a point this far down the new lane
# brings it back into it before the long stretch.
SETTLE = 10


def _unit(a, b):
    dx, dz = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dz)
    if n == 0 or (dx and dz):
        raise ValueError("route corners %s and %s are not on one street" % (a, b))
    return dx / n, dz / n


def _add(p, v, k):
    return p[0] + v[0] * k, p[1] + v[1] * k


def waypoints(corners):
    """The route's points in driving order and which of them end a straight stretch: a turn at a
    junction is entered RADIUS before the crossing of the two lanes and left RADIUS after it."""
    n = len(corners)
    if n < 2:
        raise ValueError("a route needs two corners at least")
    points, stretch_ends = [], []
    for i, c in enumerate(corners):
        d1 = _unit(corners[i - 1], c)
        d2 = _unit(c, corners[(i + 1) % n])
        r1, r2 = right_of(*d1), right_of(*d2)
        lane_in = _add(c, r1, desc.LANE)
        lane_out = _add(c, r2, desc.LANE)
        if d1 == d2:
            raise ValueError("route corner %s turns nowhere" % (c,))
        if d1 == (-d2[0], -d2[1]):
            stretch_ends.append(len(points))
            points.append(lane_in)
            points.append(_add(lane_out, d2, SETTLE))
        else:
            cross = _add(lane_in, r2, desc.LANE)
            stretch_ends.append(len(points))
            points.append(_add(cross, d1, -RADIUS))
            points.append(_add(cross, d2, RADIUS))
    return [(round(x, 2), round(z, 2)) for x, z in points], stretch_ends


def cars(points, stretch_ends, count, phase=0.5):
    """(x, z, heading) for count cars spread evenly along the straight stretches, each facing
    the way its stretch is driven; `phase` (0..1) shifts them all along by that share of the
    spacing, so two routes through one crossing do not start their cars in it together."""
    legs = []
    for end in stretch_ends:
        a, b = points[end - 1], points[end]
        legs.append((a, b, math.hypot(b[0] - a[0], b[1] - a[1])))
    total = sum(length for _, _, length in legs)
    out = []
    for k in range(count):
        s = (k + phase) * total / count
        for a, b, length in legs:
            if s <= length:
                t = s / length
                x, z = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
                yaw = round(math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))) % 360
                out.append((round(x, 2), round(z, 2), yaw))
                break
            s -= length
    return out
