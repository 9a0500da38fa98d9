#!/usr/bin/env python3
"""Keeps game/'s folders in layers: a folder may include its own headers and those of folders in
lower layers, never one beside it or above it. A new include against that order fails the build's
test run here, naming the file and line, before it grows into a tangle no one can take apart.

Usage: check_game_layers.py [ROOT]   (ROOT holds game/; the repository by default)
"""
import os
import re
import sys

# Lowest first. Folders in one layer know nothing of each other.
LAYERS = [
    # What the engine plays for the game: the stickman's skeleton and moves, the sounds.
    ["anim", "audio"],
    # What one launch carries from scene to scene: the session's values, the settings keys, the
    # scene list, the addresses, the bought characters.
    ["session"],
    # The ad manager and the facade every other part asks for advertisements.
    ["ads"],
    # What plays in a level: the hero, the enemies, the cars.
    ["player", "enemies", "vehicles"],
    # The level that holds them: objective, countdown, results.
    ["level"],
    # The screens around play: entry, loading, menu, character selection.
    ["frontend"],
    # The headless player that drives whole runs.
    ["bot"],
]

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"](game/([^/">]+)/[^">]*)[">]')
SOURCES = (".h", ".hpp", ".cpp", ".inl")


def layer_of():
    return {folder: i for i, layer in enumerate(LAYERS) for folder in layer}


def check(root):
    """Every breach under root/game, as 'path:line: message' texts."""
    layers = layer_of()
    game = os.path.join(root, "game")
    problems = []
    if not os.path.isdir(game):
        return [f"{game}: no such folder"]
    for dirpath, dirnames, filenames in os.walk(game):
        dirnames.sort()
        for name in sorted(filenames):
            if not name.endswith(SOURCES):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            parts = rel.split("/")
            if len(parts) < 3:
                problems.append(f"{rel}:1: game/ holds folders only; put this file in one of them")
                continue
            own = parts[1]
            if own not in layers:
                problems.append(f"{rel}:1: game/{own}/ is in no layer; add it to LAYERS in {os.path.basename(__file__)}")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    header, other = m.group(1), m.group(2)
                    if other == own:
                        continue
                    where = f"{rel}:{number}"
                    if other not in layers:
                        problems.append(f"{where}: includes {header}, whose folder is in no layer")
                    elif layers[other] == layers[own]:
                        problems.append(f"{where}: includes {header}, but game/{other}/ sits beside game/{own}/ "
                                        "(folders in one layer may not include each other)")
                    elif layers[other] > layers[own]:
                        problems.append(f"{where}: includes {header}, but game/{other}/ sits above game/{own}/ "
                                        "(a folder may include only folders below it)")
    return problems


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    problems = check(root)
    order = " <- ".join(", ".join(layer) for layer in LAYERS)
    if problems:
        print("\n".join(problems))
        print(f"{len(problems)} include(s) break the order of game/'s layers (lowest first): {order}")
        return 1
    print(f"game/ keeps its layers (lowest first): {order}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
