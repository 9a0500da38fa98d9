"""The level screen's fit: its music, and where the HUD, the controls and the panels sit.

The canvas fits the whole 1080 x 1920 reference on any screen, so a portrait placement keeps its
room when the phone turns and corner-anchored controls stay in their corners. The top 150 units
are the banner's: nothing the player reads or presses sits there.
"""

# name -> (anchor, anchoredPosition, sizeDelta); every object of that name moves.
PLACEMENTS = {
    # The top row, below the banner: coins, countdown, enemies left, pause.
    "CoinsGet": ([0, 1], [200, -225], [280, 90]),
    "TimerText": ([0.5, 1], [0, -225], [240, 110]),
    "TotalEnimes": ([1, 1], [-290, -225], [240, 90]),
    "PauseButton": ([1, 1], [-90, -225], [120, 120]),
    "HealthBarBack": ([0.5, 1], [0, -355], [400, 40]),
    # In portrait, the band between the map and the jump button, left of the right-hand column.
    "ObjectivePanel": ([0.5, 0.5], [-60, -57], [780, 640]),
    # The map under the coins, its zoom buttons beside it.
    "Minimap Frame": ([0, 1], [200, -520], [330, 330]),
    "Minimap Zoom In": ([0, 1], [420, -470], [90, 90]),
    "Minimap Zoom Out": ([0, 1], [420, -610], [90, 90]),
    # Standing by a car or the bike: left of the right-hand column, above the fight buttons.
    "GetInCarButton": ([1, 0.5], [-430, 120], [260, 140]),
    "GetOnBikeButton": ([1, 0.5], [-430, -60], [260, 140]),
    "Hint": ([0.5, 0.5], [0, 200], [640, 110]),
    # The objective, with room for the first level's list of controls.
    "ObjectiveTitle": ([0.5, 1], [0, -60], [700, 90]),
    # The result panel: every number under its caption.
    "DisplayScore": ([0.5, 0.5], [0, 310], [800, 140]),
    "CurrentDisplay": ([0.5, 0.5], [-250, 140], [400, 90]),
    "GainedDisplay": ([0.5, 0.5], [250, 140], [400, 90]),
}

CAPTIONS = [  # parent, name, text, position
    ("SuccessPanel", "TotalCaption", "Coins in total", [0, 425]),
    ("SuccessPanel", "CurrentCaption", "Before", [-250, 210]),
    ("SuccessPanel", "GainedCaption", "Reward", [250, 210]),
    ("PausePanel", "ResumeKeyHint", "Esc or Back resumes", [0, 290]),
]
HUD_CAPTIONS = [  # name, text, anchor, position
    ("CoinsCaption", "Coins", [0, 1], [200, -295]),
    ("EnemiesCaption", "Enemies", [1, 1], [-290, -295]),
]

KEYS_HINT = ("Move: stick, WASD or arrows.  Jump: Space.  Crouch: C.  Punch: J.  Kick: K.  Run: Shift.  "
             "Rope: R.  Tornado: T.  Fly: G.  Pause: Esc or Back.")

# Full-screen panels are opaque and the objective nearly so: the HUD does not show through.
OPAQUE = {"ObjectivePanel": "#0b1a33f2", "PausePanel": "#0b1a33ff", "SuccessPanel": "#0b1a33ff", "GameOverPanel": "#1a0b0bff"}


def _all(g, name):
    return [o for o in g["objs"] if o["name"] == name]


def _one(g, name):
    found = _all(g, name)
    assert len(found) == 1, name
    return found[0]


def _comp(o, type_):
    return next(x for x in o["components"] if x["type"] == type_)


def _light(colour):
    r, g, b = (int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b > 0.45


def _place(o, anchor, pos, size):
    f = _comp(o, "RectTransform")["fields"]
    f.update(anchorMin=list(anchor), anchorMax=list(anchor), anchoredPosition=list(pos), sizeDelta=list(size))
    f.pop("pivot", None)


def add_fit(g):
    obj, c, text = g["obj"], g["c"], g["text"]
    # The level's music loop, played through the music group from the first frame.
    obj("Level Music", comps=[c("AudioSource", clip="levelMusic", loop=True, playOnAwake=True, music=True,
                                volume=0.55)])

    _comp(_one(g, "Canvas"), "Canvas")["fields"]["expand"] = True
    for name, (anchor, pos, size) in PLACEMENTS.items():
        found = _all(g, name)
        assert found, name
        for o in found:
            _place(o, anchor, pos, size)
    # A landscape banner is taller in canvas units: the countdown and the health bar move to
    # the top left, beside the coins.
    # The fought enemy's bar sits under the hero's.
    for o in _all(g, "StickmanHealthBack"):
        _place(o, [0.5, 1], [0, -420], [400, 28])
    for name, pos, size in (("TimerText", [520, -225], [240, 110]), ("HealthBarBack", [560, -330], [320, 40]),
                            ("StickmanHealthBack", [560, -380], [320, 28])):
        for o in _all(g, name):
            o["components"].append(
                c("LandscapeLayout", anchorMin=[0, 1], anchorMax=[0, 1], anchoredPosition=pos, sizeDelta=size))
    # Labels on light buttons are dark, so they read.
    by_id = {o["id"]: o for o in g["objs"]}
    for o in g["objs"]:
        parent = by_id.get(o.get("parent"))
        if not o["name"].endswith(" Label") or not parent:
            continue
        image = next((x for x in parent.get("components", []) if x["type"] == "Image"), None)
        if image and _light(image["fields"].get("color", "#ffffffff")):
            _comp(o, "Text")["fields"]["color"] = "#14181fff"
    for o in _all(g, "Hint"):
        _comp(o, "Text")["fields"]["fontSize"] = 44

    # The canvas keeps the panel's room in landscape too: the objective moves left of the
    # middle, clear of the stick below it and the map above it, and keeps its size.
    for o in g["objs"]:
        if o["name"] == "ObjectiveTitle" or (o["name"].startswith("Objective ") and o["name"][10:].isdigit()):
            o["components"] = [x for x in o["components"] if x["type"] != "LandscapeLayout"]
            if o["name"] != "ObjectiveTitle":
                _place(o, [0.5, 0.5], [0, 50], [720, 200])
    panel = _one(g, "ObjectivePanel")
    for x in panel["components"]:
        if x["type"] == "LandscapeLayout":
            x["fields"].update(anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0, 0.5], anchoredPosition=[480, 0],
                               sizeDelta=[780, 640])
    # The first level lists the controls and their keys under its objective.
    first = _one(g, "Objective 1")
    text("ControlsHint", first["id"], KEYS_HINT, [0.5, 0.5], [0, -270], [720, 180], fontSize=34,
         color="#d8e4ffff")

    for parent, name, t, pos in CAPTIONS:
        text(name, _one(g, parent)["id"], t, [0.5, 0.5], pos, [500, 60], fontSize=40, color="#aab8d8ff")
    hud = _one(g, "HUD")["id"]
    for name, t, anchor, pos in HUD_CAPTIONS:
        text(name, hud, t, anchor, pos, [240, 50], fontSize=34, bold=True)

    for name, colour in OPAQUE.items():
        _comp(_one(g, name), "Image")["fields"]["color"] = colour
    # It goes to the level selection, where the next level is now open.
    _comp(_one(g, "NextButton Label"), "Text")["fields"]["text"] = "Choose next level"

    # A result closes whatever was open before it, so it is the one screen in front.
    ids = {n: _one(g, n)["id"] for n in ("ObjectivePanel", "PausePanel", "RateUsPanel")}
    for name in ("SuccessPanel", "OverPanel", "GameOverPanel"):
        _one(g, name)["components"].append(c("ClosePanelsOnShow", panels=list(ids.values())))

    import level_art
    level_art.add_art(g)
