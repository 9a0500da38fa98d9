"""The level screen's pictures and its sound settings: the hero's controls become round buttons
showing what the hero will do (the icons of assets/sprites, drawn by scripts/art/gen_sprites.py),
the panels' buttons get an icon beside their words, and the pause panel opens the sound settings.
Called by level_fit.add_fit with the generator's namespace."""

# Buttons that show only their icon: name -> icon. Their text labels go.
ICON_ONLY = {
    "Punch": "icon-punch", "Kick": "icon-kick", "Jump": "icon-jump", "Crouch": "icon-crouch",
    "Boost": "icon-boost", "RopeButton": "icon-rope", "TornadoButton": "icon-tornado",
    "FlightButton": "icon-flight", "RopesPlus": "icon-plus", "PauseButton": "icon-pause",
    "Minimap Zoom In": "icon-zoom-in", "Minimap Zoom Out": "icon-zoom-out", "RopePanelClose": "icon-close",
    "ObjectiveCross": "icon-close", "RateCross": "icon-close",
}
# The hero's controls are round, and so are the small buttons over the view.
ROUND = {"Punch", "Kick", "Jump", "Crouch", "Boost", "RopeButton", "TornadoButton", "FlightButton", "RopesPlus",
         "PauseButton", "Minimap Zoom In", "Minimap Zoom Out"}
# Buttons that keep their words with an icon before them.
ICON_AND_WORDS = {
    "GetInCarButton": "icon-car", "GetOutCarButton": "icon-car", "GetOnBikeButton": "icon-bike",
    "GetOffBikeButton": "icon-bike", "ResumeButton": "icon-play", "RestartButton": "icon-restart",
    "LevelsButton": "icon-games", "MenuButton": "icon-home", "NextButton": "icon-next",
    "SuccessMenuButton": "icon-home", "ReplayButton": "icon-restart", "MoreGamesButton": "icon-games",
    "RetryButton": "icon-restart", "FailedLevelsButton": "icon-games", "FailedMenuButton": "icon-home",
    "SoundButton": "icon-settings",
}
DARK = "#14181fff"


def _comp(o, type_):
    return next((x for x in o["components"] if x["type"] == type_), None)


def _light(colour):
    r, g, b = (int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b > 0.45


def _icon(g, button, sprite, pos, side):
    colour = _comp(button, "Image")["fields"].get("color", "#ffffffff")
    g["obj"](button["name"] + " Icon", parent=button["id"], layer=g["UI"],
             comps=[g["rect"]([0.5, 0.5], [0.5, 0.5], pos, [side, side]),
                    g["c"]("Image", sprite=sprite, color=DARK if _light(colour) else "#ffffffff",
                           raycastTarget=False, preserveAspect=True)])


def _size(o):
    return _comp(o, "RectTransform")["fields"]["sizeDelta"]


def _labels_of(g, button):
    return [o for o in g["objs"] if o.get("parent") == button["id"] and o["name"] == button["name"] + " Label"]


def _sound_settings(g):
    """The pause panel's Sound button and the panel it opens, over every other panel."""
    obj, c, rect, text, UI = g["obj"], g["c"], g["rect"], g["text"], g["UI"]
    canvas = next(o for o in g["objs"] if o["name"] == "Canvas")["id"]
    pause = next(o for o in g["objs"] if o["name"] == "PausePanel")["id"]
    # Under the pause panel: a resume by Escape hides the panel and so closes the settings.
    sound = obj("Sound Settings", parent=pause, layer=UI, comps=[])

    def call(method):
        return [{"target": sound, "component": "SoundSettingsPanel", "method": method}]

    g["button"]("SoundButton", pause, "Sound", [0.5, 0.5], [0, -560], [600, 150], call("Open"), color="#3a4356ff")
    panel = g["panel"]("Settings Panel", canvas, "#0b1a33ff", active=False)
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
    g["button"]("Settings Done", panel, "Done", [0.5, 0.5], [0, -520], [600, 150], call("Close"), color="#2a9d4bff")
    so = next(o for o in g["objs"] if o["id"] == sound)
    so["components"] = [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [0, 0]), c("SoundSettingsPanel", panel=panel, musicValue=refs["Music"], effectsValue=refs["Effects"],
                          musicBar=refs["MusicBar"], effectsBar=refs["EffectsBar"], step=10)]


def _stars(g):
    """Three gold stars over the success panel's title, the middle one larger."""
    success = next(o for o in g["objs"] if o["name"] == "SuccessPanel")["id"]
    for i, (x, y, side) in enumerate(((-170, 700, 130), (0, 725, 170), (170, 700, 130))):
        g["obj"]("SuccessStar %d" % (i + 1), parent=success, layer=g["UI"],
                 comps=[g["rect"]([0.5, 0.5], [0.5, 0.5], [x, y], [side, side]),
                        g["c"]("Image", sprite="icon-star", color="#ffd23fff", raycastTarget=False,
                               preserveAspect=True)])


def add_art(g):
    _sound_settings(g)
    _stars(g)
    objs = g["objs"]
    # The stick's touch area is a faint disc under its ring, not a square; the typed hint has a
    # dark band under it, so it reads over white road markings.
    for o in objs:
        if o["name"] == "Joystick Area":
            _comp(o, "Image")["fields"]["sprite"] = "circle"
        if o["name"] == "Hint" and not _comp(o, "Image"):
            o["components"].insert(1, g["c"]("Image", color="#0b1a33b0", raycastTarget=False))
    for o in list(objs):
        name = o["name"]
        if name in ICON_ONLY:
            w, h = _size(o)
            for label in _labels_of(g, o):
                objs.remove(label)
            if name in ROUND:
                _comp(o, "Image")["fields"]["sprite"] = "circle"
                w = h = min(w, h)
                _comp(o, "RectTransform")["fields"]["sizeDelta"] = [w, h]
            _icon(g, o, ICON_ONLY[name], [0, 0], round(min(w, h) * 0.62))
        elif name in ICON_AND_WORDS:
            w, h = _size(o)
            side, pad = round(h * 0.56), round(h * 0.2)
            _icon(g, o, ICON_AND_WORDS[name], [-w / 2 + pad + side / 2, 0], side)
            for label in _labels_of(g, o):
                f = _comp(label, "RectTransform")["fields"]
                f.update(anchoredPosition=[(pad + side) / 2, 0], sizeDelta=[w - pad * 1.5 - side, h])
