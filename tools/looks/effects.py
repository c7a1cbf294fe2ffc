"""The weapon effects: each a glow along the blade, particles of its element and a trail in its colours
(the blade lies along -x from the grip, as the hero's hand holds it), the dart effects centred on the dart,
their screen forms, the death shows of the dart and knife effects, and the effects' pictures with their
locked forms."""

import json
import math

import shapes as sh
from shapes import OUTLINE, arc, box, circle, ellipse, line, poly

GAME = "Assets/KestGame/Resources/Game/"
FX = GAME + "WeaponEffect/"
SPR = FX + "Sprite/"
OLD = GAME + "Effect/Sprite/"
ADDITIVE = GAME + "Effect/Additive.mat"
PULSE = FX + "Glow.controller"
BLADE = -0.2  # middle of a blade, along the hand's -x


# [SECTION] Particle sprites (white, so the particles' colours tint them)

def particle_sprites():
    s = {}
    s["glow"] = sh.sprite_in_box("glow", [ellipse((50, 16), (100, 32), "#FFFFFF30"),
                                          ellipse((50, 16), (80, 22), "#FFFFFF50"),
                                          ellipse((50, 16), (56, 12), "#FFFFFF90")], (100, 32))
    arms = []
    for k in range(6):
        a = k * 60
        tip = sh.rot((0, 26), a)
        arms.append(line([(30, 30), (30 + tip[0], 30 + tip[1])], "#FFFFFF", 4))
        for b in (-1, 1):
            p0 = sh.rot((0, 15), a)
            p1 = sh.rot((b * 7, 22), a)
            arms.append(line([(30 + p0[0], 30 + p0[1]), (30 + p1[0], 30 + p1[1])], "#FFFFFF", 3))
    s["snow"] = sh.sprite_in_box("snow", arms + [circle((30, 30), 5, "#FFFFFF")], (60, 60))
    s["pebble"] = sh.sprite_in_box("pebble", [poly([(6, 12), (14, 4), (28, 6), (34, 18), (26, 30), (10, 28)],
                                                   "#FFFFFF", "#B8B8B8", 3),
                                              poly([(12, 22), (20, 26), (26, 20)], "#D8D8D8")], (40, 34))
    s["drop"] = sh.sprite_in_box("drop", [poly([(15, 44), (4, 18), (8, 8), (15, 4), (22, 8), (26, 18)], "#FFFFFF"),
                                          ellipse((11, 16), (5, 8), "#FFFFFF", rotation=15)], (30, 48), (0.5, 0.35))
    s["bubble"] = sh.sprite_in_box("bubble", [circle((20, 20), 15, "#FFFFFF40", "#FFFFFF", 4),
                                              circle((14, 26), 4, "#FFFFFF")], (40, 40))
    s["star"] = sh.sprite_in_box("star", [poly([(20, 40), (24, 24), (40, 20), (24, 16), (20, 0), (16, 16), (0, 20),
                                                (16, 24)], "#FFFFFF")], (40, 40))
    s["leaf"] = sh.sprite_in_box("leaf", [poly([(4, 12), (16, 22), (32, 20), (42, 10), (30, 4), (14, 4)], "#FFFFFF",
                                               "#C8C8C8", 2), line([(6, 12), (38, 11)], "#C8C8C8", 2)], (46, 26))
    s["streak"] = sh.sprite_in_box("streak", [arc((40, -10), 44, 60, 120, "#FFFFFF", 7),
                                              arc((40, -20), 44, 65, 115, "#FFFFFF90", 4)], (80, 40))
    s["pixel"] = sh.sprite_in_box("pixel", [box((16, 16), (30, 30), "#FFFFFF"), box((16, 16), (16, 16), "#FFFFFF90"),
                                            box((22, 22), (6, 6), "#FFFFFF")], (32, 32))
    s["ember"] = sh.sprite_in_box("ember", [poly([(10, 24), (18, 12), (10, 0), (2, 12)], "#FFFFFF")], (20, 24))
    s["ring"] = sh.sprite_in_box("ring", [circle((60, 60), 52, None, "#FFFFFF", 10),
                                          circle((60, 60), 44, None, "#FFFFFF60", 6)], (120, 120))
    swirl = [arc((60, 60), 50 - 14 * k, 30 + 80 * k, 250 + 80 * k, "#FFFFFF", 9 - 2 * k) for k in range(3)]
    s["swirl"] = sh.sprite_in_box("swirl", swirl, (120, 120))
    s["enemy"] = enemy_silhouette()
    return s


def enemy_silhouette():
    """A round-headed warrior's outline, feet at the pivot (the size of the enemies, 1.3 units)."""
    c, e = "#FFFFFF", "#C8C8D8"
    shapes_ = [box((44, 40), (13, 42), c, e, 4, radius=5, rotation=-8), box((76, 40), (13, 42), c, e, 4, radius=5,
                                                                           rotation=8),
               box((60, 72), (44, 46), c, e, 4, radius=12),
               box((30, 78), (12, 38), c, e, 4, radius=5, rotation=-30), box((90, 78), (12, 38), c, e, 4, radius=5,
                                                                             rotation=30),
               circle((60, 112), 26, c, e, 4), box((60, 110), (46, 12), "#D8D8E4", radius=4)]
    # 1.3 units tall once a death show's 1.3 scale is on it.
    return sh.sprite_in_box("enemy", shapes_, (120, 140), (0.5, 0.05), ppu=135)


# [SECTION] Template pieces

def ps(name, pos=(0, 0), sprite=None, order=40, additive=False, **p):
    comp = {"type": "ParticleSystem", "loop": True, "duration": 1, "space": "world", "sortingOrder": order}
    comp.update(p)
    if sprite:
        comp["sprite"] = sprite
    if additive:
        comp["material"] = ADDITIVE
    return {"name": name, "position": [pos[0], pos[1], 0], "components": [comp]}


def trail(colors, width=0.28, time=0.2, pos=(-0.36, 0)):
    stops = [{"t": round(i / (len(colors) - 1), 2), "color": c} for i, c in enumerate(colors)]
    return {"name": "Trail", "position": [pos[0], pos[1], 0], "components": [
        {"type": "TrailRenderer", "time": time, "startWidth": width, "endWidth": 0, "minVertexDistance": 0.03,
         "colorGradient": stops, "sortingOrder": 200, "material": GAME + "Skin/Skin_00/HeroTrail.mat"}]}


def glow(color, pos=(BLADE, 0), length=0.56, width=0.2, additive=True):
    """A soft light along the blade; the template's animator pulses the "Glow" object, its shape child
    holds the size."""
    spr = {"type": "SpriteRenderer", "sprite": SPR + "glow.sprite", "color": color, "sortingOrder": 36}
    if additive:
        spr["material"] = ADDITIVE
    shape = {"name": "Shape", "scale": [length, width / 0.32, 1], "components": [spr]}
    return {"name": "Glow", "position": [pos[0], pos[1], 0], "children": [shape]}


def template(name, children, pulse=True):
    root = {"name": name, "children": children}
    if pulse and any(c["name"] == "Glow" for c in children):
        root["components"] = [{"type": "Animator", "controller": PULSE}]
    return root


def blade_emitters(name, sprite, rate, **p):
    """Particles from three points along the blade."""
    return [ps("%s%d" % (name, k), (x, 0), sprite, rate=rate / 3, shape="circle", radius=0.05, **p)
            for k, x in enumerate((-0.1, -0.22, -0.34))]


# [SECTION] The effects

def hand_effects():
    S = SPR
    return {
        "Effect_Fire": [glow("#FF9F1CA0")] + blade_emitters(
            "Flames", OLD + "flame.sprite", 30, lifetime=[0.3, 0.55], speed=[0.3, 0.7], direction=90, angle=40,
            gravity=-0.35, size=[0.08, 0.16], sizeOverLifetime=[1, 0.2], startColor="#FFE066", startColor2="#FF7B00",
            colorOverLifetime=["#FFFFFF", "#FF4D2E00"]) + [
            ps("Embers", (BLADE, 0), S + "ember.sprite", rate=8, lifetime=[0.5, 0.9], speed=[0.4, 0.9], direction=90,
               angle=60, shape="circle", radius=0.16, size=[0.03, 0.05], startColor="#FFD166",
               colorOverLifetime=["#FFFFFF", "#FF9F1C00"], additive=True),
            trail(["#FFF3B0F0", "#FF9F1CD0", "#E6394600"])],
        "Effect_Ice": [glow("#8ED8F890", additive=False)] + blade_emitters(
            "Flakes", S + "snow.sprite", 12, lifetime=[0.5, 0.9], speed=[0.05, 0.25], angle=360, gravity=0.03,
            size=[0.05, 0.1], rotation=[0, 360], angularVelocity=[-90, 90], startColor="#FFFFFF",
            startColor2="#BDE0FE", colorOverLifetime=["#FFFFFF", "#FFFFFF00"]) + [
            ps("Shards", (BLADE, 0), OLD + "shard.sprite", rate=6, lifetime=[0.3, 0.5], speed=[0.1, 0.3], angle=360,
               shape="circle", radius=0.16, size=[0.04, 0.08], rotation=[0, 360], startColor="#E0F4FF",
               colorOverLifetime=["#FFFFFF", "#FFFFFF00"]),
            trail(["#FFFFFFF0", "#A8DADCC0", "#457B9D00"])],
        "Effect_Thunder": [glow("#FFE45E90", additive=False)] + [
            ps("Sparks", (BLADE, 0), OLD + "spark.sprite", rate=22, lifetime=[0.08, 0.2], speed=[1, 2.4], angle=360,
               shape="circle", radius=0.18, size=[0.05, 0.12], rotation=[0, 360], startColor="#FFFFFF",
               startColor2="#FFE45E", colorOverLifetime=["#FFFFFF", "#FFD16600"], additive=True),
            ps("Bolts", (BLADE, 0), OLD + "bolt.sprite", rate=10, lifetime=[0.06, 0.12], speed=0, shape="circle",
               radius=0.16, size=[0.14, 0.22], rotation=[0, 360], startColor="#FFF8C4",
               colorOverLifetime=["#FFFFFF", "#FFFFFF80"], additive=True),
            trail(["#FFFFFFFF", "#FFE45EE0", "#F4A26100"], width=0.22)],
        "Effect_Stone": [glow("#9C8A7470", additive=False)] + blade_emitters(
            "Pebbles", S + "pebble.sprite", 10, lifetime=[0.4, 0.7], speed=[0.1, 0.4], angle=360, gravity=0.8,
            size=[0.04, 0.08], rotation=[0, 360], angularVelocity=[-180, 180], startColor="#A89F91",
            startColor2="#6E6259", colorOverLifetime=["#FFFFFF", "#FFFFFF00"]) + [
            ps("Dust", (BLADE, 0), OLD + "smoke.sprite", rate=4, lifetime=[0.5, 0.8], speed=[0.05, 0.2], angle=360,
               shape="circle", radius=0.15, size=[0.14, 0.24], startColor="#C9B8A060",
               colorOverLifetime=["#FFFFFF", "#FFFFFF00"], sizeOverLifetime=[0.6, 1.3], order=39),
            trail(["#E0D6C8E0", "#9C8A74B0", "#5C4F4200"])],
        "Effect_Blood": [glow("#9D020870", additive=False)] + blade_emitters(
            "Drips", S + "drop.sprite", 10, lifetime=[0.4, 0.7], speed=[0, 0.15], angle=360, gravity=1.0,
            size=[0.05, 0.08], startColor="#E63946", startColor2="#9D0208",
            colorOverLifetime=["#FFFFFF", "#FFFFFF00"]) + [
            trail(["#FF5A5FF0", "#C1121FD0", "#6A040F00"])],
        "Effect_Soul": [glow("#9B5DE5B0")] + blade_emitters(
            "Wisps", OLD + "wisp.sprite", 10, lifetime=[0.5, 0.9], speed=[0.2, 0.5], direction=90, angle=50,
            gravity=-0.1, size=[0.07, 0.13], sizeOverLifetime=[1, 0.3], startColor="#FFFFFF",
            colorOverLifetime=["#FFFFFFE0", "#FFFFFF00"]) + [
            ps("Motes", (BLADE, 0), S + "star.sprite", rate=8, lifetime=[0.4, 0.7], speed=[0.1, 0.3], angle=360,
               shape="circle", radius=0.18, size=[0.03, 0.06], startColor="#E0AAFF",
               colorOverLifetime=["#FFFFFF", "#C77DFF00"], additive=True),
            trail(["#E0AAFFF0", "#9B5DE5C0", "#3C096C00"])],
        "Effect_Light": [glow("#FFF7D6C0")] + [
            ps("Sparkles", (BLADE, 0), S + "star.sprite", rate=14, lifetime=[0.3, 0.6], speed=[0.05, 0.2], angle=360,
               shape="circle", radius=0.2, size=[0.05, 0.12], rotation=[0, 90], angularVelocity=[-120, 120],
               startColor="#FFFFFF", startColor2="#FFE8A3", colorOverLifetime=["#FFFFFF", "#FFFFFF00"],
               sizeOverLifetime=[0.4, 1], additive=True),
            trail(["#FFFFFFFF", "#FFF3B0D0", "#FFD16600"], width=0.18)],
        "Effect_Poison": [glow("#7BD389A0")] + blade_emitters(
            "Bubbles", S + "bubble.sprite", 12, lifetime=[0.5, 0.9], speed=[0.1, 0.3], direction=90, angle=50,
            gravity=-0.12, size=[0.04, 0.1], startColor="#B9F6CA", startColor2="#3A9D23",
            colorOverLifetime=["#FFFFFF", "#FFFFFF00"]) + [
            ps("Drips", (BLADE, 0), S + "drop.sprite", rate=4, lifetime=[0.4, 0.6], speed=[0, 0.1], shape="circle",
               radius=0.16, gravity=0.9, size=[0.04, 0.07], startColor="#52B788",
               colorOverLifetime=["#FFFFFF", "#FFFFFF00"]),
            trail(["#D8F3DCF0", "#52B788C0", "#1B433200"])],
    }


def other_hand_effects():
    """The dart and knife effects: centred on what carries them (a dart spins about its centre)."""
    S = SPR
    return {
        "Effect_Wind": [
            ps("Streaks", (0, 0), S + "streak.sprite", rate=14, lifetime=[0.3, 0.5], speed=[0.2, 0.6], angle=360,
               shape="circle", radius=0.12, size=[0.12, 0.2], rotation=[0, 360], startColor="#FFFFFF",
               startColor2="#CAF0F8", colorOverLifetime=["#FFFFFFC0", "#FFFFFF00"]),
            ps("Leaves", (0, 0), S + "leaf.sprite", rate=3, lifetime=[0.5, 0.8], speed=[0.2, 0.5], angle=360,
               shape="circle", radius=0.1, size=[0.06, 0.1], rotation=[0, 360], angularVelocity=[-200, 200],
               startColor="#95D5B2", colorOverLifetime=["#FFFFFF", "#FFFFFF00"]),
            trail(["#FFFFFFD0", "#CAF0F8A0", "#90E0EF00"], width=0.16, time=0.25, pos=(0, 0))],
        "Effect_Degenerator": [glow("#F72585A0", (0, 0), 0.36, 0.36)] + [
            ps("Pixels", (0, 0), S + "pixel.sprite", rate=18, lifetime=[0.25, 0.5], speed=[0.1, 0.5], angle=360,
               shape="circle", radius=0.14, size=[0.04, 0.09], startColor="#F72585", startColor2="#4CC9F0",
               colorOverLifetime=["#FFFFFF", "#FFFFFF00"]),
            trail(["#4CC9F0F0", "#F72585C0", "#7209B700"], width=0.22, time=0.25, pos=(0, 0))],
        "Effect_MegaFire": [glow("#FF4D00C0", (0, 0), 0.5, 0.5)] + [
            ps("Flames", (0, 0), OLD + "flame.sprite", rate=40, lifetime=[0.3, 0.6], speed=[0.3, 0.9], direction=90,
               angle=50, shape="circle", radius=0.14, gravity=-0.5, size=[0.12, 0.24], sizeOverLifetime=[1, 0.2],
               startColor="#FFE066", startColor2="#FF5400", colorOverLifetime=["#FFFFFF", "#9D020800"]),
            ps("Embers", (0, 0), S + "ember.sprite", rate=16, lifetime=[0.5, 0.9], speed=[0.5, 1.2], direction=90,
               angle=90, shape="circle", radius=0.16, size=[0.03, 0.06], startColor="#FFD166",
               colorOverLifetime=["#FFFFFF", "#FF540000"], additive=True),
            ps("Smoke", (0, 0), OLD + "smoke.sprite", rate=4, lifetime=[0.6, 0.9], speed=[0.2, 0.4], direction=90,
               angle=40, shape="circle", radius=0.1, size=[0.18, 0.3], startColor="#3A142060",
               colorOverLifetime=["#FFFFFF", "#FFFFFF00"], sizeOverLifetime=[0.6, 1.4], order=39),
            trail(["#FFF3B0FF", "#FF6B1AE0", "#9D020800"], width=0.4, time=0.25, pos=(0, 0))],
    }


def screen_form(name, children):
    """The screen version of a dart effect: the game turns it a quarter about y, so its drawing sits in a
    child turned back; no trail (nothing moves on a screen) and particles that stay with it."""
    kids = [c for c in json.loads(json.dumps(children)) if c["name"] != "Trail"]
    for c in kids:
        for comp in c.get("components", []):
            if comp["type"] == "ParticleSystem":
                comp["space"] = "local"
    return {"name": name + "_UI", "children": [{"name": "Show", "rotation": [0, -90, 0], "children": kids}]}


def pulse_controller():
    return {"defaultState": "Pulse", "states": [{"name": "Pulse", "length": 0.8, "loop": True, "tracks": [
        {"path": "Glow", "property": "scale", "keys": [[0, [1, 1, 1]], [0.4, [1.1, 1.25, 1]], [0.8, [1, 1, 1]]]}]}]}


# [SECTION] Death shows of the dart and knife effects (the enemy has vanished; these show how)

SHOWS = GAME + "Effect/prefabs/"


def keys(track):
    return [[round(t, 3), v] for t, v in track]


def show_controller(tracks, length):
    return {"defaultState": "Show", "states": [{"name": "Show", "length": length, "tracks": tracks}]}


def body(color, order=26):
    return {"name": "Body", "components": [{"type": "SpriteRenderer", "sprite": SPR + "enemy.sprite", "color": color,
                                            "sortingOrder": order}]}


def wind_show():
    """A whirlwind lifts her off her feet and spins her away."""
    ctrl = show_controller([
        {"path": "Body", "property": "position", "keys": keys([(0, [0, 0, 0]), (0.25, [0.1, 0.5, 0]),
                                                                (1.1, [1.4, 3.2, 0])])},
        {"path": "Body", "property": "rotation", "keys": keys([(0, 0), (0.25, -60), (1.1, -620)])},
        {"path": "Body", "property": "scale", "keys": keys([(0, [1, 1, 1]), (0.3, [0.85, 0.9, 1]),
                                                             (1.1, [0.1, 0.1, 1])])},
        {"path": "Swirl", "property": "rotation", "keys": keys([(0, 0), (1.4, -900)])},
        {"path": "Swirl", "property": "scale", "keys": keys([(0, [0.3, 0.3, 1]), (0.2, [1.2, 1.6, 1]),
                                                              (1.0, [1.3, 1.9, 1]), (1.4, [0, 0, 1])])},
    ], 1.4)
    tree = {"name": "Effect_Enemy_wind", "components": [{"type": "Animator", "controller": SHOWS + "Wind.controller"}],
            "children": [
                {"name": "Swirl", "position": [0, 0.9, 0], "components": [
                    {"type": "SpriteRenderer", "sprite": SPR + "swirl.sprite", "color": "#CAF0F8C0",
                     "sortingOrder": 25}]},
                body("#A9DCE8"),
                ps("Gust", (0, 0.3), SPR + "streak.sprite", order=27, loop=False, duration=1.0, rate=40,
                   lifetime=[0.4, 0.8], speed=[1.5, 3.2], direction=80, angle=70, shape="circle", radius=0.5,
                   size=[0.3, 0.5], rotation=[0, 360], angularVelocity=[-300, -120], drag=1,
                   startColor="#FFFFFF", startColor2="#CAF0F8", colorOverLifetime=["#FFFFFFE0", "#FFFFFF00"]),
                ps("Leaves", (0, 0.5), SPR + "leaf.sprite", order=28, loop=False, duration=0.6,
                   bursts=[{"time": 0, "count": 12}], lifetime=[0.8, 1.3], speed=[1.5, 3.5], direction=70, angle=80,
                   shape="circle", radius=0.4, size=[0.1, 0.16], rotation=[0, 360], angularVelocity=[-400, 400],
                   gravity=0.25, startColor="#95D5B2", startColor2="#52B788",
                   colorOverLifetime=["#FFFFFF", "#FFFFFF00"])]}
    return tree, ctrl


def degenerator_show():
    """She glitches: jumps between colour-split copies, shrinks in steps to a speck and pops into pixels."""
    def steps(values, dt, hold=0.02):
        out, t = [], 0.0
        for v in values:
            out += [(t, v), (t + dt - hold, v)]
            t += dt
        return out
    sizes = [[1, 1, 1], [0.8, 0.85, 1], [0.62, 0.7, 1], [0.45, 0.5, 1], [0.28, 0.32, 1], [0.12, 0.14, 1],
             [0, 0, 1]]
    shake = [[0, 0, 0], [0.08, 0, 0], [-0.06, 0.02, 0], [0.05, -0.02, 0], [-0.04, 0, 0], [0.02, 0, 0],
             [0, 0, 0]]
    ctrl = show_controller([
        {"path": "Body", "property": "scale", "keys": keys(steps(sizes, 0.16))},
        {"path": "Body", "property": "position", "keys": keys(steps(shake, 0.16))},
        {"path": "Split", "property": "scale", "keys": keys(steps(sizes, 0.16))},
        {"path": "Split", "property": "position", "keys": keys(steps([[-x, y + 0.03, 0] for x, y, _ in shake],
                                                                     0.16))},
        {"path": "Blip", "property": "scale", "keys": keys([(0, [0, 0, 1]), (0.95, [0, 0, 1]), (1.05, [0.5, 0.5, 1]),
                                                             (1.3, [1.1, 1.1, 1]), (1.4, [0, 0, 1])])},
    ], 1.4)
    tree = {"name": "Effect_Enemy_degenerator",
            "components": [{"type": "Animator", "controller": SHOWS + "Degenerator.controller"}],
            "children": [
                {"name": "Split", "components": [{"type": "SpriteRenderer", "sprite": SPR + "enemy.sprite",
                                                  "color": "#4CC9F0B0", "sortingOrder": 25}]},
                body("#F72585"),
                {"name": "Blip", "position": [0, 0.1, 0], "components": [
                    {"type": "SpriteRenderer", "sprite": SPR + "ring.sprite", "color": "#4CC9F0", "sortingOrder": 27}]},
                ps("Pixels", (0, 0.6), SPR + "pixel.sprite", order=28, loop=False, duration=1.1, rate=30,
                   bursts=[{"time": 0, "count": 16}, {"time": 1.0, "count": 24}], lifetime=[0.3, 0.7],
                   speed=[0.6, 2.2], angle=360, shape="circle", radius=0.45, size=[0.07, 0.15], drag=1.5,
                   startColor="#F72585", startColor2="#4CC9F0", colorOverLifetime=["#FFFFFF", "#FFFFFF00"])]}
    return tree, ctrl


def megafire_show():
    """A pillar of fire bursts out of her with a ring of flame; she chars and sinks into the blaze."""
    ctrl = show_controller([
        {"path": "Ring", "property": "scale", "keys": keys([(0, [0.2, 0.1, 1]), (0.35, [3.2, 1.2, 1]),
                                                             (0.5, [3.6, 1.3, 1]), (0.55, [0, 0, 1])])},
        {"path": "Body", "property": "scale", "keys": keys([(0, [1, 1, 1]), (0.5, [1.05, 0.95, 1]),
                                                             (1.1, [0.9, 0.2, 1]), (1.3, [0, 0, 1])])},
        {"path": "Body", "property": "position", "keys": keys([(0, [0, 0, 0]), (0.1, [0.04, 0, 0]), (0.2, [-0.04, 0, 0]),
                                                                (0.3, [0.03, 0, 0]), (0.4, [0, 0, 0])])},
    ], 1.6)
    tree = {"name": "Effect_Enemy_megafire",
            "components": [{"type": "Animator", "controller": SHOWS + "MegaFire.controller"}],
            "children": [
                body("#2B1B17", 25),
                {"name": "Ring", "position": [0, 0.1, 0], "components": [
                    {"type": "SpriteRenderer", "sprite": SPR + "ring.sprite", "color": "#FF9F1C",
                     "sortingOrder": 24}]},
                ps("Pillar", (0, 0.2), OLD + "flame.sprite", order=27, loop=False, duration=1.3, rate=70,
                   lifetime=[0.5, 0.9], speed=[2.5, 4.5], direction=90, angle=22, shape="circle", radius=0.45,
                   size=[0.45, 0.8], sizeOverLifetime=[1, 0.3], gravity=-0.2, startColor="#FFE066",
                   startColor2="#FF5400", colorOverLifetime=["#FFFFFF", "#FF7B00D0", "#9D020800"], maxParticles=160),
                ps("Embers", (0, 0.6), SPR + "ember.sprite", order=28, loop=False, duration=1.2, rate=20,
                   bursts=[{"time": 0, "count": 30}], lifetime=[0.6, 1.2], speed=[2, 6], direction=90, angle=120,
                   shape="circle", radius=0.4, size=[0.05, 0.1], gravity=0.5, startColor="#FFD166",
                   startColor2="#FF5400", colorOverLifetime=["#FFFFFF", "#FF540000"], additive=True),
                ps("Smoke", (0, 1.2), OLD + "smoke.sprite", order=23, loop=False, duration=1.0, startDelay=0.5,
                   rate=10, lifetime=[0.8, 1.3], speed=[0.6, 1.2], direction=90, angle=40, shape="circle",
                   radius=0.4, size=[0.5, 0.9], sizeOverLifetime=[0.6, 1.5], startColor="#3A1420A0",
                   startColor2="#5C3D2EA0", colorOverLifetime=["#FFFFFF", "#FFFFFF00"])]}
    return tree, ctrl


# [SECTION] Pictures

def badge(base, rim, symbol):
    return [circle((100, 100), 86, base, OUTLINE, 8, name="badge"),
            circle((100, 100), 74, None, rim, 5, name="rim")] + symbol


def flame(cx, cy, k, outer, inner):
    o = [(0, 60), (16, 30), (24, 8), (20, -14), (8, -26), (-8, -26), (-20, -14), (-24, 8), (-14, 24), (-6, 14)]
    i = [(0, 26), (10, 6), (8, -12), (0, -18), (-8, -12), (-10, 4)]
    f = lambda pts: [(cx + x * k, cy + y * k) for x, y in pts]  # noqa: E731
    return [poly(f(o), outer, OUTLINE, 5, name="flame"), poly(f(i), inner, name="flame heart")]


def symbols():
    flake = []
    for a in range(0, 360, 60):
        tip = sh.rot((0, 56), a)
        flake.append(line([(100, 100), (100 + tip[0], 100 + tip[1])], "#FFFFFF", 9))
        for b in (-1, 1):
            p0, p1 = sh.rot((0, 32), a), sh.rot((b * 16, 46), a)
            flake.append(line([(100 + p0[0], 100 + p0[1]), (100 + p1[0], 100 + p1[1])], "#FFFFFF", 7))
    star = [(100, 172), (114, 114), (172, 100), (114, 86), (100, 28), (86, 86), (28, 100), (86, 114)]
    return {
        "Effect_None": badge("#5C6B7A", "#AAB7C4", [
            poly([(58, 52), (66, 44), (150, 128), (154, 150), (132, 146)], "#E8EEF2", OUTLINE, 5),
            box((60, 140), (34, 10), "#FFD166", OUTLINE, 4, radius=3, rotation=-45),
            line([(48, 152), (60, 140)], "#7A2E2E", 10), line([(74, 62), (140, 128)], "#FFFFFF", 3)]),
        "Effect_Fire": badge("#9D0208", "#FF9F1C", flame(100, 84, 1.6, "#FF9F1C", "#FFE066")),
        "Effect_Ice": badge("#1D3557", "#A8DADC", flake + [circle((100, 100), 12, "#A8DADC", OUTLINE, 4)]),
        "Effect_Thunder": badge("#3A2F6B", "#FFE45E", [
            poly([(112, 176), (70, 100), (98, 100), (82, 26), (132, 112), (104, 112)], "#FFE45E", OUTLINE, 6)]),
        "Effect_Stone": badge("#4A4036", "#C9B8A0", [
            poly([(46, 80), (78, 46), (128, 42), (160, 78), (156, 132), (112, 158), (58, 146), (40, 112)], "#A89F91",
                 OUTLINE, 6),
            poly([(78, 52), (124, 50), (146, 80), (96, 80)], "#C9C0B2"),
            line([(100, 80), (92, 110), (110, 130)], OUTLINE, 5), line([(92, 110), (64, 118)], OUTLINE, 4)]),
        "Effect_Blood": badge("#3A0A0F", "#E63946", [
            poly([(100, 170), (62, 100), (64, 64), (86, 38), (114, 38), (136, 64), (138, 100)], "#E63946", OUTLINE, 6),
            ellipse((84, 80), (16, 30), "#FF8A8F", rotation=20)]),
        "Effect_Soul": badge("#240046", "#C77DFF", [
            poly([(54, 48), (70, 36), (86, 50), (100, 34), (114, 50), (130, 36), (146, 48), (146, 110), (100, 166),
                  (54, 110)], "#9B5DE5", "#E0C3FC", 6),
            ellipse((80, 104), (20, 28), "#240046"), ellipse((120, 104), (20, 28), "#240046"),
            ellipse((100, 70), (22, 14), "#240046")]),
        "Effect_Light": badge("#B08968", "#FFF3B0", [
            poly(star, "#FFFFFF", OUTLINE, 5), circle((100, 100), 20, "#FFF3B0", OUTLINE, 4)] + [
            line([(100 + 52 * math.cos(math.radians(a)), 100 + 52 * math.sin(math.radians(a))),
                  (100 + 66 * math.cos(math.radians(a)), 100 + 66 * math.sin(math.radians(a)))], "#FFF3B0", 6)
            for a in range(45, 360, 90)]),
        "Effect_Poison": badge("#1B4332", "#7BD389", [
            box((100, 150), (28, 26), "#D8F3DC", OUTLINE, 5, radius=4),
            circle((100, 88), 46, "#D8F3DC", OUTLINE, 6), poly([(58, 80), (142, 80), (136, 60), (100, 46), (64, 60)],
                                                               "#52B788"),
            ellipse((100, 80), (84, 12), "#52B788"),
            circle((86, 96), 8, "#B9F6CA"), circle((112, 108), 6, "#B9F6CA"), circle((100, 124), 4, "#B9F6CA")]),
        "Effect_Wind": badge("#2A6F97", "#CAF0F8", [
            arc((96, 110), 40, 0, 200, "#FFFFFF", 10), arc((118, 88), 26, 180, 420, "#FFFFFF", 9),
            line([(30, 128), (92, 128)], "#CAF0F8", 8), line([(44, 66), (96, 66)], "#CAF0F8", 7)]),
        "Effect_Degenerator": badge("#3C096C", "#F72585", [
            box((108, 92), (62, 62), "#4CC9F0", OUTLINE, 5, radius=4, rotation=12),
            box((92, 108), (62, 62), "#F72585", OUTLINE, 5, radius=4, rotation=12),
            box((92, 108), (26, 26), "#FFFFFF", radius=2, rotation=12),
            box((150, 148), (14, 14), "#4CC9F0"), box((46, 52), (12, 12), "#F72585"),
            box((156, 62), (10, 10), "#F72585")]),
        "Effect_MegaFire": badge("#370617", "#FF5400", flame(74, 80, 1.05, "#E85D04", "#FFBA08") +
                                 flame(126, 80, 1.05, "#E85D04", "#FFBA08") + flame(100, 74, 1.6, "#FF5400", "#FFE066")),
    }


def locked(shapes_):
    """The locked look: the picture's silhouette in the night tones of a locked slot."""
    out = []
    for s in json.loads(json.dumps(shapes_)):
        if "fill" in s:
            s["fill"] = "#2B2540" if s.get("name") == "badge" else "#4A4266"
        if "stroke" in s:
            s["stroke"] = "#14121F" if s.get("name") in ("badge",) else "#4A4266"
            if s.get("type") in ("line", "arc") and s.get("name") != "rim":
                s["stroke"] = "#4A4266"
        if s.get("name") == "rim":
            s["stroke"] = "#3D3556"
        s.pop("fillTop", None)
        out.append(s)
    return out


# [SECTION] Files

def write(writer, table):
    for name, spr in particle_sprites().items():
        spr["name"] = name
        writer.json(SPR + name + ".sprite", spr)
    writer.json(PULSE, pulse_controller())
    rows = {r["key"]: r for r in table["SkinStructs"]}
    made = dict(hand_effects())
    made.update(other_hand_effects())
    for key, children in made.items():
        row = rows[key]
        writer.json(row["effectPath"], template(key, children))
        if row["type"] != "Classic_Effect":
            writer.json(row["effectPath"].replace(".prefab", "_UI.prefab"), screen_form(key, children))
    for make, name in ((wind_show, "Wind"), (degenerator_show, "Degenerator"), (megafire_show, "MegaFire")):
        tree, ctrl = make()
        writer.json(SHOWS + tree["name"] + ".prefab", tree)
        writer.json(SHOWS + name + ".controller", ctrl)
    for key, shapes_ in symbols().items():
        row = rows[key]
        writer.json(row["UIImg"], sh.sprite_in_box(key, shapes_, (200, 200)))
        writer.json(row["UIImgBlack"], sh.sprite_in_box(key + "_Black", locked(shapes_), (200, 200)))
