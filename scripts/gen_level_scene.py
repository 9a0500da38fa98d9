#!/usr/bin/env python3
"""Writes assets/scenes/level.json, the level scene: the levels of scripts/levels.py with their
layouts per mode, the two heroes, the panels of the level screen and the city. Every part adds
its objects through one SceneWriter and hands on the ids the next parts need. Edit here (or
the level table), run scripts/generate.py, commit both."""
import os
import sys
from types import SimpleNamespace

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "city"))
import gen_city  # noqa: E402
import level_cameras  # noqa: E402
import level_enemies  # noqa: E402
import level_fit  # noqa: E402
import level_hero  # noqa: E402
import level_places  # noqa: E402
import level_vehicles  # noqa: E402
from levels import LEVELS, MODES  # noqa: E402
from scene_writer import SceneWriter, Ui, call, component as c  # noqa: E402

UI = 5
w = SceneWriter()
obj = w.add_object
ui = Ui(w, UI)
rect, text, panel, button = ui.rect, ui.text, ui.panel, ui.button

# --- world -------------------------------------------------------------------------------------
main_camera = obj("Main Camera", tag="MainCamera", pos=[0, 9, -16], rot=[24, 0, 0],
    comps=[c("Camera", fieldOfView=60, farClipPlane=400)])
obj("Sun", pos=[0, 30, 0], rot=[50, -30, 0], comps=[c("Light", intensity=1.0)])
# The city comes from its own description; see scripts/city/.
city_parts = gen_city.add(w)

# --- scene services ----------------------------------------------------------------------------
# The city's start, where a level without its own start point would begin.
start = obj("StartPoint", pos=[LEVELS[0].start[0], 0.05, LEVELS[0].start[1]])
vehicles = obj("VehicleEnterExit", comps=[c("myScript")])

# --- user interface ----------------------------------------------------------------------------
canvas = obj("Canvas", layer=UI, comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]),
                                        c("Canvas", referenceResolution=[1080, 1920], matchWidthOrHeight=0.5)])
hud = obj("HUD", parent=canvas, layer=UI, comps=[rect([0, 0], [1, 1], [0, 0], [0, 0])])
coins_get = text("CoinsGet", hud, "0", [0, 1], [220, -90], [320, 90], fontSize=56, color="#ffd23fff", bold=True)
total_enimes = text("TotalEnimes", hud, "0", [1, 1], [-220, -90], [320, 90], fontSize=56, bold=True)
timer_text = text("TimerText", hud, "00", [0.5, 1], [0, -90], [300, 110], fontSize=80, bold=True)
health_back = panel("HealthBarBack", hud, "#00000099", amin=(0.5, 1), amax=(0.5, 1), pos=(0, -190), size=(520, 40))
health_bar = obj("HealthBar", parent=health_back, layer=UI,
                 comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]),
                        c("Image", color="#3ccf4eff", type=1, fillMethod=0, fillAmount=1)])
# The hero's control sets, one per entry of players; the level switches on the chosen one.
controls, sticks, punches, jumps = [], [], [], []
for h in range(2):
    cs = obj("Controls Hero %d" % (h + 1), parent=hud, layer=UI, active=False,
             comps=[rect([0, 0], [1, 1], [0, 0], [0, 0])])
    sticks.append(panel("Joystick Area", cs, "#ffffff22", amin=(0, 0), amax=(0, 0), pos=(240, 300), size=(360, 360)))
    punches.append(panel("Punch", cs, "#dc2f2f99", amin=(1, 0), amax=(1, 0), pos=(-200, 260), size=(200, 200)))
    jumps.append(panel("Jump", cs, "#2fdc5a99", amin=(1, 0), amax=(1, 0), pos=(-420, 200), size=(160, 160)))
    controls.append(cs)

blood = panel("BloodDamage", canvas, "#b0000066", active=False)

objective_panel = panel("ObjectivePanel", canvas, "#000000aa", amin=(0.5, 0.5), amax=(0.5, 0.5),
                        size=(900, 600))
objective_title = text("ObjectiveTitle", objective_panel, "Objective", [0.5, 1], [0, -80], [800, 100], fontSize=64, bold=True)
objectives = []

rate_panel = panel("RateUsPanel", canvas, "#000000cc", active=False, amin=(0.5, 0.5), amax=(0.5, 0.5),
                   size=(900, 600))
text("RateUsTitle", rate_panel, "Enjoying Stick City?", [0.5, 1], [0, -90], [800, 100], fontSize=56)

pause_panel = panel("PausePanel", canvas, "#000000cc", active=False)
text("PauseTitle", pause_panel, "Paused", [0.5, 0.5], [0, 420], [800, 140], fontSize=96, bold=True)

level_complete = obj("LevelComplete", parent=canvas, layer=UI, active=False,
                     comps=[rect([0.5, 0.5], [0.5, 0.5], [0, 500], [1000, 200]),
                            c("Text", text="Level Complete!", fontSize=96, bold=True, color="#ffd23fff")])

success_panel = panel("SuccessPanel", canvas, "#0b1a33ee", active=False)
text("SuccessTitle", success_panel, "Well done", [0.5, 0.5], [0, 560], [900, 140], fontSize=90, bold=True)
display_score = text("DisplayScore", success_panel, "0", [0.5, 0.5], [0, 300], [800, 140], fontSize=110,
                     color="#ffd23fff", bold=True)
current_display = text("CurrentDisplay", success_panel, "0", [0.5, 0.5], [-250, 140], [400, 90], fontSize=56)
gained_display = text("GainedDisplay", success_panel, "0", [0.5, 0.5], [250, 140], [400, 90], fontSize=56)
text("CoinsLabel", success_panel, "Coins", [0.5, 0.5], [-150, 0], [300, 90], fontSize=56)
coin_text = text("CoinText", success_panel, "0", [0.5, 0.5], [150, 0], [300, 90], fontSize=56, bold=True)

over_panel = obj("OverPanel", parent=canvas, layer=UI, active=False,
                 comps=[rect([0, 0], [1, 1], [0, 0], [0, 0]), c("Image", color="#55000088")])
text("OverTitle", over_panel, "Wasted", [0.5, 0.5], [0, 200], [900, 200], fontSize=120, bold=True,
     color="#ff3b3bff")
game_over_panel = panel("GameOverPanel", canvas, "#1a0b0bee", active=False)
text("GameOverTitle", game_over_panel, "Level Failed", [0.5, 0.5], [0, 480], [900, 160], fontSize=96, bold=True)

# --- level controller --------------------------------------------------------------------------
# Object ids are needed before the controller's fields can be written, so it is added last to
# the list but its id is reserved here.
hub = obj("LevelController", comps=[])
timer_beep = obj("TimerBeep", comps=[c("AudioSource", clip="timerBeep", loop=True, playOnAwake=False)])
timer_obj = obj("Timer", comps=[])
manager = obj("LevelManager", comps=[])

pause_button = button("PauseButton", hud, "II", [1, 1], [-90, -220], [120, 120], [call(hub, "PauseButton")])
resume = button("ResumeButton", pause_panel, "Resume", [0.5, 0.5], [0, 160], [600, 150], [call(hub, "ResumeButton")])
restart = button("RestartButton", pause_panel, "Restart", [0.5, 0.5], [0, -20], [600, 150], [call(hub, "RestartButton")])
levels_button = button("LevelsButton", pause_panel, "Levels", [0.5, 0.5], [0, -200], [600, 150], [call(hub, "GoToLevelSelection")])
menu = button("MenuButton", pause_panel, "Menu", [0.5, 0.5], [0, -380], [600, 150], [call(hub, "GoToMenu")])
objective_cross = button("ObjectiveCross", objective_panel, "X", [1, 1], [-60, -60], [100, 100],
       [call(hub, "CrossButtonOfObjectivePanel")], color="#dc2f2fff")
button("RateButton", rate_panel, "Rate us", [0.5, 0.5], [0, -80], [500, 140], [call(hub, "RateUsButton")])
rate_cross = button("RateCross", rate_panel, "X", [1, 1], [-60, -60], [100, 100], [call(hub, "CrossButton")],
       color="#dc2f2fff")
# The offer panel reveals these two 2 s after the result panel opens.
next_button = button("NextButton", success_panel, "Levels", [0.5, 0.5], [0, -220], [600, 150],
                     [call(hub, "GoToLevelSelection")], active=False)
menu_button = button("SuccessMenuButton", success_panel, "Menu", [0.5, 0.5], [-320, -420], [300, 140],
                     [call(hub, "GoToMenu")], active=False)
replay = button("ReplayButton", success_panel, "Replay", [0.5, 0.5], [320, -420], [300, 140], [call(hub, "RestartButton")])
more_games = button("MoreGamesButton", success_panel, "More games", [0.5, 0.5], [0, -600], [500, 120],
       [call(hub, "OtherGameButton1")], color="#6b3fdcff")
retry = button("RetryButton", game_over_panel, "Retry", [0.5, 0.5], [0, 120], [600, 150], [call(hub, "RestartButton")])
failed_levels = button("FailedLevelsButton", game_over_panel, "Levels", [0.5, 0.5], [0, -60], [600, 150],
       [call(hub, "GoToLevelSelection")])
failed_menu = button("FailedMenuButton", game_over_panel, "Menu", [0.5, 0.5], [0, -240], [600, 150], [call(hub, "GoToMenu")])

offer = obj("RewardedOffer", parent=success_panel, layer=UI, comps=[rect([0, 0], [1, 1], [0, 0], [0, 0])])
count_panel = panel("CountDownPanel", offer, "#000000aa", active=False, amin=(0.5, 0.5), amax=(0.5, 0.5),
                    pos=(0, -20), size=(700, 300))
text("CountDownTitle", count_panel, "2x reward in", [0.5, 1], [0, -60], [650, 90], fontSize=52)
count_text = text("CountText", count_panel, "3", [0.5, 0.5], [0, -30], [200, 140], fontSize=110, bold=True)
button("SkipButton", count_panel, "Skip", [1, 0], [-110, 60], [180, 90], [call(offer, "onSkip", comp="sho")],
       color="#555555ff")
rewarded_panel = obj("RewardedPanel", parent=offer, layer=UI, active=False,
                     comps=[rect([0.5, 0.5], [0.5, 0.5], [0, -20], [700, 160]),
                            c("Text", text="+150 coins!", fontSize=80, bold=True, color="#ffd23fff")])

# --- heroes ------------------------------------------------------------------------------------
hero_colours = ["#1b1b22ff", "#1f3c88ff"]
skin_colours = ["#1b1b22ff", "#7a1f1fff", "#1f7a3aff", "#7a5d1fff", "#4b1f7aff"]
heroes = []
health_comp = lambda: c("PlayerHealht", gameOverPanel=game_over_panel, bloodDamage=blood, healthBar=health_bar,
                        playerHealth=10, overPanel=over_panel)
for h in range(2):
    comps = [c("RigidBody", mass=70, constraints=112),
             c("CapsuleCollider", radius=0.4, height=1.8, center=[0, 0.9, 0]),
             c("CapsuleCollider", isTrigger=True, radius=0.55, height=2.0, center=[0, 1.0, 0]),
             health_comp()]
    if h == 1: comps.insert(0, c("StickmanRenderer", color=hero_colours[1]))
    heroes.append(obj("Player" if h == 0 else "Player 2", tag="Player", active=False,
                      pos=[0, 0.05, 0], comps=comps))
# The carousel's characters are the first hero's looks; the chosen one is switched on.
selection = [obj("Character %d" % i, parent=heroes[0], active=False,
                 comps=[c("StickmanRenderer", color=skin_colours[i])]) for i in range(5)]

# --- levels ------------------------------------------------------------------------------------
levels, targets = [], []
layouts = {m: [] for m in MODES}
for i, row in enumerate(LEVELS):
    lv = obj("Level %d" % (i + 1), active=False)
    level_places.add(w, lv, row, i, heroes, city_parts["footprints"], city_parts["taken"])
    levels.append(lv)
    for mode, mode_name in enumerate(MODES):
        lay = obj("%s Layout %d" % (mode_name, i + 1), active=False)
        targets += level_enemies.place_layout(w, lay, row, i, mode, city_parts["footprints"])
        layouts[mode_name].append(lay)
    e, n, hd = row.enemies
    objectives.append(text("Objective %d" % (i + 1), objective_panel,
                           "Level %d: defeat every enemy %s (%d easy, %d normal, %d hard) before the time runs out"
                           % (i + 1, row.place, e, n, hd), [0.5, 0.5], [0, -40], [820, 300], fontSize=44, active=False))

# --- the components that reference everything --------------------------------------------------
w.set_components(hub, [
    c("AudioSource", playOnAwake=False),
    c("LevelController", coin="coin", audi=hub, objectivePanel=objective_panel, RateUsPanel=rate_panel,
      currentDisplay=current_display, gainedDisplay=gained_display, duration=0.5, displayScore=display_score,
      pausePanel=pause_panel, score=100, successPanel=success_panel, coinText=coin_text, levels=levels,
      levelObjective=objectives, players=heroes, PlayerButtons=controls, totalEnimes=total_enimes, once=True,
      CoinsGet=coins_get, levelComplte=level_complete, SelectionPlayer=selection, NormalMode=layouts["Normal"],
      HardMode=layouts["Hard"], ViviveMode=layouts["Easy"], My_script=heroes[0])])
w.set_components(timer_obj, [c("Timer", maxTimer=[row.countdown for row in LEVELS], degradePerc=0.02,
                               timerText=timer_text, timerBeep=timer_beep, m_PlayerHealht=heroes[0])])
w.set_components(manager, [c("LevelManager", players=heroes, target=start)])
w.set_components(offer, [rect([0, 0], [1, 1], [0, 0], [0, 0]),
                         c("sho", b1=next_button, b2=menu_button, countDownPanel=count_panel,
                           RewardedPanel=rewarded_panel, CountText=count_text, levelControl=hub)])

# What the later parts are handed: the ids of everything above they add to or change.
scene = SimpleNamespace(
    city=city_parts, canvas=canvas, hud=hud, main_camera=main_camera, vehicles=vehicles, hub=hub,
    heroes=heroes, selection=selection, controls=controls, sticks=sticks, punches=punches, jumps=jumps,
    targets=targets, objectives=objectives, objective_panel=objective_panel, objective_title=objective_title,
    level_complete=level_complete, pause_panel=pause_panel, rate_panel=rate_panel, success_panel=success_panel,
    over_panel=over_panel, game_over_panel=game_over_panel, next_button=next_button,
    coins_get=coins_get, timer_text=timer_text, total_enimes=total_enimes, pause_button=pause_button,
    health_back=health_back, display_score=display_score, current_display=current_display,
    gained_display=gained_display, objective_cross=objective_cross, rate_cross=rate_cross,
    panel_buttons={"resume": resume, "restart": restart, "levels": levels_button, "menu": menu,
                   "next": next_button, "success_menu": menu_button, "replay": replay, "more_games": more_games,
                   "retry": retry, "failed_levels": failed_levels, "failed_menu": failed_menu})

level_enemies.write_prefabs()
scene.stickman_health_back = level_enemies.add_scene(w, ui, hud, city_parts["floor"], city_parts["footprints"])
scene.vehicle_buttons = level_vehicles.add(w, ui, scene)
scene.hero_controls = level_hero.apply(w, ui, scene)
scene.cameras = level_cameras.add(w, ui, scene)
level_fit.add_fit(w, ui, scene)

w.write(os.path.join(level_enemies.ASSETS, "scenes", "level.json"))
print(len(w), "objects")
