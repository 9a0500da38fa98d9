"""The level scene's enemies: the enemy prefabs in their tiers, the enemies of each layout, the
navigation sources of the city and the one stickman health bar. How many enemies a layout has
is its level's row of scripts/levels.py. Called by gen_level_scene.py."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "city"))
import city  # noqa: E402
from scene_writer import component, dump_objects  # noqa: E402

ASSETS = os.environ.get("SC_ASSETS_DIR") or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
PREFABS = os.path.join(ASSETS, "prefabs")

# Tiers: the tough ones take more hits, notice the hero from farther and strike sooner. A melee
# enemy's wind-up longer than the hero's punch cycle means a hero who keeps punching it keeps it
# from landing its own; the tough one's shorter wind-up breaks through now and then. A tough
# stickman's strike goes through the hero's blows (a plain one's is broken off by them), and it
# calls in the stickmen standing within `call` metres of it: on Hard that is its pack.
STICKMAN_TIERS = {
    "StickmanEnemy.json": dict(color="#c0392bff", health=100, chase=10, run=4, wait=2, call=0, staggered=True),
    "StickmanEnemyTough.json": dict(color="#7b1e1eff", health=160, chase=14, run=5, wait=1.5, call=5, staggered=False),
}
MELEE_TIERS = {
    "MeleeEnemy.json": dict(color="#8e44adff", points=10, look=12, windup=0.6),
    "MeleeEnemyTough.json": dict(color="#4a235aff", points=10, look=20, windup=0.45),
}


def _write(name, objects):
    with open(os.path.join(PREFABS, name), "w") as f:
        f.write(dump_objects(objects))


_comp = component


def stickman_prefab(t):
    return [
        {"id": 1, "name": "Stickman", "tag": "Target", "components": [
            _comp("StickmanRenderer", color=t["color"]),
            _comp("NavMeshAgent", speed=0.5, acceleration=12, radius=0.4, height=1.8),
            _comp("AudioSource", clip="hit", playOnAwake=False),
            _comp("Animator", controller="stickman"),
            # Kinematic, so that its trigger meets the traffic's (two bodiless colliders never touch).
            _comp("RigidBody", isKinematic=True, useGravity=False),
            _comp("CapsuleCollider", isTrigger=True, radius=0.4, height=1.8, center=[0, 0.9, 0]),
            # Traffic stops for a figure standing in the road, as it does for the hero.
            _comp("TrafficCollilsionDetection"),
            _comp("stickmananimation", Anim=1),
            # It stops to strike within the reach of its fist and of the hero's blows. It patrols a
            # few steps at a time, so that a level's enemy stays where the level's place is.
            _comp("StickmanController", enemy_Anim=1, navAgent=1, chase_Distance=t["chase"],
                  attack_Distance=1.5, run_Speed=t["run"], wait_Before_Attack=t["wait"], attack_Point=2,
                  patrol_Radius_Min=2, patrol_Radius_Max=5, call_Radius=t["call"],
                  staggered_By_Blows=t["staggered"]),
            _comp("StickmanDie", maxHealth=t["health"], health=t["health"]),
            _comp("HitReaction", sound=1),
            _comp("HitPoints", lookRadius=t["chase"])]},
        # The fist: shown only while a strike lands; a body of its own, so its contacts are its own.
        {"id": 2, "name": "AttackPoint", "parent": 1, "position": [0, 1.2, 0.8], "active": False, "components": [
            _comp("RigidBody", isKinematic=True, useGravity=False),
            _comp("SphereCollider", isTrigger=True, radius=0.45),
            _comp("StickmanStrike")]},
    ]


# The solid capsule is what a car or the hero bumps into; the wider sphere is the trigger the
# hero's hits, the tornado and cars are told about.
def melee_prefab(t):
    return [
        {"id": 1, "name": "MeleeEnemy", "tag": "Target", "components": [
            _comp("StickmanRenderer", color=t["color"], thickness=0.09),
            # Brakes hard enough to stop at its stopping distance from a run, not on the hero's toes.
            _comp("NavMeshAgent", speed=6, acceleration=40, stoppingDistance=1.6, radius=0.4, height=1.8),
            _comp("Animator", controller="melee"),
            _comp("RigidBody", mass=70, useGravity=False, constraints=126),
            _comp("CapsuleCollider", radius=0.35, height=1.8, center=[0, 0.9, 0]),
            # Small enough that it stands, at its stopping distance, clear of the hero's own trigger
            # (a touch costs the hero a point), large enough for a blow at that distance to land.
            _comp("SphereCollider", isTrigger=True, radius=0.5, center=[0, 1.0, 0]),
            _comp("AudioSource", clip="hit", playOnAwake=False),
            _comp("TrafficCollilsionDetection"),
            _comp("EnemyController", lookRadius=t["look"], agent=1, anim=1, distance=100, m_DetectCollision=1,
                  punch_WindUp=t["windup"]),
            _comp("DetectCollision", healthPoints=t["points"], anim=1, HealthReduse=3, mEnemyController=1, hit=1,
                  PlayerHelthBox="FirstAid.json", EnemiPosition=2),
            # Its own hit sound plays with "Hit"; the reaction adds the flash and the knock-back.
            _comp("HitReaction")]},
        {"id": 2, "name": "DropPoint", "parent": 1, "position": [0, 0.5, 1.2]},
        {"id": 3, "name": "HealthBar", "parent": 1, "position": [0, 2.3, 0], "components": [
            _comp("Image", color="#e53935ff", type=1, fillMethod=0, fillAmount=1),
            _comp("WorldBar", image=3, width=0.9, height=0.12)]},
    ]


def write_prefabs():
    for name, tier in STICKMAN_TIERS.items():
        _write(name, stickman_prefab(tier))
    for name, tier in MELEE_TIERS.items():
        _write(name, melee_prefab(tier))


def enemy_prefab(level, mode, index, count):
    """Every other enemy is a melee one, never the first met; the tough share grows with the level
    and the mode, and the tough ones are met last."""
    melee = index % 2 == 1
    tough = index >= count - (level * (mode + 1)) // 6
    if melee:
        return "MeleeEnemyTough.json" if tough else "MeleeEnemy.json"
    return "StickmanEnemyTough.json" if tough else "StickmanEnemy.json"


def spacing(mode):
    """Metres between neighbours along the street: spread out, so a fight is followed by a walk,
    and a longer one in the harder modes."""
    return 9.0 + 2.0 * mode


def _clear_of(footprints, x, z, margin=1.5):
    return all(abs(x - fx) > fw / 2 + margin or abs(z - fz) > fd / 2 + margin for fx, fz, fw, fd, _ in footprints)


def _on_street(footprints, x, z, cx, cz):
    """The point itself when it is clear of every footprint, else the first clear point on the way
    back to the area's centre (the centre is on a street)."""
    steps = int(max(abs(x - cx), abs(z - cz))) + 1
    for k in range(steps + 1):
        f = k / float(steps)
        px, pz = x + (cx - x) * f, z + (cz - z) * f
        if _clear_of(footprints, px, pz):
            return round(px, 2), round(pz, 2)
    return cx, cz


# Hard ends on a pack of stickmen standing together (its size is the level's row of
# scripts/levels.py): they notice the hero at once, the tough ones call the rest in, and they strike
# from several sides; a stickman drops no first aid, so what the pack takes off the hero stays off.
# This many of a pack are tough, the rest plain.
PACK_TOUGH = 2
# Metres from the pack's centre to each of its stickmen: close enough that one notices the hero
# when all do, far enough apart that each comes at the hero from its own side.
PACK_RADIUS = 1.8
# Steps along the line, past the last of it, where the pack may wait: out of sight of the fight
# before it, and the nearest of these that leaves PACK_ROOM metres to the first aid of the streets
# and of the level's place (which lies within KITS_AROUND_PLACE of it), so that a hero the pack
# has worn down has no quick way to be healed; the roomiest when none does.
PACK_BEYOND = (2.0, 2.5, 3.0)
PACK_ROOM = 40
KITS_AROUND_PLACE = 18


def _pack_place(row, slots, mode, end):
    """Metres along the line from the level's place to the pack's centre."""
    (cx, cz), best, far = row.fight, -1, 0
    for beyond in PACK_BEYOND:
        along = end * ((slots - 1) / 2.0 + beyond) * spacing(mode)
        x, z = (cx + along, cz) if row.axis == "x" else (cx, cz + along)
        room = min([math.hypot(x - kx, z - kz) for kx, kz in city.FIRST_AID] + [abs(along) - KITS_AROUND_PLACE])
        if room >= PACK_ROOM:
            return along
        if room > best:
            best, far = room, along
    return far


def _far_end(row):
    """+1 or -1: the end of the level's street line farther from the hero's start, met last."""
    (cx, cz), (sx, sz) = row.fight, row.start
    start_along = (sx - cx) if row.axis == "x" else (sz - cz)
    return -1 if start_along > 0 else 1


def place_layout(w, layout, row, level, mode, footprints=()):
    """The enemies of one layout (level from 0), in two staggered rows along the level's street,
    each moved in towards the middle when it would stand in a building; on Hard the end of the
    line met last holds the pack instead. Returns their ids."""
    (cx, cz), axis, count = row.fight, row.axis, row.enemies[mode]
    pack = row.pack if mode == len(row.enemies) - 1 else 0
    line = count - pack
    slots = line + (1 if pack else 0)
    end = _far_end(row)
    out = []

    def at(along, across):
        return (cx + along, cz + across) if axis == "x" else (cx + across, cz + along)

    def put(name, x, z, prefab, back_to):
        x, z = _on_street(footprints, x, z, *back_to)
        out.append(w.add_object(name, parent=layout, tag="Target", pos=[x, 0, z], prefab=prefab))

    for t in range(line):
        # Walked from the start's end, so that the pack's slot is the last one reached.
        slot = t if end > 0 else slots - 1 - t
        x, z = at((slot - (slots - 1) / 2.0) * spacing(mode), 3.0 * (t % 2) - 1.5)
        put("Enemy %d" % (t + 1), x, z, enemy_prefab(level, mode, t, line), (cx, cz))
    if pack:
        # The pack's middle on open ground first, then each of it round that middle.
        middle = _on_street(footprints, *at(_pack_place(row, slots, mode, end), 0), cx, cz)
        for k in range(pack):
            a = 2 * math.pi * k / pack
            x, z = middle[0] + PACK_RADIUS * math.cos(a), middle[1] + PACK_RADIUS * math.sin(a)
            put("Enemy %d" % (line + k + 1), x, z, "StickmanEnemyTough.json" if k < PACK_TOUGH else "StickmanEnemy.json",
                middle)
    return out


def add_scene(w, ui, hud, floor, footprints):
    """What the enemies need of the level scene, added after everything else: the navigation
    sources of the city (baked once per city, then taken from the cache) and the one stickman
    health bar, whose backing's id it returns."""
    obj, c, rect, panel, UI = w.add_object, component, ui.rect, ui.panel, ui.layer
    nav = obj("City NavMesh")
    obj("NavMesh Ground", parent=nav, pos=floor["pos"], comps=[c("NavMeshSource", size=floor["size"], walkable=True)])
    for i, (x, z, w, d, h) in enumerate(footprints):
        obj("NavMesh Building %d" % (i + 1), parent=nav, pos=[x, h / 2, z], comps=[c("NavMeshSource", size=[w, h, d])])
    back = panel("StickmanHealthBack", hud, "#00000099", amin=(0.5, 1), amax=(0.5, 1), pos=(0, -250), size=(420, 28))
    fill = obj("StickmanHealthFill", parent=back, layer=UI,
               comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]),
                      c("Image", color="#e53935ff", type=1, fillMethod=0, fillAmount=1)])
    bar = obj("StickmanHealthBar", parent=back, layer=UI,
              comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]),
                     c("Slider", minValue=0, maxValue=100, value=100, fill=fill, interactable=False)])
    obj("StickmanSlider", parent=back, layer=UI, comps=[c("stickmanSlider", slider=bar)])
    return back
