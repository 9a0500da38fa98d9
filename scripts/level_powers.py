"""The powers' looks in the level: a cord thrown from the hero's hand to a hook that holds where
the rope's anchor was, and a funnel of turning rings around the tornado. Scene objects driven by RopeLook and TornadoLook, which find each hero's rope
and tornado by name; what the powers do stays the hero's. Called by level_fit.add_fit."""

import math

from scene_writer import component as c

RINGS = 7
PRONGS = 3
# Points along the cord: enough for its bow and sag to read as a curve.
CORD_POINTS = 14


def add(w, scene):
    obj = w.add_object
    # A grapple: a steel head with three prongs bent back from the way it flies (its forward).
    hook = obj("Rope Hook", active=False)
    obj("Rope Hook Head", parent=hook, scale=[0.34, 0.34, 0.34],
        comps=[c("MeshRenderer", mesh=1, color="#5d646cff", castShadows=False)])
    for k in range(PRONGS):
        a = 2 * math.pi * k / PRONGS
        x, y = round(0.22 * math.cos(a), 3), round(0.22 * math.sin(a), 3)
        obj("Rope Hook Prong", parent=hook, pos=[x, y, 0.12],
            rot=[round(-40 * math.sin(a), 2), round(40 * math.cos(a), 2), 0], scale=[0.07, 0.07, 0.5],
            comps=[c("MeshRenderer", mesh=0, color="#c9ced4ff", castShadows=False)])
    # Dark against the sky and the pale walls, a finger's width at phone size.
    cord = obj("Rope Cord", active=False,
               comps=[c("LineRenderer", positions=[[0, 0, 0]] * CORD_POINTS, startWidth=0.12, endWidth=0.08,
                        startColor="#4a2f17ff", endColor="#6b4a24ff")])
    obj("Rope Look", comps=[c("RopeLook", heroes=list(scene.heroes), hook=hook, cord=cord)])

    funnel = obj("Tornado Funnel", active=False)
    for i in range(RINGS):
        radius = 0.45 + 0.42 * i
        alpha = int(0xa0 - 0x0c * i)
        obj("Tornado Ring %d" % (i + 1), parent=funnel, pos=[0, 0.35 + 0.85 * i, 0],
            scale=[2 * radius, 0.1, 2 * radius],
            comps=[c("MeshRenderer", mesh=3, color="#cfc8ba%02x" % alpha, castShadows=False)])
    obj("Tornado Look", comps=[c("TornadoLook", heroes=list(scene.heroes), funnel=funnel)])
