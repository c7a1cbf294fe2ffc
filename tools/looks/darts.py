"""The second-hand weapons: the darts 41-44 of the dart mode and the teleport knives 45-47. Row 40, the
default dart, is the dart mode's own drawing and is left as it is.

A dart's picture is also what flies: the dart mode puts the row's picture on the thrown dart, so it is
drawn centred, the size of the dart in the world (0.4 units), like the default dart's. Its template
holds a smaller copy for the hand. A teleport knife is drawn in the hand's frame (the grip at the
origin, the blade along -x) on a child that can spin about the knife's middle when thrown."""

import math

import shapes as sh
from shapes import OUTLINE, circle, line, poly

GAME = "Assets/KestGame/Resources/Game/"
DART_PX = 80  # the picture: 80 pixels at 200 per unit, 0.4 units across, as the default dart's
DART_PPU = 200


def star(points, outer, inner, turn=0.0, center=(0, 0)):
    out = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + 90 + i * 180 / points)
        out.append((center[0] + r * math.cos(a), center[1] + r * math.sin(a)))
    return out


def facets(points, outer, inner, color, turn=0.0):
    """The shaded half of every point of a star (light from the upper left)."""
    s = []
    for i in range(points):
        a = math.radians(turn + 90 + i * 360 / points)
        b = math.radians(turn + 90 + i * 360 / points + 180 / points)
        tip = (outer * math.cos(a), outer * math.sin(a))
        side = (inner * math.cos(b), inner * math.sin(b))
        s.append(poly([(0, 0), tip, side], color, name="facet"))
    return s


# [SECTION] The darts, drawn about their centre in a box of 80 x 80

def hexa_star():
    """Six slim points of bright steel round a gold hub."""
    return ([poly(star(6, 38, 13), "#E8EEF2", OUTLINE, 3, name="points")] + facets(6, 38, 13, "#AAB7C4") +
            [circle((0, 0), 11, "#FFD166", OUTLINE, 3, name="hub"), circle((0, 0), 4.5, OUTLINE, name="hole"),
             line([(-3, 30), (-1.5, 16)], "#FFFFFF", 2, name="glint")])


def buzz_saw():
    """A round saw: a teal disc with twelve hooked teeth and three cut-outs."""
    teeth = []
    for i in range(12):
        a = math.radians(i * 30)
        b = math.radians(i * 30 + 22)
        c = math.radians(i * 30 + 30)
        teeth += [(30 * math.cos(a), 30 * math.sin(a)), (38 * math.cos(b), 38 * math.sin(b)),
                  (30 * math.cos(c), 30 * math.sin(c))]
    s = [poly(teeth, "#C9D3DD", OUTLINE, 3, name="teeth"),
         circle((0, 0), 29, "#2A9D8F", OUTLINE, 3, name="disc"),
         circle((0, 0), 22, "#21867A", name="disc shade")]
    for i in range(3):
        a = math.radians(90 + i * 120)
        s.append(circle((13 * math.cos(a), 13 * math.sin(a)), 5.5, OUTLINE, name="cut-out"))
    s += [circle((0, 0), 7, "#E9F5F2", OUTLINE, 2.5, name="hub"),
          sh.arc((0, 0), 25, 110, 160, "#8FD6CB", 3, name="glint")]
    return s


def tri_blade():
    """Three hooked crimson blades swirling round a black hub."""
    s = []
    for i in range(3):
        blade = [(0, 8), (10, 14), (22, 24), (30, 38), (18, 34), (4, 24), (-6, 10)]
        s.append(sh.transform(poly(blade, "#E63946", OUTLINE, 3, name="blade"), (0, 0), i * 120 - 40))
        edge = [(4, 14), (14, 22), (24, 32)]
        s.append(sh.transform(line(edge, "#FF8FA3", 2, name="edge"), (0, 0), i * 120 - 40))
    s += [circle((0, 0), 13, "#1E1B2E", "#3A3142", 3, name="hub"), circle((0, 0), 5, "#FFD166", name="gem")]
    return s


def lotus():
    """Eight points, long and short by turns, jade with a gold flower at the heart."""
    return ([poly(star(4, 38, 9), "#7BD389", OUTLINE, 3, name="long points")] + facets(4, 38, 9, "#4E9A5F") +
            [poly(star(4, 26, 8, 45), "#FFD166", OUTLINE, 2.5, name="short points")] +
            facets(4, 26, 8, "#D9A441", 45) +
            [circle((0, 0), 8, "#2E7D32", OUTLINE, 2.5, name="heart"), circle((0, 0), 3, "#E9F5F2", name="pearl")])


DARTS = {41: hexa_star, 42: buzz_saw, 43: tri_blade, 44: lotus}


# [SECTION] The teleport knives, in the hand's frame (grip at the origin, blade along -x)

def blink_kunai():
    """A dark kunai with a violet wrap and a ring that glows where she will appear."""
    return [poly([(-4, 1.5), (-12, 6.5), (-34, 0), (-12, -6.5), (-4, -1.5)], "#3A3142", OUTLINE, 2.5,
                 name="blade"),
            poly([(-10, 0), (-12, 5), (-30, 0)], "#6A5D7B", name="blade light"),
            line([(-8, 0), (-28, 0)], "#C77DFF", 1.4, name="edge"),
            sh.box((3, 0), (10, 4), "#1E1B2E", OUTLINE, 2, radius=1.5, name="grip")] + \
           [line([(x, -1.6), (x + 1.5, 1.6)], "#9B5DE5", 1.2, name="wrap") for x in (0, 3, 6)] + \
           [sh.arc((12, 0), 3.6, 0, 360, "#9B5DE5", 2.2, caps=False, name="ring"),
            sh.arc((12, 0), 3.6, 0, 360, "#E0AAFF", 0.8, caps=False, name="ring glow")]


def phase_dagger():
    """A double-edged crystal dagger, cyan, with a split guard and a gem pommel."""
    return [poly([(-3, 3.5), (-14, 5.5), (-30, 2), (-36, 0), (-30, -2), (-14, -5.5), (-3, -3.5)], "#A8DADC",
                 OUTLINE, 2.5, name="blade"),
            poly([(-3, 0), (-14, 5), (-30, 1.5), (-36, 0)], "#DDF3F4", name="blade light"),
            line([(-5, 0), (-32, 0)], "#4CC9F0", 1.3, name="core"),
            poly([(-1, 1), (-4, 8), (-6, 7), (-4, 1)], "#457B9D", OUTLINE, 1.8, name="guard"),
            poly([(-1, -1), (-4, -8), (-6, -7), (-4, -1)], "#457B9D", OUTLINE, 1.8, name="guard"),
            sh.box((3.5, 0), (9, 4), "#1D3557", OUTLINE, 2, radius=1.5, name="grip"),
            poly([(8, 0), (11, 3), (14, 0), (11, -3)], "#4CC9F0", OUTLINE, 1.5, name="gem")]


def ember_fang():
    """A curved fang of dark iron with a molten orange edge and a bone grip."""
    top = [(-3 - 30 * t, 4 + 9 * t * t) for t in (0, 0.25, 0.5, 0.75, 1)]
    bottom = [(-3 - 26 * t, -3.5 + 8 * t * t) for t in (0, 0.25, 0.5, 0.75, 1)]
    return [poly(top + [(-35, 14)] + bottom[::-1], "#3A1420", OUTLINE, 2.5, name="blade"),
            line([(x, y - 1.2) for x, y in top[1:]] + [(-34, 12.5)], "#FF9F1C", 1.8, name="molten edge"),
            line([(x, y + 1.2) for x, y in bottom[1:4]], "#E63946", 1.2, name="glow"),
            sh.box((-1.5, 0), (3, 10), "#6B4226", OUTLINE, 1.8, radius=1, name="guard"),
            sh.box((4, 0), (9, 4.5), "#F1E3C6", OUTLINE, 2, radius=2, name="grip"),
            circle((10, 0), 2.4, "#FF9F1C", OUTLINE, 1.3, name="pommel")]


KNIVES = {45: blink_kunai, 46: phase_dagger, 47: ember_fang}


# [SECTION] Files

def scaled(drawn, k, offset=(0, 0)):
    return [sh.transform(s, offset, 0, k) for s in drawn]


def write_dart(writer, i, row, drawn):
    folder = GAME + "Weapon_FB/Weapon_%02d/" % i
    half = DART_PX / 2
    picture = sh.sprite_in_box(row["key"], scaled(drawn, 1, (half, half)), (DART_PX, DART_PX), ppu=DART_PPU)
    writer.json(row["UIImg"], picture)
    # The hand's copy: the same size in the world at 100 pixels per unit.
    hand = sh.sprite_in_box("dart", scaled(drawn, 0.5, (half / 2, half / 2)), (DART_PX // 2, DART_PX // 2))
    writer.json(folder + "dart.sprite", hand)
    writer.json(row["weaponPath"], {"name": "Weapon_%02d" % i, "children": [
        {"name": "Dart", "components": [
            {"type": "SpriteRenderer", "sprite": folder + "dart.sprite", "sortingOrder": 38}]}]})


def write_knife(writer, i, row, drawn):
    folder = GAME + "Weapon_YWD/Weapon_%02d/" % i
    x0, y0, x1, y1 = sh.bounds(drawn)
    middle = ((x0 + x1) / 2, (y0 + y1) / 2)
    writer.json(folder + "knife.sprite", sh.sprite("knife", drawn, middle))
    # Held still in the hand; a thrown knife turns its spin on.
    spin = {"name": "Spin", "position": [round(middle[0] / 100, 4), round(middle[1] / 100, 4), 0],
            "components": [{"type": "SpriteRenderer", "sprite": folder + "knife.sprite", "sortingOrder": 38},
                           {"type": "RotaSelf", "enabled": False, "direction": [0, 0, -1], "speed": 900}]}
    writer.json(row["weaponPath"], {"name": "Weapon_%02d" % i, "children": [spin]})
    # The picture: turned point-up-left as the hand weapons' are, at the knife's own size in the world.
    turned = [sh.transform(s, (-middle[0], -middle[1])) for s in drawn]
    turned = [sh.transform(s, (0, 0), -135) for s in turned]
    size = 180
    bx0, by0, bx1, by1 = sh.bounds(turned)
    k = (size - 20) / max(bx1 - bx0, by1 - by0)
    cx, cy = (bx0 + bx1) / 2, (by0 + by1) / 2
    out = [sh.transform(sh.transform(s, (-cx, -cy)), (size / 2, size / 2), 0, k) for s in turned]
    writer.json(row["UIImg"], sh.sprite_in_box(row["key"], out, (size, size), ppu=round(100 * k, 2)))


def write(writer, table):
    rows = table["SkinStructs"]
    for i, draw in DARTS.items():
        assert rows[i]["type"] == "FB" and rows[i]["weaponPath"].endswith("Weapon_%02d.prefab" % i), rows[i]
        write_dart(writer, i, rows[i], draw())
    for i, draw in KNIVES.items():
        assert rows[i]["type"] == "YWD" and rows[i]["weaponPath"].endswith("Weapon_%02d.prefab" % i), rows[i]
        write_knife(writer, i, rows[i], draw())
