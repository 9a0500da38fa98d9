"""Turns the city description (city.py) into scene objects: the floor, streets with pavements,
centre lines and crossings, the buildings (landmarks, then the blocks filled lot by lot), parks
with trees, the look of the harbour's water and of the building site's pit (each level carries
their triggers), lamps and hydrants along the pavements. Everything is a still box, so the
renderer batches it once it settles. Called by gen_level_scene.py; the layout is drawn from a
fixed seed so the scene file only changes when the description or this file does."""
import random

import city as desc
import pickups
from scene_writer import component

ROAD = "#3b3e44"
PAVEMENT = "#a7a59f"
LINE = "#e8c547"
ZEBRA = "#f2f2f2"
LOT = 22  # the size a block is cut into, metres
SEED = 18
# The layer a flight aims at: whatever solid stands up in the city.
FLIGHT_LAYER = 9


def _box(obj, c, name, parent, pos, scale, color, texture=0, collider=True, tag=None, trigger=False,
         shadows=True, layer=None):
    mr = {"mesh": 0, "color": color}
    if texture:
        mr["texture"] = texture
    if not shadows:
        mr["castShadows"] = False
    comps = [c("MeshRenderer", **mr)]
    if collider:
        comps.append(c("BoxCollider", isTrigger=True, size=[1, 1, 1]) if trigger else c("BoxCollider"))
    return obj(name, parent=parent, tag=tag, pos=pos, scale=scale, layer=layer, comps=comps)


def _streets(obj, c, parent):
    """Streets running north-south sit a little lower than those running east-west, so two tops
    never fight where they cross; pavements sit below both."""
    w, p = desc.STREET_WIDTH, desc.PAVEMENT
    for name, axis, at, a, b in desc.STREETS:
        length, mid = b - a, (a + b) / 2.0
        top = 0.02 if axis == "z" else 0.04
        kerb = 0.008 if axis == "z" else 0.012
        along = lambda off, y, width, ln, m=mid: ([at + off, y, m], [width, 2 * y, ln]) if axis == "z" \
            else ([m, y, at + off], [ln, 2 * y, width])
        pos, scale = along(0, top / 2, w, length)
        obj(name, parent=parent, pos=pos, scale=scale,
            comps=[c("MeshRenderer", mesh=0, color=ROAD, texture=2, castShadows=False)])
        for side in (-1, 1):
            pos, scale = along(side * (w + p) / 2.0, kerb / 2, p, length)
            _box(obj, c, name + " Pavement", parent, pos, scale, PAVEMENT, texture=5, collider=False, shadows=False)
        pos, scale = along(0, top / 2 + 0.005, 0.25, length)
        scale[1] = top + 0.01
        _box(obj, c, name + " Centre Line", parent, pos, scale, LINE, collider=False, shadows=False)


def _crossings(obj, c, parent):
    """Zebra crossings on every arm of every junction, just outside the junction."""
    w = desc.STREET_WIDTH
    ns = [s for s in desc.STREETS if s[1] == "z"]
    ew = [s for s in desc.STREETS if s[1] == "x"]
    n = 0
    for _, _, x, za, zb in ns:
        for _, _, z, xa, xb in ew:
            if not (xa <= x <= xb and za <= z <= zb):
                continue
            n += 1
            junction = obj("Crossing %d" % n, parent=parent, pos=[x, 0, z])
            edge = w / 2.0 + desc.PAVEMENT / 2.0
            for dx, dz in ((0, 1), (0, -1), (1, 0), (-1, 0)):
                # An arm exists where its street goes on past the junction.
                if dz and not (za < z + dz * edge < zb) or dx and not (xa < x + dx * edge < xb):
                    continue
                for k in range(5):
                    across = (k - 2) * 2.4
                    if dz:
                        pos, scale = [across, 0.03, dz * edge], [1.2, 0.06, desc.PAVEMENT]
                    else:
                        pos, scale = [dx * edge, 0.05, across], [desc.PAVEMENT, 0.1, 1.2]
                    _box(obj, c, "Zebra", junction, pos, scale, ZEBRA, collider=False, shadows=False)


def _lots(x0, z0, x1, z1):
    """The lots of one block, inside its pavements (or 3 m from the city's edge)."""
    clear = desc.STREET_WIDTH / 2.0 + desc.PAVEMENT
    ax0 = x0 + (3 if x0 == -desc.HALF else clear)
    ax1 = x1 - (3 if x1 == desc.HALF else clear)
    az0 = z0 + (3 if z0 == -desc.HALF else clear)
    az1 = z1 - clear
    nx, nz = max(1, round((ax1 - ax0) / LOT)), max(1, round((az1 - az0) / LOT))
    lx, lz = (ax1 - ax0) / nx, (az1 - az0) / nz
    for i in range(nx):
        for k in range(nz):
            yield ax0 + i * lx, az0 + k * lz, lx, lz


def _buildings(writer, c, parent, rng):
    """Returns every footprint as (x, z, width, depth, height); every building and tower top is on
    the flight layer."""
    obj = writer.add_object
    out = []

    def building(x, z, w, d, h, color):
        n = len(out) + 1
        o = _box(obj, c, "Building %d" % n, parent, [x, h / 2.0, z], [w, h, d], color, texture=1)
        writer.set(o, "layer", FLIGHT_LAYER)
        out.append((x, z, w, d, h))
        return o

    for _, x, z, w, d, h, color in desc.LANDMARKS:
        building(x, z, w, d, h, color)
    colours = desc.BUILDING_COLOURS
    for xi in range(len(desc.X_LINES) - 1):
        for zi in range(len(desc.Z_LINES) - 1):
            x0, x1, z0, z1 = desc.X_LINES[xi], desc.X_LINES[xi + 1], desc.Z_LINES[zi], desc.Z_LINES[zi + 1]
            if (x0, z0) in desc.OPEN_BLOCKS or (x0, z0, x1, z1) == desc.INNER:
                continue
            for lx, lz, lw, ld in _lots(x0, z0, x1, z1):
                # Set back from the lot's sides by a varying yard; towers rise from a podium.
                w = lw * (0.62 + 0.3 * rng.random())
                d = ld * (0.62 + 0.3 * rng.random())
                h = 8 + 52 * rng.random() ** 2
                cx = lx + lw / 2.0 + (lw - w) * (rng.random() - 0.5) * 0.5
                cz = lz + ld / 2.0 + (ld - d) * (rng.random() - 0.5) * 0.5
                color = colours[int(rng.random() * len(colours))]
                w, d, h, cx, cz = (round(v, 2) for v in (w, d, h, cx, cz))
                building(cx, cz, w, d, h, color)
                if rng.random() < 0.35 and h > 14:
                    top = round(h * (0.5 + 0.6 * rng.random()), 2)
                    tw, td = round(w * 0.55, 2), round(d * 0.55, 2)
                    o = _box(obj, c, "Building %d Top" % len(out), parent, [cx, h + top / 2.0, cz], [tw, top, td],
                             colours[int(rng.random() * len(colours))], texture=1)
                    writer.set(o, "layer", FLIGHT_LAYER)
    return out


def _parks(obj, c, parent):
    trees = []
    for name, x0, z0, x1, z1 in desc.PARKS:
        _box(obj, c, name, parent, [(x0 + x1) / 2.0, 0.015, (z0 + z1) / 2.0], [x1 - x0, 0.03, z1 - z0],
                    "#4f8f3a", texture=3, collider=False, shadows=False)
        mx, mz = (x0 + x1) / 2.0, (z0 + z1) / 2.0
        x = x0 + 5
        while x < x1 - 3:
            z = z0 + 5
            while z < z1 - 3:
                # The two paths through the middle stay open.
                if abs(x - mx) > 4 and abs(z - mz) > 4:
                    # Under the city, not the park: the park's flat scale would squash them.
                    t = obj("Tree", parent=parent, pos=[x, 0, z])
                    _box(obj, c, "Trunk", t, [0, 1.5, 0], [0.5, 3, 0.5], "#6b4a2f", layer=FLIGHT_LAYER)
                    obj("Crown", parent=t, pos=[0, 4.2, 0], scale=[3.6, 3.6, 3.6],
                        comps=[c("MeshRenderer", mesh=1, color="#2f7a32")])
                    trees.append((x, z))
                z += 10
            x += 10
    return trees


def _harbour(obj, c, parent):
    q0, q1 = desc.HARBOUR["quay"]
    w0, w1 = desc.HARBOUR["water"]
    h = desc.HALF
    _box(obj, c, "Quay", parent, [0, 0.02, (q0 + q1) / 2.0], [2 * h, 0.04, q1 - q0], "#8d8a84", collider=False,
         shadows=False)
    # Only its look: each level carries the harbour's "water" trigger (level_places.py).
    _box(obj, c, "Harbour", parent, [0, -0.4, (w0 + w1) / 2.0], [2 * h, 1, w1 - w0], "#2d7fd3cc", collider=False,
         shadows=False)


def _pits(obj, c, parent):
    out = []
    for name, x, z, w, d in desc.PITS:
        # Only its look: each level carries the pit's "DeathArea" trigger (level_places.py).
        _box(obj, c, name, parent, [x, 0.03, z], [w, 0.06, d], "#2a2a2a", collider=False, shadows=False)
        for k, (fx, fz, fw, fd) in enumerate(((0, d / 2.0 + 0.5, w + 2, 0.2), (0, -d / 2.0 - 0.5, w + 2, 0.2),
                                               (w / 2.0 + 0.5, 0, 0.2, d + 2))):
            _box(obj, c, name + " Fence", parent, [x + fx, 0.6, z + fz], [fw, 1.2, fd], "#e0a030",
                 layer=FLIGHT_LAYER)
        out.append((x, z, w, d, 1.2))
    return out


def _furniture(obj, c, parent):
    """Lamps and hydrants at the kerbs: still boxes without colliders, so they cost a batched
    draw and nothing else (the hero and the traffic pass them by)."""
    for x, z in pickups.lamps():
        lamp = obj("Lamp", parent=parent, pos=[x, 0, z])
        _box(obj, c, "Lamp Post", lamp, [0, 2.5, 0], [0.16, 5, 0.16], "#4a4f55", collider=False, shadows=False)
        _box(obj, c, "Lamp Head", lamp, [0, 5.05, 0], [0.5, 0.18, 0.5], "#f4e6a0", collider=False, shadows=False)
    for x, z in pickups.hydrants():
        _box(obj, c, "Hydrant", parent, [x, 0.35, z], [0.32, 0.7, 0.32], "#c0392b", collider=False, shadows=False)


def _plazas(obj, c, parent):
    """Trees in planters, benches facing each other and kiosks with striped awnings on the open
    squares. The shapes are drawn without colliders, batched into the city's draws; each piece
    stands in one plain box collider (a bench is one block, seat to back, so a foot never catches
    between its legs) on the flight layer, like everything solid in the city, whose footprint
    goes into the navigation mesh. Returns those footprints as (x, z, width, depth, height)."""
    out = []

    def deco(name, group, pos, scale, colour, mesh=0):
        return obj(name, parent=group, pos=pos, scale=scale,
                   comps=[c("MeshRenderer", mesh=mesh, color=colour, castShadows=mesh != 0)])

    def block(name, group, origin, x, z, w, d, h):
        obj(name, parent=group, pos=[x, h / 2.0, z], scale=[w, h, d], layer=FLIGHT_LAYER, comps=[c("BoxCollider")])
        out.append((origin[0] + x, origin[1] + z, w, d, h))

    for n, ((x, z), kinds) in enumerate(desc.PLAZAS):
        group = obj("Plaza %d" % (n + 1), parent=parent, pos=[x, 0, z])
        for k, kind in enumerate(kinds):
            ox = -3.0 if k == 0 else 3.0
            if kind == "trees":
                for dz in (-2.5, 2.5):
                    deco("Plaza Planter", group, [ox, 0.25, dz], [1.6, 0.5, 1.6], "#7d6f5e")
                    deco("Plaza Trunk", group, [ox, 1.5, dz], [0.35, 2.2, 0.35], "#6b4a2f")
                    deco("Plaza Crown", group, [ox, 3.3, dz], [2.6, 2.6, 2.6], "#3f8a3a", mesh=1)
                    # Up to the crown's underside: the planter and the trunk as one.
                    block("Plaza Planter Block", group, (x, z), ox, dz, 1.6, 1.6, 2.0)
            elif kind == "benches":
                for dz, back in ((-1.4, -0.3), (1.4, 0.3)):
                    deco("Plaza Bench Seat", group, [ox, 0.45, dz], [2.0, 0.12, 0.6], "#8a5a2f")
                    deco("Plaza Bench Back", group, [ox, 0.8, dz + back], [2.0, 0.5, 0.1], "#8a5a2f")
                    for lx in (-0.8, 0.8):
                        deco("Plaza Bench Leg", group, [ox + lx, 0.2, dz], [0.1, 0.4, 0.5], "#3a3f46")
                    # From the seat's front edge to the back's outer face, as high as the back.
                    front, rear = dz - 0.3 * (1 if back > 0 else -1), dz + back + 0.05 * (1 if back > 0 else -1)
                    block("Plaza Bench Block", group, (x, z), ox, round((front + rear) / 2.0, 3), 2.0,
                          round(abs(rear - front), 3), 1.05)
            elif kind == "kiosk":
                deco("Kiosk", group, [ox, 1.3, 0], [2.4, 2.6, 2.0], "#e8e1d2")
                deco("Kiosk Counter", group, [ox, 1.0, 1.05], [2.0, 0.1, 0.3], "#5a4a3a")
                for i in range(4):
                    deco("Kiosk Awning", group, [ox - 0.9 + 0.6 * i, 2.75, 1.2], [0.6, 0.1, 0.8],
                         "#d64541" if i % 2 == 0 else "#f4f1ea")
                # The counter sticks out in front; the awning is over head height.
                block("Kiosk Block", group, (x, z), ox, 0.1, 2.4, 2.2, 2.6)
    return out


def add(writer):
    """Adds the city under one "City" object. Returns what the rest of the scene builds on: the
    city's id, the walkable floor, every footprint an agent walks round and the spots pickups
    already lie on."""
    obj, c = writer.add_object, component
    rng = random.Random(SEED)
    h = desc.HALF
    city = obj("City")
    obj("City Floor", parent=city, pos=[0, -0.5, 0], scale=[2 * h, 1, 2 * h],
        comps=[c("MeshRenderer", mesh=0, color="#8a8f96", texture=5, castShadows=False), c("BoxCollider")])
    _streets(obj, c, city)
    _crossings(obj, c, city)
    footprints = _buildings(writer, c, city, rng)
    _parks(obj, c, city)
    footprints += _pits(obj, c, city)
    _harbour(obj, c, city)
    _furniture(obj, c, city)
    footprints += _plazas(obj, c, city)
    q1 = desc.HARBOUR["quay"][1]
    floor = {"pos": [0, -0.5, (q1 - h) / 2.0], "size": [2 * h, 1, q1 + h]}
    taken = pickups.coins() + list(desc.FIRST_AID)
    return {"city": city, "floor": floor, "footprints": footprints, "taken": taken}
