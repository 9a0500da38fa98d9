#!/usr/bin/env python3
"""Writes every generated file again: the vehicle and pickup prefabs, the level scene with the
enemy prefabs, the menu's level grid, the header the C++ tests read the levels from, and the
sprites. Run it after editing any generator or table (scripts/levels.py, scripts/city/city.py)
and commit what changed; tests/city and tests/art fail while a committed file is stale.
SC_ASSETS_DIR writes the assets elsewhere (and SC_OUTPUT_ROOT the header), for a comparison;
tests/art compares the sprites with gen_sprites.py --check."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# In this order: the level scene uses the prefabs' names, nothing reads what a later one writes.
ASSET_GENERATORS = ["vehicle_prefabs.py", "gen_level_scene.py", "menu_grid.py"]
OTHER_GENERATORS = ["levels_header.py", os.path.join("art", "gen_sprites.py")]


def run(generators, env=None):
    for g in generators:
        done = subprocess.run([sys.executable, os.path.join(HERE, g)], env=env)
        if done.returncode != 0:
            print("generate.py: %s failed (exit %d)" % (g, done.returncode), file=sys.stderr)
            return done.returncode
    return 0


def main():
    # Written elsewhere for a comparison: the header goes under SC_OUTPUT_ROOT when that is set,
    # and the sprites' generator (which writes into the repository only) is left out.
    if os.environ.get("SC_ASSETS_DIR"):
        return run(ASSET_GENERATORS + (OTHER_GENERATORS[:1] if os.environ.get("SC_OUTPUT_ROOT") else []))
    return run(ASSET_GENERATORS + OTHER_GENERATORS)


if __name__ == "__main__":
    sys.exit(main())
