"""The level scene's cameras, minimap, markers and HUD placement, added by gen_level_scene.py.

Each hero's controls set also carries that hero's follow camera, minimap camera and zoom
buttons, so the level switches them on with the hero. Markers the minimap shows live on a
layer only the minimap camera draws; the rings and arrows around targets on one only the
main camera draws, so being seen on the minimap does not count as being on screen.
"""

MINIMAP_LAYER = 8   # drawn by the minimap camera only
SCREEN_LAYER = 10   # drawn by the follow camera only
MINIMAP_TEXTURE = "minimap"


from scene_writer import call, component  # noqa: E402


def _arrow(w, name, parent, pos, colour, layer, scale=1.0):
    """A flat arrow pointing along its object's forward (+z)."""
    obj, c = w.add_object, component
    a = obj(name, parent=parent, pos=pos, layer=layer)
    obj(name + " Shaft", parent=a, pos=[0, 0, 0.0], scale=[0.25 * scale, 0.12 * scale, 1.0 * scale], layer=layer,
        comps=[c("MeshRenderer", mesh=0, color=colour, castShadows=False)])
    obj(name + " Head", parent=a, pos=[0, 0, 0.55 * scale], rot=[0, 45, 0],
        scale=[0.55 * scale, 0.12 * scale, 0.55 * scale], layer=layer,
        comps=[c("MeshRenderer", mesh=0, color=colour, castShadows=False)])
    return a


def add(w, ui, scene):
    """Returns the ids of the minimap's frame, its zoom buttons (a list per direction, one per
    hero) and the hint."""
    obj, c, rect, panel, button = w.add_object, component, ui.rect, ui.panel, ui.button
    heroes, controls, hud, UI = scene.heroes, scene.controls, scene.hud, ui.layer
    not_minimap = -1 & ~(1 << MINIMAP_LAYER)
    minimap_only = -1 & ~((1 << SCREEN_LAYER) | (1 << UI))

    # --- follow cameras: behind and above the hero, as the level has always been seen --------
    main_cam = scene.main_camera
    w.set(main_cam, "parent", controls[0])
    cam_pos, cam_rot = w.get(main_cam)["position"], w.get(main_cam)["rotation"]
    w.fields(main_cam, "Camera")["cullingMask"] = not_minimap
    w.add_component(main_cam, c("follow", player=heroes[0]))
    for h in range(1, len(heroes)):
        obj("Main Camera %d" % (h + 1), parent=controls[h], tag="MainCamera", pos=cam_pos, rot=cam_rot,
            comps=[c("Camera", fieldOfView=60, farClipPlane=400, cullingMask=not_minimap),
                   c("follow", player=heroes[h])])

    # --- the minimap: a camera straight above the hero drawing into a texture -----------------
    frame = panel("Minimap Frame", hud, "#101418dd", amin=(0, 1), amax=(0, 1), pos=(200, -340), size=(330, 330))
    obj("Minimap", parent=frame, layer=UI,
        comps=[rect([0, 0], [1, 1], [0, 0], [-16, -16]), c("RawImage", texture=MINIMAP_TEXTURE)])
    # North of the map is where the hero faces; this pip marks the top.
    obj("Minimap Heading", parent=frame, layer=UI,
        comps=[rect([0.5, 1], [0.5, 1], [0, -6], [40, 40]), c("Image", sprite="arrow", color="#ffd23fff")])
    zoom_in, zoom_out = [], []
    for h, hero in enumerate(heroes):
        cam = obj("Minimap Camera %d" % (h + 1), parent=controls[h], pos=[0, 80, 0], rot=[90, 0, 0],
                  comps=[c("Camera", orthographic=True, orthographicSize=28, nearClipPlane=1, farClipPlane=200,
                           clearFlags=1, backgroundColor="#3a3f46ff", cullingMask=minimap_only, depth=-1,
                           targetTexture=MINIMAP_TEXTURE, targetSize=[256, 256], targetInterval=2),
                         c("miniMapcam", player=hero)])
        w.add_component(cam, c("ZoomMap", orthographic=cam))
        zoom_in.append(button("Minimap Zoom In", controls[h], "+", [0, 1], [410, -290], [90, 90],
               [call(cam, "ZoomIn", comp="ZoomMap")], color="#2f6fdcdd"))
        zoom_out.append(button("Minimap Zoom Out", controls[h], "-", [0, 1], [410, -450], [90, 90],
               [call(cam, "ZoomOut", comp="ZoomMap")], color="#2f6fdcdd"))
        # The hero on the map: an arrow along its heading, big enough to read at any zoom.
        _arrow(w, "Minimap Hero Marker", hero, [0, 30, 0], "#ffd23fff", MINIMAP_LAYER, scale=4.0)
        # Over the hero's head, an arrow that points at a target.
        pointer = _arrow(w, "Target Pointer", hero, [0, 2.7, 0], "#ffd23fff", SCREEN_LAYER, scale=0.9)
        w.add_component(pointer, c("arrowFollow", arrow=pointer))

    # --- targets: a ring and an arrow while on screen, an edge icon while not, a map marker ----
    for tid in scene.targets:
        # A diamond over the head while the target is on screen.
        arrow = obj("Target Arrow", parent=tid, pos=[0, 2.5, 0], rot=[0, 0, 45], scale=[0.45, 0.45, 0.12],
                    layer=SCREEN_LAYER, comps=[c("MeshRenderer", mesh=0, color="#ff3b3bff", castShadows=False)])
        obj("Target Ring", parent=tid, pos=[0, 0.03, 0], scale=[1.6, 0.02, 1.6], layer=SCREEN_LAYER,
            comps=[c("MeshRenderer", mesh=3, color="#ff3b3b99", castShadows=False),
                   c("ScreenIndicator", Arrow=arrow, icon="arrow", iconSize=50)])
        obj("Minimap Target Marker", parent=tid, pos=[0, 25, 0], scale=[3, 0.2, 3], layer=MINIMAP_LAYER,
            comps=[c("MeshRenderer", mesh=3, color="#ff3b3bff", castShadows=False)])

    # --- who is playing, and a hint that types itself out and goes: after a few seconds, or as
    # soon as an enemy is near, so it never lies over the fight -------------------------------
    obj("Playermanagers", comps=[c("Playermanagers", players=heroes)])
    hint = obj("Hint", parent=hud, layer=UI,
               comps=[rect([0.5, 0], [0.5, 0], [0, 560], [900, 100]),
                      c("Text", text="Follow the arrow to the enemies", fontSize=48, bold=True),
                      c("UITextTypeWriter"), c("DisableGameObject", wait=6),
                      c("SearchHint", heroes=heroes, foundWithin=15),
                      c("LandscapeLayout", anchorMin=[0.5, 0], anchorMax=[0.5, 0], anchoredPosition=[0, 200],
                        sizeDelta=[900, 100])])

    # --- typed texts and the landscape placements ---------------------------------------------
    for o in scene.objectives:
        w.add_component(o, c("UITextTypeWriter"))
        w.add_component(o, c("LandscapeLayout", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], anchoredPosition=[0, -30],
                             sizeDelta=[560, 300]))
    w.add_component(scene.level_complete, c("UITextTypeWriter"))
    # On a wide screen the objective sits at the right, clear of the middle of the view.
    w.add_component(scene.objective_panel,
                    c("LandscapeLayout", anchorMin=[1, 0.5], anchorMax=[1, 0.5], pivot=[1, 0.5],
                      anchoredPosition=[-40, 40], sizeDelta=[620, 380]))
    w.add_component(scene.objective_title,
                    c("LandscapeLayout", anchorMin=[0.5, 1], anchorMax=[0.5, 1], anchoredPosition=[0, -50],
                      sizeDelta=[560, 80]))
    return {"minimap_frame": frame, "zoom_in": zoom_in, "zoom_out": zoom_out, "hint": hint}
