#!/usr/bin/env python3
"""Checks that cmake/Layers.cmake says what the code does.

Every layer library is one `sc_library(NAME DIR DEPS...)` line. A source of a layer may include
the headers of its own layer and of the layers it names, and no other; a layer it names must be
included by at least one of its sources, or the link is a stale one. The engine never reaches up
into the kits (sdk/) or the game (game/), the kits never into the game, and the declared links
form no cycle. Exits 1 with one line per mismatch.

    scripts/check_engine_layers.py [--root DIR]
"""

import argparse
import pathlib
import re
import sys

SOURCE_SUFFIXES = {".cpp", ".h"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:engine|sdk|game)/[^"]+)"')
# The engine sits below the kits' stand-ins, which sit below the game.
TIERS = {"engine": 0, "sdk": 1, "game": 2}


class Layer:
    def __init__(self, name, folder, deps, line):
        self.name = name
        self.folder = folder
        self.deps = deps  # every name after the folder; third-party targets among them
        self.line = line


def strip_comment(line):
    at = line.find("#")
    return line if at < 0 else line[:at]


def parse_layers(layers_file):
    """The sc_library calls of the file, in order; a call may go on over several lines."""
    layers = []
    text = layers_file.read_text(encoding="utf-8").splitlines()
    i = 0
    while i < len(text):
        code = strip_comment(text[i])
        start = code.find("sc_library(")
        if start < 0:
            i += 1
            continue
        first = i + 1
        call = code[start + len("sc_library("):]
        while ")" not in call:
            i += 1
            if i >= len(text):
                raise SystemExit(f"{layers_file}:{first}: sc_library( is never closed")
            call += " " + strip_comment(text[i])
        words = call[: call.index(")")].split()
        if len(words) < 2:
            raise SystemExit(f"{layers_file}:{first}: sc_library needs a name and a folder")
        layers.append(Layer(words[0], words[1].rstrip("/"), words[2:], first))
        i += 1
    if not layers:
        raise SystemExit(f"{layers_file}: no sc_library lines found")
    return layers


def owner_of(path, layers):
    """The layer whose folder holds path: the innermost one, as sc_library leaves a folder
    declared on its own out of the folder around it."""
    best = None
    for layer in layers:
        if path == layer.folder or path.startswith(layer.folder + "/"):
            if best is None or len(layer.folder) > len(best.folder):
                best = layer
    return best


def tier(layer):
    return TIERS.get(layer.folder.split("/")[0], 0)


def find_cycle(layers):
    by_name = {layer.name: layer for layer in layers}
    state = {}

    def visit(name, trail):
        state[name] = "open"
        for dep in by_name[name].deps:
            if dep not in by_name:
                continue
            if state.get(dep) == "open":
                return trail[trail.index(dep):] + [dep] if dep in trail else [name, dep]
            if dep not in state:
                found = visit(dep, trail + [dep])
                if found:
                    return found
        state[name] = "done"
        return None

    for layer in layers:
        if layer.name not in state:
            found = visit(layer.name, [layer.name])
            if found:
                return found
    return None


def check(root):
    layers_file = root / "cmake" / "Layers.cmake"
    layers_name = layers_file.relative_to(root).as_posix()
    layers = parse_layers(layers_file)
    names = {layer.name for layer in layers}
    problems = []
    used = {layer.name: set() for layer in layers}
    includes = 0

    for layer in layers:
        for dep in layer.deps:
            if dep in names and tier(next(l for l in layers if l.name == dep)) > tier(layer):
                problems.append(f"{layers_name}:{layer.line}: {layer.name} ({layer.folder}/) links {dep}, "
                                f"a layer above it (engine < sdk < game)")

    for layer in layers:
        folder = root / layer.folder
        if not folder.is_dir():
            problems.append(f"{layers_name}:{layer.line}: {layer.name}'s folder {layer.folder}/ does not exist")
            continue
        for source in sorted(folder.rglob("*")):
            if source.suffix not in SOURCE_SUFFIXES or not source.is_file():
                continue
            relative = source.relative_to(root).as_posix()
            if owner_of(relative, layers) is not layer:
                continue  # a folder of its own inside this one
            for number, text in enumerate(source.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                match = INCLUDE.match(text)
                if not match:
                    continue
                includes += 1
                header = match.group(1)
                target = owner_of(header, layers)
                if target is None:
                    problems.append(f"{relative}:{number}: includes {header}, which no layer in "
                                    f"{layers_name} holds")
                    continue
                if target is layer:
                    continue
                used[layer.name].add(target.name)
                if target.name not in layer.deps:
                    problems.append(f"{relative}:{number}: includes {header} ({target.name}), but "
                                    f"{layers_name}:{layer.line} does not declare "
                                    f"{layer.name} -> {target.name}")

    for layer in layers:
        for dep in layer.deps:
            if dep in names and dep not in used[layer.name]:
                problems.append(f"{layers_name}:{layer.line}: {layer.name} declares {dep}, but nothing "
                                f"in {layer.folder}/ includes a header of it")

    cycle = find_cycle(layers)
    if cycle:
        problems.append(f"{layers_name}: the declared links go round: {' -> '.join(cycle)}")
    return layers, includes, problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parent.parent,
                        help="the repository (default: the one holding this script)")
    args = parser.parse_args()
    layers, includes, problems = check(args.root.resolve())
    for line in problems:
        print(line)
    if problems:
        print(f"layers: {len(problems)} mismatch{'es' if len(problems) != 1 else ''} between cmake/Layers.cmake "
              f"and the includes")
        return 1
    print(f"layers: {len(layers)} libraries, {includes} includes of engine/, sdk/ and game/ headers, "
          f"every one declared and every declared link used")
    return 0


if __name__ == "__main__":
    sys.exit(main())
