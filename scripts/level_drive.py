"""The car and bike controls drawn like the on-foot ones: round buttons with an arrow for each
way to steer under the left thumb, a gas and a brake pedal under the right, the handbrake at the
top of the right thumb's column (over the brake it lay on the car's back), and getting in, out, on and off as round buttons at the right thumb's reach. The
buttons that appear beside a vehicle sit low at the right, under where the follow camera shows
the hero, so they never cover him. Called by level_fit.add_fit after the vehicles' part has made
the canvases."""

import level_cameras
from scene_writer import component as c

DARK = "#14181fff"

# (child of the driving canvas, anchor, position, size, background sprite, colour, icon)
DRIVE = [
    ("SteerLeft", [0, 0], [160, 250], [230, 230], "circle", "#ffffff66", "icon-steer-left"),
    ("SteerRight", [0, 0], [420, 250], [230, 230], "circle", "#ffffff66", "icon-steer-right"),
    ("Accelerate", [1, 0], [-150, 290], [200, 320], "icon-pedal", "#2fdc5add", "icon-gas"),
    ("Brake", [1, 0], [-390, 240], [190, 250], "icon-pedal", "#dc2f2fdd", "icon-brake"),
    ("Handbrake", [1, 0], [-130, 820], [150, 150], "circle", "#ffd23fcc", "icon-handbrake"),
]
# Context buttons (on the HUD): anchor, position, size, colour, icon. Getting out shares the
# right thumb's column above the gas pedal; getting in is left of the fight column, low.
CONTEXT = {
    "car_out": ([1, 0], [-150, 600], [170, 170], "#2f6fdcee", "icon-get-out"),
    "bike_out": ([1, 0], [-150, 600], [170, 170], "#2f6fdcee", "icon-get-out"),
    "car_in": ([1, 0], [-400, 640], [170, 170], "#2f6fdcee", "icon-car"),
    "bike_in": ([1, 0], [-620, 600], [170, 170], "#2f6fdcee", "icon-bike"),
}


def _place(w, o, anchor, pos, size):
    f = w.fields(o, "RectTransform")
    f.update(anchorMin=list(anchor), anchorMax=list(anchor), anchoredPosition=list(pos), sizeDelta=list(size))
    f.pop("pivot", None)


def _icon(w, ui, button, sprite, side, colour="#ffffffff"):
    w.add_object(w.name(button) + " Icon", parent=button, layer=ui.layer,
                 comps=[ui.rect([0.5, 0.5], [0.5, 0.5], [0, 0], [side, side]),
                        c("Image", sprite=sprite, color=colour, raycastTarget=False, preserveAspect=True)])


def _restyle(w, ui, button, anchor, pos, size, sprite, colour, icon):
    if button in ui.labels:
        ui.drop_label(button)
    _place(w, button, anchor, pos, size)
    image = w.fields(button, "Image")
    image.update(color=colour)
    if sprite:
        image.update(sprite=sprite, preserveAspect=False)
    _icon(w, ui, button, icon, round(min(size) * 0.6))


def restyle(w, ui, scene):
    """Returns the ids of the driving buttons, by name, per canvas."""
    script = w.fields(scene.heroes[0], "myScript")
    out = {}
    for canvas in (script["carcanvas"], script["bikecanvas"]):
        for name, anchor, pos, size, sprite, colour, icon in DRIVE:
            try:
                button = w.child(canvas, name)
            except KeyError:
                continue  # the bike has no handbrake
            _restyle(w, ui, button, anchor, pos, size, sprite, colour, icon)
            out.setdefault(w.name(canvas), {})[name] = button
    for key, (anchor, pos, size, colour, icon) in CONTEXT.items():
        _restyle(w, ui, scene.vehicle_buttons[key], anchor, pos, size, "circle", colour, icon)
    # The map's markers hang high over the city on the minimap's layer: the vehicles' cameras,
    # like the hero's, leave that layer out, or red discs float in the sky while driving.
    for cam in list(script["carcamera"]) + [script["bikeCame"]]:
        w.fields(cam, "Camera")["cullingMask"] = ~(1 << level_cameras.MINIMAP_LAYER)
    # The hand beside a vehicle (shown while riding too): a finger pressing, above the stick,
    # away from the hero and from every button.
    hand = script["Hand"]
    _place(w, hand, [0, 0], [250, 640], [110, 110])
    w.fields(hand, "Image").update(sprite="icon-tap", color="#ffffffdd", raycastTarget=False, preserveAspect=True)
    return out
