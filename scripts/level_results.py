"""The success panel as sums that add up and stars by a stated rule: the new balance counted up
at the top, and under it the balance the level started with, the coins picked up, the level's
reward and a watched video's bonus, each in its row. Called by level_fit.add_fit."""

from scene_writer import component as c

RULE = "Stars: winning, half your health left, a third of the time left"
# (caption, name of the value's text, y)
ROWS = [("Before the level", "ResultBefore", 200), ("Coins picked up", "ResultPicked", 148),
        ("Level reward", "ResultReward", 96), ("Video bonus", "ResultBonus", 44)]


def _place(w, o, pos, size):
    f = w.fields(o, "RectTransform")
    f.update(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], anchoredPosition=list(pos), sizeDelta=list(size))


def add(w, ui, scene):
    panel, text = scene.success_panel, ui.text
    for i, (x, y, side) in enumerate(((-170, 690, 130), (0, 710, 170), (170, 690, 130))):
        _place(w, w.child(panel, "SuccessStar %d" % (i + 1)), [x, y], [side, side])
    _place(w, w.child(panel, "SuccessTitle"), [0, 565], [900, 120])
    text("StarsRule", panel, RULE, [0.5, 0.5], [0, 480], [960, 56], fontSize=34, color="#aab8d8ff")
    caption = w.child(panel, "TotalCaption")
    w.fields(caption, "Text")["text"] = "New balance"
    _place(w, caption, [0, 415], [500, 56])
    _place(w, scene.display_score, [0, 320], [800, 130])
    # The rows replace the two figures the panel had.
    for o in (scene.current_display, scene.gained_display, w.child(panel, "CurrentCaption"),
              w.child(panel, "GainedCaption")):
        w.set(o, "active", False)
    values, rows = {}, {}
    for caption_text, name, y in ROWS:
        row = ui.add(name + " Row", panel, [ui.rect([0.5, 0.5], [0.5, 0.5], [0, y], [760, 50])])
        text(name + " Caption", row, caption_text, [0.5, 0.5], [-110, 0], [520, 50], fontSize=38, color="#d8e4ffff")
        values[name] = text(name, row, "0", [0.5, 0.5], [260, 0], [220, 50], fontSize=40, bold=True)
        w.fields(w.child(row, name + " Caption"), "Text")["alignment"] = 3
        w.fields(values[name], "Text")["alignment"] = 5
        rows[name] = row
    w.set(rows["ResultBonus"], "active", False)
    # The last row, the total, is the balance text the panel has always had.
    label, coin_text = w.child(panel, "CoinsLabel"), w.child(panel, "CoinText")
    w.fields(label, "Text").update(text="New balance", alignment=3, fontSize=38)
    w.fields(coin_text, "Text").update(alignment=5, fontSize=44, color="#ffd23fff")
    _place(w, label, [-110, -12], [520, 56])
    _place(w, coin_text, [260, -12], [220, 56])
    w.add_object("ResultRule", parent=panel, layer=ui.layer,
                 comps=[ui.rect([0.5, 0.5], [0.5, 0.5], [0, 18], [760, 4]),
                        c("Image", color="#aab8d866", raycastTarget=False)])
    # The rewarded offer and its thanks sit under the sums.
    offer = w.child(panel, "RewardedOffer")
    _place(w, w.child(offer, "CountDownPanel"), [0, -160], [700, 260])
    _place(w, w.child(offer, "RewardedPanel"), [0, -160], [700, 160])
    w.add_object("ResultSheet", comps=[c("ResultSheet", levelControl=scene.hub, timer=w.top("Timer"),
                                         successPanel=panel, beforeText=values["ResultBefore"],
                                         pickedText=values["ResultPicked"], rewardText=values["ResultReward"],
                                         bonusText=values["ResultBonus"], bonusRow=rows["ResultBonus"],
                                         stars=[w.child(panel, "SuccessStar %d" % (i + 1)) for i in range(3)])])
