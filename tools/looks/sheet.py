#!/usr/bin/env python3
"""Contact sheets of the looks, drawn by the game itself: every skin on the hall stage (sword and knife
bodies), every weapon in her hand and as its screen picture, every weapon effect on her blade with its
pictures, and every effect's death show struck in a small arena level, frame by frame.

Runs `kest --headless` with scripts over a scratch copy of the assets (the arena level and picture
boards laid over it), crops the screenshots and lays them out with ImageMagick's montage."""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

GAME = "Assets/KestGame/Resources/Game/"
W, H = 1080, 1920
# The hall's stage: the hero model stands in this box of a 1080 x 1920 screenshot.
STAGE = (300, 690, 500, 440)
HAND = (240, 690, 560, 440)
# The arena's target stands at world (-0.5, -3): screen (486, 1284) from the top-left.
ARENA = (186, 754, 600, 600)
# Death-show frames: seconds after the drag ends (the strike lands about 0.45 s after it).
DRAG = "300 860"  # a pull that carries her through the target and on
DEATH_FRAMES = [0.45, 0.6, 0.8, 1.05, 1.4, 1.8, 2.3]


def run(cmd, **kw):
    r = subprocess.run(cmd, capture_output=True, text=True, **kw)
    if r.returncode != 0:
        sys.stderr.write(r.stdout + r.stderr)
        raise SystemExit("sheet: %s failed (%d)" % (os.path.basename(cmd[0]), r.returncode))
    return r


class Game:
    def __init__(self, kest, assets, work):
        self.kest, self.assets, self.work = kest, assets, work
        self.runs = 0

    def play(self, steps, mode="main", dump=None):
        """Runs the steps in a fresh game (its own saved data); `dump` gets the last frame's draw records."""
        self.runs += 1
        script = os.path.join(self.work, "run%03d.script" % self.runs)
        with open(script, "w") as f:
            f.write("\n".join(steps) + "\n")
        data = os.path.join(self.work, "data%03d" % self.runs)
        env = dict(os.environ, KEST_ASSETS=self.assets)
        cmd = [self.kest, "--headless", "--mode", mode, "--data-dir", data, "--screenshot-size", "%dx%d" % (W, H),
               "--script", script]
        if dump:
            cmd += ["--dump-draw", dump]
        run(cmd, env=env)

    def shot(self, name):
        return os.path.join(self.work, name + ".png")


def crop(src, box, dst, scale=None):
    x, y, w, h = box
    cmd = ["convert", src, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage"]
    if scale:
        cmd += ["-resize", "%d%%" % scale]
    run(cmd + [dst])


def montage(cells, columns, out, title, tile=None):
    """cells: (png, label) pairs."""
    cmd = ["montage", "-font", "DejaVu-Sans-Bold", "-pointsize", "18", "-background", "#14121F", "-fill",
           "#FFF7E6"]
    for png, label in cells:
        cmd += ["-label", label, png]
    cmd += ["-tile", "%dx" % columns, "-geometry", (tile or "") + "+6+6", "-title", title, out]
    run(cmd)


def table(assets, name):
    with open(os.path.join(assets, "KestGame/Resources/Game/Cfg/%s.json" % name), encoding="utf-8") as f:
        return json.load(f)["SkinStructs"]


# [SECTION] The scratch assets

def write_json(root, resource, data):
    path = os.path.join(root, resource[len("Assets/"):])
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)


def arena(root):
    """One flat floor walled on both sides (she bounces instead of leaving the screen), the hero on the
    left facing right, a target in reach of a short hop and a second enemy on a far ledge (so the strike is
    not the finishing blow and the camera keeps its framing)."""
    level = {
        "name": "Sheet_Arena", "components": [{"type": "KestTaskMgr"}],
        "children": [
            {"name": "Ground", "layer": "Grid",
             "components": [{"type": "Terrain", "points": [[-5.6, -10.5], [-5.6, -3.0], [5.6, -3.0], [5.6, -10.5]],
                             "closed": True, "fillColor": "#1F3B47", "outlineColor": "#1E1B2E",
                             "outlineWidth": 0.06}, {"type": "TerrainRenderer", "sortingOrder": 0}]},
            {"name": "WallL", "layer": "Grid",
             "components": [{"type": "Terrain", "points": [[-5.6, -3.0], [-5.6, 9.0], [-5.2, 9.0], [-5.2, -3.0]],
                             "closed": True, "fillColor": "#1F3B47", "outlineColor": "#1E1B2E",
                             "outlineWidth": 0.06}, {"type": "TerrainRenderer", "sortingOrder": 0}]},
            {"name": "WallR", "layer": "Grid",
             "components": [{"type": "Terrain", "points": [[5.2, -3.0], [5.2, 9.0], [5.6, 9.0], [5.6, -3.0]],
                             "closed": True, "fillColor": "#1F3B47", "outlineColor": "#1E1B2E",
                             "outlineWidth": 0.06}, {"type": "TerrainRenderer", "sortingOrder": 0}]},
            {"name": "Ledge", "layer": "Grid",
             "components": [{"type": "Terrain", "points": [[3.4, 4.0], [5.6, 4.0], [5.6, 3.4], [3.4, 3.4]],
                             "closed": True, "fillColor": "#1F3B47", "outlineColor": "#1E1B2E",
                             "outlineWidth": 0.06}, {"type": "TerrainRenderer", "sortingOrder": 0}]},
            {"template": GAME + "Character/Player.prefab", "name": "Player", "position": [-2.6, -2.3, 0],
             "scale": [-1, 1, 1]},
            {"template": GAME + "Character/Enemy.prefab", "name": "Enemy", "position": [-0.5, -3.0, 0],
             "scale": [1, 1, 1]},
            {"template": GAME + "Character/Enemy.prefab", "name": "Enemy", "position": [4.6, 4.0, 0],
             "scale": [1, 1, 1]},
        ]}
    write_json(root, GAME + "Task/Sheet_Arena.prefab", level)
    write_json(root, GAME + "Cfg/TaskCfg.json", {"taskStructs": [
        {"key": "Sheet_Arena", "TaskPath": GAME + "Task/Sheet_Arena.prefab", "hasKey": False, "countTime": 20,
         "PlayerIn": "Smoke", "PlayerOut": "Smoke"}]})
    write_json(root, GAME + "Cfg/GuidCfg.json", {"needGuidLevel": []})


def board(root, name, pictures, columns, cell):
    """A canvas over everything with the pictures in a grid of `cell` squares on a dark panel."""
    rows = (len(pictures) + columns - 1) // columns
    kids = [{"name": "Back", "layer": "UI", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": "#2B2540"}]}]
    x0 = (W - columns * cell) / 2 + cell / 2
    y0 = H / 2 + rows * cell / 2 - cell / 2
    for i, path in enumerate(pictures):
        x, y = x0 + (i % columns) * cell, y0 - (i // columns) * cell
        kids.append({"name": "Cell%02d" % i, "layer": "UI", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [x, y],
             "sizeDelta": [cell - 12, cell - 12]},
            {"type": "Image", "color": "#3D3556"}]})
        # A picture that does not exist leaves its cell empty (the asset checker names it).
        if path and os.path.exists(os.path.join(root, path[len("Assets/"):])):
            kids.append({"name": "Pic%02d" % i, "layer": "UI", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [x, y],
                 "sizeDelta": [cell - 24, cell - 24]},
                {"type": "Image", "sprite": path, "preserveAspect": True}]})
    write_json(root, GAME + "Sheet/%s.prefab" % name, {
        "name": name, "layer": "UI",
        "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 1000},
                       {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                        "referenceResolution": [W, H], "matchWidthOrHeight": 0}],
        "children": kids})
    return GAME + "Sheet/%s.prefab" % name


# [SECTION] The sheets

def skins_sheet(game, skins, weapons, out):
    knife = next(i for i, r in enumerate(weapons) if r["type"] == "knife")
    steps, cells = ["wait 2.5"], []
    for body, weapon in (("sword", 0), ("knife", knife)):
        steps.append("wear weapon %d" % weapon)
        for i, row in enumerate(skins):
            steps += ["wear skin %d" % i, "wait 2.2", "screenshot " + game.shot("skin_%s_%d" % (body, i))]
    game.play(steps)
    for body in ("sword", "knife"):
        for i, row in enumerate(skins):
            cell = game.shot("cell_skin_%s_%d" % (body, i))
            crop(game.shot("skin_%s_%d" % (body, i)), STAGE, cell)
            cells.append((cell, "%s (%s)" % (row["key"], body)))
    montage(cells, len(skins), out, "Skins on the hall stage: sword body, knife body")


def weapons_sheet(game, weapons, out_hand, out_pictures):
    # Darts and teleport knives are put in her hand too, as the shop previews them.
    hand = list(range(len(weapons)))
    steps = ["wait 2.5"]
    for i in hand:
        steps += ["wear weapon %d main" % i, "wait 2.2", "screenshot " + game.shot("weapon_%d" % i)]
    game.play(steps)
    cells = []
    for i in hand:
        cell = game.shot("cell_weapon_%d" % i)
        crop(game.shot("weapon_%d" % i), HAND, cell)
        cells.append((cell, "%s %s" % (weapons[i]["key"], weapons[i]["type"])))
    montage(cells, 12, out_hand, "Weapons in her hand (hall stage)")
    pictures_sheet(game, [r["UIImg"] for r in weapons], [r["key"] for r in weapons], 8, out_pictures,
                   "Weapon pictures (screens)")


def pictures_sheet(game, paths, labels, columns, out, title):
    name = os.path.splitext(os.path.basename(out))[0]
    template = board(game.assets, name, paths, columns, W // columns)
    game.play(["wait 0.5", "spawn " + template, "wait 0.2", "screenshot " + game.shot(name)])
    cell = W // columns
    rows = (len(paths) + columns - 1) // columns
    top = H // 2 - rows * cell // 2
    caption = "%s: %s to %s, by rows" % (title, labels[0], labels[-1])
    run(["convert", game.shot(name), "-crop", "%dx%d+0+%d" % (W, rows * cell, top), "+repage",
         "-gravity", "north", "-background", "#14121F", "-splice", "0x40", "-fill", "#FFF7E6", "-font",
         "DejaVu-Sans-Bold", "-pointsize", "24", "-annotate", "+0+8", caption, out])


def effects_sheet(game, effects, out_hand, out_pictures):
    classic = [i for i, r in enumerate(effects) if r["type"] == "Classic_Effect"]
    steps = ["wait 2.5"]
    for i in classic:
        steps += ["wear effect %d" % i, "wait 2.2", "screenshot " + game.shot("effect_%d" % i)]
    game.play(steps)
    cells = []
    for i in classic:
        cell = game.shot("cell_effect_%d" % i)
        crop(game.shot("effect_%d" % i), STAGE, cell)
        cells.append((cell, effects[i]["key"]))
    montage(cells, len(classic), out_hand, "Blade effects on the hall stage")
    paths = [r["UIImg"] for r in effects] + [r["UIImgBlack"] for r in effects]
    pictures_sheet(game, paths, [r["key"] for r in effects], 6, out_pictures,
                   "Effect pictures, then their locked forms")


def camera_shift(dump):
    """How far the strike's camera kick has moved the view, in screenshot pixels (x right, y down): the
    arena's ground, at rest, starts at (-68, -177) in the draw records."""
    with open(dump, encoding="utf-8") as f:
        for r in json.load(f)["records"]:
            if r.get("path", "").endswith("Sheet_Arena(Clone)/Ground"):
                b = r["bounds"]
                return round(b["x"] + 68), -round(b["y"] + 177)
    return 0, 0


def deaths_sheet(game, effects, out):
    """One run per frame (the same seed plays the same strike), each with its draw records, so every crop
    follows the target through the camera's kick."""
    cells = []
    for i, row in enumerate(effects):
        for k, at in enumerate(DEATH_FRAMES):
            steps = ["wait 0.1", "wear effect %d main" % i, "start-level 1", "wait 1.6", "expect-state Play",
                     "drag 540 900 " + DRAG + " 0.5", "wait %.2f" % at, "screenshot " + game.shot("death_%d_%d" % (i, k))]
            dump = game.shot("death_%d_%d" % (i, k)) + ".json"
            game.play(steps, dump=dump)
            dx, dy = camera_shift(dump)
            x, y, w, h = ARENA
            cell = game.shot("cell_death_%d_%d" % (i, k))
            crop(game.shot("death_%d_%d" % (i, k)), (x + dx, y + dy, w, h), cell, 50)
            cells.append((cell, "%s +%.2fs" % (row["key"], at)))
    montage(cells, len(DEATH_FRAMES), out, "Death shows: the hero's strike in the arena, frame by frame")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    top = os.path.abspath(os.path.join(here, "..", ".."))
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--kest", default=os.path.join(top, "build", "debug", "src", "main", "kest"))
    ap.add_argument("--assets", default=os.path.join(top, "assets"))
    ap.add_argument("--out", default=os.path.join(top, "build", "contact-sheets"))
    ap.add_argument("--only", choices=["skins", "weapons", "effects", "deaths"], action="append")
    args = ap.parse_args()
    for tool in ("convert", "montage"):
        if not shutil.which(tool):
            raise SystemExit("sheet: %s is missing (ImageMagick; scripts/setup installs it)" % tool)
    if not os.access(args.kest, os.X_OK):
        raise SystemExit("sheet: no kest at %s (build it first)" % args.kest)
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="kest-sheet-") as work:
        assets = os.path.join(work, "assets")
        shutil.copytree(args.assets, assets)
        arena(assets)
        game = Game(args.kest, assets, work)
        skins, weapons, effects = table(assets, "SkinCfg"), table(assets, "WeaponCfg"), table(assets,
                                                                                          "WeaponEffectCfg")
        only = set(args.only or ["skins", "weapons", "effects", "deaths"])
        made = []
        if "skins" in only:
            made.append(os.path.join(args.out, "skins.png"))
            skins_sheet(game, skins, weapons, made[-1])
        if "weapons" in only:
            made += [os.path.join(args.out, "weapons_hand.png"), os.path.join(args.out, "weapons_pictures.png")]
            weapons_sheet(game, weapons, made[-2], made[-1])
        if "effects" in only:
            made += [os.path.join(args.out, "effects_hand.png"), os.path.join(args.out, "effects_pictures.png")]
            effects_sheet(game, effects, made[-2], made[-1])
        if "deaths" in only:
            made.append(os.path.join(args.out, "deaths.png"))
            deaths_sheet(game, effects, made[-1])
    for m in made:
        print(m)
    return 0


if __name__ == "__main__":
    sys.exit(main())
