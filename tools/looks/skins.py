"""The hero skins 01-09: each the default skin's bones and parts with its own colours, headgear and scarf,
in a sword and a knife body, and a picture of each skin (00-09) for the wardrobe."""

import json
import math

import compose
import shapes as sh
from shapes import OUTLINE, box, circle, ellipse, line, poly

GAME = "Assets/KestGame/Resources/Game/"
BASE = GAME + "Skin/Skin_00"
SKIN = "#F2D0B5"
BLUSH = "#F4A3A3"

# The head is drawn about its pivot in the default skin's head sprite (62 x 64, pivot 0.48, 0.06).
HEAD_ORIGIN = (29.76, 3.84)


def look(name, **k):
    d = dict(name=name, hair="#2B2140", skin=SKIN, eye=OUTLINE, outfit="#24355E", outfit_light="#34508A",
             forearm="#2F4677", trim="#E63946", wrap="#D9D2C5", feet="#2B2140", scarf="#E63946",
             scarf_shade="#B82E3A", scarf_style="ribbon", head="headband", head_colors={}, torso="plain",
             torso_colors={}, hand=SKIN, grip="#7A2E2E", guard="#FFD166", mask=False)
    d.update(k)
    return d


LOOKS = [
    None,  # Skin_00 is drawn by hand
    look("Sakura", hair="#4A2C2A", outfit="#F28DB2", outfit_light="#F8B8CF", forearm="#F6A5C3", trim="#8E3B5F",
         wrap="#FFF1F5", feet="#8E3B5F", scarf="#FFF1F5", scarf_shade="#F4C2D4", scarf_style="petals",
         head="buns", head_colors=dict(flower="#FF6F9C", center="#FFD166"), torso="kimono",
         grip="#8E3B5F", guard="#FF6F9C"),
    look("Frost", hair="#C9D6E3", outfit="#5DA9E9", outfit_light="#8CC4F2", forearm="#79B8EE", trim="#FFFFFF",
         wrap="#EAF4FB", feet="#2E5E8C", scarf="#A8DADC", scarf_shade="#74B3C2", scarf_style="fluffy",
         head="hood", head_colors=dict(hood="#EAF4FB", fur="#FFFFFF"), torso="fur", eye="#1F3A5F",
         grip="#2E5E8C", guard="#A8DADC"),
    look("Oni", hair="#3A1420", outfit="#1F1A24", outfit_light="#3A3142", forearm="#2C2533", trim="#C1121F",
         wrap="#C1121F", feet="#3A1420", scarf="#FF6B1A", scarf_shade="#C1440E", scarf_style="flame",
         head="horns", head_colors=dict(horn="#F1E3C6", tip="#C1121F"), torso="rope", grip="#1F1A24",
         guard="#C1121F"),
    look("Storm", hair="#F2C14E", outfit="#12756F", outfit_light="#1B9C94", forearm="#178A83", trim="#FFE45E",
         wrap="#FFE45E", feet="#0B4A46", scarf="#FFE45E", scarf_shade="#D9B92F", scarf_style="zigzag",
         head="goggles", head_colors=dict(strap="#5C3D2E", lens="#FF9F1C", rim="#C9D3DD"), torso="bolt",
         grip="#0B4A46", guard="#FFE45E"),
    look("Shadow", hair="#17141F", outfit="#2A2A38", outfit_light="#3D3D52", forearm="#33334A", trim="#9B5DE5",
         wrap="#9B5DE5", feet="#17141F", scarf="#9B5DE5", scarf_shade="#6A3FA8", scarf_style="double",
         head="cowl", head_colors=dict(cowl="#2A2A38", cowl_light="#3D3D52"), torso="sash", eye="#E0AAFF",
         mask=True, grip="#17141F", guard="#9B5DE5"),
    look("Kitsune", hair="#EDE6DA", outfit="#FAF7F2", outfit_light="#FFFFFF", forearm="#F1ECE4", trim="#D62828",
         wrap="#D62828", feet="#D62828", scarf="#D62828", scarf_shade="#A31D1D", scarf_style="twin",
         head="fox", head_colors=dict(ear="#FAF7F2", inner="#D62828", mask="#FFFFFF", mark="#D62828"),
         torso="collar", grip="#D62828", guard="#1E1B2E"),
    look("Samurai", hair="#1E1B2E", outfit="#8C1C13", outfit_light="#B23A2E", forearm="#A12A1E", trim="#FFD166",
         wrap="#1E1B2E", feet="#1E1B2E", scarf="#1D3557", scarf_shade="#14233B", scarf_style="banded",
         head="kabuto", head_colors=dict(helm="#8C1C13", helm_light="#B23A2E", crest="#FFD166"),
         torso="plates", grip="#1E1B2E", guard="#FFD166"),
    look("Panda", hair="#1E1B2E", outfit="#26242E", outfit_light="#3A3846", forearm="#26242E", trim="#7BC950",
         wrap="#FFFFFF", feet="#26242E", scarf="#7BC950", scarf_shade="#4E9A2D", scarf_style="bamboo",
         head="panda", head_colors=dict(cap="#FFFFFF", ear="#26242E"), torso="belly", hand="#26242E",
         grip="#4E9A2D", guard="#7BC950"),
    look("Celestial", hair="#DDE3F0", outfit="#FFFFFF", outfit_light="#FFFFFF", forearm="#F3F0FA", trim="#FFD166",
         wrap="#FFD166", feet="#6A4C93", scarf="#6A4C93", scarf_shade="#4B3470", scarf_style="royal",
         head="tiara", head_colors=dict(gold="#FFD166", gem="#4CC9F0"), torso="royal", eye="#3A2F6B",
         grip="#6A4C93", guard="#FFD166"),
]


# [SECTION] Head

def crescent(c, outer, inner, a0, a1, fill, steps=8):
    """A horned crest: the band between two arcs, its ends tapering to points."""
    pts = []
    for k in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * k / steps)
        pts.append((c[0] + outer * math.cos(a), c[1] + outer * math.sin(a)))
    for k in range(steps - 1, 0, -1):
        a = math.radians(a0 + (a1 - a0) * k / steps)
        pts.append((c[0] + inner * math.cos(a), c[1] + inner * math.sin(a) + 3))
    return poly(pts, fill, OUTLINE, 3, name="crest")


def head_shapes(lk):
    hair, hs = lk["hair"], sh.shade(lk["hair"], 0.25)
    c = lk["head_colors"]
    back, front = [], []  # headgear behind the head / over it
    face_items = []
    kind = lk["head"]
    ponytail = ellipse((53, 36), (18, 13), hair, OUTLINE, 4, rotation=-20, name="ponytail")
    if kind == "buns":
        back += [circle((45, 57), 9, hair, OUTLINE, 4, name="bun"), circle((22, 59), 8, hair, OUTLINE, 4,
                                                                              name="bun")]
        ponytail = None
    if kind == "hood":
        back += [circle((33, 35), 29, c["hood"], OUTLINE, 4, name="hood"),
                 ellipse((52, 18), (16, 22), c["hood"], OUTLINE, 4, rotation=25, name="hood tail")]
        ponytail = None
    if kind == "cowl":
        back += [circle((33, 35), 28, c["cowl"], OUTLINE, 4, name="cowl"),
                 poly([(48, 22), (66, 10), (60, 26)], c["cowl"], OUTLINE, 3, name="cowl tail")]
        ponytail = None
    if kind == "kabuto":
        back += [poly([(36, 40), (62, 36), (64, 14), (52, 10), (40, 22)], c["helm"], OUTLINE, 4, name="neck guard"),
                 line([(44, 30), (60, 26)], sh.shade(c["helm"]), 2), line([(44, 21), (58, 17)], sh.shade(c["helm"]), 2)]
        ponytail = None
    if kind == "fox":
        back += [poly([(18, 46), (14, 72), (34, 56)], c["ear"], OUTLINE, 4, name="ear"),
                 poly([(38, 56), (52, 74), (54, 48)], c["ear"], OUTLINE, 4, name="ear"),
                 poly([(20, 52), (18, 66), (29, 56)], c["inner"], name="inner ear"),
                 poly([(42, 56), (50, 68), (51, 52)], c["inner"], name="inner ear")]
    if kind == "panda":
        back += [circle((14, 55), 8, c["ear"], OUTLINE, 4, name="ear"), circle((48, 58), 8, c["ear"], OUTLINE, 4,
                                                                               name="ear")]
    if ponytail:
        back.insert(0, ponytail)

    hair_circle = circle((32, 34), 24, hair, OUTLINE, 4, name="hair")
    face = circle((26, 27), 19, lk["skin"], OUTLINE, 3, name="face")
    bangs = poly([(6, 34), (12, 47), (26, 54), (42, 52), (50, 42), (40, 39), (33, 44), (24, 38), (16, 40)],
                 hair, name="bangs")
    if kind == "goggles":
        bangs = poly([(4, 36), (6, 50), (14, 46), (16, 60), (24, 52), (30, 66), (36, 54), (46, 62), (46, 50),
                      (56, 52), (50, 40), (40, 39), (33, 44), (24, 38), (16, 40)], hair, OUTLINE, 3,
                     name="spiky bangs")
    if kind == "hood":
        bangs = poly([(8, 36), (14, 45), (26, 49), (38, 47), (44, 40), (36, 38), (28, 42), (20, 37)], hair,
                     name="bangs")
    if kind == "cowl":
        bangs = None
    if kind in ("hood", "cowl"):
        hair_circle = None  # the hood takes the hair's place
    shapes = back + ([hair_circle] if hair_circle else []) + [face]
    if bangs:
        shapes.append(bangs)

    # Over the hair and face.
    if kind == "headband":
        front.append(box((34, 45), (36, 6), lk["trim"], radius=2, rotation=-16, name="headband"))
    if kind == "buns":
        for dx, dy in ((0, 5), (5, 1), (3, -5), (-3, -5), (-5, 1)):
            front.append(circle((44 + dx, 50 + dy), 3.6, c["flower"], OUTLINE, 1.5, name="petal"))
        front.append(circle((44, 50), 2.4, c["center"], name="flower heart"))
        front.append(line([(36, 55), (52, 44)], "#FFD166", 2, name="hairpin"))
    if kind == "hood":
        front.append(sh.arc((26, 29), 22, 15, 205, c["fur"], 7, name="fur rim"))
        front.append(sh.arc((26, 29), 19, 40, 180, "#CFE4F2", 2, name="fur shadow"))
    if kind == "cowl":
        front.append(sh.arc((26, 29), 21, 25, 205, c["cowl_light"], 5, name="cowl rim"))
    if kind == "horns":
        horn, tip = c["horn"], c["tip"]
        front += [poly([(14, 44), (6, 64), (22, 50)], horn, OUTLINE, 3, name="horn"),
                  poly([(8, 59), (6, 64), (11, 61)], tip, name="horn tip"),
                  poly([(34, 52), (40, 72), (44, 50)], horn, OUTLINE, 3, name="horn"),
                  poly([(38.5, 66), (40, 72), (41.8, 66.5)], tip, name="horn tip"),
                  box((33, 45), (34, 5), lk["trim"], radius=2, rotation=-16, name="headband")]
    if kind == "goggles":
        front += [box((32, 44), (44, 5), c["strap"], radius=2, rotation=-12, name="strap"),
                  circle((17, 46), 7, c["lens"], OUTLINE, 3, name="lens"),
                  circle((31, 43), 7, c["lens"], OUTLINE, 3, name="lens"),
                  circle((15.5, 48), 2.2, "#FFFFFF", name="glint"), circle((29.5, 45), 2.2, "#FFFFFF", name="glint")]
    if kind == "kabuto":
        front += [poly([(2, 38), (6, 52), (20, 60), (38, 60), (52, 52), (58, 40), (40, 44), (20, 44)],
                       c["helm"], OUTLINE, 4, name="helmet"),
                  poly([(10, 48), (20, 55), (36, 55), (28, 50)], c["helm_light"], name="helmet light"),
                  box((28, 42), (56, 6), c["crest"], OUTLINE, 2, radius=2, rotation=-4, name="brim"),
                  crescent((22, 47), 21, 13, 28, 152, c["crest"]),
                  circle((22, 50), 4, "#E63946", OUTLINE, 2, name="crest badge")]
    if kind == "fox":
        front += [ellipse((48, 50), (18, 22), c["mask"], OUTLINE, 3, rotation=-25, name="fox mask"),
                  poly([(42, 56), (46, 50), (48, 57)], c["mark"], name="mask mark"),
                  poly([(50, 52), (55, 47), (55, 54)], c["mark"], name="mask mark"),
                  box((34, 45), (30, 4), lk["trim"], radius=2, rotation=-16, name="cord")]
    if kind == "panda":
        front += [poly([(6, 40), (10, 52), (24, 58), (42, 56), (54, 44), (40, 44), (22, 44)], c["cap"], OUTLINE, 3,
                       name="cap"),
                  line([(8, 43), (54, 45)], sh.shade(c["cap"], 0.15), 3, name="cap fold")]
    if kind == "tiara":
        g = c["gold"]
        front += [poly([(8, 44), (12, 54), (18, 48), (26, 60), (34, 50), (42, 56), (44, 44), (26, 40)], g, OUTLINE, 3,
                       name="tiara"),
                  circle((26, 50), 3.2, c["gem"], OUTLINE, 1.5, name="gem")]
    # The face.
    eye = lk["eye"]
    if lk["mask"]:
        face_items += [poly([(7, 25), (26, 23), (44, 27), (42, 12), (26, 7), (12, 12)], lk["outfit"], OUTLINE, 3,
                            name="mask"),
                       line([(10, 19), (26, 17), (40, 20)], lk["outfit_light"], 2, name="mask fold"),
                       ellipse((16, 30), (7, 6), eye, rotation=-10, name="eye"),
                       circle((15, 31), 1.6, "#FFFFFF", name="glint")]
    else:
        face_items += [ellipse((16, 28), (6, 9), eye, name="eye"), circle((17, 30), 1.6, "#FFFFFF", name="glint"),
                       ellipse((20, 19), (7, 3.5), BLUSH, name="blush"),
                       line([(10, 17), (14, 16)], OUTLINE, 2, name="mouth")]
        if lk["head"] == "horns":
            face_items.append(line([(22, 24), (28, 21)], lk["trim"], 2, name="war paint"))
    return shapes + face_items + front


# [SECTION] Body parts

def torso(lk):
    o, ol, t = lk["outfit"], lk["outfit_light"], lk["trim"]
    s = [box((16, 15), (24, 28), o, OUTLINE, 4, radius=8, name="body"),
         box((11, 17), (7, 18), ol, radius=3, name="light")]
    kind, c = lk["torso"], lk["torso_colors"]
    if kind == "kimono":
        s += [line([(8, 27), (16, 13), (24, 27)], lk["wrap"], 3, name="collar"),
              box((16, 7), (24, 7), t, name="obi"), circle((22, 7), 3.5, t, OUTLINE, 1.5, name="obi knot")]
    elif kind == "fur":
        s += [box((16, 4), (25, 6), lk["wrap"], OUTLINE, 2, radius=3, name="fur hem"),
              box((16, 9), (24, 4), t, name="belt")]
    elif kind == "rope":
        s += [box((16, 6), (24, 5), t, name="belt"), circle((10, 6), 3, "#FFD166", OUTLINE, 1.5, name="knot"),
              line([(10, 4), (8, -1)], "#FFD166", 2, name="rope end")]
    elif kind == "bolt":
        s += [poly([(14, 26), (20, 18), (16, 17), (21, 9), (12, 19), (16, 20)], t, name="bolt"),
              box((16, 6), (24, 5), sh.shade(lk["outfit"]), name="belt")]
    elif kind == "sash":
        s += [poly([(6, 24), (10, 28), (27, 8), (23, 4)], t, name="sash"), box((16, 6), (24, 5), t, name="belt")]
    elif kind == "collar":
        s += [poly([(7, 27), (16, 19), (25, 27)], t, name="collar"), box((16, 6), (24, 5), t, name="cord belt"),
              circle((12, 4), 2.4, t, name="tassel")]
    elif kind == "plates":
        s += [line([(6, 21), (26, 21)], lk["trim"], 2, caps=False, name="plate"),
              line([(6, 15), (26, 15)], lk["trim"], 2, caps=False, name="plate"),
              box((16, 6), (24, 5), OUTLINE, name="belt")]
    elif kind == "belly":
        s += [ellipse((16, 14), (17, 20), "#FFFFFF", name="belly"), box((16, 5), (24, 4), t, name="belt")]
    elif kind == "royal":
        s += [poly([(8, 28), (16, 20), (24, 28)], t, OUTLINE, 1.5, name="collar"),
              box((16, 6), (24, 5), t, name="belt"), circle((16, 6), 2.6, "#4CC9F0", name="gem")]
    else:
        s.append(box((16, 6), (24, 5), t, name="belt"))
    return sh.sprite("hero_torso", s, (16, 1.92))


def upperarm(lk):
    return sh.sprite("hero_upperarm", [box((6, 9), (9, 15), lk["outfit"], OUTLINE, 3, radius=4)], (6, 15.84))


def forearm(lk):
    return sh.sprite("hero_forearm", [box((6, 8), (8, 14), lk["forearm"], OUTLINE, 3, radius=4),
                                      box((6, 4), (8, 3), lk["wrap"], name="wrap")], (6, 14.08))


def hand(lk):
    return sh.sprite("hero_hand", [circle((6, 6), 4.5, lk["hand"], OUTLINE, 3)], (6, 6))


def leg(lk):
    return sh.sprite("hero_leg", [box((7, 17), (11, 31), lk["outfit"], OUTLINE, 3, radius=5),
                                  box((7, 8), (11, 4), lk["wrap"], name="wrap")], (7, 31.96))


def foot(lk):
    return sh.sprite("hero_foot", [ellipse((9, 5), (16, 9), lk["feet"], OUTLINE, 3)], (12, 8.4))


def blade(lk, length):
    """The built-in blade (sword body) or knife: grip and guard in the skin's colours."""
    top = 46 if length == "sword" else 40
    g = top - 5  # grip centre
    tip = 2 if length == "sword" else 6
    shoulder = 8 if length == "sword" else 15
    w = 3 if length == "sword" else 4
    s = [box((8, g), (5, 9), lk["grip"], OUTLINE, 2, radius=2, name="grip"),
         poly([(8 - w, g - 6), (8 + w, g - 6), (8 + w - 1, shoulder), (8, tip), (8 - w + 1, shoulder)], "#E8EEF2",
              OUTLINE, 3, name="blade"),
         line([(9, g - 8), (9, shoulder + 1)], "#FFFFFF", 1.5, name="edge"),
         box((8, g - 5), (13 if length == "sword" else 12, 3.5), lk["guard"], OUTLINE, 2, radius=1.5, name="guard")]
    pivot_y = 0.86 * 46 if length == "sword" else 0.84 * 40
    return sh.sprite("hero_blade" if length == "sword" else "hero_knife", s, (8, pivot_y))


# [SECTION] Scarf

def scarf_knot(lk):
    return sh.sprite("hero_scarf", [ellipse((12, 7), (21, 11), lk["scarf"], OUTLINE, 3),
                                    ellipse((15, 6), (9, 5), lk["scarf_shade"], name="fold")], (12, 7))


def scarf_tail(lk):
    f, d = lk["scarf"], lk["scarf_shade"]
    kind = lk["scarf_style"]
    if kind == "petals":
        s = [poly([(2, 14), (18, 17), (34, 13), (46, 16), (54, 22), (58, 14), (66, 12), (56, 6), (44, 8), (30, 6),
                   (16, 9), (2, 7)], f, OUTLINE, 3),
             circle((58, 13), 4, "#FF6F9C", OUTLINE, 1.5, name="petal"), circle((52, 19), 3, "#FF6F9C", name="petal"),
             poly([(10, 11), (24, 12), (36, 9), (46, 11), (36, 8), (22, 9)], d, name="shade")]
    elif kind == "fluffy":
        s = [poly([(2, 15), (20, 19), (38, 16), (54, 19), (60, 12), (52, 6), (36, 6), (18, 8), (2, 7)], f, OUTLINE, 3)]
        s += [circle((x, y), 4.5, "#FFFFFF", OUTLINE, 2, name="pompom") for x, y in ((58, 13), (52, 20))]
        s.append(poly([(10, 12), (24, 14), (38, 11), (50, 14), (40, 10), (24, 10)], d, name="shade"))
    elif kind == "flame":
        s = [poly([(2, 15), (16, 18), (28, 15), (36, 22), (40, 15), (52, 24), (52, 15), (68, 18), (58, 10), (66, 4),
                   (50, 7), (42, 1), (36, 7), (22, 5), (2, 7)], f, OUTLINE, 3),
             poly([(10, 12), (22, 12), (30, 10), (40, 11), (50, 9), (40, 8), (28, 9)], d, name="shade"),
             poly([(44, 13), (52, 18), (56, 12), (50, 10)], "#FFD166", name="glow")]
    elif kind == "zigzag":
        s = [poly([(2, 15), (14, 18), (22, 12), (32, 19), (42, 12), (52, 19), (66, 13), (54, 8), (44, 4), (34, 9),
                   (24, 4), (14, 9), (2, 7)], f, OUTLINE, 3),
             poly([(10, 12), (20, 10), (30, 14), (40, 9), (50, 13), (42, 8), (32, 11), (22, 7)], d, name="shade")]
    elif kind == "double":
        s = [poly([(2, 15), (24, 21), (48, 19), (74, 25), (62, 17), (40, 14), (20, 12), (2, 9)], f, OUTLINE, 3),
             poly([(2, 10), (22, 8), (46, 3), (72, 1), (58, 8), (36, 11), (18, 13), (2, 13)], d, OUTLINE, 3)]
    elif kind == "twin":
        s = [poly([(2, 15), (22, 20), (42, 19), (62, 24), (54, 15), (36, 13), (18, 12), (2, 10)], f, OUTLINE, 3),
             poly([(2, 11), (22, 9), (42, 5), (60, 3), (52, 10), (34, 12), (18, 13), (2, 14)], "#FAF7F2", OUTLINE, 3),
             circle((61, 22), 2.5, "#FFD166", name="bell")]
    elif kind == "banded":
        s = [poly([(2, 14), (16, 16), (30, 13), (44, 15), (40, 8), (26, 6), (12, 8), (2, 7)], f, OUTLINE, 3),
             line([(14, 14), (14, 9)], "#FFD166", 3, caps=False, name="band"),
             line([(28, 13), (27, 7)], "#FFD166", 3, caps=False, name="band")]
    elif kind == "bamboo":
        s = [poly([(2, 14), (18, 18), (34, 14), (50, 17), (62, 12), (52, 9), (36, 6), (20, 9), (2, 7)], f, OUTLINE, 3)]
        s += [line([(x, y0), (x + 1, y0 - 9)], d, 2.5, caps=False, name="node") for x, y0 in ((16, 17), (32, 14), (48, 16))]
        s.append(poly([(52, 10), (62, 2), (58, 11)], d, OUTLINE, 2, name="leaf"))
    elif kind == "royal":
        s = [poly([(2, 16), (20, 21), (38, 17), (56, 22), (70, 14), (58, 7), (40, 4), (20, 7), (2, 6)], f, OUTLINE, 3),
             line([(4, 8), (20, 9), (40, 6), (58, 9), (68, 14)], "#FFD166", 2, name="trim"),
             poly([(10, 12), (24, 14), (40, 11), (54, 15), (42, 10), (24, 10)], d, name="shade")]
    else:
        s = [poly([(2, 14), (18, 18), (34, 14), (50, 17), (62, 12), (52, 9), (36, 6), (20, 9), (2, 7)], f, OUTLINE, 3),
             poly([(10, 11), (22, 12), (36, 9), (50, 12), (40, 9), (24, 10)], d, name="shade")]
    return sh.sprite("hero_scarf_tail", s, (2.56, 12.1))


# [SECTION] Files

PARTS = {
    "hero_head": lambda lk: sh.sprite("hero_head", head_shapes(lk), HEAD_ORIGIN),
    "hero_torso": torso,
    "hero_upperarm": upperarm,
    "hero_forearm": forearm,
    "hero_hand": hand,
    "hero_leg": leg,
    "hero_foot": foot,
    "hero_scarf": scarf_knot,
    "hero_scarf_tail": scarf_tail,
    "hero_blade": lambda lk: blade(lk, "sword"),
    "hero_knife": lambda lk: blade(lk, "knife"),
}


def body(writer, number, knife):
    """The skin's template: the default skin's tree with this skin's parts."""
    base = compose.load(writer, BASE + ("_Knife.prefab" if knife else ".prefab"))
    text = json.dumps(base).replace("/Skin/Skin_00/hero_", "/Skin/Skin_%02d/hero_" % number)
    tree = json.loads(text)
    tree["name"] = "Skin_%02d%s" % (number, "_Knife" if knife else "")
    return tree


def write(writer):
    for number, lk in enumerate(LOOKS):
        if lk is None:
            continue
        folder = GAME + "Skin/Skin_%02d/" % number
        for part, make in PARTS.items():
            spr = make(lk)
            spr["name"] = part
            writer.json(folder + part + ".sprite", spr)
        for knife in (False, True):
            writer.json(GAME + "Skin/Skin_%02d%s.prefab" % (number, "_Knife" if knife else ""),
                        body(writer, number, knife))
    for number in range(len(LOOKS)):
        tree = compose.load(writer, GAME + "Skin/Skin_%02d.prefab" % number)
        drawn = compose.template_shapes(writer, tree, 300, skip=("hero_blade",))
        writer.json(GAME + "UI/Skin/Skin_%02d.sprite" % number, compose.fitted("Skin_%02d" % number, drawn,
                                                                              (220, 260)))
