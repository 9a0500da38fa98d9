"""The level screen's pictures and its sound settings: the hero's controls become round buttons
showing what the hero will do (the icons of assets/sprites, drawn by scripts/art/gen_sprites.py),
the panels' buttons get an icon beside their words, and the pause panel opens the sound settings.
Called by level_fit.add_fit with the scene's writer and the ids of what it built."""

from scene_writer import component as c


def _icon_buttons(scene):
    """(button, icon, how) for every button that gets an icon: "round" shows only its icon on a
    round button (the hero's controls and the small buttons over the view), "only" only its
    icon, "words" its words with the icon before them."""
    out = [(scene.pause_button, "icon-pause", "round"), (scene.objective_cross, "icon-close", "only"),
           (scene.rate_cross, "icon-close", "only")]
    for hero in scene.hero_controls:
        out += [(hero["punch"], "icon-punch", "round"), (hero["kick"], "icon-kick", "round"),
                (hero["jump"], "icon-jump", "round"), (hero["crouch"], "icon-crouch", "round"),
                (hero["boost"], "icon-boost", "round"), (hero["rope"], "icon-rope", "round"),
                (hero["tornado"], "icon-tornado", "round"), (hero["flight"], "icon-flight", "round"),
                (hero["plus"], "icon-plus", "round"), (hero["close"], "icon-close", "only")]
    for zoom_in, zoom_out in zip(scene.cameras["zoom_in"], scene.cameras["zoom_out"]):
        out += [(zoom_in, "icon-zoom-in", "round"), (zoom_out, "icon-zoom-out", "round")]
    b = scene.panel_buttons
    out += [(b["resume"], "icon-play", "words"), (b["restart"], "icon-restart", "words"),
            (b["levels"], "icon-games", "words"), (b["menu"], "icon-home", "words"),
            (b["next"], "icon-next", "words"), (b["success_menu"], "icon-home", "words"),
            (b["replay"], "icon-restart", "words"), (b["more_games"], "icon-games", "words"),
            (b["retry"], "icon-restart", "words"), (b["failed_levels"], "icon-games", "words"),
            (b["failed_menu"], "icon-home", "words"), (scene.sound_button, "icon-settings", "words")]
    # In the order the buttons were made, so the icons' ids follow the buttons'.
    return sorted(out)


DARK = "#14181fff"


def _light(colour):
    r, g, b = (int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b > 0.45


def _icon(w, ui, button, sprite, pos, side):
    colour = w.fields(button, "Image").get("color", "#ffffffff")
    w.add_object(w.name(button) + " Icon", parent=button, layer=ui.layer,
                 comps=[ui.rect([0.5, 0.5], [0.5, 0.5], pos, [side, side]),
                        c("Image", sprite=sprite, color=DARK if _light(colour) else "#ffffffff",
                          raycastTarget=False, preserveAspect=True)])


def _size(w, o):
    return w.fields(o, "RectTransform")["sizeDelta"]


def _sound_settings(w, ui, scene):
    """The pause panel's Sound button and the panel it opens, over every other panel. Returns the
    button's id."""
    obj, rect, text, UI = w.add_object, ui.rect, ui.text, ui.layer
    canvas, pause = scene.canvas, scene.pause_panel
    # Under the pause panel: a resume by Escape hides the panel and so closes the settings.
    sound = obj("Sound Settings", parent=pause, layer=UI, comps=[])

    def call(method):
        return [{"target": sound, "component": "SoundSettingsPanel", "method": method}]

    button = ui.button("SoundButton", pause, "Sound", [0.5, 0.5], [0, -560], [600, 150], call("Open"),
                       color="#3a4356ff")
    panel = ui.panel("Settings Panel", canvas, "#0b1a33ff", active=False)
    text("Settings Heading", panel, "Sound", [0.5, 0.5], [0, 520], [900, 120], fontSize=80, bold=True)
    refs = {}
    for key, y in (("Music", 250), ("Effects", -100)):
        obj(key + " Symbol", parent=panel, layer=UI,
            comps=[rect([0.5, 0.5], [0.5, 0.5], [-330, y + 100], [90, 90]),
                   c("Image", sprite="icon-" + key.lower(), raycastTarget=False, preserveAspect=True)])
        obj(key + " Caption", parent=panel, layer=UI,
            comps=[rect([0.5, 0.5], [0.5, 0.5], [-40, y + 100], [420, 90]),
                   c("Text", text=key, fontSize=56, bold=True, alignment=3, raycastTarget=False)])
        refs[key] = obj(key + " Value", parent=panel, layer=UI,
                        comps=[rect([0.5, 0.5], [0.5, 0.5], [330, y + 100], [200, 90]),
                               c("Text", text="100%", fontSize=56, bold=True, alignment=5, color="#ffd23fff",
                                 raycastTarget=False)])
        for name, x, icon in ((key + " Down", -380, "icon-minus"), (key + " Up", 380, "icon-plus")):
            b = obj(name, parent=panel, layer=UI,
                    comps=[rect([0.5, 0.5], [0.5, 0.5], [x, y - 40], [150, 150]), c("Image", color="#3a4356ff"),
                           c("Button", onClick=call(name.replace(" ", "")))])
            obj(name + " Icon", parent=b, layer=UI,
                comps=[rect([0.5, 0.5], [0.5, 0.5], [0, 0], [90, 90]),
                       c("Image", sprite=icon, raycastTarget=False, preserveAspect=True)])
        back = obj(key + " Bar Back", parent=panel, layer=UI,
                   comps=[rect([0.5, 0.5], [0.5, 0.5], [0, y - 40], [480, 56]),
                          c("Image", color="#26334fff", raycastTarget=False)])
        refs[key + "Bar"] = obj(key + " Bar", parent=back, layer=UI,
                                comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]),
                                       c("Image", color="#2fdc5aff", type=1, fillMethod=0, fillAmount=1,
                                         raycastTarget=False)])
    ui.button("Settings Done", panel, "Done", [0.5, 0.5], [0, -520], [600, 150], call("Close"), color="#2a9d4bff")
    w.set_components(sound, [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [0, 0]),
                             c("SoundSettingsPanel", panel=panel, musicValue=refs["Music"],
                               effectsValue=refs["Effects"], musicBar=refs["MusicBar"], effectsBar=refs["EffectsBar"],
                               step=10)])
    return button


def _stars(w, ui, scene):
    """Three gold stars over the success panel's title, the middle one larger."""
    for i, (x, y, side) in enumerate(((-170, 700, 130), (0, 725, 170), (170, 700, 130))):
        w.add_object("SuccessStar %d" % (i + 1), parent=scene.success_panel, layer=ui.layer,
                     comps=[ui.rect([0.5, 0.5], [0.5, 0.5], [x, y], [side, side]),
                            c("Image", sprite="icon-star", color="#ffd23fff", raycastTarget=False,
                              preserveAspect=True)])


def add_art(w, ui, scene):
    scene.sound_button = _sound_settings(w, ui, scene)
    _stars(w, ui, scene)
    # The stick's touch area is a faint disc under its ring, not a square; the typed hint has a
    # dark band under it, so it reads over white road markings.
    # A dark disc under a light ring: the stick reads on white crosswalks and on dark asphalt.
    for stick in scene.sticks:
        w.fields(stick, "Image").update(sprite="circle", color="#0b1a3355")
        w.fields(stick, "TouchJoystick").update(baseColor="#ffffffb0", knobColor="#ffffffd8")
    hint = scene.cameras["hint"]
    if not w.find_component(hint, "Image"):
        w.add_component(hint, c("Image", color="#0b1a33b0", raycastTarget=False), index=1)
    for button, icon, how in _icon_buttons(scene):
        w_, h = _size(w, button)
        if how == "words":
            side, pad = round(h * 0.56), round(h * 0.2)
            _icon(w, ui, button, icon, [-w_ / 2 + pad + side / 2, 0], side)
            f = w.fields(ui.labels[button], "RectTransform")
            f.update(anchoredPosition=[(pad + side) / 2, 0], sizeDelta=[w_ - pad * 1.5 - side, h])
            continue
        ui.drop_label(button)
        if how == "round":
            w.fields(button, "Image")["sprite"] = "circle"
            w_ = h = min(w_, h)
            w.fields(button, "RectTransform")["sizeDelta"] = [w_, h]
        _icon(w, ui, button, icon, [0, 0], round(min(w_, h) * 0.62))
