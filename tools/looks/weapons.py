"""The hand weapons 00-39 (swords and knives): each a blade, a guard and a grip of its own, drawn in the
hand's frame (the grip at the origin, the blade along -x, its edge towards +y), a template that hangs it
on the hero's hand, and a picture for the screens."""

import math

import compose
import shapes as sh
from shapes import OUTLINE, box, circle, ellipse, line, poly

GAME = "Assets/KestGame/Resources/Game/"
STEEL, STEEL_SHADE, GLINT = "#E8EEF2", "#AAB7C4", "#FFFFFF"
GOLD, GOLD_SHADE = "#FFD166", "#D9A441"
WOOD, WOOD_SHADE = "#A0673A", "#7A4A26"

# Knives get a larger root with a smaller blade: the hero shrinks a weapon effect to 0.4 on a knife, and
# the root's scale gives most of that back so an effect still covers the blade.
KNIFE_ROOT = 2.0


def edge_line(points):
    return line(points, GLINT, 1.5, name="edge")


# [SECTION] Hilts

def grip(length=8, color="#7A2E2E", wrap=None, pommel="knob", pommel_color=None, width=5):
    s = [box((length / 2, 0), (length, width), color, OUTLINE, 2, radius=2, name="grip")]
    if wrap:
        for x in range(2, int(length) - 1, 3):
            s.append(line([(x, -width / 2 + 0.8), (x + 1.5, width / 2 - 0.8)], wrap, 1.2, name="wrap"))
    pc = pommel_color or GOLD
    if pommel == "knob":
        s.append(circle((length + 1.5, 0), 2.6, pc, OUTLINE, 1.5, name="pommel"))
    elif pommel == "ring":
        s.append(sh.arc((length + 3.5, 0), 3.2, 0, 360, pc, 2, caps=False, name="ring"))
        s.append(sh.arc((length + 3.5, 0), 4.4, 0, 360, OUTLINE, 0.8, caps=False, name="ring edge"))
    elif pommel == "gem":
        s.append(poly([(length, 0), (length + 3, 3), (length + 6, 0), (length + 3, -3)], pc, OUTLINE, 1.5,
                      name="gem"))
    elif pommel == "tassel":
        s += [circle((length + 1.2, 0), 1.8, pc, OUTLINE, 1, name="knot"),
              line([(length + 2, 0), (length + 9, -3)], pc, 1.6, name="tassel"),
              line([(length + 2, 0), (length + 8, 1)], pc, 1.6, name="tassel")]
    elif pommel == "cap":
        s.append(box((length + 1, 0), (3, width + 1), pc, OUTLINE, 1.5, radius=1, name="cap"))
    return s


def guard(kind="bar", color=GOLD, size=13, x=-1.5):
    if kind == "bar":
        return [box((x, 0), (3.5, size), color, OUTLINE, 2, radius=1.5, name="guard")]
    if kind == "tsuba":
        return [ellipse((x, 0), (3.5, size * 0.8), color, OUTLINE, 2, name="tsuba")]
    if kind == "cross":
        return [box((x, 0), (3.5, size), color, OUTLINE, 2, radius=1.5, name="guard"),
                circle((x, size / 2), 2, color, OUTLINE, 1.2, name="guard end"),
                circle((x, -size / 2), 2, color, OUTLINE, 1.2, name="guard end")]
    if kind == "wings":
        return [poly([(x + 2, 1), (x - 1, size / 2 + 4), (x - 4, size / 2), (x - 2, 0), (x - 4, -size / 2),
                      (x - 1, -size / 2 - 4), (x + 2, -1)], color, OUTLINE, 2, name="wings")]
    if kind == "crescent":
        return [poly([(x + 2, size / 2 + 2), (x - 3, size / 2 - 1), (x - 2, 0), (x - 3, -size / 2 + 1),
                      (x + 2, -size / 2 - 2), (x, 0)], color, OUTLINE, 2, name="guard")]
    if kind == "swept":
        return [box((x, 0), (3, size * 0.7), color, OUTLINE, 1.5, radius=1, name="guard"),
                sh.arc((x + 5, 0), 5.5, 100, 260, color, 2, name="knuckle bow"),
                sh.arc((x + 5, 0), 5.5, 100, 260, OUTLINE, 0.6, caps=False, name="bow edge")]
    if kind == "disc":
        return [circle((x, 0), size / 2.2, color, OUTLINE, 2, name="guard"),
                circle((x, 0), size / 6, sh.shade(color), name="guard hole")]
    return []


# [SECTION] Blades (profiles from the guard at x = -3 to the tip)

def straight(length, width, tip=6, color=STEEL, name="blade", edge=True):
    w = width / 2
    s = [poly([(-3, w), (-length + tip, w), (-length, 0), (-length + tip, -w), (-3, -w)], color, OUTLINE, 2.5,
              name=name)]
    if edge:
        s.append(edge_line([(-5, w * 0.35), (-length + tip + 1, w * 0.35)]))
    return s


def curved(length, width, bend, color=STEEL, tip_width=None, name="blade"):
    """A blade that bends towards its edge (+y) by `bend` at the tip."""
    n = 8
    top, bottom = [], []
    tw = tip_width if tip_width is not None else width
    for i in range(n + 1):
        t = i / n
        x = -3 - (length - 3) * t
        y = bend * t * t
        w = (width + (tw - width) * t) / 2
        top.append((x, y + w))
        bottom.append((x, y - w))
    tipx, tipy = -length - 3, bend * 1.1 + tw * 0.2
    pts = top + [(tipx, tipy)] + bottom[::-1]
    spine = [(p[0], p[1] - 0.2) for p in top[1:-1]]
    return [poly(pts, color, OUTLINE, 2.5, name=name),
            line([(x, y - (width / 2) * 0.2) for x, y in spine[::2]], GLINT, 1.4, name="edge")]


def wavy(length, width, waves, amp, color=STEEL, name="blade"):
    n = waves * 8
    top, bottom = [], []
    for i in range(n + 1):
        t = i / n
        x = -3 - (length - 8) * t
        off = amp * math.sin(t * waves * 2 * math.pi)
        w = width / 2 * (1 - 0.25 * t)
        top.append((x, off + w))
        bottom.append((x, off - w))
    pts = top + [(-length, 0)] + bottom[::-1]
    return [poly(pts, color, OUTLINE, 2.5, name=name),
            line([(x, y - width * 0.3) for x, y in top[1:-1:2]], GLINT, 1.2, name="edge")]


def serrated(length, width, teeth, color=STEEL, tooth=3, name="blade"):
    w = width / 2
    pts = [(-3, w)]
    step = (length - 10) / teeth
    for i in range(teeth):
        x = -3 - i * step
        pts += [(x - step * 0.5, w + tooth), (x - step, w)]
    pts += [(-length, -w * 0.2), (-length + 8, -w), (-3, -w)]
    return [poly(pts, color, OUTLINE, 2.5, name=name), edge_line([(-5, 0), (-length + 9, -w * 0.3)])]


def leaf(length, width, color=STEEL, name="blade"):
    pts = []
    for i in range(9):
        t = i / 8
        pts.append((-3 - (length - 3) * t, width / 2 * math.sin(math.pi * min(1, t * 1.1 + 0.12)) + 0.5))
    pts += [(x, -y + 1) for x, y in pts[::-1]]
    return [poly(pts, color, OUTLINE, 2.5, name=name), line([(-4, 0.5), (-length + 4, 0.5)], sh.shade(color, 0.2),
                                                             1.4, name="rib")]


def polys(points, color, name="blade"):
    return [poly(points, color, OUTLINE, 2.5, name=name)]


# [SECTION] The weapons

def W(name, blade, hilt, extras=()):
    return dict(name=name, blade=blade, hilt=hilt, extras=list(extras))


def weapons():
    return [
        W("Ninja Blade", straight(38, 6, 6), guard("bar", GOLD, 13) + grip(8, "#7A2E2E")),
        W("Katana", curved(48, 5.5, 4), guard("tsuba", "#2B2140", 11) + grip(13, "#1E1B2E", "#E8EEF2", "cap",
                                                                                "#C9D3DD")),
        W("Broadsword", straight(44, 11, 9), guard("cross", GOLD, 18) + grip(9, "#5C3D2E", None, "knob"),
          [line([(-6, 0), (-34, 0)], STEEL_SHADE, 2, name="fuller")]),
        W("Kunai", polys([(-3, 1.5), (-10, 6), (-26, 0), (-10, -6), (-3, -1.5)], "#6C7A89"),
          grip(9, "#1E1B2E", "#E63946", "ring", "#6C7A89", 4), [line([(-8, 0), (-22, 0)], "#AAB7C4", 1.5)]),
        W("Scimitar", curved(44, 7, 9, tip_width=12), guard("crescent", GOLD, 12) + grip(8, "#8C1C13", None, "knob")),
        W("Cleaver", polys([(-3, 7), (-40, 8), (-42, -6), (-3, -5)], STEEL),
          grip(9, WOOD, None, "cap", STEEL_SHADE),
          [circle((-36, 4), 2.2, "#1E1B2E", name="hole"), edge_line([(-6, 5), (-38, 6)])]),
        W("Flamberge", wavy(50, 9, 3, 1.6), guard("cross", "#C9D3DD", 16) + grip(10, "#3A3142", None, "gem", "#E63946")),
        W("Tanto", straight(28, 6, 9), guard("tsuba", "#FFD166", 9) + grip(9, "#1E1B2E", "#FFFFFF", "cap", GOLD)),
        W("Jade Dao", curved(42, 9, 5, color="#7BD389", tip_width=13), guard("disc", GOLD, 12) +
          grip(9, "#2E7D32", None, "tassel", "#E63946")),
        W("Rapier", straight(52, 3.5, 5), guard("swept", GOLD, 11) + grip(8, "#5C3D2E", GOLD, "knob")),
        W("Saw Blade", serrated(42, 9, 6), guard("bar", "#E63946", 13) + grip(9, "#1E1B2E", None, "cap", "#E63946")),
        W("Karambit", curved(24, 6, 9, color="#AAB7C4", tip_width=3), grip(9, "#1E1B2E", None, "ring", "#AAB7C4", 5)),
        W("Buster Sword", straight(56, 15, 10, color="#C9D3DD"), guard("bar", "#6C7A89", 21) +
          grip(12, "#3A3142", "#6C7A89", "knob", "#6C7A89"),
          [circle((-12, 0), 2.6, "#6C7A89", OUTLINE, 1.5), circle((-19, 0), 2.6, "#6C7A89", OUTLINE, 1.5)]),
        W("Crystal Sword", polys([(-3, 4), (-16, 8), (-44, 3), (-52, 0), (-44, -3), (-16, -8), (-3, -4)], "#A8DADC"),
          guard("wings", "#457B9D", 12) + grip(9, "#1D3557", None, "gem", "#A8DADC"),
          [line([(-6, 0), (-46, 0)], "#FFFFFF", 1.5), line([(-16, 6), (-26, 0)], "#74B3C2", 1.2),
           line([(-16, -6), (-30, 0)], "#74B3C2", 1.2)]),
        W("Bone Sword", polys([(-3, 4), (-12, 7), (-16, 4), (-24, 8), (-28, 4), (-38, 7), (-46, 0), (-30, -3),
                               (-20, -5), (-8, -4), (-3, -3)], "#F1E3C6"),
          grip(9, "#6B4226", None, "knob", "#F1E3C6"),
          [line([(-6, 1), (-38, 2)], "#D4C4A0", 1.5, name="crack")]),
        W("Dagger", straight(30, 7, 8, color=STEEL), guard("cross", GOLD, 13) + grip(7, "#6A4C93", None, "gem", GOLD),
          [line([(-5, 0), (-24, 0)], STEEL_SHADE, 1.5)]),
        W("Naginata", curved(30, 8, 6, tip_width=10), grip(30, "#8C1C13", None, "cap", GOLD, 4) +
          guard("tsuba", GOLD, 9)),
        W("Battle Axe", polys([(-3, 2), (-36, 2), (-36, -2), (-3, -2)], WOOD),
          grip(9, WOOD_SHADE, None, "cap", STEEL_SHADE),
          [poly([(-25, 2), (-22, 10), (-24, 17), (-31, 19), (-38, 17), (-40, 10), (-37, 2)], STEEL, OUTLINE, 2.5,
                name="axe head"),
           poly([(-28, -2), (-31, -9), (-34, -2)], STEEL, OUTLINE, 2, name="back spike"),
           line([(-25, 15), (-31, 17), (-37, 15)], GLINT, 1.4, name="edge")]),
        W("War Hammer", polys([(-3, 2), (-34, 2), (-34, -2), (-3, -2)], WOOD), grip(9, "#5C3D2E", None, "cap", STEEL_SHADE),
          [box((-34, 2), (14, 22), "#6C7A89", OUTLINE, 2.5, radius=3, name="hammer head"),
           box((-34, 2), (14, 5), "#AAB7C4", name="band"), poly([(-34, 13), (-30, 20), (-38, 20)], "#6C7A89",
                                                                    OUTLINE, 2, name="spike")]),
        W("Sai", polys([(-3, 1.5), (-34, 1), (-36, 0), (-34, -1), (-3, -1.5)], "#C9D3DD"),
          grip(8, "#1E1B2E", "#E63946", "knob", "#C9D3DD", 4),
          [poly([(-2, 1), (-2, 9), (-12, 11), (-6, 8), (-5, 1)], "#C9D3DD", OUTLINE, 2, name="prong"),
           poly([(-2, -1), (-2, -9), (-12, -11), (-6, -8), (-5, -1)], "#C9D3DD", OUTLINE, 2, name="prong")]),
        W("Scythe", polys([(-3, 2), (-36, 2), (-36, -2), (-3, -2)], WOOD_SHADE),
          grip(6, "#1E1B2E", None, "cap", "#9B5DE5"),
          [poly([(-34, 2), (-30, 14), (-20, 22), (-6, 24), (-16, 18), (-26, 10), (-31, 2)], "#C9D3DD", OUTLINE, 2.5,
                name="scythe blade"), line([(-31, 10), (-22, 18), (-12, 21)], GLINT, 1.4, name="edge")]),
        W("Flame Sword", polys([(-3, 4), (-10, 7), (-14, 4), (-22, 8), (-26, 4), (-34, 7), (-38, 3), (-48, 0),
                                (-38, -4), (-22, -5), (-3, -4)], "#FF9F1C"),
          guard("crescent", "#E63946", 13) + grip(9, "#3A1420", None, "gem", "#E63946"),
          [poly([(-6, 1), (-16, 3), (-30, 2), (-40, 0), (-26, -1), (-8, -1)], "#FFD166", name="core")]),
        W("Storm Blade", polys([(-3, 4), (-14, 4), (-18, 8), (-28, 3), (-32, 7), (-46, 0), (-34, -2), (-30, -6),
                                (-18, -2), (-14, -5), (-3, -4)], "#FFE45E"),
          guard("wings", "#12756F", 12) + grip(9, "#0B4A46", "#FFE45E", "knob", "#FFE45E"),
          [line([(-6, 0), (-16, 1), (-22, -1), (-30, 2), (-40, 0)], "#FFFFFF", 1.4, name="spark")]),
        W("Kris", wavy(30, 7, 3, 1.2, color="#AAB7C4"), guard("crescent", GOLD, 10) +
          grip(8, WOOD_SHADE, None, "knob", GOLD)),
        W("Leaf Blade", leaf(44, 12, color="#D9A441"), guard("bar", "#2E7D32", 11) + grip(9, "#2E7D32", "#7BD389",
                                                                                       "knob", "#D9A441")),
        W("Obsidian Edge", polys([(-3, 4), (-12, 9), (-20, 5), (-30, 9), (-40, 4), (-50, 0), (-38, -3), (-26, -7),
                                  (-14, -4), (-3, -4)], "#3A3142"),
          guard("bar", "#9B5DE5", 13) + grip(9, "#1E1B2E", None, "gem", "#9B5DE5"),
          [line([(-8, 2), (-20, 4), (-32, 3), (-44, 0)], "#6A5D7B", 1.5, name="sheen")]),
        W("Golden Sword", straight(44, 9, 8, color=GOLD), guard("wings", GOLD_SHADE, 15) +
          grip(9, "#8C1C13", GOLD, "gem", "#E63946"),
          [circle((-8, 0), 2.6, "#E63946", OUTLINE, 1.2, name="gem"), line([(-12, 0), (-34, 0)], GOLD_SHADE, 1.6)]),
        W("Butcher Knife", polys([(-3, 5), (-30, 6), (-34, 2), (-34, -4), (-3, -4)], STEEL),
          grip(9, "#1E1B2E", None, "cap", STEEL_SHADE), [edge_line([(-5, 3), (-30, 3)])]),
        W("Bokken", curved(46, 6, 3, color=WOOD, tip_width=6), guard("tsuba", "#1E1B2E", 9) +
          grip(12, WOOD_SHADE, None, "cap", WOOD_SHADE)),
        W("Shark Tooth", polys([(-3, 5), (-44, 4), (-50, 0), (-44, -4), (-3, -5)], "#457B9D"),
          guard("bar", "#1D3557", 12) + grip(9, "#1D3557", "#A8DADC", "knob", "#A8DADC"),
          [poly([(-8 - 7 * i, 5), (-11 - 7 * i, 10), (-14 - 7 * i, 5)], "#FFFFFF", OUTLINE, 1.5, name="tooth")
           for i in range(5)]),
        W("Candy Cane", polys([(-3, 3), (-38, 3), (-38, -3), (-3, -3)], "#FFFFFF"),
          grip(8, "#E63946", None, "knob", "#E63946"),
          [sh.arc((-42, 3), 6, 90, 270, "#FFFFFF", 6, caps=True, name="hook"),
           sh.arc((-42, 3), 6, 90, 270, OUTLINE, 1.2, caps=False, name="hook edge")] +
          [line([(-6 - 7 * i, -3), (-10 - 7 * i, 3)], "#E63946", 2.5, caps=False, name="stripe") for i in range(5)]),
        W("Bowie Knife", polys([(-3, 5), (-24, 5), (-34, 0), (-28, -2), (-30, -4), (-3, -4)], STEEL),
          guard("bar", "#C9D3DD", 12) + grip(8, WOOD, None, "cap", "#C9D3DD"), [edge_line([(-5, 3), (-24, 3)])]),
        W("Swordfish", polys([(-3, 7), (-16, 8), (-22, 5), (-54, 1), (-22, -2), (-16, -6), (-3, -6)], "#4CC9F0"),
          grip(8, "#1D3557", None, "cap", "#4CC9F0"),
          [circle((-14, 3), 1.6, OUTLINE, name="eye"), poly([(-8, 7), (-12, 13), (-16, 8)], "#4CC9F0", OUTLINE, 1.5,
                                                            name="fin")]),
        W("Bamboo Sword", polys([(-3, 3), (-44, 3), (-46, 0), (-44, -3), (-3, -3)], "#7BC950"),
          grip(10, "#4E9A2D", None, "cap", "#4E9A2D"),
          [line([(-12 - 10 * i, 3), (-12 - 10 * i, -3)], "#4E9A2D", 2, caps=False, name="node") for i in range(3)] +
          [poly([(-20, 3), (-24, 10), (-28, 4)], "#7BC950", OUTLINE, 1.5, name="leaf")]),
        W("Demon Blade", curved(46, 9, -5, color="#6A3FA8", tip_width=5), guard("wings", "#E63946", 14) +
          grip(9, "#1E1B2E", None, "gem", "#E63946"),
          [ellipse((-10, -0.2), (7, 4), "#FFD166", OUTLINE, 1.2, name="eye"), circle((-10, -0.2), 1.2, OUTLINE)]),
        W("Crystal Shiv", polys([(-3, 3), (-14, 6), (-28, 0), (-14, -4), (-3, -3)], "#BDE0FE"),
          grip(8, "#457B9D", None, "gem", "#BDE0FE", 4), [line([(-6, 1), (-24, 0)], "#FFFFFF", 1.3)]),
        W("Holy Sword", straight(50, 9, 9, color="#FFFFFF"), guard("wings", GOLD, 18) +
          grip(10, "#4CC9F0", GOLD, "gem", GOLD),
          [line([(-8, 0), (-40, 0)], "#BDE0FE", 2, name="fuller"), circle((-4, 0), 2.4, "#4CC9F0", OUTLINE, 1.2)]),
        W("Twin Blade", straight(36, 6, 7), grip(14, "#3A3142", "#E63946", None, None, 5) + guard("bar", GOLD, 11) +
          [sh.transform(s, (14, 0), 0, 1, True) for s in straight(30, 6, 7)] + guard("bar", GOLD, 11, 15.5)),
        W("Moon Sickle", curved(34, 7, 14, color="#DDE3F0", tip_width=2), guard("disc", "#6A4C93", 10) +
          grip(9, "#3A2F6B", None, "gem", "#4CC9F0")),
        W("Royal Dagger", straight(30, 8, 9, color=GOLD), guard("crescent", GOLD_SHADE, 12) +
          grip(8, "#6A4C93", GOLD, "gem", "#4CC9F0"), [circle((-8, 0), 2, "#4CC9F0", OUTLINE, 1)]),
    ]


def drawing(w):
    """The weapon's shapes, back to front: blade, extras, then the hilt over the blade's root."""
    return w["blade"] + w["extras"] + w["hilt"]


def write(writer, table):
    rows = table["SkinStructs"]
    for i, w in enumerate(weapons()):
        row = rows[i]
        assert row["weaponPath"].endswith("Weapon_%02d.prefab" % i), row
        knife = row["type"] == "knife"
        folder = GAME + "Weapon/Weapon_%02d/" % i
        spr = sh.sprite("blade", drawing(w), (0, 0))
        writer.json(folder + "blade.sprite", spr)
        blade = {"name": "Blade",
                 "components": [{"type": "SpriteRenderer", "sprite": folder + "blade.sprite", "sortingOrder": 37}]}
        root = {"name": "Weapon_%02d" % i, "children": [blade]}
        if knife:
            root["scale"] = [KNIFE_ROOT, KNIFE_ROOT, KNIFE_ROOT]
            blade["scale"] = [1 / KNIFE_ROOT] * 3
        writer.json(row["weaponPath"], root)
        picture = compose.turned(drawing(w), -135)
        writer.json(row["UIImg"], compose.fitted(row["key"], picture, (180, 180), 10 if not knife else 30))
