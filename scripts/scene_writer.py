"""The scene writer every generator part adds its objects through: each call returns the new
object's id, and a part that changes an object later does it through that id, so no part has to
find another's objects again by their names. Ids are handed out in creation order from 1, and
the file lists the objects in that order, one to a line, so a change shows as a small diff."""
import json


def component(type_, **fields):
    d = {"type": type_}
    if fields:
        d["fields"] = fields
    return d


def call(target, method, comp="LevelController", arg=None):
    """One entry of a button's event list."""
    d = {"target": target, "component": comp, "method": method}
    if arg is not None:
        d["arg"] = arg
    return d


def dump_objects(objects):
    """A scene or prefab file's text: one object to a line."""
    return ('{\n  "objects": [\n' + ",\n".join("    " + json.dumps(o, separators=(", ", ": ")) for o in objects)
            + "\n  ]\n}\n")


class SceneWriter:
    def __init__(self):
        self._objects = []
        self._by_id = {}
        self._last_id = 0

    def add_object(self, name, parent=None, tag=None, active=True, pos=None, rot=None, scale=None, layer=None,
                   comps=None, prefab=None):
        self._last_id += 1
        o = {"id": self._last_id, "name": name}
        if prefab: o["prefab"] = prefab
        if tag: o["tag"] = tag
        if layer is not None: o["layer"] = layer
        if not active: o["active"] = False
        if pos is not None: o["position"] = pos
        if rot is not None: o["rotation"] = rot
        if scale is not None: o["scale"] = scale
        if parent is not None: o["parent"] = parent
        if comps: o["components"] = comps
        self._objects.append(o)
        self._by_id[o["id"]] = o
        return o["id"]

    def get(self, oid):
        """The object itself, to read; change it through the calls below."""
        try:
            return self._by_id[oid]
        except KeyError:
            raise KeyError("no object with id %r in the scene" % (oid,)) from None

    def name(self, oid):
        return self.get(oid)["name"]

    def top(self, name):
        """The id of the first object of that name without a parent."""
        for o in self._objects:
            if "parent" not in o and o["name"] == name:
                return o["id"]
        raise KeyError("no top-level object %r" % name)

    def child(self, parent, name):
        """The id of parent's first child of that name."""
        for o in self._objects:
            if o.get("parent") == parent and o["name"] == name:
                return o["id"]
        raise KeyError("%s (id %d) has no child %r" % (self.name(parent), parent, name))

    def set(self, oid, key, value):
        """Sets one of the object's own entries ("parent", "layer", "prefab", ...)."""
        self.get(oid)[key] = value

    def components(self, oid):
        return self.get(oid).get("components", [])

    def find_component(self, oid, type_):
        """The object's first component of that type, or None."""
        return next((x for x in self.components(oid) if x["type"] == type_), None)

    def fields(self, oid, type_):
        """The fields of the object's component of that type, to change in place."""
        comp = self.find_component(oid, type_)
        if comp is None:
            raise KeyError("%s (id %d) has no %s" % (self.name(oid), oid, type_))
        return comp.setdefault("fields", {})

    def add_component(self, oid, comp, index=None):
        comps = self.get(oid).setdefault("components", [])
        comps.append(comp) if index is None else comps.insert(index, comp)

    def set_components(self, oid, comps):
        self.get(oid)["components"] = comps

    def remove_components(self, oid, *types):
        o = self.get(oid)
        o["components"] = [x for x in o["components"] if x["type"] not in types]

    def remove(self, oid):
        """Takes the object out of the scene; its id is not given out again."""
        self._objects.remove(self._by_id.pop(oid))

    def __len__(self):
        return len(self._objects)

    def text(self):
        return dump_objects(self._objects)

    def write(self, path):
        with open(path, "w") as f:
            f.write(self.text())


class Ui:
    """Canvas objects on one layer, written through a SceneWriter. Every label a button gets is
    remembered against its button, so later parts can restyle or drop it by the button's id."""

    def __init__(self, writer, layer):
        self.w = writer
        self.layer = layer
        self.labels = {}  # button id -> its label's id

    @staticmethod
    def rect(amin, amax, pos, size, pivot=None):
        f = {"anchorMin": amin, "anchorMax": amax, "anchoredPosition": pos, "sizeDelta": size}
        if pivot: f["pivot"] = pivot
        return component("RectTransform", **f)

    def add(self, name, parent, comps, active=True):
        return self.w.add_object(name, parent=parent, layer=self.layer, active=active, comps=comps)

    def text(self, name, parent, t, amin, pos, size, fontSize=48, active=True, color=None, bold=False):
        f = {"text": t, "fontSize": fontSize}
        if color: f["color"] = color
        if bold: f["bold"] = True
        return self.add(name, parent, [self.rect(amin, amin, pos, size), component("Text", **f)], active=active)

    def panel(self, name, parent, color, active=True, amin=(0, 0), amax=(1, 1), pos=(0, 0), size=(0, 0)):
        return self.add(name, parent, [self.rect(list(amin), list(amax), list(pos), list(size)),
                                       component("Image", color=color)], active=active)

    def label(self, button, label, size, fontSize=44, bold=True):
        """The button's words, filling it: "<button> Label"."""
        self.labels[button] = self.text(self.w.name(button) + " Label", button, label, [0.5, 0.5], [0, 0], size,
                                        fontSize=fontSize, bold=bold)
        return self.labels[button]

    def button(self, name, parent, label, amin, pos, size, calls, color="#2f6fdcff", active=True):
        b = self.add(name, parent, [self.rect(amin, amin, pos, size), component("Image", color=color),
                                    component("Button", onClick=calls)], active=active)
        self.label(b, label, size)
        return b

    def drop_label(self, button):
        self.w.remove(self.labels.pop(button))
