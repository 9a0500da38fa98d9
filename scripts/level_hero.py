"""The level scene's part for the heroes: both heroes become instances of the hero prefab, each
hero's control set gets its stick and buttons, and the buildings take layer 9 so a flight can aim
at their walls and rooftops. Called by gen_level_scene.py with its namespace."""

FLIGHT_LAYER = 9


def _find(g, oid):
    for o in g["objs"]:
        if o["id"] == oid:
            return o
    raise KeyError(oid)


def _child(g, parent, name):
    for o in g["objs"]:
        if o.get("parent") == parent and o["name"] == name:
            return o
    raise KeyError(name)


def _hero_call(hero, method, comp="ThirdPersonCharacter"):
    return {"target": hero, "component": comp, "method": method}


def _label(g, parent, label, size, font=40):
    g["text"](parent["name"] + " Label", parent["id"], label, [0.5, 0.5], [0, 0], size, fontSize=font, bold=True)


def _controls(g, h, hero, cs):
    """Fills one hero's control set; returns the ids HeroHud needs."""
    rect, c, obj, UI = g["rect"], g["c"], g["obj"], g["UI"]

    def held(name, label, pos, size, down, up, color, comp="ThirdPersonCharacter"):
        b = obj(name, parent=cs, layer=UI,
                comps=[rect([1, 0], [1, 0], pos, size), c("Image", color=color),
                       c("Button", onPointerDown=[_hero_call(hero, down, comp)],
                         onPointerUp=[_hero_call(hero, up, comp)])])
        _label(g, _find(g, b), label, size)
        return b

    def tap(name, label, pos, size, method, color, comp="ThirdPersonCharacter", parent=None, amin=(1, 0)):
        b = obj(name, parent=parent or cs, layer=UI,
                comps=[rect(list(amin), list(amin), pos, size), c("Image", color=color),
                       c("Button", onClick=[_hero_call(hero, method, comp)])])
        _label(g, _find(g, b), label, size, font=34)
        return b

    def touch(name, label, pos, size, color, button="", key=""):
        b = obj(name, parent=cs, layer=UI,
                comps=[rect([1, 0], [1, 0], pos, size), c("Image", color=color),
                       c("TouchButton", buttonName=button, keyName=key)])
        _label(g, _find(g, b), label, size)
        return b

    # The three placeholders the set already had become the stick, the punch and the jump.
    stick = _child(g, cs, "Joystick Area")
    stick["components"].append(c("TouchJoystick", deadZone=0.12, range=0.4))
    punch = _child(g, cs, "Punch")
    punch["components"] = [rect([1, 0], [1, 0], [-170, 250], [200, 200]), c("Image", color="#dc2f2fcc"),
                           c("Button", onPointerDown=[_hero_call(hero, "PunchButtonDown")],
                             onPointerUp=[_hero_call(hero, "PunchButtonUp")])]
    _label(g, punch, "PUNCH", [200, 200])
    jump = _child(g, cs, "Jump")
    jump["components"] = [rect([1, 0], [1, 0], [-170, 480], [180, 180]), c("Image", color="#2fdc5acc"),
                          c("TouchButton", buttonName="Jump")]
    _label(g, jump, "JUMP", [180, 180])

    held("Kick", "KICK", [-400, 170], [180, 180], "kickButtonDown", "kickBUttonUP", "#dc7a2fcc")
    touch("Crouch", "CROUCH", [-400, 390], [160, 160], "#7a7a7acc", key="C")
    held("Boost", "BOOST", [-610, 150], [160, 160], "runfast", "normalspeed", "#ffd23fcc")
    rope = tap("RopeButton", "ROPE", [-120, 760], [170, 150], "Rope", "#8a5a2fcc")
    tap("TornadoButton", "TORNADO", [-120, 930], [170, 150], "TornadoON", "#5a6b7acc")
    tap("FlightButton", "FLY", [-120, 1100], [170, 150], "Fly", "#2f8adccc", comp="HeroKeyboard")
    rope_count = obj("RopeCount", parent=cs, layer=UI,
                     comps=[rect([1, 0], [1, 0], [-250, 790], [90, 80]),
                            c("Text", text="0", fontSize=52, bold=True, color="#ffd23fff")])
    tap("RopesPlus", "+", [-250, 710], [80, 80], "panelSshow", "#2f6fdccc")

    panel = g["panel"]("RopePanel", cs, "#0b1a33ee", active=False, amin=(0.5, 0.5), amax=(0.5, 0.5),
                       size=(820, 620))
    g["text"]("RopePanelTitle", panel, "Ropes", [0.5, 1], [0, -80], [700, 100], fontSize=64, bold=True)
    tap("FreeRopes", "Free: 10 ropes", [0, 60], [600, 130], "SwingPlus", "#2fdc5aff", parent=panel,
        amin=(0.5, 0.5))
    tap("BuyRopes", "10 ropes for 500 coins", [0, -110], [600, 130], "CoinsPurchase", "#ffd23fff",
        parent=panel, amin=(0.5, 0.5))
    tap("RopePanelClose", "X", [-60, -60], [100, 100], "panelHide", "#dc2f2fff", parent=panel, amin=(1, 1))
    notice = obj("NotEnoughCash", parent=cs, layer=UI, active=False,
                 comps=[rect([0.5, 0.5], [0.5, 0.5], [0, -420], [900, 120]),
                        c("Text", text="Not enough coins", fontSize=60, bold=True, color="#ff3b3bff")])
    return {"FlyBhuuto": rope, "RopeCount": rope_count, "Panel": panel, "NotEnoughCash": notice}


def apply(g):
    c = g["c"]
    for b in g["objs"]:
        if b["name"].startswith("Building ") and b.get("parent") == g["city"]:
            b["layer"] = FLIGHT_LAYER
    for h, hero in enumerate(g["heroes"]):
        o = _find(g, hero)
        o["prefab"] = "Hero.json"
        # The prefab brings the body, the colliders and the animator; the looks draw the hero.
        o["components"] = [x for x in o["components"]
                           if x["type"] not in ("RigidBody", "CapsuleCollider", "StickmanRenderer")]
        hud = _controls(g, h, hero, g["controls"][h])
        o["components"].append(c("HeroHud", looks=g["selection"], **hud))
