#!/usr/bin/env python3
"""The committed pictures against their generator, and every picture a shipped scene or prefab
names is there: an image naming a missing picture draws as a grey panel."""
import json
import os
import subprocess
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
SPRITES = os.path.join(ASSETS, "sprites")
# Drawn by the user interface's atlas itself, not files.
BUILT_IN = {"circle", "knob", "ring", "arrow"}


def named_pictures(node, found):
    """Sprite names in a scene or prefab: Image sprites and the promotion tiles' icons."""
    if isinstance(node, dict):
        fields = node.get("fields", {})
        if node.get("type") == "Image" and fields.get("sprite"):
            found.add(fields["sprite"])
        if node.get("type") == "CpIcon":
            for entry in fields.get("cpdata", []):
                found.add(entry[0] if isinstance(entry, list) else entry.get("icon"))
        for value in node.values():
            named_pictures(value, found)
    elif isinstance(node, list):
        for value in node:
            named_pictures(value, found)
    return found


class Sprites(unittest.TestCase):
    def test_the_committed_pictures_are_what_the_generator_draws(self):
        run = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "art", "gen_sprites.py"), "--check"],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)

    def test_every_picture_a_scene_or_prefab_names_is_shipped(self):
        shipped = {f[:-4].lower() for f in os.listdir(SPRITES) if f.endswith(".png")}
        for folder in ("scenes", "prefabs"):
            for name in sorted(os.listdir(os.path.join(ASSETS, folder))):
                if not name.endswith(".json"):
                    continue
                with open(os.path.join(ASSETS, folder, name)) as f:
                    used = named_pictures(json.load(f), set())
                with self.subTest(file=name):
                    self.assertEqual(sorted(p for p in used if p.lower() not in shipped | BUILT_IN), [])

    def test_a_redrawn_pixel_is_found_but_a_rounding_is_not(self):
        sys.path.insert(0, os.path.join(ROOT, "scripts", "art"))
        import gen_sprites
        import raster
        w, h, rgba = 3, 2, bytes(range(0, 240, 10))
        drawn = (w, h, rgba)
        self.assertEqual(raster.png_pixels(raster.png_bytes(w, h, rgba)), drawn)
        for change, same in ((1, True), (2, True), (40, False)):
            changed = bytearray(rgba)
            changed[5] += change
            with self.subTest(change=change):
                self.assertEqual(gen_sprites._close(raster.png_pixels(raster.png_bytes(w, h, bytes(changed))), drawn), same)
        self.assertFalse(gen_sprites._close((w, h + 1, rgba), drawn), "another size")


def _hue_and_saturation(colour):
    import colorsys
    r, g, b = (int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5))
    h, _, sat = colorsys.rgb_to_hls(r, g, b)
    return h * 360, sat


def _objects(path):
    with open(path) as f:
        data = json.load(f)
    return data["objects"] if isinstance(data, dict) and "objects" in data else data


class Looks(unittest.TestCase):
    """The hero's looks, in the menu's carousel and in the level, are never the enemies' colours:
    a coloured look differs in hue from every coloured enemy by a clear step."""

    MIN_HUE_STEP = 40

    def _colours(self, path, names):
        out = {}
        for o in _objects(path):
            if names(o["name"]):
                for comp in o.get("components", []):
                    if comp["type"] == "StickmanRenderer":
                        out[o["name"]] = comp.get("fields", {}).get("color")
        return out

    def test_no_look_has_an_enemys_colour(self):
        enemies = {}
        for name in ("StickmanEnemy", "StickmanEnemyTough", "MeleeEnemy", "MeleeEnemyTough"):
            enemies.update({name: c for c in self._colours(os.path.join(ASSETS, "prefabs", name + ".json"),
                                                           lambda n: True).values() if c})
        self.assertGreaterEqual(len(enemies), 4)
        looks = {}
        for scene in ("menu.json", "level.json"):
            for name, colour in self._colours(os.path.join(ASSETS, "scenes", scene),
                                              lambda n: n.startswith("Character ")).items():
                looks[scene + ": " + name] = colour
        self.assertGreaterEqual(len(looks), 10)
        for look, colour in looks.items():
            hue, sat = _hue_and_saturation(colour)
            if sat < 0.3:
                continue  # black or grey: no enemy is
            for enemy, theirs in enemies.items():
                their_hue, their_sat = _hue_and_saturation(theirs)
                if their_sat < 0.3:
                    continue
                step = abs((hue - their_hue + 180) % 360 - 180)
                self.assertGreaterEqual(step, self.MIN_HUE_STEP, "%s (%s) looks like %s (%s)" % (look, colour, enemy,
                                                                                               theirs))


if __name__ == "__main__":
    unittest.main()
