"""What draws over what on the level screen, and where the marks of the world may go.

The world's marks (the diamonds over the enemies, the rings under them) are drawn by the cameras,
the icons at the screen's edge by the GUI pass under every canvas, then the HUD, the panels over
it and the ad overlay over those. The edge icons keep inside a frame of the HUD clear of the
thumbs' buttons and of the HUD's read-outs; the hint sits where no control is. Called by
level_fit.add_fit with the scene's writer and the ids of what it built."""

from scene_writer import component as c

# Insets of the edge icons' frame from the screen's sides, in canvas units (left, right, top,
# bottom). Portrait: below the minimap and its zoom buttons, above the fight buttons and the
# get-in buttons, left of the powers' column. Landscape: right of the minimap and the stick, left
# of the fight buttons, under the top row, over the hint.
PORTRAIT = (40, 240, 720, 790)
LANDSCAPE = (500, 760, 420, 280)


def _stretch(insets):
    left, right, top, bottom = insets
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [(left - right) / 2, (bottom - top) / 2],
            "sizeDelta": [-(left + right), -(top + bottom)]}


def add(w, ui, scene):
    """Returns the id of the edge icons' frame."""
    portrait, landscape = _stretch(PORTRAIT), _stretch(LANDSCAPE)
    frame = w.add_object("Edge Arrow Frame", parent=scene.hud, layer=ui.layer,
                         comps=[c("RectTransform", **portrait), c("LandscapeLayout", **landscape)])
    for target in scene.targets:
        ring = w.child(target, "Target Ring")
        w.fields(ring, "ScreenIndicator")["safeFrame"] = frame
        # A small see-through diamond: it marks the enemy without hiding him or the fight.
        arrow = w.child(target, "Target Arrow")
        w.set(arrow, "scale", [0.28, 0.28, 0.07])
        w.set(arrow, "position", [0, 2.35, 0])
        w.fields(arrow, "MeshRenderer")["color"] = "#ff3b3b99"
    return frame
