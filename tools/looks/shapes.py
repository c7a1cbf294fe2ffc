"""Vector shapes of the sprite files (docs/art.md) as plain dicts, and what the generators do with them:
move, turn and scale a drawing, measure it, and write it as a sprite whose pivot stays where it was."""

import json
import math
import os

OUTLINE = "#1E1B2E"


def circle(center, radius, fill=None, stroke=None, width=0, name=None, **extra):
    return _shape("circle", name, fill, stroke, width, center=list(center), radius=radius, **extra)


def ellipse(center, size, fill=None, stroke=None, width=0, rotation=0, name=None, **extra):
    return _shape("ellipse", name, fill, stroke, width, center=list(center), size=list(size),
                  rotation=rotation, **extra)


def box(center, size, fill=None, stroke=None, width=0, radius=0, rotation=0, name=None, **extra):
    return _shape("box", name, fill, stroke, width, center=list(center), size=list(size),
                  cornerRadius=radius, rotation=rotation, **extra)


def poly(points, fill=None, stroke=None, width=0, name=None, **extra):
    return _shape("polygon", name, fill, stroke, width, points=[list(p) for p in points], **extra)


def line(points, stroke, width, closed=False, caps=True, name=None):
    s = {"type": "line", "points": [list(p) for p in points], "stroke": stroke, "strokeWidth": width}
    if closed:
        s["closed"] = True
    if caps:
        s["roundCaps"] = True
    if name:
        s["name"] = name
    return s


def arc(center, radius, start, end, stroke, width, caps=True, name=None):
    s = {"type": "arc", "center": list(center), "radius": radius, "startAngle": start, "endAngle": end,
         "stroke": stroke, "strokeWidth": width}
    if caps:
        s["roundCaps"] = True
    if name:
        s["name"] = name
    return s


def _shape(kind, name, fill, stroke, width, **fields):
    s = {"type": kind}
    if name:
        s["name"] = name
    s.update({k: v for k, v in fields.items() if k != "fillTop"})
    if "rotation" in s and s["rotation"] == 0:
        del s["rotation"]
    if "cornerRadius" in s and s["cornerRadius"] == 0:
        del s["cornerRadius"]
    if fill:
        s["fill"] = fill
    if fields.get("fillTop"):
        s["fillTop"] = fields["fillTop"]
    if stroke and width:
        s["stroke"] = stroke
        s["strokeWidth"] = width
    return s


# [SECTION] Geometry

def rot(p, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c - p[1] * s, p[0] * s + p[1] * c)


def transform(shape, offset=(0, 0), degrees=0.0, scale=1.0, mirror=False):
    """The shape turned by `degrees` about the origin, scaled, then moved by `offset`. `mirror` flips x
    first (a part drawn for the other side)."""
    s = json.loads(json.dumps(shape))

    def pt(p):
        x, y = (-p[0] if mirror else p[0]), p[1]
        x, y = rot((x * scale, y * scale), degrees)
        return [round(x + offset[0], 2), round(y + offset[1], 2)]

    k = s["type"]
    if "center" in s:
        s["center"] = pt(s["center"])
    if "points" in s:
        s["points"] = [pt(p) for p in s["points"]]
    if "radius" in s:
        s["radius"] = round(s["radius"] * scale, 2)
    if "size" in s:
        s["size"] = [round(v * scale, 2) for v in s["size"]]
    if "cornerRadius" in s:
        s["cornerRadius"] = round(s["cornerRadius"] * scale, 2)
    if "strokeWidth" in s:
        s["strokeWidth"] = round(s["strokeWidth"] * scale, 2)
    if k in ("ellipse", "box"):
        r = s.get("rotation", 0)
        r = (-r if mirror else r) + degrees
        if r:
            s["rotation"] = round(r, 2)
        elif "rotation" in s:
            del s["rotation"]
    if k == "arc":
        a0, a1 = s["startAngle"], s["endAngle"]
        if mirror:
            a0, a1 = 180 - a1, 180 - a0
        s["startAngle"], s["endAngle"] = round(a0 + degrees, 2), round(a1 + degrees, 2)
    return s


def bounds(shapes):
    """(min x, min y, max x, max y) of what the shapes draw, outlines included."""
    xs, ys = [], []
    for s in shapes:
        half = s.get("strokeWidth", 0) / 2
        if "points" in s:
            for x, y in s["points"]:
                xs += [x - half, x + half]
                ys += [y - half, y + half]
            continue
        cx, cy = s["center"]
        if s["type"] in ("circle", "arc"):
            r = s["radius"] + half
        elif s["type"] == "ellipse":
            r = max(s["size"]) / 2 + half
        else:
            r = math.hypot(*s["size"]) / 2 + half
        xs += [cx - r, cx + r]
        ys += [cy - r, cy + r]
    return min(xs), min(ys), max(xs), max(ys)


def sprite(name, shapes, origin=(0, 0), ppu=100, margin=3, antialias=True):
    """A sprite of `shapes`, drawn about `origin`, which becomes the pivot. The box is fitted to the
    drawing with `margin` pixels to spare."""
    x0, y0, x1, y1 = bounds(shapes)
    x0, y0 = math.floor(min(x0, origin[0]) - margin), math.floor(min(y0, origin[1]) - margin)
    x1, y1 = math.ceil(max(x1, origin[0]) + margin), math.ceil(max(y1, origin[1]) + margin)
    w, h = x1 - x0, y1 - y0
    moved = [transform(s, (-x0, -y0)) for s in shapes]
    pivot = [round((origin[0] - x0) / w, 4), round((origin[1] - y0) / h, 4)]
    out = {"name": name, "pixelsPerUnit": ppu, "size": [w, h], "pivot": pivot}
    if not antialias:
        out["antialias"] = False
    out["shapes"] = moved
    return out


def sprite_in_box(name, shapes, size, pivot=(0.5, 0.5), ppu=100):
    """A sprite with a fixed box (pictures for screens, where a row of them must line up)."""
    return {"name": name, "pixelsPerUnit": ppu, "size": list(size), "pivot": list(pivot), "shapes": shapes}


# [SECTION] Colour

def hex_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(rgb, alpha=None):
    s = "#" + "".join("%02X" % max(0, min(255, round(v))) for v in rgb)
    return s + ("%02X" % alpha if alpha is not None else "")


def mix(a, b, t):
    """`a` moved towards `b` by t (0..1)."""
    ra, rb = hex_rgb(a), hex_rgb(b)
    return rgb_hex([ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def shade(c, t=0.28):
    return mix(c, "#1E1B2E", t)


def light(c, t=0.3):
    return mix(c, "#FFFFFF", t)


def alpha(c, a):
    return c[:7] + "%02X" % a


# [SECTION] Files

class Writer:
    """Writes asset files under the asset root, or (check mode) compares them with what is there."""

    def __init__(self, root, check=False):
        self.root = root
        self.check = check
        self.written = []
        self.stale = []

    def path(self, resource):
        prefix = "Assets/"
        assert resource.startswith(prefix), resource
        return os.path.join(self.root, resource[len(prefix):])

    def json(self, resource, data):
        text = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
        target = self.path(resource)
        self.written.append(resource)
        if self.check:
            try:
                with open(target, encoding="utf-8") as f:
                    if f.read() == text:
                        return
            except OSError:
                pass
            self.stale.append(resource)
            return
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8") as f:
            f.write(text)
