#!/usr/bin/env python3
"""The generated scene files against their generators, and the generated city against the rules
its description must keep: nothing stands on a street, the start area's landmarks are where the
fights and the flight expect them, the harbour and the pit carry their tags."""
import filecmp
import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
GENERATORS = ["scripts/vehicle_prefabs.py", "scripts/gen_level_scene.py"]
sys.path.insert(0, os.path.join(ROOT, "scripts", "city"))
import city as desc  # noqa: E402


def generate(into):
    env = dict(os.environ, SC_ASSETS_DIR=into)
    os.makedirs(os.path.join(into, "scenes"))
    os.makedirs(os.path.join(into, "prefabs"))
    for g in GENERATORS:
        subprocess.run([sys.executable, os.path.join(ROOT, g)], env=env, check=True, stdout=subprocess.DEVNULL)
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
            self.assertIn(os.path.join("scenes", "level.json"), written)
            self.assertGreater(len(written), 1)
            for rel in written:
                committed = os.path.join(ASSETS, rel)
                self.assertTrue(os.path.exists(committed), "%s is generated but not committed" % rel)
                self.assertTrue(filecmp.cmp(os.path.join(tmp, rel), committed, shallow=False),
                                "%s differs from what its generator writes: run the generator and commit" % rel)

    def test_generating_elsewhere_leaves_the_committed_files_alone(self):
        def stamps():
            return {os.path.join(d, f): os.stat(os.path.join(d, f)).st_mtime_ns
                    for d, _, fs in os.walk(ASSETS) for f in fs}
        before = stamps()
        with tempfile.TemporaryDirectory() as tmp:
            generate(tmp)
        self.assertEqual(stamps(), before)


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

    def test_nothing_in_the_city_hangs_under_a_scaled_object(self):
        # A child takes its parent's scale: a tree under a flat park would be squashed flat.
        def in_city(o):
            while o.get("parent") is not None:
                if o["parent"] == self.city:
                    return True
                o = self.by_id[o["parent"]]
            return False
        parents = {o["parent"] for o in self.objs if o.get("parent") is not None and in_city(o)}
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
        def rect(o):
            return footprint(o)
        harbour = next(o for o in self.objs if o["name"] == "Harbour" and o.get("parent") == self.city)
        pits = [o for o in self.objs if o.get("parent") == self.city and o["name"] in {p[0] for p in desc.PITS}]
        self.assertEqual(len(pits), len(desc.PITS))
        # The city shows them; only a level's triggers act, so one level's hazards act at a time.
        for o in [harbour] + pits:
            self.assertNotIn("tag", o)
            self.assertFalse([c for c in o["components"] if c["type"] == "BoxCollider"], o["name"])
        levels = [o for o in self.objs if o["name"].startswith("Level ") and o["name"][6:].isdigit()]
        self.assertEqual(len(levels), len(desc.LEVEL_AREAS))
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

    def test_each_level_is_fought_on_open_ground_in_its_own_part_of_the_city(self):
        blocked = [footprint(o) for o in self.objs if o.get("scale") and (
            o.get("parent") == self.city and o["name"].startswith("Building ") or o.get("tag") in ("water", "DeathArea"))]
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
        self.assertEqual(sorted(centres), list(range(1, 11)))
        mids = [tuple(sum(v) / len(pts) for v in zip(*pts)) for _, pts in sorted(centres.items())]
        for i, a in enumerate(mids):
            for b in mids[i + 1:]:
                self.assertGreater(abs(a[0] - b[0]) + abs(a[1] - b[1]), 30, "two levels share a place")
        for i, (where, _, _, _) in enumerate(desc.LEVEL_AREAS):
            text = next(o for o in self.objs if o["name"] == "Objective %d" % (i + 1))
            t = next(c for c in text["components"] if c["type"] == "Text")
            self.assertIn(where, t["fields"]["text"])


if __name__ == "__main__":
    unittest.main()
