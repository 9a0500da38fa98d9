#!/usr/bin/env python3
"""Writes the level grid of assets/scenes/menu.json from the level table (scripts/levels.py): one
button per level, each choosing its level and covered by a lock while it is closed, and the menu
manager's list of those locks. The rest of the menu is edited by hand and kept as it is; the
grid's objects keep their ids from one run to the next, and a level added to the table takes new
ids after the highest in the file, so nothing else in the menu is renumbered."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levels import LEVELS  # noqa: E402
from scene_writer import call, component as c, dump_objects  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "assets", "scenes", "menu.json")
UI = 5
COLUMNS = 3
# Rows of buttons fit between the heading and the Play button.
ROWS = 4
CELL = (300, 260)
FIRST = (-300, 420)
SIZE = [240, 220]


class GridError(ValueError):
    pass


def _rect(pos, size):
    return c("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], anchoredPosition=pos, sizeDelta=size)


def cell(index):
    """Where the button of level `index` (from 0) sits: rows of COLUMNS from the top left."""
    row, col = divmod(index, COLUMNS)
    return [FIRST[0] + col * CELL[0], FIRST[1] - row * CELL[1]]


def grid_objects(ids, manager, panel, count):
    """The grid's objects for `count` levels, with ids taken in order from `ids`."""
    take = iter(ids)
    out, locks = [], []
    for i in range(count):
        n = i + 1
        button, label, lock, icon = next(take), next(take), next(take), next(take)
        out.append({"id": button, "name": "Level %d" % n, "layer": UI, "parent": panel, "components": [
            _rect(cell(i), SIZE), c("Image", color="#2f6fdcff"),
            c("Button", onClick=[call(manager, "LevelSelection", comp="menuMangaer", arg=i)])]})
        out.append({"id": label, "name": "Level %d Label" % n, "layer": UI, "parent": button, "components": [
            _rect([0, 0], SIZE),
            c("Text", text=str(n), fontSize=72, color="#ffffffff", raycastTarget=False, bold=True)]})
        # Over the button and catching its presses while the level is closed.
        out.append({"id": lock, "name": "Level Lock %d" % n, "layer": UI, "parent": button, "components": [
            _rect([0, 0], SIZE), c("Image", color="#202632f0"),
            c("Button", onClick=[call(manager, "LockImages", comp="menuMangaer")])]})
        out.append({"id": icon, "name": "Level Lock %d Icon" % n, "layer": UI, "parent": lock, "components": [
            _rect([0, 0], [110, 110]),
            c("Image", sprite="icon-lock", color="#aab8d8ff", raycastTarget=False, preserveAspect=True)]})
        locks.append(lock)
    return out, locks


def patch(objects, count):
    """The menu's objects with the grid made for `count` levels. The old grid is what hangs under
    the buttons the manager's locks cover; the new one takes its place in the list."""
    if not 1 <= count <= COLUMNS * ROWS:
        raise GridError("the level grid has room for 1 to %d levels, the level table has %d"
                        % (COLUMNS * ROWS, count))
    managers = [o for o in objects if any(x["type"] == "menuMangaer" for x in o.get("components", []))]
    if len(managers) != 1:
        raise GridError("menu.json needs one object with a menuMangaer, it has %d" % len(managers))
    manager = managers[0]
    fields = next(x for x in manager["components"] if x["type"] == "menuMangaer")["fields"]
    by_id = {o["id"]: o for o in objects}
    panel = fields.get("levelSelectionPanel")
    if panel not in by_id:
        raise GridError("the menuMangaer's levelSelectionPanel names no object of menu.json")
    old_locks = fields.get("locks") or []
    if any(lock not in by_id or by_id[lock].get("parent") not in by_id for lock in old_locks):
        raise GridError("a lock in the menuMangaer's locks is not an object over a level button")
    old = {by_id[lock]["parent"] for lock in old_locks}
    grew = True
    while grew:  # everything under the old buttons
        more = {o["id"] for o in objects if o.get("parent") in old} - old
        old |= more
        grew = bool(more)
    if old and any(by_id[b].get("parent") != panel for b in {by_id[lock]["parent"] for lock in old_locks}):
        raise GridError("a level button is not on the level selection panel")
    highest = max(o["id"] for o in objects)
    ids = sorted(old) + list(range(highest + 1, highest + 1 + max(0, 4 * count - len(old))))
    grid, locks = grid_objects(ids, manager["id"], panel, count)
    fields["locks"] = locks
    if old:
        at = next(k for k, o in enumerate(objects) if o["id"] in old)
    else:  # a menu without a grid: under the panel's last child
        at = max(k for k, o in enumerate(objects) if o["id"] == panel or o.get("parent") == panel) + 1
    kept = [o for o in objects if o["id"] not in old]
    at -= sum(1 for o in objects[:at] if o["id"] in old)
    return kept[:at] + grid + kept[at:]


def main():
    out_dir = os.environ.get("SC_ASSETS_DIR") or os.path.join(ROOT, "assets")
    with open(SOURCE) as f:
        objects = json.load(f)["objects"]
    try:
        objects = patch(objects, len(LEVELS))
    except GridError as e:
        print("menu_grid.py: %s" % e, file=sys.stderr)
        return 1
    with open(os.path.join(out_dir, "scenes", "menu.json"), "w") as f:
        f.write(dump_objects(objects))
    print(len(LEVELS), "levels in the menu's grid")
    return 0


if __name__ == "__main__":
    sys.exit(main())
