"""The game's icons: white pictures on clear ground, drawn in a unit square (y down) and tinted
by the image that shows them. The action icons are the hero himself, a stickman in the pose of
the move, so a button reads as what the hero will do."""
import math

LIMB = 0.05  # half the thickness of a stickman's limbs, in units of the icon


def stickman(s, head, neck, hip, arms, legs, head_r=0.095):
    """A stickman: arms and legs are point lists starting at the shoulder or the hip."""
    s.disc(head, head_r)
    s.line([neck, hip], LIMB)
    for limb in arms + legs:
        s.line(limb, LIMB * 0.9)
    return s


def punch(s):
    stickman(s, (0.30, 0.22), (0.33, 0.34), (0.32, 0.62),
             [[(0.34, 0.38), (0.52, 0.40), (0.70, 0.40)], [(0.34, 0.38), (0.24, 0.50), (0.36, 0.46)]],
             [[(0.32, 0.62), (0.42, 0.76), (0.46, 0.92)], [(0.32, 0.62), (0.24, 0.78), (0.14, 0.90)]])
    s.disc((0.74, 0.40), 0.075)
    for a in (-50, 0, 50):
        r = math.radians(a)
        s.seg((0.84 + 0.03 * math.cos(r), 0.40 - 0.03 * math.sin(r)),
              (0.84 + 0.12 * math.cos(r), 0.40 - 0.12 * math.sin(r)), 0.03)


def kick(s):
    stickman(s, (0.22, 0.22), (0.27, 0.33), (0.38, 0.56),
             [[(0.28, 0.37), (0.18, 0.50), (0.10, 0.58)], [(0.28, 0.37), (0.40, 0.30), (0.50, 0.22)]],
             [[(0.38, 0.56), (0.60, 0.48), (0.84, 0.42)], [(0.38, 0.56), (0.36, 0.74), (0.34, 0.92)]])
    s.arc((0.62, 0.52), 0.30, 20, 70, 0.04)


def jump(s):
    stickman(s, (0.50, 0.15), (0.50, 0.27), (0.50, 0.52),
             [[(0.50, 0.30), (0.36, 0.22), (0.30, 0.08)], [(0.50, 0.30), (0.64, 0.22), (0.70, 0.08)]],
             [[(0.50, 0.52), (0.38, 0.62), (0.42, 0.74)], [(0.50, 0.52), (0.62, 0.62), (0.58, 0.74)]])
    s.line([(0.34, 0.94), (0.50, 0.84), (0.66, 0.94)], 0.045)


def crouch(s):
    s.line([(0.36, 0.08), (0.50, 0.18), (0.64, 0.08)], 0.045)
    stickman(s, (0.46, 0.40), (0.46, 0.52), (0.40, 0.72),
             [[(0.46, 0.55), (0.60, 0.62), (0.66, 0.70)], [(0.46, 0.55), (0.36, 0.62), (0.30, 0.70)]],
             [[(0.40, 0.72), (0.62, 0.74), (0.60, 0.92)], [(0.40, 0.72), (0.30, 0.84), (0.34, 0.92)]])


def boost(s):
    stickman(s, (0.62, 0.20), (0.57, 0.32), (0.48, 0.56),
             [[(0.57, 0.35), (0.68, 0.46), (0.80, 0.38)], [(0.57, 0.35), (0.44, 0.42), (0.38, 0.32)]],
             [[(0.48, 0.56), (0.64, 0.68), (0.62, 0.90)], [(0.48, 0.56), (0.40, 0.74), (0.22, 0.78)]])
    for y, x0, x1 in ((0.40, 0.06, 0.28), (0.54, 0.10, 0.32), (0.68, 0.04, 0.20)):
        s.seg((x0, y), (x1, y), 0.035)


def rope(s):
    hand = (0.58, 0.28)
    pts = []
    for i in range(17):  # a sagging curve from the hand up to the anchor
        t = i / 16
        pts.append(((1 - t) ** 2 * hand[0] + 2 * (1 - t) * t * 0.80 + t * t * 0.92,
                    (1 - t) ** 2 * hand[1] + 2 * (1 - t) * t * 0.24 + t * t * 0.06))
    s.line(pts, 0.03)
    s.disc((0.92, 0.06), 0.05)
    stickman(s, (0.36, 0.34), (0.40, 0.46), (0.36, 0.70),
             [[(0.41, 0.48), (0.50, 0.38), hand], [(0.41, 0.48), (0.28, 0.56), (0.20, 0.52)]],
             [[(0.36, 0.70), (0.46, 0.80), (0.44, 0.94)], [(0.36, 0.70), (0.24, 0.80), (0.16, 0.88)]])


def tornado(s):
    rows = ((0.12, 0.90, 0.14), (0.18, 0.84, 0.29), (0.28, 0.76, 0.44), (0.36, 0.66, 0.59), (0.42, 0.60, 0.73),
            (0.47, 0.56, 0.87))
    for x0, x1, y in rows:
        s.seg((x0, y), (x1, y), 0.04)


def flight(s):
    s.disc((0.74, 0.28), 0.095)
    s.line([(0.64, 0.38), (0.34, 0.58)], LIMB)
    s.line([(0.64, 0.38), (0.88, 0.16)], LIMB * 0.9)
    s.disc((0.90, 0.14), 0.05)
    s.line([(0.34, 0.58), (0.18, 0.66), (0.06, 0.64)], LIMB * 0.9)
    s.line([(0.34, 0.58), (0.22, 0.74), (0.10, 0.78)], LIMB * 0.9)
    for a, b in (((0.30, 0.80), (0.46, 0.72)), ((0.40, 0.92), (0.58, 0.82))):
        s.seg(a, b, 0.03)


def car(s):
    s.rrect(0.06, 0.44, 0.94, 0.72, 0.08)
    s.poly([(0.22, 0.46), (0.34, 0.24), (0.66, 0.24), (0.80, 0.46)])
    s.poly([(0.32, 0.43), (0.39, 0.31), (0.48, 0.31), (0.48, 0.43)], hole=True)
    s.poly([(0.53, 0.43), (0.53, 0.31), (0.62, 0.31), (0.71, 0.43)], hole=True)
    for x in (0.28, 0.72):
        s.disc((x, 0.72), 0.15, hole=True)


def car_wheels(s):
    for x in (0.28, 0.72):
        s.disc((x, 0.72), 0.115)
        s.disc((x, 0.72), 0.045, hole=True)


def bike(s):
    for x in (0.22, 0.78):
        s.ring((x, 0.66), 0.17, 0.06)
        s.disc((x, 0.66), 0.03)
    s.line([(0.22, 0.66), (0.46, 0.66), (0.62, 0.40), (0.78, 0.66)], 0.035)
    s.line([(0.46, 0.66), (0.38, 0.40)], 0.035)
    s.seg((0.30, 0.38), (0.46, 0.38), 0.04)
    s.line([(0.62, 0.40), (0.64, 0.26), (0.76, 0.24)], 0.035)


def pause(s):
    s.rrect(0.26, 0.20, 0.42, 0.80, 0.04)
    s.rrect(0.58, 0.20, 0.74, 0.80, 0.04)


def plus(s):
    s.seg((0.5, 0.18), (0.5, 0.82), 0.08)
    s.seg((0.18, 0.5), (0.82, 0.5), 0.08)


def minus(s):
    s.seg((0.18, 0.5), (0.82, 0.5), 0.08)


def close(s):
    s.seg((0.22, 0.22), (0.78, 0.78), 0.08)
    s.seg((0.78, 0.22), (0.22, 0.78), 0.08)


def settings(s):
    c = (0.5, 0.5)
    s.disc(c, 0.30)
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        s.seg((0.5 + 0.28 * math.cos(a), 0.5 - 0.28 * math.sin(a)), (0.5 + 0.38 * math.cos(a), 0.5 - 0.38 * math.sin(a)),
              0.07)
    s.disc(c, 0.12, hole=True)


def music(s):
    s.disc((0.30, 0.76), 0.12)
    s.disc((0.72, 0.68), 0.12)
    s.seg((0.40, 0.78), (0.40, 0.24), 0.04)
    s.seg((0.82, 0.70), (0.82, 0.16), 0.04)
    s.poly([(0.36, 0.20), (0.86, 0.10), (0.86, 0.26), (0.36, 0.36)])


def effects(s):
    s.poly([(0.10, 0.38), (0.28, 0.38), (0.50, 0.18), (0.50, 0.82), (0.28, 0.62), (0.10, 0.62)])
    s.arc((0.50, 0.50), 0.18, -45, 45, 0.07, steps=12)
    s.arc((0.50, 0.50), 0.34, -50, 50, 0.07, steps=16)


def play(s):
    s.poly([(0.30, 0.18), (0.82, 0.50), (0.30, 0.82)])


def back(s):
    s.seg((0.22, 0.5), (0.82, 0.5), 0.07)
    s.line([(0.50, 0.20), (0.20, 0.5), (0.50, 0.80)], 0.07)


def next_(s):
    s.line([(0.36, 0.16), (0.70, 0.5), (0.36, 0.84)], 0.09)


def previous(s):
    s.line([(0.64, 0.16), (0.30, 0.5), (0.64, 0.84)], 0.09)


def lock(s):
    s.rrect(0.20, 0.44, 0.80, 0.90, 0.07)
    s.arc((0.5, 0.44), 0.20, 0, 180, 0.09)
    s.disc((0.5, 0.62), 0.07, hole=True)
    s.seg((0.5, 0.62), (0.5, 0.78), 0.035, hole=True)


def star(s):
    pts = []
    for i in range(10):
        r = 0.42 if i % 2 == 0 else 0.18
        a = math.radians(90 + i * 36)
        pts.append((0.5 + r * math.cos(a), 0.54 - r * math.sin(a)))
    s.poly(pts)


def share(s):
    a, b, c = (0.72, 0.22), (0.26, 0.50), (0.72, 0.78)
    s.seg(a, b, 0.04)
    s.seg(b, c, 0.04)
    for p in (a, b, c):
        s.disc(p, 0.12)


def games(s):
    for x, y in ((0.14, 0.14), (0.54, 0.14), (0.14, 0.54), (0.54, 0.54)):
        s.rrect(x, y, x + 0.32, y + 0.32, 0.07)


def privacy(s):
    s.poly([(0.5, 0.08), (0.84, 0.22), (0.80, 0.56), (0.5, 0.92), (0.20, 0.56), (0.16, 0.22)])
    s.line([(0.34, 0.50), (0.46, 0.62), (0.68, 0.38)], 0.05, hole=True)


def exit_(s):
    s.line([(0.52, 0.26), (0.52, 0.12), (0.14, 0.12), (0.14, 0.88), (0.52, 0.88), (0.52, 0.74)], 0.05)
    s.seg((0.34, 0.5), (0.86, 0.5), 0.055)
    s.line([(0.68, 0.32), (0.86, 0.5), (0.68, 0.68)], 0.055)


def restart(s):
    s.arc((0.5, 0.52), 0.30, 110, 400, 0.09, steps=32)
    s.poly([(0.36, 0.06), (0.52, 0.22), (0.32, 0.34)])


def home(s):
    s.poly([(0.5, 0.10), (0.90, 0.48), (0.78, 0.48), (0.78, 0.88), (0.22, 0.88), (0.22, 0.48), (0.10, 0.48)])
    s.rrect(0.42, 0.60, 0.58, 0.90, 0.03, hole=True)


def zoom(s, sign):
    s.ring((0.42, 0.42), 0.24, 0.08)
    s.seg((0.60, 0.60), (0.86, 0.86), 0.07)
    s.seg((0.30, 0.42), (0.54, 0.42), 0.04)
    if sign > 0:
        s.seg((0.42, 0.30), (0.42, 0.54), 0.04)


def steer(s, sign):
    """A bold arrow the way the car will turn: a wide head on a short shaft."""
    def x(v):
        return v if sign > 0 else 1 - v
    s.poly([(x(0.50), 0.14), (x(0.90), 0.50), (x(0.50), 0.86)])
    s.rrect(min(x(0.12), x(0.56)), 0.38, max(x(0.12), x(0.56)), 0.62, 0.05)


def pedal(s):
    """The pedal a driver's foot knows: a tall plate with grip ridges, the shape of the gas and brake buttons."""
    s.rrect(0.16, 0.04, 0.84, 0.96, 0.14)
    for y in (0.22, 0.38, 0.54, 0.70):
        s.rrect(0.28, y, 0.72, y + 0.06, 0.03, hole=True)


def gas(s):
    for y in (0.16, 0.42):
        s.line([(0.20, y + 0.32), (0.50, y), (0.80, y + 0.32)], 0.085)


def brake(s):
    s.ring((0.5, 0.5), 0.26, 0.07)
    s.arc((0.5, 0.5), 0.42, 125, 235, 0.055, steps=12)
    s.arc((0.5, 0.5), 0.42, -55, 55, 0.055, steps=12)
    s.seg((0.5, 0.36), (0.5, 0.54), 0.05)
    s.disc((0.5, 0.65), 0.05)


def handbrake(s):
    s.ring((0.5, 0.5), 0.36, 0.07)
    s.seg((0.42, 0.30), (0.42, 0.72), 0.06)
    s.arc((0.50, 0.41), 0.11, -90, 90, 0.06, steps=12)
    s.seg((0.42, 0.30), (0.50, 0.30), 0.06)
    s.seg((0.42, 0.52), (0.50, 0.52), 0.06)


def tap(s):
    """A finger pressing, with the ripple of the press: "press the button beside you"."""
    s.arc((0.40, 0.30), 0.16, 20, 160, 0.04, steps=12)
    s.arc((0.40, 0.30), 0.28, 30, 150, 0.04, steps=12)
    s.rrect(0.33, 0.26, 0.47, 0.66, 0.07)
    s.rrect(0.33, 0.52, 0.78, 0.94, 0.14)
    for x in (0.53, 0.66):
        s.rrect(x - 0.06, 0.46, x + 0.07, 0.66, 0.06)


def get_out(s):
    """An open car door and an arrow leaving it."""
    s.line([(0.46, 0.12), (0.12, 0.12), (0.12, 0.88), (0.46, 0.88)], 0.055)
    s.poly([(0.12, 0.12), (0.40, 0.24), (0.40, 0.96), (0.12, 0.88)])
    s.seg((0.48, 0.5), (0.86, 0.5), 0.06)
    s.line([(0.70, 0.32), (0.88, 0.5), (0.70, 0.68)], 0.06)


# name -> painter; each icon is one white shape with a soft shadow under it.
ICONS = {
    "punch": punch, "kick": kick, "jump": jump, "crouch": crouch, "boost": boost, "rope": rope,
    "tornado": tornado, "flight": flight, "bike": bike, "pause": pause, "plus": plus,
    "minus": minus, "close": close, "settings": settings, "music": music, "effects": effects, "play": play,
    "back": back, "next": next_, "previous": previous, "lock": lock, "star": star, "share": share,
    "games": games, "privacy": privacy, "exit": exit_, "restart": restart, "home": home,
    "zoom-in": lambda s: zoom(s, 1), "zoom-out": lambda s: zoom(s, -1),
    "steer-left": lambda s: steer(s, -1), "steer-right": lambda s: steer(s, 1), "pedal": pedal, "gas": gas,
    "brake": brake, "handbrake": handbrake, "tap": tap, "get-out": get_out,
}
# Icons of more than one shape: name -> painters in drawing order.
MULTI = {"car": (car, car_wheels)}
