"""Pictures for screens made from a template: every sprite renderer of the template's rest pose drawn into
one sprite, in draw order (sorting order, then hierarchy order)."""

import json

import shapes as sh


def load(writer, resource):
    with open(writer.path(resource), encoding="utf-8") as f:
        return json.load(f)


def _walk(node, parent, out, order):
    pos = node.get("position", [0, 0, 0])
    rz = (node.get("rotation") or [0, 0, 0])[2]
    sc = node.get("scale", [1, 1, 1])
    px, py, pr, ps = parent
    x, y = sh.rot((pos[0] * ps[0], pos[1] * ps[1]), pr)
    here = (px + x, py + y, pr + rz, (ps[0] * sc[0], ps[1] * sc[1]))
    if node.get("active", True) is False:
        return
    for c in node.get("components", []):
        if c.get("type") == "SpriteRenderer" and c.get("sprite") and c.get("enabled", True):
            out.append((c.get("sortingOrder", 0), len(out), c["sprite"], here, c.get("color")))
    for child in node.get("children", []):
        _walk(child, here, out, order)


def parts(template):
    """(sorting order, hierarchy index, sprite path, (x, y, degrees, scale)) of every shown sprite."""
    out = []
    _walk(template, (0.0, 0.0, 0.0, (1.0, 1.0)), out, 0)
    out.sort(key=lambda p: (p[0], p[1]))
    return out


def template_shapes(writer, template, ppu, skip=()):
    """The template's sprites as shapes in pixels of a picture at `ppu` pixels per unit, its origin at
    the template's origin."""
    drawn = []
    for _, _, path, (x, y, deg, scale), _ in parts(template):
        if any(s in path for s in skip):
            continue
        spr = load(writer, path)
        w, h = spr.get("size", [0, 0])
        pv = spr.get("pivot", [0.5, 0.5])
        k = ppu / spr.get("pixelsPerUnit", 100)
        for s in spr["shapes"]:
            local = sh.transform(s, (-pv[0] * w, -pv[1] * h))
            drawn.append(sh.transform(local, (x * ppu, y * ppu), deg, k * scale[0]))
    return drawn


def fitted(name, drawn, size, pad=8):
    """`drawn` scaled and centred into a `size` box (a picture for a screen)."""
    x0, y0, x1, y1 = sh.bounds(drawn)
    k = min((size[0] - 2 * pad) / (x1 - x0), (size[1] - 2 * pad) / (y1 - y0))
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    out = [sh.transform(sh.transform(s, (-cx, -cy)), (size[0] / 2, size[1] / 2), 0, k) for s in drawn]
    return sh.sprite_in_box(name, out, size)


def turned(drawn, degrees):
    return [sh.transform(s, (0, 0), degrees) for s in drawn]

