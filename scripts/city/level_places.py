"""What each level brings to its part of the city: the hazards of the description (city.py: the
harbour's water and the building site's pit), first aid beside the level's place, and the point
the level starts at (both from its row of scripts/levels.py), which moves the hero there as the
level is switched on."""
import city as desc
from scene_writer import component as c

KIT_DISTANCES = (10, 8, 12, 14)
# Along the enemies' line a kit lies past its end: the longest row reaches 12 m from the middle.
KIT_PAST_THE_ROW = (16, 18)


def hazards():
    """(name, tag, centre, size) of the harbour water and of every pit."""
    w0, w1 = desc.HARBOUR["water"]
    h = desc.HALF
    # A little below the quay, so the hero who walks off the quay is in it.
    out = [("Water", "water", [0, -0.4, (w0 + w1) / 2.0], [2 * h, 1, w1 - w0])]
    for _, x, z, w, d in desc.PITS:
        out.append(("DeathArea", "DeathArea", [x, 0.03, z], [w, 0.6, d]))
    return out


def _clear(x, z, footprints, taken):
    if not (-desc.HALF + 2 < x < desc.HALF - 2 and -desc.HALF + 2 < z < desc.HARBOUR["quay"][1] - 1):
        return False
    for fx, fz, fw, fd, _ in footprints:
        if abs(x - fx) < fw / 2.0 + 1.5 and abs(z - fz) < fd / 2.0 + 1.5:
            return False
    return all(abs(x - tx) + abs(z - tz) > 2.5 for tx, tz in taken)


def kits(row, level, footprints, taken):
    """Two first-aid spots on open ground beside the level's place, off the line its enemies
    stand along; `taken` (coins and the like) keeps them from lying on top of other pickups."""
    (cx, cz), axis = row.fight, row.axis
    out = []
    across = [(0, d) if axis == "x" else (d, 0) for k in KIT_DISTANCES for d in (k, -k)]
    along = [(d, 0) if axis == "x" else (0, d) for k in KIT_PAST_THE_ROW for d in (k, -k)]
    for dx, dz in across + along:
        x, z = cx + dx, cz + dz
        if len(out) < 2 and _clear(x, z, footprints, taken + out):
            out.append((x, z))
    if len(out) < 2:
        raise ValueError("no open ground for first aid beside level %d's place" % (level + 1))
    return out


def add(w, lv, row, level, heroes, footprints, taken):
    obj = w.add_object
    for name, tag, pos, size in hazards():
        obj(name, parent=lv, tag=tag, pos=pos, scale=size, comps=[c("BoxCollider", isTrigger=True, size=[1, 1, 1])])
    for k, (x, z) in enumerate(kits(row, level, footprints, taken)):
        obj("Medikit %d" % (k + 1), parent=lv, pos=[x, 0.5, z], prefab="FirstAid.json")
    x, z = row.start
    start = obj("Level Start", parent=lv, pos=[x, 0.05, z])
    # Switched on with its level, after the hero and its cameras: it moves the hero there.
    obj("Level Start Manager", parent=lv, comps=[c("LevelManager", players=heroes, target=start)])
    return start
