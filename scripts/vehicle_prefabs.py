#!/usr/bin/env python3
"""Writes the vehicle and pickup prefabs to assets/prefabs: Car.json, Bike.json, TrafficCar.json,
Coin.json and the props PropCone.json, PropBin.json, PropBench.json. Edit here, run it, commit."""
import os

from scene_writer import SceneWriter

# SC_ASSETS_DIR lets a check write a fresh copy elsewhere and compare it with the committed one.
OUT = os.path.join(os.environ.get("SC_ASSETS_DIR") or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"),
                   "prefabs")


class Prefab(SceneWriter):
    """One prefab file: the scene writer's objects, written under assets/prefabs."""
    obj = SceneWriter.add_object

    def write(self, name):
        SceneWriter.write(self, os.path.join(OUT, name))


def c(type_, enabled=True, **fields):
    d = {"type": type_}
    if not enabled: d["enabled"] = False
    if fields: d["fields"] = fields
    return d


def box(p, name, parent, pos, scale, color, rot=None):
    return p.obj(name, parent=parent, pos=pos, rot=rot, scale=scale,
                 comps=[c("MeshRenderer", mesh=0, color=color)])


def car(colour):
    """A parked car: frozen (kinematic) with its controller off until the hero gets in. Its zone is
    the trigger on the tagged root; the solid body is a child, so touching it is not a zone contact.
    The first child is the exit point, beside the driver's door, outside the zone."""
    p = Prefab()
    root = p.obj("Car", tag="CarCollider", comps=[
        c("RigidBody", mass=1150, angularDrag=0.3, isKinematic=True),
        c("BoxCollider", isTrigger=True, size=[3.4, 2.4, 6.0], center=[0, 0.6, 0]),
        c("AudioSource", clip="coin", playOnAwake=False),
        c("CarCOllectCoin", Coin=1)])
    p.obj("ExitPoint", parent=root, pos=[-2.4, -0.6, 0.4])
    killer = p.obj("CarKiller", parent=root, tag="CarKiller", active=False, pos=[0, 0.4, 2.6], comps=[
        c("BoxCollider", isTrigger=True, size=[2.2, 1.2, 1.4]),
        c("propsHitting"), c("TrafficCollilsionDetection")])
    p.obj("Solid", parent=root, comps=[c("BoxCollider", size=[1.8, 0.8, 4.2], center=[0, 0.35, 0])])
    box(p, "Chassis", root, [0, 0.35, 0], [1.8, 0.7, 4.2], colour)
    box(p, "Cabin", root, [0, 1.0, -0.3], [1.6, 0.6, 2.2], "#2a3440ff")
    wheels = []
    for i, (x, z) in enumerate([(-0.8, 1.3), (0.8, 1.3), (-0.8, -1.3), (0.8, -1.3)]):
        wheels.append(p.obj("Wheel %d" % (i + 1), parent=root, pos=[x, -0.35, z], comps=[]))
        p.obj("Tyre", parent=wheels[-1], rot=[0, 0, 90], scale=[0.8, 0.25, 0.8],
              comps=[c("MeshRenderer", mesh=3, color="#141414ff")])
    p.add_component(1, c("RaycastVehicle", wheelBase=2.6, trackWidth=1.6, mountHeight=0.0, wheelRadius=0.4,
                         suspensionRestLength=0.35, wheelVisuals=wheels))
    p.add_component(1, c("CarController", enabled=False, maxSpeed=20, drivingOnly=killer))
    return p


def bike():
    """The motorbike, parked (kinematic). The rider sits on the leaning part and shows only while
    someone rides."""
    p = Prefab()
    root = p.obj("Bike", comps=[c("RigidBody", mass=220, isKinematic=True, constraints=112),
                                c("BoxCollider", size=[0.5, 1.0, 2.0], center=[0, 0.5, 0])])
    # The zone and the point the hero gets off at ride along with the bike.
    p.obj("BikeZone", parent=root, tag="Bike", comps=[
        c("BoxCollider", isTrigger=True, size=[2.6, 2.0, 3.2], center=[0, 1.0, 0])])
    p.obj("BikeRespawnPoint", parent=root, tag="BikeRespawn", pos=[-1.8, 0, 0])
    lean = p.obj("Lean", parent=root)
    box(p, "Frame", lean, [0, 0.6, 0], [0.3, 0.35, 1.5], "#c0392bff")
    box(p, "Seat", lean, [0, 0.85, -0.2], [0.3, 0.12, 0.7], "#111111ff")
    for name, z in (("Front Wheel", 0.75), ("Rear Wheel", -0.75)):
        p.obj(name, parent=lean, pos=[0, 0.35, z], rot=[0, 0, 90], scale=[0.7, 0.15, 0.7],
              comps=[c("MeshRenderer", mesh=3, color="#141414ff")])
    p.obj("humantorch_2099", parent=lean, pos=[0, 0.45, -0.15],
          comps=[c("StickmanRenderer", enabled=False, color="#1b1b22ff")])
    p.add_component(1, c("BikeController", leanPivot=lean))
    return p


def traffic_car(colour):
    """The body of a traffic car; the object that drives it round its route is in the scene. It has
    no rigid body: a trigger moved with its object meets the hero and driven cars all the same, and
    a street of kinematic bodies costs far more to step."""
    p = Prefab()
    root = p.obj("TrafficBody", tag="Traffic", comps=[
        # Clear of the road: a trigger lying on the ground would be tested against it every step.
        c("BoxCollider", isTrigger=True, size=[2.0, 1.6, 4.6], center=[0, 0.95, 0])])
    box(p, "Chassis", root, [0, 0.6, 0], [1.8, 0.8, 4.2], colour)
    box(p, "Cabin", root, [0, 1.25, -0.3], [1.6, 0.6, 2.2], "#2a3440ff")
    return p


def coin():
    p = Prefab()
    root = p.obj("Coin", tag="Coin", comps=[c("SphereCollider", isTrigger=True, radius=0.8, center=[0, 0.8, 0])])
    p.obj("Face", parent=root, pos=[0, 0.8, 0], rot=[90, 0, 0], scale=[0.8, 0.1, 0.8],
          comps=[c("MeshRenderer", mesh=3, color="#ffd23fff")])
    return p


def prop(name, mesh, scale, colour):
    p = Prefab()
    p.obj(name, tag="Props", scale=scale, comps=[
        c("MeshRenderer", mesh=mesh, color=colour), c("BoxCollider", isTrigger=True)])
    return p


if __name__ == "__main__":
    for colour, name in (("#d63031ff", "Car.json"), ("#0984e3ff", "CarBlue.json")):
        car(colour).write(name)
    bike().write("Bike.json")
    traffic_car("#00b894ff").write("TrafficCar.json")
    traffic_car("#fdcb6eff").write("TrafficCarYellow.json")
    coin().write("Coin.json")
    prop("Cone", 3, [0.5, 0.8, 0.5], "#ff7f27ff").write("PropCone.json")
    prop("Bin", 0, [0.7, 1.0, 0.7], "#2d3436ff").write("PropBin.json")
    prop("Bench", 0, [2.0, 0.6, 0.6], "#8e5b3aff").write("PropBench.json")
    print("vehicle prefabs written")
