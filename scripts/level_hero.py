"""The level scene's part for the heroes: both heroes become instances of the hero prefab and each
hero's control set gets its stick and buttons. Called by gen_level_scene.py with the scene's
writer and the ids of what it built."""

from scene_writer import component


def _hero_call(hero, method, comp="ThirdPersonCharacter"):
    return {"target": hero, "component": comp, "method": method}


def _controls(w, ui, hero, cs, stick, punch, jump):
    """Fills one hero's control set: the three placeholders it already had become the stick, the
    punch and the jump. Returns the ids HeroHud needs and those of the buttons."""
    rect, c, obj, UI = ui.rect, component, w.add_object, ui.layer

    def held(name, label, pos, size, down, up, color, comp="ThirdPersonCharacter"):
        b = obj(name, parent=cs, layer=UI,
                comps=[rect([1, 0], [1, 0], pos, size), c("Image", color=color),
                       c("Button", onPointerDown=[_hero_call(hero, down, comp)],
                         onPointerUp=[_hero_call(hero, up, comp)])])
        ui.label(b, label, size, fontSize=40)
        return b

    def tap(name, label, pos, size, method, color, comp="ThirdPersonCharacter", parent=None, amin=(1, 0)):
        b = obj(name, parent=parent or cs, layer=UI,
                comps=[rect(list(amin), list(amin), pos, size), c("Image", color=color),
                       c("Button", onClick=[_hero_call(hero, method, comp)])])
        ui.label(b, label, size, fontSize=34)
        return b

    def touch(name, label, pos, size, color, button="", key=""):
        b = obj(name, parent=cs, layer=UI,
                comps=[rect([1, 0], [1, 0], pos, size), c("Image", color=color),
                       c("TouchButton", buttonName=button, keyName=key)])
        ui.label(b, label, size, fontSize=40)
        return b

    w.add_component(stick, c("TouchJoystick", deadZone=0.12, range=0.4))
    w.set_components(punch, [rect([1, 0], [1, 0], [-170, 250], [200, 200]), c("Image", color="#dc2f2fcc"),
                             c("Button", onPointerDown=[_hero_call(hero, "PunchButtonDown")],
                               onPointerUp=[_hero_call(hero, "PunchButtonUp")])])
    ui.label(punch, "PUNCH", [200, 200], fontSize=40)
    w.set_components(jump, [rect([1, 0], [1, 0], [-170, 480], [180, 180]), c("Image", color="#2fdc5acc"),
                            c("TouchButton", buttonName="Jump")])
    ui.label(jump, "JUMP", [180, 180], fontSize=40)

    kick = held("Kick", "KICK", [-400, 170], [180, 180], "kickButtonDown", "kickBUttonUP", "#dc7a2fcc")
    crouch = touch("Crouch", "CROUCH", [-400, 390], [160, 160], "#7a7a7acc", key="C")
    boost = held("Boost", "BOOST", [-610, 150], [160, 160], "runfast", "normalspeed", "#ffd23fcc")
    rope = tap("RopeButton", "ROPE", [-120, 760], [170, 150], "Rope", "#8a5a2fcc")
    tornado = tap("TornadoButton", "TORNADO", [-120, 930], [170, 150], "TornadoON", "#5a6b7acc")
    flight = tap("FlightButton", "FLY", [-120, 1100], [170, 150], "Fly", "#2f8adccc", comp="HeroKeyboard")
    rope_count = obj("RopeCount", parent=cs, layer=UI,
                     comps=[rect([1, 0], [1, 0], [-250, 790], [90, 80]),
                            c("Text", text="0", fontSize=52, bold=True, color="#ffd23fff")])
    plus = tap("RopesPlus", "+", [-250, 710], [80, 80], "panelSshow", "#2f6fdccc")

    panel = ui.panel("RopePanel", cs, "#0b1a33ee", active=False, amin=(0.5, 0.5), amax=(0.5, 0.5),
                       size=(820, 620))
    ui.text("RopePanelTitle", panel, "Ropes", [0.5, 1], [0, -80], [700, 100], fontSize=64, bold=True)
    tap("FreeRopes", "Free: 10 ropes", [0, 60], [600, 130], "SwingPlus", "#2fdc5aff", parent=panel,
        amin=(0.5, 0.5))
    tap("BuyRopes", "10 ropes for 500 coins", [0, -110], [600, 130], "CoinsPurchase", "#ffd23fff",
        parent=panel, amin=(0.5, 0.5))
    close = tap("RopePanelClose", "X", [-60, -60], [100, 100], "panelHide", "#dc2f2fff", parent=panel, amin=(1, 1))
    notice = obj("NotEnoughCash", parent=cs, layer=UI, active=False,
                 comps=[rect([0.5, 0.5], [0.5, 0.5], [0, -420], [900, 120]),
                        c("Text", text="Not enough coins", fontSize=60, bold=True, color="#ff3b3bff")])
    hud = {"FlyBhuuto": rope, "RopeCount": rope_count, "Panel": panel, "NotEnoughCash": notice}
    buttons = {"punch": punch, "kick": kick, "jump": jump, "crouch": crouch, "boost": boost, "rope": rope,
               "tornado": tornado, "flight": flight, "plus": plus, "close": close}
    return hud, buttons


def apply(w, ui, scene):
    """Returns, per hero, the ids of its control set's buttons."""
    out = []
    for h, hero in enumerate(scene.heroes):
        w.set(hero, "prefab", "Hero.json")
        # The prefab brings the body, the colliders and the animator; the looks draw the hero.
        w.remove_components(hero, "RigidBody", "CapsuleCollider", "StickmanRenderer")
        hud, buttons = _controls(w, ui, hero, scene.controls[h], scene.sticks[h], scene.punches[h], scene.jumps[h])
        w.add_component(hero, component("HeroHud", looks=scene.selection, **hud))
        out.append(buttons)
    return out
