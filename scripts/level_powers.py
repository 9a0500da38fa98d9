"""The powers' looks in the level: a hook at the end of the rope, and a funnel of turning rings
around the tornado. Scene objects driven by RopeLook and TornadoLook, which find each hero's rope
and tornado by name; what the powers do stays the hero's. Called by level_fit.add_fit."""

from scene_writer import component as c

RINGS = 7


def add(w, scene):
    obj = w.add_object
    hook = obj("Rope Hook", active=False)
    obj("Rope Hook Ball", parent=hook, scale=[0.32, 0.32, 0.32],
        comps=[c("MeshRenderer", mesh=1, color="#f1e3b5ff", castShadows=False)])
    obj("Rope Hook Ring", parent=hook, rot=[90, 0, 0], scale=[0.8, 0.06, 0.8],
        comps=[c("MeshRenderer", mesh=3, color="#8a6a2fff", castShadows=False)])
    obj("Rope Look", comps=[c("RopeLook", heroes=list(scene.heroes), hook=hook)])

    funnel = obj("Tornado Funnel", active=False)
    for i in range(RINGS):
        radius = 0.45 + 0.42 * i
        alpha = int(0xa0 - 0x0c * i)
        obj("Tornado Ring %d" % (i + 1), parent=funnel, pos=[0, 0.35 + 0.85 * i, 0],
            scale=[2 * radius, 0.1, 2 * radius],
            comps=[c("MeshRenderer", mesh=3, color="#cfc8ba%02x" % alpha, castShadows=False)])
    obj("Tornado Look", comps=[c("TornadoLook", heroes=list(scene.heroes), funnel=funnel)])
