#!/usr/bin/env python3
"""Draws the shop icons (Shop/Icons/<Kind><id>.png) from the assets they stand for: each
weapon model seen from above, or face-on when that shows far more of it (its primitives
splatted with depth and simple shading), each
skin as the hero's silhouette in the skin's colour. Run from anywhere; the output is
committed. Pure Python (zlib only)."""
import json
import math
import os
import random
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(HERE, "Icons")
SIZE = 96


def hex_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def write_png(path, pixels):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def tile(top, bottom):
    """Rounded square with a vertical gradient."""
    px = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    r = 16
    for y in range(SIZE):
        t = y / (SIZE - 1)
        col = tuple(int(top[i] * (1 - t) + bottom[i] * t) for i in range(3))
        for x in range(SIZE):
            dx = max(r - x, x - (SIZE - 1 - r), 0)
            dy = max(r - y, y - (SIZE - 1 - r), 0)
            d = math.hypot(dx, dy)
            if d <= r:
                a = 255 if d <= r - 1 else int(255 * (r - d))
                px[y][x] = col + (a,)
    return px


# --- tiny 3D: Z, then X, then Y rotations as the engine applies them
def rot(v, deg):
    x, y, z = v
    rx, ry, rz = (math.radians(a) for a in deg)
    x, y = x * math.cos(rz) - y * math.sin(rz), x * math.sin(rz) + y * math.cos(rz)
    y, z = y * math.cos(rx) - z * math.sin(rx), y * math.sin(rx) + z * math.cos(rx)
    x, z = x * math.cos(ry) + z * math.sin(ry), -x * math.sin(ry) + z * math.cos(ry)
    return (x, y, z)


def unit_points(mesh, n):
    """Points inside the unit primitive (extent -0.5..0.5, y the axis of round shapes)."""
    rnd = random.Random(7)
    pts = []
    while len(pts) < n:
        x, y, z = (rnd.uniform(-0.5, 0.5) for _ in range(3))
        if mesh in ("Sphere",) and x * x + y * y + z * z > 0.25:
            continue
        if mesh in ("Cylinder", "Capsule", "Disc") and x * x + z * z > 0.25:
            continue
        if mesh == "Cone" and math.hypot(x, z) > 0.5 * (0.5 - y):
            continue
        pts.append((x, y, z))
    return pts


def shapes(node, chain, out):
    pos = node.get("position", [0, 0, 0])
    if isinstance(node.get("scale"), (int, float)):
        scl = [node["scale"]] * 3
    else:
        scl = node.get("scale", [1, 1, 1])
    here = chain + [(pos, node.get("rotation", [0, 0, 0]), scl)]
    for c in node.get("components", []):
        if c.get("type") == "MeshRenderer" and c.get("color"):
            out.append((c.get("mesh", "Box"), c.get("size", [1, 1, 1]), c.get("offset", [0, 0, 0]),
                        c.get("rotation", [0, 0, 0]), hex_rgb(c["color"]), here))
    for ch in node.get("children", []):
        shapes(ch, here, out)


def world_points(shape):
    mesh, size, offset, crot, color, chain = shape
    # Dense enough that thin blades and discs still fill their pixels from any side.
    n = int(4000 + 120000 * min(1.0, max(size[0] * size[1], size[1] * size[2], size[0] * size[2]) * 4))
    for p in unit_points(mesh, n):
        v = (p[0] * size[0], p[1] * size[1], p[2] * size[2])
        v = rot(v, crot)
        v = tuple(v[i] + offset[i] for i in range(3))
        for pos, r, s in reversed(chain):
            v = tuple(v[i] * s[i] for i in range(3))
            v = rot(v, r)
            v = tuple(v[i] + pos[i] for i in range(3))
        yield v, color


# Views: (screen right, screen up, towards the viewer) as world axis indices.
VIEWS = [(0, 2, 1), (0, 1, 2), (2, 1, 0)]  # from above, from the front, from the side


def splat(pts, view):
    a, b, d = view
    us = [p[0][a] for p in pts]
    vs = [p[0][b] for p in pts]
    ds = [p[0][d] for p in pts]
    cu, cv = (min(us) + max(us)) / 2, (min(vs) + max(vs)) / 2
    span = max(max(us) - min(us), max(vs) - min(vs), 1e-3)
    k = (SIZE * 0.72) / span
    d0, d1 = min(ds), max(ds) + 1e-6
    depth = [[-1e9] * SIZE for _ in range(SIZE)]
    color = {}
    for (p, col), u, v, dd in zip(pts, us, vs, ds):
        sx = int(SIZE / 2 + (u - cu) * k)
        sy = int(SIZE / 2 - (v - cv) * k)
        if 0 <= sx < SIZE and 0 <= sy < SIZE and dd > depth[sy][sx]:
            depth[sy][sx] = dd
            shade = 0.6 + 0.4 * (dd - d0) / (d1 - d0)
            color[(sx, sy)] = tuple(min(255, int(c * shade)) for c in col) + (255,)
    return depth, color, len(color) / (k * k)  # covered area in world units


def draw_model(prefab, px):
    out = []
    shapes(prefab, [], out)
    pts = [p for s in out for p in world_points(s)]
    # From above (how the hero holds it), unless another side shows clearly more of the
    # item itself (a shield or a lollipop face-on rather than edge-on).
    views = [splat(pts, v) for v in VIEWS]
    depth, color, area = views[0]
    other = max(views[1:], key=lambda v: v[2])
    if other[2] >= 1.5 * area:
        depth, color, area = other
    for (x, y), c in color.items():
        px[y][x] = c
    outline(px, depth)


def outline(px, depth):
    """A dark rim around the drawn shape so light items read on the tile."""
    for y in range(1, SIZE - 1):
        for x in range(1, SIZE - 1):
            if depth[y][x] > -1e9:
                continue
            if any(depth[y + dy][x + dx] > -1e9 for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                px[y][x] = (30, 30, 40, 255)


def draw_hero(color, px):
    depth = [[-1e9] * SIZE for _ in range(SIZE)]
    light = tuple(min(255, int(c * 1.25 + 20)) for c in color)
    for y in range(SIZE):
        for x in range(SIZE):
            head = math.hypot(x - 48, y - 30) <= 13
            body = abs(x - 48) <= 17 and 44 <= y <= 76 and math.hypot(max(abs(x - 48) - 9, 0), max(44 + 8 - y, 0, y - 76 + 8)) <= 8
            arm = (abs(x - 23) <= 5 or abs(x - 73) <= 5) and 46 <= y <= 70
            if head:
                px[y][x] = (240, 205, 170, 255)
                depth[y][x] = 1
            elif body or arm:
                shade = 0.8 + 0.2 * (1 - abs(x - 48) / 30)
                base = light if arm else color
                px[y][x] = tuple(min(255, int(c * shade)) for c in base) + (255,)
                depth[y][x] = 0
    outline(px, depth)


def main():
    os.makedirs(OUT, exist_ok=True)
    for i in range(9):
        with open(os.path.join(DATA, "Heroes", "Skins", "Skin%d.json" % i)) as f:
            color = hex_rgb(json.load(f)["_Color"])
        px = tile((70, 84, 110), (40, 48, 66))
        draw_hero(color, px)
        write_png(os.path.join(OUT, "Skin%d.png" % i), px)
    for kind, top in (("Hammer", (110, 80, 60)), ("Sword", (60, 90, 120)), ("Glove", (120, 60, 70))):
        for i in range(6):
            with open(os.path.join(DATA, "Heroes", "Weapons", "%s%d.json" % (kind, i))) as f:
                prefab = json.load(f)
            px = tile(top, tuple(c // 2 for c in top))
            draw_model(prefab, px)
            write_png(os.path.join(OUT, "%s%d.png" % (kind, i)), px)


if __name__ == "__main__":
    main()
