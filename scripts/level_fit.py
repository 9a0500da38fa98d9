"""The level screen's fit: its music, and where the HUD, the controls and the panels sit.

The canvas fits the whole 1080 x 1920 reference on any screen, so a portrait placement keeps its
room when the phone turns and corner-anchored controls stay in their corners. The top 150 units
are the banner's: nothing the player reads or presses sits there.
"""

from scene_writer import component as c
import level_art
import level_drive
import level_markers
import level_powers
import level_results


def _placements(scene):
    """(objects, anchor, anchoredPosition, sizeDelta): where each goes."""
    cams = scene.cameras
    return [
        # The top row, below the banner: coins, countdown, enemies left, pause.
        ([scene.coins_get], [0, 1], [200, -225], [280, 90]),
        ([scene.timer_text], [0.5, 1], [0, -225], [240, 110]),
        ([scene.total_enimes], [1, 1], [-290, -225], [240, 90]),
        ([scene.pause_button], [1, 1], [-90, -225], [120, 120]),
        ([scene.health_back], [0.5, 1], [0, -355], [400, 40]),
        # In portrait, the band between the map and the jump button, left of the right-hand column.
        ([scene.objective_panel], [0.5, 0.5], [-60, -57], [780, 640]),
        # The map under the coins, its zoom buttons beside it.
        ([cams["minimap_frame"]], [0, 1], [200, -520], [330, 330]),
        # Beside the map, below the health bars (the map's frame would cover them inside it).
        (cams["zoom_in"], [0, 1], [420, -510], [90, 90]),
        (cams["zoom_out"], [0, 1], [420, -640], [90, 90]),
        # The hint: under the top row, right of the map's zoom buttons, over no control.
        ([cams["hint"]], [0.5, 1], [200, -500], [520, 110]),
        # A close button a thumb hits on the smallest phone (44 px at 390 px wide).
        ([scene.objective_cross], [1, 1], [-80, -80], [130, 130]),
        # The objective, with room for the first level's list of controls.
        ([scene.objective_title], [0.5, 1], [0, -60], [700, 90]),
        # The result panel: every number under its caption.
        ([scene.display_score], [0.5, 0.5], [0, 310], [800, 140]),
        ([scene.current_display], [0.5, 0.5], [-250, 140], [400, 90]),
        ([scene.gained_display], [0.5, 0.5], [250, 140], [400, 90]),
    ]


KEYS_HINT = ("Move: stick, WASD or arrows.  Jump: Space.  Crouch: C.  Punch: J.  Kick: K.  Run: Shift.  "
             "Rope: R.  Tornado: T.  Fly: G.  Pause: Esc or Back.")


TOUCH_HINT = ("Move: the stick.  Right thumb: punch, kick, jump, crouch, run.  Above them: rope, tornado, "
              "fly.  Pause: top right.  Push the stick to start.")


def _light(colour):
    r, g, b = (int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b > 0.45


def _place(w, o, anchor, pos, size):
    f = w.fields(o, "RectTransform")
    f.update(anchorMin=list(anchor), anchorMax=list(anchor), anchoredPosition=list(pos), sizeDelta=list(size))
    f.pop("pivot", None)


def add_fit(w, ui, scene):
    obj, text = w.add_object, ui.text
    # The level's music loop, played through the music group from the first frame.
    obj("Level Music", comps=[c("AudioSource", clip="levelMusic", loop=True, playOnAwake=True, music=True,
                                volume=0.55)])

    w.fields(scene.canvas, "Canvas")["expand"] = True
    for objects, anchor, pos, size in _placements(scene):
        for o in objects:
            _place(w, o, anchor, pos, size)
    # A landscape banner is taller in canvas units: the countdown and the health bar move to
    # the top left, beside the coins.
    # The fought enemy's bar sits under the hero's.
    _place(w, scene.stickman_health_back, [0.5, 1], [0, -420], [400, 28])
    for o, pos, size in ((scene.timer_text, [520, -225], [240, 110]), (scene.health_back, [560, -330], [320, 40]),
                         (scene.stickman_health_back, [560, -380], [320, 28])):
        w.add_component(o, c("LandscapeLayout", anchorMin=[0, 1], anchorMax=[0, 1], anchoredPosition=pos,
                             sizeDelta=size))
    # Labels on light buttons are dark, so they read.
    for button, label in ui.labels.items():
        image = w.find_component(button, "Image")
        if image and _light(image["fields"].get("color", "#ffffffff")):
            w.fields(label, "Text")["color"] = "#14181fff"
    w.fields(scene.cameras["hint"], "Text")["fontSize"] = 44

    # The canvas keeps the panel's room in landscape too: the objective moves left of the
    # middle, clear of the stick below it and the map above it, and keeps its size.
    w.remove_components(scene.objective_title, "LandscapeLayout")
    for o in scene.objectives:
        w.remove_components(o, "LandscapeLayout")
        _place(w, o, [0.5, 0.5], [0, 50], [720, 200])
    w.fields(scene.objective_panel, "LandscapeLayout").update(
        anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0, 0.5], anchoredPosition=[480, 0], sizeDelta=[780, 640])
    # The first level lists the controls under its objective: the keys, or on a touch screen the
    # buttons. The panel gives the player time to read it: the countdown waits until it closes,
    # and the first push of the stick closes it.
    hint = text("ControlsHint", scene.objectives[0], KEYS_HINT, [0.5, 0.5], [0, -270], [720, 180], fontSize=34,
                color="#d8e4ffff")
    obj("ObjectiveGate", comps=[c("ObjectiveGate", objectivePanel=scene.objective_panel, timer=w.top("Timer"),
                                  levelControl=scene.hub, controlsHint=hint, keysText=KEYS_HINT,
                                  touchText=TOUCH_HINT)])

    for parent, name, t, pos in ((scene.success_panel, "TotalCaption", "Coins in total", [0, 425]),
                                 (scene.success_panel, "CurrentCaption", "Before", [-250, 210]),
                                 (scene.success_panel, "GainedCaption", "Reward", [250, 210]),
                                 (scene.pause_panel, "ResumeKeyHint", "Esc or Back resumes", [0, 290])):
        text(name, parent, t, [0.5, 0.5], pos, [500, 60], fontSize=40, color="#aab8d8ff")
    for name, t, anchor, pos in (("CoinsCaption", "Coins", [0, 1], [200, -295]),
                                 ("EnemiesCaption", "Enemies", [1, 1], [-290, -295])):
        text(name, scene.hud, t, anchor, pos, [240, 50], fontSize=34, bold=True)

    # Full-screen panels are opaque and the objective nearly so: the HUD does not show through.
    for o, colour in ((scene.objective_panel, "#0b1a33f2"), (scene.pause_panel, "#0b1a33ff"),
                      (scene.success_panel, "#0b1a33ff"), (scene.game_over_panel, "#1a0b0bff")):
        w.fields(o, "Image")["color"] = colour
    # It goes to the level selection, where the next level is now open.
    w.fields(ui.labels[scene.next_button], "Text")["text"] = "Choose next level"

    # A result closes whatever was open before it, so it is the one screen in front.
    panels = [scene.objective_panel, scene.pause_panel, scene.rate_panel]
    for o in (scene.success_panel, scene.over_panel, scene.game_over_panel):
        w.add_component(o, c("ClosePanelsOnShow", panels=list(panels)))

    # The carousel's looks keep clear of the enemies' reds and purples, as in the menu.
    for look, colour in ((1, "#1f4fa8ff"), (3, "#c8b020ff"), (4, "#13808aff")):
        w.fields(scene.selection[look], "StickmanRenderer")["color"] = colour
    level_art.add_art(w, ui, scene)
    scene.drive_buttons = level_drive.restyle(w, ui, scene)
    scene.edge_frame = level_markers.add(w, ui, scene)
    level_results.add(w, ui, scene)
    level_powers.add(w, scene)
