"""The effects' particle pictures, drawn in code: white (or light) shapes whose colour comes from the particle and
the material, so one picture serves blood, dust and smoke alike. Every picture is written as an RGBA PNG and
is the same bytes on every run (the noise is a hash of the pixel, not a random generator)."""
import importlib.util
import math
import os

# The PNG writer of the interface generator, one for every generated picture.
_spec = importlib.util.spec_from_file_location(
    "gen_ui", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen_ui", "gen.py"))
_gen_ui = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_gen_ui)
write_png = _gen_ui.write_png


def hash01(x, y, seed):
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def value_noise(u, v, cells, seed):
    """Smooth noise in [0, 1] over a square tiled into cells x cells."""
    x, y = u * cells, v * cells
    x0, y0 = int(math.floor(x)), int(math.floor(y))
    fx, fy = x - x0, y - y0
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a, b = hash01(x0, y0, seed), hash01(x0 + 1, y0, seed)
    c, d = hash01(x0, y0 + 1, seed), hash01(x0 + 1, y0 + 1, seed)
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy


def fbm(u, v, seed):
    return (value_noise(u, v, 4, seed) * 0.55 + value_noise(u, v, 8, seed + 1) * 0.3 +
            value_noise(u, v, 16, seed + 2) * 0.15)


def smooth(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def byte(v):
    return max(0, min(255, int(round(v * 255))))


def picture(size_w, size_h, shade):
    """shade(u, v) -> (r, g, b, a) in 0..1 with u, v in -1..1 across the picture (v up)."""
    rows = []
    for j in range(size_h):
        v = 1 - (j + 0.5) / size_h * 2
        row = []
        for i in range(size_w):
            u = (i + 0.5) / size_w * 2 - 1
            r, g, b, a = shade(u, v)
            row.append((byte(r), byte(g), byte(b), byte(a)))
        rows.append(row)
    return rows


def soft_dot(u, v):
    # Glow, fire and mist: bright in the middle, gone at the rim.
    d = math.hypot(u, v)
    a = max(0.0, 1 - d)
    return 1, 1, 1, a * a * (3 - 2 * a)


def flare(u, v):
    # A hot core with six rays: the star of a muzzle flash or a blast's first frame.
    d = math.hypot(u, v)
    ang = math.atan2(v, u)
    core = max(0.0, 1 - d / 0.45) ** 1.5
    ray = (abs(math.cos(3 * ang)) ** 24) * max(0.0, 1 - d) ** 1.2
    halo = max(0.0, 1 - d) ** 3 * 0.5
    return 1, 1, 1, min(1.0, core + ray + halo)


def spark(u, v):
    # A thin streak along the picture's height: drawn stretched along the spark's flight.
    across = max(0.0, 1 - abs(u) / 0.5) ** 1.5
    along = max(0.0, 1 - abs(v)) ** 0.4
    return 1, 1, 1, min(1.0, 1.3 * across * along)


def smoke(u, v):
    # A lumpy puff: a disc eaten at its edge by noise, denser in the middle.
    n = fbm((u + 1) / 2, (v + 1) / 2, 11)
    d = math.hypot(u, v) + (n - 0.5) * 0.55
    a = smooth(1.0, 0.25, d) * (0.55 + 0.45 * n)
    shade = 0.82 + 0.18 * n
    return shade, shade, shade, a


def droplet(u, v):
    # A drop or a chip: a nearly hard disc with a lighter spot, so a cloud of them reads as wet drops.
    d = math.hypot(u, v)
    a = smooth(0.95, 0.7, d)
    hi = max(0.0, 1 - math.hypot(u + 0.3, v - 0.3) / 0.35)
    s = 0.75 + 0.25 * hi
    return s, s, s, a


def splat(u, v):
    # A blood splat: a ragged blob (its edge a sum of uneven waves, so no two arms match) with loose drops.
    ang = math.atan2(v, u)
    d = math.hypot(u, v)
    edge = 0.5 + 0.09 * math.sin(3 * ang + 1.3) + 0.07 * math.sin(5 * ang + 0.4) + \
        0.05 * math.sin(7 * ang + 2.1) + 0.04 * math.sin(11 * ang + 0.9) + \
        0.08 * (value_noise((ang + math.pi) / (2 * math.pi), 0.5, 13, 5) - 0.5)
    a = smooth(edge, edge - 0.1, d)
    for cx, cy, cr in ((0.72, 0.35, 0.1), (-0.6, -0.55, 0.08), (0.15, -0.82, 0.07), (-0.8, 0.3, 0.06),
                       (0.5, -0.62, 0.05)):
        a = max(a, smooth(cr, cr * 0.6, math.hypot(u - cx, v - cy)))
    s = 0.8 + 0.2 * fbm((u + 1) / 2, (v + 1) / 2, 21)
    return s, s, s, a


def shard(u, v):
    # A sliver of glass or ice: a long thin triangle with a bright edge.
    p = [(-0.25, -0.95), (0.35, -0.6), (0.05, 0.95)]
    inside = 1.0
    edge_d = 9.0
    for k in range(3):
        (x0, y0), (x1, y1) = p[k], p[(k + 1) % 3]
        nx, ny = y1 - y0, x0 - x1
        ln = math.hypot(nx, ny)
        dist = ((u - x0) * nx + (v - y0) * ny) / ln
        edge_d = min(edge_d, -dist)
        if dist > 0:
            inside = 0.0
    if inside == 0.0:
        return 1, 1, 1, 0
    rim = max(0.0, 1 - edge_d / 0.08)
    return 1, 1, 1, min(1.0, 0.55 + 0.45 * rim)


def bullet_hole(u, v):
    # A hole in a wall: a black core, a torn grey rim and short cracks; drawn as it is (its own colours).
    d = math.hypot(u, v)
    ang = math.atan2(v, u)
    rim = 0.42 + 0.1 * value_noise((ang + math.pi) / (2 * math.pi), 0.3, 7, 3)
    crack = (abs(math.cos(2.5 * ang + 0.4)) ** 40) * smooth(0.95, 0.4, d)
    if d < 0.22:
        return 0.02, 0.02, 0.02, 1
    if d < rim:
        s = 0.12 + 0.2 * (d - 0.22) / max(0.01, rim - 0.22)
        return s, s * 0.96, s * 0.92, 1
    a = max(smooth(rim + 0.2, rim, d) * 0.6, crack * 0.8)
    return 0.2, 0.19, 0.18, a


def ring(u, v):
    # A soft ring: the ground circle of a blessing or a shock wave's front.
    d = math.hypot(u, v)
    a = max(0.0, 1 - abs(d - 0.78) / 0.16)
    inner = max(0.0, 1 - d / 0.78) * 0.18
    return 1, 1, 1, min(1.0, a * a * (3 - 2 * a) + inner)


PICTURES = {
    "SoftDot": (64, 64, soft_dot),
    "Flare": (128, 128, flare),
    "Spark": (16, 64, spark),
    "Smoke": (64, 64, smoke),
    "Droplet": (32, 32, droplet),
    "Splat": (64, 64, splat),
    "Shard": (32, 64, shard),
    "BulletHole": (64, 64, bullet_hole),
    "Ring": (128, 128, ring),
}


def write_all(root):
    for name, (w, h, shade) in PICTURES.items():
        write_png(os.path.join(root, "Textures", "Effects", name + ".png"), w, h, picture(w, h, shade))
