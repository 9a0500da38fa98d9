#!/usr/bin/env python3
"""Moves the level's start points in a copy of level.json, for pictures taken elsewhere in the city:
the city's start and every level's own, so whichever level plays starts there (the follow camera
comes along by itself). With --street-level the follow cameras drop to eye height behind the hero.
Usage: move_start.py LEVEL_JSON [X Z] [--street-level]"""
import json
import sys

args = [a for a in sys.argv[1:] if not a.startswith("--")]
path = args[0]
at = (float(args[1]), float(args[2])) if len(args) >= 3 else None
street_level = "--street-level" in sys.argv
doc = json.load(open(path))
for o in doc["objects"]:
    if at and o["name"] in ("StartPoint", "Level Start"):
        o["position"] = [at[0], 0.05, at[1]]
    if street_level and o["name"].startswith("Main Camera"):
        # A grown-up's eyes a few steps behind, looking along the street.
        o["position"] = [0, 2.0, -6.5]
        o["rotation"] = [7, 0, 0]
json.dump(doc, open(path, "w"))
