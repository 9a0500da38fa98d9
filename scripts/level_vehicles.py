"""The level scene's vehicles and pickups: parked cars under the car holder, the motorbike, traffic
on looping routes along the lanes, coins, props, first aid, and the car and bike canvases with
their cameras. Where things stand comes from the city's description (scripts/city/city.py).
Each hero carries its own myScript; the HUD's buttons reach the one in play through the
VehicleButtons on "VehicleEnterExit", and the level controller finds the active one at start.
Called by gen_level_scene.py with the scene's writer and the ids of what it built."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "city"))
import city  # noqa: E402
from level_cameras import MINIMAP_LAYER  # noqa: E402
import pickups  # noqa: E402
import routes  # noqa: E402
import streets  # noqa: E402
from scene_writer import call, component  # noqa: E402


# What the enemies walk round, in metres: a parked car's or the bike's body with a little room,
# so a figure brushing past stays outside the body rather than half inside it.
CAR_OBSTACLE = (2.0, 1.6, 4.4)
BIKE_OBSTACLE = (0.8, 1.2, 2.2)


def parked_spots():
    """(x, z, yaw, size) of every vehicle standing in the street when the level starts."""
    out = []
    for street, side, along, _ in city.PARKED_CARS:
        x, z, yaw = streets.parking(street, side, along)
        out.append((x, z, yaw, CAR_OBSTACLE))
    out.append((city.BIKE[0], city.BIKE[1], 0, BIKE_OBSTACLE))
    return out


def add_parked_obstacles(w):
    """The parked cars and the bike are cut out of the enemies' walking mesh where they stand: they
    are bodies the physics does not push aside, so a figure steered through one would stand inside
    it. A vehicle driven away leaves its gap in the mesh until the next bake."""
    group = w.add_object("Parked Vehicles NavMesh")
    for i, (x, z, yaw, (sw, sh, sd)) in enumerate(parked_spots()):
        w.add_object("NavMesh Parked %d" % (i + 1), parent=group, pos=[x, sh / 2.0, z], rot=[0, yaw, 0] if yaw else None,
                     comps=[component("NavMeshSource", size=[sw, sh, sd])])


def add(w, ui, scene):
    """Returns the ids of the buttons for getting in and out of the car and on and off the bike."""
    obj, c, rect, button, panel = w.add_object, component, ui.rect, ui.button, ui.panel
    UI = ui.layer
    hud = scene.hud

    # --- cars: parked at the kerbs, held under the holder while the hero stands by one ----------
    holder = obj("CarHolder", tag="ParentObj")
    for i, (street, side, along, prefab) in enumerate(city.PARKED_CARS):
        x, z, yaw = streets.parking(street, side, along)
        obj("Parked Car %d" % (i + 1), pos=[x, 0.75, z], rot=[0, yaw, 0] if yaw else None, prefab=prefab)
    bike = obj("Bike", pos=[city.BIKE[0], 0.05, city.BIKE[1]], prefab="Bike.json")
    add_parked_obstacles(w)

    # --- traffic: looped routes along the lanes, turning at the junctions ----------------------
    traffic_colours = ["TrafficCar.json", "TrafficCarYellow.json"]
    n = 0
    for r, (name, corners, count) in enumerate(city.TRAFFIC_ROUTES):
        points, stretch_ends = routes.waypoints(corners)
        route = obj(name, comps=[c("WaypointRoute")])
        for k, (x, z) in enumerate(points):
            obj("Waypoint %d" % (k + 1), parent=route, pos=[x, 0, z])
        for x, z, yaw in routes.cars(points, stretch_ends, count, phase=(0.5 + 0.3 * r) % 1):
            n += 1
            # The instance's components join the prefab root's, so the follower, the tornado's
            # catch and the body's trigger share one object.
            car = obj("Traffic %d" % n, pos=[x, 0, z], rot=[0, yaw, 0], prefab=traffic_colours[n % 2],
                      comps=[c("WaypointFollower", route=route, speed=city.TRAFFIC_SPEED,
                               turnSpeed=city.TRAFFIC_TURN, reachDistance=2),
                             c("TornadoScript")])
            # Seen from above a car is a few pixels: the minimap shows it a little larger.
            obj("Minimap Traffic Marker", parent=car, pos=[0, 20, 0], scale=[2.4, 0.2, 5], layer=MINIMAP_LAYER,
                comps=[c("MeshRenderer", mesh=0, color="#f4f4f4ff", castShadows=False)])

    # --- coins and props --------------------------------------------------------------------
    coins = obj("Coins")
    for k, (x, z) in enumerate(pickups.coins()):
        obj("Coin %d" % (k + 1), parent=coins, pos=[x, 0, z], prefab="Coin.json")
    for k, (prefab, x, z, yaw) in enumerate(pickups.props()):
        obj("Prop %d" % (k + 1), pos=[x, 0.4, z], rot=[0, yaw, 0] if yaw else None, prefab=prefab)
    kits = obj("First Aid")
    for k, (x, z) in enumerate(city.FIRST_AID):
        obj("Medikit %d" % (k + 1), parent=kits, pos=[x, 0.5, z], prefab="FirstAid.json")

    # --- cameras: the car's follows whichever car is held, the bike's follows the bike --------
    car_cam = obj("Car Camera", active=False, pos=[0, 4, -8],
                  comps=[c("Camera", fieldOfView=62, farClipPlane=400),
                         c("FollowCamera", target=holder, followFirstChild=True, distance=7.5, height=3.2)])
    bike_cam = obj("Bike Camera", active=False, pos=[-8, 3, 2],
                   comps=[c("Camera", fieldOfView=62, farClipPlane=400),
                          c("FollowCamera", target=bike, distance=5, height=2.4)])

    # --- canvases ---------------------------------------------------------------------------
    def hold(name, parent, label, amin, pos, size, button_name, color="#ffffff55"):
        b = obj(name, parent=parent, layer=UI,
                comps=[rect(amin, amin, pos, size), c("Image", color=color), c("TouchButton", buttonName=button_name)])
        ui.label(b, label, size, fontSize=64)
        return b

    def drive_canvas(name):
        cv = obj(name, parent=hud, layer=UI, active=False, comps=[rect([0, 0], [1, 1], [0, 0], [0, 0])])
        hold("SteerLeft", cv, "<", [0, 0], [160, 240], [220, 220], "SteerLeft")
        hold("SteerRight", cv, ">", [0, 0], [420, 240], [220, 220], "SteerRight")
        hold("Accelerate", cv, "GO", [1, 0], [-170, 320], [220, 260], "Accelerate", "#2fdc5a88")
        hold("Brake", cv, "BR", [1, 0], [-420, 220], [200, 200], "Brake", "#dc2f2f88")
        return cv

    car_canvas = drive_canvas("Car Controls")
    hold("Handbrake", car_canvas, "HB", [1, 0], [-420, 460], [180, 160], "Handbrake", "#ffd23f88")
    bike_canvas = drive_canvas("Bike Controls")
    script = scene.vehicles
    car_in = button("GetInCarButton", hud, "Get in", [1, 0.5], [-170, 0], [260, 140],
                    [call(script, "Car1InButton", comp="VehicleButtons")], active=False)
    car_out = button("GetOutCarButton", hud, "Get out", [1, 1], [-170, -380], [260, 120],
                     [call(script, "Car1OutButton", comp="VehicleButtons"),
                      call(script, "hideshowbutton", comp="VehicleButtons")], active=False)
    bike_in = button("GetOnBikeButton", hud, "Ride", [1, 0.5], [-170, -170], [260, 140],
                     [call(script, "BikeIn", comp="VehicleButtons")], active=False)
    bike_out = button("GetOffBikeButton", hud, "Get off", [1, 1], [-170, -380], [260, 120],
                      [call(script, "BikeOut", comp="VehicleButtons")], active=False)
    hand = panel("Hand", hud, "#ffffffcc", active=False, amin=(0.5, 0.5), amax=(0.5, 0.5), pos=(0, -300),
                 size=(120, 120))
    car_sit = obj("CarSitSound", comps=[c("AudioSource", clip="inCar", loop=True, playOnAwake=False)])
    coin_sound = obj("CoinSound", comps=[c("AudioSource", clip="coin", playOnAwake=False)])

    # --- each hero's side, the buttons' way to the one in play, and the level controller's -------
    for h, controls in zip(scene.heroes, scene.controls):
        w.add_component(h, c(
            "myScript", carcanvas=car_canvas, playercanvas=controls, playercamera=scene.main_camera, Player=h,
            carcamera=[car_cam], carIn1=car_in, carout1=car_out, bikecanvas=bike_canvas, bikeCame=bike_cam,
            BikeInButton=bike_in, BikeOutButton=bike_out, CarSit=car_sit, Hand=hand, parentOfCars=holder,
            Coin=coin_sound))
    w.set_components(script, [c("VehicleButtons", heroes=list(scene.heroes))])
    return {"car_in": car_in, "car_out": car_out, "bike_in": bike_in, "bike_out": bike_out}
