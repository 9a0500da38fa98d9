#!/usr/bin/env python3
"""The generated scene files against their generators, and the generated city against the rules
its description must keep: nothing stands on a street, the start area's landmarks are where the
fights and the flight expect them, the harbour and the pit carry their tags."""
import filecmp
import json
import math
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
sys.path.insert(0, os.path.join(ROOT, "scripts"))
sys.path.insert(0, os.path.join(ROOT, "scripts", "city"))
import city as desc  # noqa: E402
from levels import LEVELS  # noqa: E402


def generate(into):
    """Runs every generator but the sprites' into `into` (assets under assets/, the header under
    tests/); returns the paths written, relative to `into`."""
    env = dict(os.environ, SC_ASSETS_DIR=os.path.join(into, "assets"), SC_OUTPUT_ROOT=into)
    os.makedirs(os.path.join(into, "assets", "scenes"))
    os.makedirs(os.path.join(into, "assets", "prefabs"))
    subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "generate.py")], env=env, check=True,
                   stdout=subprocess.DEVNULL)
    return [os.path.relpath(os.path.join(d, f), into) for d, _, fs in os.walk(into) for f in fs]


def overlaps(a, b):
    """Rectangles as (min x, min z, max x, max z)."""
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def footprint(o):
    (x, _, z), (w, _, d) = o["position"], o["scale"]
    return (x - w / 2, z - d / 2, x + w / 2, z + d / 2)


class GeneratedFiles(unittest.TestCase):
    def test_every_generated_file_is_what_its_generator_writes_today(self):
        with tempfile.TemporaryDirectory() as tmp:
            written = generate(tmp)
            for rel in ("assets/scenes/level.json", "assets/scenes/menu.json", "tests/support/ShippedLevels.h"):
                self.assertIn(os.path.join(*rel.split("/")), written)
            self.assertGreater(len(written), 3)
            for rel in written:
                committed = os.path.join(ROOT, rel)
                self.assertTrue(os.path.exists(committed), "%s is generated but not committed" % rel)
                self.assertTrue(filecmp.cmp(os.path.join(tmp, rel), committed, shallow=False),
                                "%s differs from what its generator writes: run the generator and commit" % rel)

    def test_generating_elsewhere_leaves_the_committed_files_alone(self):
        def stamps():
            return {os.path.join(d, f): os.stat(os.path.join(d, f)).st_mtime_ns
                    for top in (ASSETS, os.path.join(ROOT, "tests", "support"))
                    for d, _, fs in os.walk(top) for f in fs}
        before = stamps()
        with tempfile.TemporaryDirectory() as tmp:
            generate(tmp)
        self.assertEqual(stamps(), before)


class TheLevelTable(unittest.TestCase):
    def test_a_row_the_generators_cannot_build_from_is_refused_naming_its_level(self):
        import levels
        good = LEVELS[0]
        cases = [
            ([good, good._replace(axis="y")], "level 2: axis is 'y'"),
            ([good._replace(enemies=(3, 4))], "level 1: enemies needs one count"),
            ([good, good, good._replace(enemies=(3, 0, 4))], "level 3: enemies needs one count of at least 1"),
            ([good._replace(countdown=0)], "level 1: the countdown must be positive"),
            ([good._replace(pack=good.enemies[-1])], "level 1: the pack must leave at least one Hard target"),
            ([good._replace(pack=-1)], "level 1: the pack must leave"),
            ([], "no level"),
        ]
        for rows, message in cases:
            with self.subTest(message=message):
                with self.assertRaisesRegex(ValueError, message):
                    levels.check(rows)
        levels.check(LEVELS)


class TheMenuGrid(unittest.TestCase):
    """The menu's level grid comes from the level table; the rest of the menu is kept by hand."""

    @classmethod
    def setUpClass(cls):
        import menu_grid
        cls.grid = menu_grid
        with open(os.path.join(ASSETS, "scenes", "menu.json")) as f:
            cls.objs = json.load(f)["objects"]

    @staticmethod
    def manager(objs):
        return next(x["fields"] for o in objs for x in o.get("components", []) if x["type"] == "menuMangaer")

    def buttons(self, objs):
        panel = self.manager(objs)["levelSelectionPanel"]
        return [o for o in objs if o.get("parent") == panel and o["name"].startswith("Level ")
                and o["name"][6:].isdigit()]

    def test_the_shipped_menu_has_a_button_per_level_each_choosing_its_level_under_its_lock(self):
        buttons = self.buttons(self.objs)
        self.assertEqual(len(buttons), len(LEVELS))
        locks = []
        for i, b in enumerate(buttons):
            with self.subTest(button=b["name"]):
                self.assertEqual(b["name"], "Level %d" % (i + 1))
                click = next(x for x in b["components"] if x["type"] == "Button")["fields"]["onClick"]
                self.assertEqual([(e["method"], e.get("arg")) for e in click], [("LevelSelection", i)])
                kids = [o for o in self.objs if o.get("parent") == b["id"]]
                label = next(o for o in kids if o["name"].endswith(" Label"))
                words = next(x for x in label["components"] if x["type"] == "Text")["fields"]["text"]
                self.assertEqual(words, str(i + 1))
                locks += [o["id"] for o in kids if o["name"].startswith("Level Lock ")]
        self.assertEqual(self.manager(self.objs)["locks"], locks, "the manager opens the locks in level order")
        cells = [tuple(next(x for x in b["components"] if x["type"] == "RectTransform")["fields"]["anchoredPosition"])
                 for b in buttons]
        self.assertEqual(len(set(cells)), len(cells), "no two buttons in one cell")

    def test_more_levels_take_new_ids_and_leave_the_rest_of_the_menu_as_it_was(self):
        before = {o["id"]: o for o in self.objs}
        def under(o, b):
            return b["id"] in (o["id"], o.get("parent"), before.get(o.get("parent"), {}).get("parent"))
        grid = {o["id"] for b in self.buttons(self.objs) for o in self.objs if under(o, b)}
        manager = next(o["id"] for o in self.objs if any(x["type"] == "menuMangaer" for x in o.get("components", [])))
        for count in (len(LEVELS) + 1, len(LEVELS) - 1, self.grid.COLUMNS * self.grid.ROWS):
            with self.subTest(levels=count):
                patched = self.grid.patch(json.loads(json.dumps(self.objs)), count)
                self.assertEqual(len(self.buttons(patched)), count)
                ids = [o["id"] for o in patched]
                self.assertEqual(len(ids), len(set(ids)), "ids are unique")
                new = [o for o in patched if o["id"] not in before]
                self.assertTrue(all(o["id"] > max(before) for o in new))
                self.assertEqual(len(new), max(0, 4 * (count - len(LEVELS))))
                # Everything but the grid and the manager's list of locks is as it was, in its place.
                kept = [o for o in patched if o["id"] not in grid and o["id"] in before]
                self.assertEqual([o["id"] for o in kept], [i for i in before if i not in grid])
                for o in kept:
                    if o["id"] != manager:
                        self.assertEqual(o, before[o["id"]], o["name"])
                self.assertEqual(self.grid.patch(json.loads(json.dumps(patched)), count), patched, "patched twice")
        with self.assertRaisesRegex(self.grid.GridError, "room for 1 to 12 levels, the level table has 13"):
            self.grid.patch(json.loads(json.dumps(self.objs)), 13)

    def test_a_menu_whose_locks_name_nothing_is_refused_with_a_message(self):
        broken = json.loads(json.dumps(self.objs))
        self.manager(broken)["locks"] = [9999]
        with self.assertRaisesRegex(self.grid.GridError, "not an object over a level button"):
            self.grid.patch(broken, len(LEVELS))


class TheCity(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(os.path.join(ASSETS, "scenes", "level.json")) as f:
            cls.objs = json.load(f)["objects"]
        cls.by_id = {o["id"]: o for o in cls.objs}
        city = [o for o in cls.objs if o["name"] == "City"]
        cls.city = city[0]["id"]
        cls.buildings = [o for o in cls.objs if o.get("parent") == cls.city and o["name"].startswith("Building ")]

    def test_it_spans_the_whole_map_with_many_buildings_on_the_flight_layer(self):
        floor = next(o for o in self.objs if o["name"] == "City Floor")
        self.assertEqual(floor["scale"][0], 2 * desc.HALF)
        self.assertEqual(floor["scale"][2], 2 * desc.HALF)
        self.assertGreater(len(self.buildings), 60)
        self.assertTrue(all(b.get("layer") == 9 for b in self.buildings))
        heights = [b["scale"][1] for b in self.buildings if not b["name"].endswith("Top")]
        self.assertGreater(max(heights) - min(heights), 30, "heights vary")
        self.assertGreater(len({b["components"][0]["fields"]["color"] for b in self.buildings}), 6)

    def test_no_building_tree_or_fence_stands_on_a_street_or_its_pavement(self):
        half = desc.STREET_WIDTH / 2 + desc.PAVEMENT
        streets = [(at - half, a, at + half, b) if axis == "z" else (a, at - half, b, at + half)
                   for _, axis, at, a, b in desc.STREETS]
        solid = [o for o in self.objs if o.get("scale") and any(
            c["type"] == "BoxCollider" and not c.get("fields", {}).get("isTrigger") for c in o.get("components", []))
            and o.get("parent") is not None and self.by_id[o["parent"]]["name"] != "Tree"
            and o["name"] != "City Floor" and o.get("parent") == self.city]
        self.assertGreater(len(solid), 60)
        for o in solid:
            for s in streets:
                self.assertFalse(overlaps(footprint(o), s), "%s at %s is on a street" % (o["name"], o["position"]))

    def in_city(self, o):
        while o.get("parent") is not None:
            if o["parent"] == self.city:
                return True
            o = self.by_id[o["parent"]]
        return False

    def test_a_flight_can_aim_at_everything_solid_that_stands_in_the_city(self):
        solid = [o for o in self.objs if self.in_city(o) and o["name"] != "City Floor" and any(
            c["type"] == "BoxCollider" and not c.get("fields", {}).get("isTrigger") for c in o.get("components", []))]
        self.assertGreater(len(solid), len(self.buildings))
        for o in solid:
            self.assertEqual(o.get("layer"), 9, "%s at %s" % (o["name"], o.get("position")))

    def test_nothing_in_the_city_hangs_under_a_scaled_object(self):
        # A child takes its parent's scale: a tree under a flat park would be squashed flat.
        parents = {o["parent"] for o in self.objs if o.get("parent") is not None and self.in_city(o)}
        for pid in parents - {self.city}:
            self.assertNotIn("scale", self.by_id[pid], self.by_id[pid]["name"])
        self.assertGreater(len(parents), 10)

    def test_the_start_area_keeps_its_landmarks(self):
        rects = [footprint(b) for b in self.buildings]
        # The first building's corner the chases go round, and the wall the flight aims at.
        self.assertIn((-47, 33, -33, 47), rects)
        self.assertTrue(any(r[1] == 55 and r[0] < 0 < r[2] for r in rects), "a wall across Main Street at z=55")
        # The start and the way north along Main Street stay clear.
        for r in rects:
            self.assertFalse(overlaps(r, (-9, -40, 9, 54)), r)

    def test_every_level_carries_the_harbours_water_and_the_pits_death_area_over_the_city_shows(self):
        rect = footprint
        harbour = next(o for o in self.objs if o["name"] == "Harbour" and o.get("parent") == self.city)
        pits = [o for o in self.objs if o.get("parent") == self.city and o["name"] in {p[0] for p in desc.PITS}]
        self.assertEqual(len(pits), len(desc.PITS))
        # The city shows them; only a level's triggers act, so one level's hazards act at a time.
        for o in [harbour] + pits:
            self.assertNotIn("tag", o)
            self.assertFalse([c for c in o["components"] if c["type"] == "BoxCollider"], o["name"])
        levels = [o for o in self.objs if o["name"].startswith("Level ") and o["name"][6:].isdigit()]
        self.assertEqual(len(levels), len(LEVELS))
        for lv in levels:
            kids = [o for o in self.objs if o.get("parent") == lv["id"]]
            water = [o for o in kids if o.get("tag") == "water"]
            death = [o for o in kids if o.get("tag") == "DeathArea"]
            self.assertEqual(len(water), 1, lv["name"])
            self.assertEqual(len(death), len(desc.PITS), lv["name"])
            for o in water + death:
                trig = [c for c in o["components"] if c["type"] == "BoxCollider"]
                self.assertTrue(trig and trig[0]["fields"]["isTrigger"], o["name"])
            self.assertEqual(rect(water[0]), rect(harbour), "%s: the water is the harbour's" % lv["name"])
            self.assertLess(water[0]["position"][1] + water[0]["scale"][1] / 2, 0.5, "the hero stands in it")
            self.assertEqual(sorted(rect(o) for o in death), sorted(rect(p) for p in pits))
            # Nowhere near where the level starts.
            sx, sz = next(o for o in kids if o["name"] == "Level Start")["position"][::2]
            for o in water + death:
                x0, z0, x1, z1 = rect(o)
                self.assertGreater(max(x0 - sx, sx - x1, z0 - sz, sz - z1), 20, "%s %s" % (lv["name"], o["name"]))

    def test_every_building_is_a_navigation_obstacle(self):
        sources = [o for o in self.objs if o["name"].startswith("NavMesh Building")]
        bodies = [b for b in self.buildings if not b["name"].endswith("Top")]
        self.assertGreaterEqual(len(sources), len(bodies))
        src = {(tuple(o["position"][::2]), tuple(o["components"][0]["fields"]["size"][::2])) for o in sources}
        for b in bodies:
            self.assertIn((tuple(b["position"][::2]), tuple(b["scale"][::2])), src, b["name"])

    def test_every_piece_of_plaza_furniture_is_solid_and_a_navigation_obstacle(self):
        """Each shape on a square (planter, trunk, bench seat, back and legs, kiosk and its counter)
        stands on the ground inside a solid block's footprint, and each block is a source the
        navigation mesh is cut by."""
        plazas = [o for o in self.objs if o.get("parent") == self.city and o["name"].startswith("Plaza ")]
        self.assertEqual(len(plazas), len(desc.PLAZAS))
        sources = {(tuple(o["position"][::2]), tuple(o["components"][0]["fields"]["size"]))
                   for o in self.objs if o["name"].startswith("NavMesh ")}
        for plaza in plazas:
            px, _, pz = plaza["position"]
            kids = [o for o in self.objs if o.get("parent") == plaza["id"]]
            blocks = [o for o in kids if any(c["type"] == "BoxCollider" and not c.get("fields", {}).get("isTrigger")
                                             for c in o.get("components", []))]
            shapes = [o for o in kids if o not in blocks and not o["name"].endswith(("Crown", "Awning"))]
            self.assertGreater(len(blocks), 1, plaza["name"])
            for s in shapes:
                (x, y, z), (w, h, d) = s["position"], s["scale"]
                inside = [b for b in blocks if y - h / 2 < b["position"][1] + b["scale"][1] / 2 and all(
                    abs(c - bc) + e / 2 <= be / 2 + 1e-6
                    for c, e, bc, be in zip((x, z), (w, d), b["position"][::2], b["scale"][::2]))]
                self.assertTrue(inside, "%s's %s at %s stands in no solid block" % (plaza["name"], s["name"], s["position"]))
            for b in blocks:
                (x, y, z), size = b["position"], b["scale"]
                self.assertEqual(b.get("layer"), 9, b["name"])
                self.assertIn(((round(px + x, 6), round(pz + z, 6)), tuple(size)),
                              {((round(a, 6), round(c, 6)), s) for (a, c), s in sources},
                              "%s of %s is not cut out of the navigation mesh" % (b["name"], plaza["name"]))

    def test_each_level_is_fought_on_open_ground_in_its_own_part_of_the_city(self):
        blocked = [footprint(o) for o in self.objs if o.get("scale") and (
            o.get("parent") == self.city and o["name"].startswith("Building ")
            or o.get("tag") in ("water", "DeathArea"))]
        centres = {}
        for o in self.objs:
            if not o["name"].startswith("Enemy "):
                continue
            layout = self.by_id[o["parent"]]["name"]  # "Hard Layout 7"
            level = int(layout.split()[-1])
            x, _, z = o["position"]
            self.assertTrue(-desc.HALF < x < desc.HALF and -desc.HALF < z < desc.HALF, layout)
            for r in blocked:
                self.assertFalse(overlaps((x - 0.5, z - 0.5, x + 0.5, z + 0.5), r), "%s %s" % (layout, o["name"]))
            centres.setdefault(level, []).append((x, z))
        self.assertEqual(sorted(centres), list(range(1, len(LEVELS) + 1)))
        mids = [tuple(sum(v) / len(pts) for v in zip(*pts)) for _, pts in sorted(centres.items())]
        for i, a in enumerate(mids):
            for b in mids[i + 1:]:
                self.assertGreater(abs(a[0] - b[0]) + abs(a[1] - b[1]), 30, "two levels share a place")
        for i, row in enumerate(LEVELS):
            text = next(o for o in self.objs if o["name"] == "Objective %d" % (i + 1))
            t = next(c for c in text["components"] if c["type"] == "Text")
            self.assertIn(row.place, t["fields"]["text"])



KERB = desc.STREET_WIDTH / 2


def street_at(x, z, margin=0.0):
    """The streets whose carriageway holds (x, z), `margin` metres inside its kerbs, as (name,
    axis, at); a street's carriageway runs on past its ends into the crossing it ends at."""
    out = []
    for name, axis, at, a, b in desc.STREETS:
        across, along = (x - at, z) if axis == "z" else (z - at, x)
        if abs(across) <= KERB - margin and a - KERB <= along <= b + KERB:
            out.append((name, axis, at))
    return out


def near(p, q, d):
    return abs(p[0] - q[0]) <= d and abs(p[1] - q[1]) <= d


class ThePlacement(unittest.TestCase):
    """What the description places in the city: the traffic, parked cars, props, coins, first aid
    and where each level starts, against the streets, the buildings and one another."""

    @classmethod
    def setUpClass(cls):
        with open(os.path.join(ASSETS, "scenes", "level.json")) as f:
            cls.objs = json.load(f)["objects"]
        cls.by_id = {o["id"]: o for o in cls.objs}
        city = next(o for o in cls.objs if o["name"] == "City")["id"]
        cls.buildings = [footprint(o) for o in cls.objs if o.get("parent") == city and o["name"].startswith("Building ")
                         and not o["name"].endswith("Top")]
        cls.trees = [cls.at(o) for o in cls.objs if o["name"] == "Tree"]
        cls.routes = {}
        for o in cls.objs:
            if any(c["type"] == "WaypointRoute" for c in o.get("components", [])):
                cls.routes[o["id"]] = [cls.at(w) for w in cls.objs if w.get("parent") == o["id"]]
        # Where traffic drives: a band a car wide round every straight stretch of every route.
        cls.lanes = []
        for pts in cls.routes.values():
            for a, b in zip(pts, pts[1:] + pts[:1]):
                if a[0] == b[0] or a[1] == b[1]:
                    cls.lanes.append((min(a[0], b[0]) - 1.0, min(a[1], b[1]) - 1.0,
                                      max(a[0], b[0]) + 1.0, max(a[1], b[1]) + 1.0))

    @classmethod
    def at(cls, o):
        """World (x, z) of an object whose parents only move it."""
        x, _, z = o.get("position", [0, 0, 0])
        while o.get("parent") is not None:
            o = cls.by_id[o["parent"]]
            assert "rotation" not in o and "scale" not in o, o["name"]
            px, _, pz = o.get("position", [0, 0, 0])
            x, z = x + px, z + pz
        return x, z

    def named(self, prefix):
        return [o for o in self.objs if o["name"].startswith(prefix) and o["name"][len(prefix):].strip().isdigit()]

    def in_building(self, x, z, clearance):
        return any(r[0] - clearance < x < r[2] + clearance and r[1] - clearance < z < r[3] + clearance
                   for r in self.buildings)

    def on_a_lane(self, rect):
        return [r for r in self.lanes if overlaps(rect, r)]

    def test_every_route_keeps_right_along_its_streets_and_turns_only_where_they_meet(self):
        self.assertGreaterEqual(len(self.routes), 4)
        for rid, pts in self.routes.items():
            name = self.by_id[rid]["name"]
            self.assertGreaterEqual(len(pts), 4, name)
            stretches = []
            for a, b in zip(pts, pts[1:] + pts[:1]):
                if a[0] != b[0] and a[1] != b[1]:
                    continue  # a turn
                dx, dz = (b[0] - a[0], b[1] - a[1])
                mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
                # On the street it runs along, in the right-hand half (x east, z north).
                axis = "z" if dx == 0 else "x"
                hosts = [s for s in street_at(*mid, margin=1.0) if s[1] == axis]
                self.assertEqual(len(hosts), 1, "%s: %s -> %s is on no street" % (name, a, b))
                _, _, at = hosts[0]
                offset = (mid[0] - at) * (1 if dz > 0 else -1) if axis == "z" else (mid[1] - at) * (-1 if dx > 0 else 1)
                self.assertGreater(offset, 0.9, "%s: %s -> %s drives on the left" % (name, a, b))
                for p in (a, b):
                    self.assertTrue(street_at(*p, margin=1.0), "%s: %s is off the carriageway" % (name, p))
                stretches.append((hosts[0], a, b))
            self.assertGreaterEqual(len(stretches), 2, name)
            # From one stretch to the next: the same street turned back at its end, or two streets
            # that meet, with the turn close to where they cross.
            for (s1, _, end), (s2, begin, _) in zip(stretches, stretches[1:] + stretches[:1]):
                if s1 == s2:
                    self.assertLess(abs(end[0] - begin[0]) + abs(end[1] - begin[1]), 20, name)
                    continue
                self.assertNotEqual(s1[1], s2[1], "%s turns between two parallel streets" % name)
                cross = (s1[2], s2[2]) if s1[1] == "z" else (s2[2], s1[2])
                self.assertTrue(street_at(*cross) and len(street_at(*cross)) == 2, "%s: %s and %s never meet"
                                % (name, s1[0], s2[0]))
                self.assertTrue(near(end, cross, KERB + 4) and near(begin, cross, KERB + 4),
                                "%s turns from %s into %s away from their crossing" % (name, s1[0], s2[0]))

    def test_every_traffic_car_starts_on_its_route_facing_the_way_it_goes(self):
        cars = self.named("Traffic")
        self.assertGreaterEqual(len(cars), 6)
        for car in cars:
            follower = next(c for c in car["components"] if c["type"] == "WaypointFollower")["fields"]
            pts = self.routes[follower["route"]]
            x, z = self.at(car)
            yaw = math.radians(car.get("rotation", [0, 0, 0])[1])
            facing = (math.sin(yaw), math.cos(yaw))
            legs = [(a, b) for a, b in zip(pts, pts[1:] + pts[:1])
                    if (a[0] == b[0] == x and min(a[1], b[1]) <= z <= max(a[1], b[1])) or
                    (a[1] == b[1] == z and min(a[0], b[0]) <= x <= max(a[0], b[0]))]
            self.assertEqual(len(legs), 1, "%s is on no stretch of its route" % car["name"])
            (a, b), = legs
            n = math.hypot(b[0] - a[0], b[1] - a[1])
            self.assertGreater((facing[0] * (b[0] - a[0]) + facing[1] * (b[1] - a[1])) / n, 0.99, car["name"])
        # Cars on one route are spread out, not stacked.
        for i, a in enumerate(cars):
            for b in cars[i + 1:]:
                self.assertFalse(near(self.at(a), self.at(b), 5), "%s and %s" % (a["name"], b["name"]))

    def test_parked_cars_stand_at_a_kerb_clear_of_the_lanes_and_the_buildings(self):
        cars = self.named("Parked Car")
        self.assertGreaterEqual(len(cars), 3)
        for car in cars:
            x, z = self.at(car)
            along_z = round(car.get("rotation", [0, 0, 0])[1]) % 180 == 0
            half = (0.9, 2.1) if along_z else (2.1, 0.9)
            rect = (x - half[0], z - half[1], x + half[0], z + half[1])
            hosts = street_at(x, z)
            self.assertTrue(hosts, "%s is off the streets" % car["name"])
            _, axis, at = hosts[0]
            self.assertEqual(axis == "z", along_z, "%s stands across its street" % car["name"])
            self.assertGreater(abs((x if axis == "z" else z) - at), KERB - 2, "%s is not at a kerb" % car["name"])
            self.assertFalse(self.on_a_lane(rect), "%s stands where traffic drives" % car["name"])
            self.assertFalse(self.in_building(x, z, 2.2), car["name"])
        bike = next(o for o in self.objs if o["name"] == "Bike")
        bx, bz = self.at(bike)
        self.assertFalse(self.on_a_lane((bx - 1, bz - 1, bx + 1, bz + 1)) or self.in_building(bx, bz, 1.5))

    def test_props_and_street_furniture_keep_off_the_lanes_and_out_of_the_buildings(self):
        props = self.named("Prop")
        furniture = [o for o in self.objs if o["name"] in ("Lamp", "Hydrant")]
        self.assertGreater(len(props), 20)
        self.assertGreater(len(furniture), 50)
        for o in props + furniture:
            x, z = self.at(o)
            self.assertTrue(-desc.HALF < x < desc.HALF and -desc.HALF < z < desc.HALF, o["name"])
            self.assertFalse(self.on_a_lane((x - 0.6, z - 0.6, x + 0.6, z + 0.6)),
                             "%s at %s stands where traffic drives" % (o["name"], (x, z)))
            self.assertFalse(self.in_building(x, z, 0.3), "%s at %s is inside a building" % (o["name"], (x, z)))
        # The furniture stands beside the carriageway, not on it; only the cones close a lane.
        for o in furniture + [p for p in props if p.get("prefab") != "PropCone.json"]:
            self.assertFalse(street_at(*self.at(o)), "%s at %s is on the carriageway" % (o["name"], self.at(o)))

    def test_every_coin_lies_on_open_walkable_ground_out_of_the_traffic(self):
        coins = [o for o in self.objs if o.get("prefab") == "Coin.json"]
        self.assertGreater(len(coins), 60)
        pits = [(x - w / 2, z - d / 2, x + w / 2, z + d / 2) for _, x, z, w, d in desc.PITS]
        seen = set()
        for o in coins:
            x, z = self.at(o)
            where = "%s at %s" % (o["name"], (x, z))
            self.assertTrue(-desc.HALF < x < desc.HALF and -desc.HALF < z < desc.HARBOUR["quay"][1], where)
            # An agent's radius clear of every wall, trunk and pit: the hero can walk onto it.
            self.assertFalse(self.in_building(x, z, 0.5), where)
            self.assertFalse(any(near((x, z), t, 0.8) for t in self.trees), where)
            self.assertFalse(any(overlaps((x - 0.8, z - 0.8, x + 0.8, z + 0.8), r) for r in pits), where)
            self.assertFalse(self.on_a_lane((x - 0.4, z - 0.4, x + 0.4, z + 0.4)), where + " is in a lane")
            self.assertNotIn((x, z), seen, where + " lies on another coin")
            seen.add((x, z))
        # Most of them lie along the pavements, which the hero walks.
        on_pavement = [o for o in coins if not street_at(*self.at(o)) and any(
            street_at(*self.at(o)[:1] + (self.at(o)[1] + d,)) or street_at(self.at(o)[0] + d, self.at(o)[1])
            for d in (-3, 3))]
        self.assertGreater(len(on_pavement), len(coins) / 2)

    def test_first_aid_lies_beside_every_level_place_and_across_the_city(self):
        levels = sorted(self.named("Level "), key=lambda o: int(o["name"].split()[1]))
        self.assertEqual(len(levels), len(LEVELS))
        for lv, row in zip(levels, LEVELS):
            where, (cx, cz) = row.place, row.fight
            kits = [o for o in self.objs if o.get("parent") == lv["id"] and o.get("prefab") == "FirstAid.json"]
            self.assertTrue(kits, lv["name"])
            enemies = [self.at(o) for o in self.objs if o["name"].startswith("Enemy ")
                       and self.by_id[o["parent"]]["name"].endswith("Layout %s" % lv["name"].split()[1])]
            self.assertTrue(enemies, lv["name"])
            for k in kits:
                x, z = self.at(k)
                self.assertLess(math.hypot(x - cx, z - cz), 20, "%s's first aid is far from %s" % (lv["name"], where))
                self.assertFalse(self.in_building(x, z, 1.0), lv["name"])
                # Picked up when the hero chooses to, not in the middle of the fight's first row.
                self.assertFalse(any(near((x, z), e, 2.5) for e in enemies), "%s: first aid among the enemies"
                                 % lv["name"])
        loose = [self.at(o) for o in self.objs if o.get("prefab") == "FirstAid.json" and
                 not self.by_id[o["parent"]]["name"].startswith("Level ")]
        quarters = {(x > 0, z > 0) for x, z in loose}
        self.assertEqual(len(quarters), 4, "first aid in every quarter of the city")
        for x, z in loose:
            self.assertFalse(self.in_building(x, z, 1.0), (x, z))

    def test_each_level_starts_on_open_ground_away_from_its_fight_and_its_coins(self):
        coins = [self.at(o) for o in self.objs if o.get("prefab") == "Coin.json"]
        levels = sorted(self.named("Level "), key=lambda o: int(o["name"].split()[1]))
        city_start = self.at(next(o for o in self.objs if o["name"] == "StartPoint"))
        for i, lv in enumerate(levels):
            kids = [o for o in self.objs if o.get("parent") == lv["id"]]
            start = next(o for o in kids if o["name"] == "Level Start")
            manager = next(c for o in kids for c in o.get("components", []) if c["type"] == "LevelManager")
            self.assertEqual(manager["fields"]["target"], start["id"], lv["name"])
            x, z = self.at(start)
            if i == 0:
                self.assertEqual((x, z), city_start, "the first level starts at the city's start")
            self.assertTrue(-desc.HALF < x < desc.HALF and -desc.HALF < z < desc.HARBOUR["quay"][0], lv["name"])
            self.assertFalse(self.in_building(x, z, 1.0), lv["name"])
            self.assertFalse(any(near((x, z), t, 1.5) for t in self.trees), lv["name"])
            self.assertFalse(any(near((x, z), c, 2) for c in coins), "%s starts on a coin" % lv["name"])
            cx, cz = LEVELS[i].fight
            self.assertGreater(math.hypot(x - cx, z - cz), 15, "%s starts in its fight" % lv["name"])

if __name__ == "__main__":
    unittest.main()
