#!/usr/bin/env python3
"""Moves the level's start point in a copy of level.json, for pictures taken elsewhere in the city.
Usage: move_start.py LEVEL_JSON X Z [--with-camera] (the camera keeps its offset behind the hero)."""
import json
import sys

path, x, z = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
with_camera = "--with-camera" in sys.argv[4:]
doc = json.load(open(path))
for o in doc["objects"]:
    if o["name"] == "StartPoint":
        o["position"] = [x, 0.05, z]
    if with_camera and o["name"] == "Main Camera":
        o["position"] = [o["position"][0] + x, o["position"][1], o["position"][2] + z]
json.dump(doc, open(path, "w"))
