"""The level scene's vehicles and pickups: parked cars under the car holder, the motorbike, traffic
on looping routes along both streets, coins, props, and the car and bike canvases with their
cameras. Each hero carries its own myScript; the HUD's buttons reach the one in play through the
VehicleButtons on "VehicleEnterExit", and the level controller finds the active one at start."""


def add(g):
    obj, c, rect, button, panel, call = g["obj"], g["c"], g["rect"], g["button"], g["panel"], g["call"]
    UI = g["UI"]
    by_name = {o["name"]: o for o in g["objs"]}
    hero = by_name["Player"]
    heroes = [by_name["Player"], by_name["Player 2"]]
    hud, canvas = by_name["HUD"]["id"], by_name["Canvas"]["id"]

    # --- cars: parked beside the streets, held under the holder while the hero stands by one ----
    holder = obj("CarHolder", tag="ParentObj")
    for i, (prefab, pos, rot) in enumerate([("Car.json", [7.5, 0.75, -30], None),
                                            ("CarBlue.json", [-14, 0.75, -7.5], [0, 90, 0]),
                                            ("Car.json", [-7.5, 0.75, -40], [0, 180, 0])]):
        o = obj("Parked Car %d" % (i + 1), pos=pos, rot=rot)
        g["objs"][-1]["prefab"] = prefab
    bike = obj("Bike", pos=[-8, 0.05, 8])
    g["objs"][-1]["prefab"] = "Bike.json"

    # --- traffic: two lanes each way round each street, cars spread along the loops ------------
    # Each street ends at a building: the loops turn short of them.
    routes = {"Main Route": [(-3, 50), (-3, -44), (3, -44), (3, 50)],
              "Cross Route": [(60, -3), (-60, -3), (-60, 3), (60, 3)]}
    traffic_colours = ["TrafficCar.json", "TrafficCarYellow.json"]
    n = 0
    for name, points in routes.items():
        route = obj(name, comps=[c("WaypointRoute")])
        for k, (x, z) in enumerate(points):
            obj("Waypoint %d" % (k + 1), parent=route, pos=[x, 0, z])
        starts = [(points[0][0], 30), (points[0][0], -30), (points[2][0], 20)] if name == "Main Route" else \
                 [(45, points[0][1]), (-40, points[0][1]), (20, points[2][1])]
        for x, z in starts:
            n += 1
            heading = {"Main Route": 180 if x < 0 else 0, "Cross Route": 270 if z < 0 else 90}[name]
            # The instance's components join the prefab root's, so the follower, the tornado's
            # catch and the body's trigger share one object.
            obj("Traffic %d" % n, pos=[x, 0, z], rot=[0, heading, 0],
                comps=[c("WaypointFollower", route=route, speed=7, turnSpeed=60, reachDistance=3),
                       c("TornadoScript")])
            g["objs"][-1]["prefab"] = traffic_colours[n % 2]

    # --- coins and props --------------------------------------------------------------------
    for k in range(6):
        obj("Coin %d" % (k + 1), pos=[0, 0, 6 + 8 * k])
        g["objs"][-1]["prefab"] = "Coin.json"
    for k, (x, z) in enumerate([(20, 8), (28, -8), (-24, 8), (-9, -20), (9, -28)]):
        obj("Alley Coin %d" % (k + 1), pos=[x, 0, z])
        g["objs"][-1]["prefab"] = "Coin.json"
    props = [("PropCone.json", 5.2, z) for z in (30, 33, 36)] + [("PropBin.json", -6.8, z) for z in (18, 40)] + \
            [("PropBench.json", 9.5, z) for z in (-16, 26)]
    for k, (prefab, x, z) in enumerate(props):
        obj("Prop %d" % (k + 1), pos=[x, 0.4, z])
        g["objs"][-1]["prefab"] = prefab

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
        g["text"](name + " Label", b, label, [0.5, 0.5], [0, 0], size, fontSize=64, bold=True)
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
    script = by_name["VehicleEnterExit"]["id"]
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
    for k, h in enumerate(heroes):
        h["components"].append(c(
            "myScript", carcanvas=car_canvas, playercanvas=by_name["Controls Hero %d" % (k + 1)]["id"],
            playercamera=by_name["Main Camera"]["id"], Player=h["id"], carcamera=[car_cam], carIn1=car_in,
            carout1=car_out, bikecanvas=bike_canvas, bikeCame=bike_cam, BikeInButton=bike_in,
            BikeOutButton=bike_out, CarSit=car_sit, Hand=hand, parentOfCars=holder, Coin=coin_sound))
    by_name["VehicleEnterExit"]["components"] = [c("VehicleButtons", heroes=[h["id"] for h in heroes])]
    for comp in by_name["LevelController"]["components"]:
        if comp["type"] == "LevelController":
            comp["fields"]["My_script"] = hero["id"]
