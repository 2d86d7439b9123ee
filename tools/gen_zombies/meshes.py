"""Skinned mesh building for the zombie generator: lofted tubes (elliptical rings along a path) with bone weights
and vertex colours, split into the six body pieces a zombie can lose.

Vertices are authored in the zombie's own space in the bind pose, where every bone has an identity rotation:
a bone's bind pose is then just the inverse of its translation from the zombie's root, and the template's bone
rotations bend the straight authored body into its pose.
"""
import math

# Submesh order of a full body: right foot, body, right hand, head, left foot, left hand.
RF, BODY, RH, HEAD, LF, LH = range(6)
PIECES = 6


def r4(v):
    return round(v, 4)


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    n = math.sqrt(dot(a, a))
    return mul(a, 1.0 / n) if n > 1e-9 else (0.0, 1.0, 0.0)


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c0, c1, t):
    return tuple(lerp(x, y, t) for x, y in zip(c0, c1))


def hexcol(h):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0)


def noise(*k):
    """A deterministic value in [0, 1) from integers and floats (no random module, so the bytes never move)."""
    h = 2166136261
    for x in k:
        for b in repr(round(x, 3) if isinstance(x, float) else x).encode():
            h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    h ^= h >> 13
    h = (h * 0x5BD1E995) & 0xFFFFFFFF
    h ^= h >> 15
    return h / 4294967296.0


def dissolve_uv(p):
    """Texture coordinates for the dissolve's noise alone (the bodies are painted per vertex): the bind-pose
    position projected on two slanted planes, so the mapping has no seam and every piece of the body gets its
    own stretch of noise, some 8 cm a cell at the shader's scale."""
    x, y, z = p
    return [r4(0.5 + 0.5 * (0.8 * x + 0.6 * z)), r4(0.5 * y + 0.25 * (0.6 * x - 0.8 * z))]


class Skeleton:
    """Bones by path (relative to the zombie root), each with its bind position in the zombie's space. A bone may
    also be known by a short name (`alias`), which `path`, `index` and `world` accept in place of its path."""

    def __init__(self):
        self.paths, self.local, self.world, self.alias = [], {}, {}, {}

    def bone(self, path, local, alias=None):
        parent = path.rsplit("/", 1)[0] if "/" in path else None
        base = self.world[parent] if parent else (0.0, 0.0, 0.0)
        self.paths.append(path)
        self.local[path] = local
        self.world[path] = add(base, local)
        if alias:
            self.alias[alias] = path
            self.world[alias] = self.world[path]
        return path

    def at(self, path, world, alias=None):
        """A bone placed by its bind position in the zombie's space."""
        parent = path.rsplit("/", 1)[0] if "/" in path else None
        return self.bone(path, sub(world, self.world[parent]) if parent else world, alias)

    def path(self, name):
        return self.alias.get(name, name)

    def index(self, path):
        return self.paths.index(self.path(path))

    def bindposes(self):
        out = []
        for p in self.paths:
            x, y, z = self.world[p]
            out.append([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, r4(-x), r4(-y), r4(-z), 1])
        return out


class MeshBuilder:
    def __init__(self, skeleton, name):
        self.sk, self.name = skeleton, name
        self.v, self.c, self.w = [], [], []
        self.sub = [[] for _ in range(PIECES)]

    def vert(self, p, color, weights):
        self.v.append(p)
        self.c.append(color)
        total = sum(w for _, w in weights)
        self.w.append([(self.sk.index(b), w / total) for b, w in weights if w > 0])
        return len(self.v) - 1

    def tri(self, piece, a, b, c, outward):
        """Orients the triangle so its front (clockwise as seen) faces `outward`."""
        pa, pb, pc = self.v[a], self.v[b], self.v[c]
        if dot(cross(sub(pb, pa), sub(pc, pa)), outward) < 0:
            b, c = c, b
        self.sub[piece] += [a, b, c]

    def loft(self, piece, rings, color, weights, seg=12, caps=(True, True), side=None, subdiv=1):
        """rings: (centre, rx, rz) along the path; the cross-section is an ellipse with rx across the body
        (world x, or the path's side axis `side`) and rz across it. color(point, t, angle) and weights(point, t)
        give a vertex's colour and bones (t runs 0..1 along the rings)."""
        if subdiv > 1:  # rings in between, so colours and bends change over shorter spans
            fine = []
            for (c0, x0, z0), (c1, x1, z1) in zip(rings, rings[1:]):
                for k in range(subdiv):
                    f = k / subdiv
                    fine.append((tuple(lerp(a, b, f) for a, b in zip(c0, c1)), lerp(x0, x1, f), lerp(z0, z1, f)))
            rings = fine + [rings[-1]]
        n = len(rings)
        ids = []
        for i, (c, rx, rz) in enumerate(rings):
            t = i / (n - 1)
            d = norm(sub(rings[min(i + 1, n - 1)][0], rings[max(i - 1, 0)][0]))
            u = side if side else (1.0, 0.0, 0.0)
            u = norm(sub(u, mul(d, dot(u, d))))
            w = cross(d, u)
            ring = []
            for k in range(seg):
                a = 2 * math.pi * k / seg
                p = add(c, add(mul(u, rx * math.cos(a)), mul(w, rz * math.sin(a))))
                ring.append(self.vert(p, color(p, t, a), weights(p, t)))
            ids.append((c, ring))
        for i in range(n - 1):
            (c0, r0), (c1, r1) = ids[i], ids[i + 1]
            for k in range(seg):
                k1 = (k + 1) % seg
                mid = mul(add(c0, c1), 0.5)
                for tri in ((r0[k], r1[k], r1[k1]), (r0[k], r1[k1], r0[k1])):
                    p = mul(add(add(self.v[tri[0]], self.v[tri[1]]), self.v[tri[2]]), 1 / 3)
                    self.tri(piece, *tri, sub(p, mid))
        for end, (c, ring), other in ((0, ids[0], ids[1][0]), (1, ids[-1], ids[-2][0])):
            if not caps[end]:
                continue
            centre = self.vert(c, self.c[ring[0]], [(self.sk.paths[b], w) for b, w in self.w[ring[0]]])
            out = sub(c, other)
            for k in range(seg):
                self.tri(piece, centre, ring[k], ring[(k + 1) % seg], out)

    def box(self, piece, centre, half, color, bone):
        """A box (hard-edged props: a cleaver, a badge, a hat brim)."""
        cx, cy, cz = centre
        for axis in range(3):
            for s in (-1, 1):
                n = [0, 0, 0]
                n[axis] = s
                a1, a2 = [i for i in range(3) if i != axis]
                quad = []
                for u, v in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    p = [0, 0, 0]
                    p[axis] = s * half[axis]
                    p[a1] = u * half[a1]
                    p[a2] = v * half[a2]
                    quad.append(self.vert((cx + p[0], cy + p[1], cz + p[2]), color, [(bone, 1)]))
                self.tri(piece, quad[0], quad[1], quad[2], tuple(n))
                self.tri(piece, quad[0], quad[2], quad[3], tuple(n))

    def json(self, pieces=None):
        """The mesh asset; `pieces` keeps only those submeshes (a variant lacking parts), in the same order."""
        keep = set(range(PIECES)) if pieces is None else set(pieces)
        subs = [self.sub[i] if i in keep else [] for i in range(PIECES)]
        return {
            "name": self.name,
            "vertices": [[r4(x) for x in p] for p in self.v],
            "colors": [[r4(x) for x in col] + [1] for col in self.c],
            "uv": [dissolve_uv(p) for p in self.v],
            "submeshes": subs,
            "boneWeights": [{"bones": [b for b, _ in w], "weights": [r4(x) for _, x in w]} for w in self.w],
            "bindposes": self.sk.bindposes(),
        }
