"""The city the levels are played in, as a designer edits it: streets, the blocks between them,
the landmark buildings the start area is known by, parks, the harbour and the building site.
gen_city.py turns this into scene objects. Units are metres; x runs east, z north; the hero
starts at the origin facing north up Main Street."""

HALF = 200  # the city spans -HALF..HALF on both axes

STREET_WIDTH = 12  # two lanes each way, 3 m apart from the centre line
PAVEMENT = 3  # each side of a street

# Streets: name, axis ("z": runs north-south at x=at; "x": runs east-west at z=at), from, to.
STREETS = [
    ("Main Street", "z", 0, -48, 55),  # ends at the Town Hall and the Depot
    ("Cross Street", "x", 0, -64, 64),  # ends at the two side towers
    ("West Avenue", "z", -100, -HALF, 150),
    ("East Avenue", "z", 100, -HALF, 150),
    ("Far West Road", "z", -150, -HALF, 150),
    ("Far East Road", "z", 150, -HALF, 150),
    ("North Avenue", "x", 100, -HALF, HALF),
    ("South Avenue", "x", -100, -HALF, HALF),
    ("South Road", "x", -150, -HALF, HALF),
    ("Harbour Road", "x", 150, -HALF, HALF),
]

# The grid the blocks are cut from: the lines of the long streets and the city's edges.
X_LINES = [-HALF, -150, -100, 100, 150, HALF]
Z_LINES = [-HALF, -150, -100, 100, 150]

# The inner quarter (inside the avenues) is laid out by hand: the start area's landmarks stand
# where the hero, the traffic loops and the first fights expect them.
INNER = (-100, -100, 100, 100)

# Landmarks: name, centre x, z, width (x), depth (z), height, colour.
LANDMARKS = [
    ("Library", -40, 40, 14, 14, 30, "#c9c3b8"),
    ("Bank", 40, 40, 16, 16, 24, "#b8c4c9"),
    ("Hotel", -40, -30, 12, 12, 18, "#d6b48f"),
    ("Office Tower", 40, -30, 14, 14, 36, "#9fb3c8"),
    ("Town Hall", 0, 70, 30, 30, 40, "#e0d6c2"),
    ("West Tower", -70, 0, 12, 12, 26, "#a89f94"),
    ("East Tower", 70, 0, 12, 12, 20, "#c2a48a"),
    ("Depot", 0, -60, 24, 24, 16, "#8f8a80"),
    # The inner quarter's corners, clear of the loops and the start area.
    ("Apartments North West", -72, 72, 18, 18, 22, "#d9c7a6"),
    ("Apartments North East", 72, 72, 18, 18, 28, "#b9a38c"),
    ("Apartments South West", -72, -70, 18, 18, 20, "#c8b5a0"),
    ("Warehouse", -42, -75, 26, 16, 10, "#9a8f7e"),
]

# Parks: name, min x, min z, max x, max z. Trees stand on a grid inside, kept off the paths.
PARKS = [
    ("Central Park", 22, -92, 92, -48),
    ("West Park", -197, -91, -159, 91),
]

# The inner quarter's open squares between the landmarks, furnished so they read as plazas: each
# a spot (x, z) for a group and what stands there ("trees", "benches", "kiosk"). Kept clear of the
# streets, the landmarks, the level places, their starts and the pickups.
PLAZAS = [
    ((22, 25), ("trees", "benches")),
    ((52, 15), ("kiosk", "trees")),
    ((-22, 24), ("benches", "trees")),
    ((-55, 24), ("kiosk", "trees")),
    ((24, -18), ("trees", "benches")),
    ((-22, -20), ("kiosk", "benches")),
    ((-56, -18), ("trees", "benches")),
    ((24, 50), ("benches", "trees")),
    ((-26, 56), ("trees", "kiosk")),
]

# Blocks left open: a park or the building site fills them instead of buildings.
OPEN_BLOCKS = {(-200, -100), (100, -150)}

# A building site: a fenced pit a hero who falls in does not climb out of.
PITS = [("Construction Pit", 125, -125, 14, 12)]

# The harbour along the north edge: quay from Harbour Road's pavement to the water.
HARBOUR = {"quay": (159, 166), "water": (166, HALF)}

BUILDING_COLOURS = ["#c9c3b8", "#b8c4c9", "#d6b48f", "#9fb3c8", "#e0d6c2", "#a89f94", "#c2a48a",
                    "#d9c7a6", "#8fa6a0", "#c7a7a0", "#a0a7c7", "#b3b3b3"]

# Where each level is fought and starts is the level table's (scripts/levels.py): its fights
# stand on open ground here, farther out as levels rise.

# --- traffic -----------------------------------------------------------------------------------
# Traffic keeps to the right, this far from the centre line; parked cars stand against the kerb,
# clear of the traffic lane.
LANE = 1.8
PARKING = 4.7

# Routes: name, the corners a loop turns at (points on street centre lines, in driving order),
# how many cars drive it. A corner at a street's dead end is a turn back the way the car came.
TRAFFIC_ROUTES = [
    ("Main Route", [(0, 47), (0, -40)], 2),
    ("Cross Route", [(56, 0), (-56, 0)], 2),
    # Round the inner quarter clockwise: right turns only.
    ("Avenue Route", [(-100, -100), (-100, 100), (100, 100), (100, -100)], 3),
    # Round the outer ring the other way: left turns only.
    ("Ring Route", [(-150, -150), (150, -150), (150, 150), (-150, 150)], 3),
    # North up East Avenue and back down Far East Road, through the busy south-east crossings.
    ("East Route", [(100, -150), (100, 100), (150, 100), (150, -150)], 2),
    # Along South Avenue from the west edge to the east and back by South Road.
    ("South Route", [(-150, -100), (150, -100), (150, -150), (-150, -150)], 2),
]
TRAFFIC_SPEED = 7
TRAFFIC_TURN = 120  # degrees a second: a 3.3 m turning circle at that speed, inside a junction

# Parked cars: street, side (+1 east/north of the centre line, -1 west/south), where along the
# street, the car. The first stands by the start, pointing up Main Street.
PARKED_CARS = [
    ("Main Street", 1, -30, "Car.json"),
    ("Cross Street", -1, -14, "CarBlue.json"),
    ("Main Street", -1, -25, "Car.json"),
    ("North Avenue", -1, -40, "CarBlue.json"),
    ("East Avenue", 1, 60, "Car.json"),
    ("West Avenue", -1, -60, "CarBlue.json"),
    ("Harbour Road", 1, -80, "Car.json"),
    ("South Avenue", 1, 70, "CarBlue.json"),
]

# The motorbike, on Main Street's west pavement a few steps from the start.
BIKE = (-7.5, 8)

# --- pickups and street furniture --------------------------------------------------------------
# Coin runs: street, where across it (0 the centre line, +-7.5 a pavement), from, to, spacing.
COIN_RUNS = [
    ("Main Street", 0, 6, 46, 8),
    ("Cross Street", 7.5, 12, 44, 8),
    ("Cross Street", -7.5, -44, -12, 8),
    ("North Avenue", 7.5, -60, 60, 12),
    ("South Avenue", -7.5, -60, 60, 12),
    ("East Avenue", 7.5, -80, 80, 12),
    ("West Avenue", -7.5, -80, 80, 12),
    ("Harbour Road", -7.5, -180, 180, 15),
    ("Far West Road", 7.5, -180, 130, 15),
    ("Far East Road", -7.5, -180, 130, 15),
    ("South Road", 7.5, -180, 180, 15),
]

# First aid lying about the city, beside the level places' own: x, z on open ground.
FIRST_AID = [(-14, -14), (60, 20), (-60, -40), (0, 92), (107.5, 58), (-107.5, -62), (-142.5, 127),
             (157.5, -170), (-40, -157.5), (37.5, 142.5), (180, 0), (-185, 110)]

# Street furniture along the pavements of every street: a lamp every LAMP_SPACING metres on
# alternate sides, a bench, bin and hydrant every FURNITURE_SPACING. Kept off the crossings.
LAMP_SPACING = 30
FURNITURE_SPACING = 45

# Knockable props (cones at road works): x, z.
CONES = [(5.2, 30), (5.2, 33), (5.2, 36), (-103.5, 20), (-103.5, 23), (146.5, -40), (146.5, -43)]
