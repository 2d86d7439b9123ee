"""Building blocks of the effect templates: particle systems, lines and trails written as the engine's scene
files read them, and the few looks every effect is made of (fire, smoke, sparks, drops, shards, flashes)."""
import math

TEX = "Textures/Effects/"
ADD = "Particles/Additive"
ALPHA = "Particles/Alpha Blended"


def r(v):
    return round(v, 4)


def vec(v):
    return [r(x) for x in v]


def rng_pair(v):
    return [r(v[0]), r(v[1])] if isinstance(v, (tuple, list)) else r(v)


class Seeds:
    """Each particle system gets its own fixed seed, so an effect plays the same pattern every time."""
    next = 100

    @classmethod
    def take(cls):
        cls.next += 1
        return cls.next


def system(name, *, life, speed, size, color, texture="SoftDot", shader=ADD, count=0, rate=0, duration=1.0,
           loop=False, delay=0, gravity=0.0, shape=("Sphere", 0.05), space="World", rotation=(0, 360),
           fade=None, grow=None, mode="Billboard", length=2.0, vscale=0.0, play=True, max_particles=None,
           pos=(0, 0, 0), rot=(0, 0, 0), bursts=None, tint="#FFFFFF", sort=0):
    """One particle system on its own child object.

    fade: colour-over-life keys [(time, "#RRGGBBAA"), ...]; grow: size-over-life keys [(time, factor), ...].
    shape: ("Sphere"|"Hemisphere"|"Circle", radius), ("Cone", radius, angle) or ("Box", (x, y, z))."""
    main = {"duration": r(duration), "loop": loop, "startLifetime": rng_pair(life), "startSpeed": rng_pair(speed),
            "startSize": rng_pair(size), "startRotation": rng_pair(rotation),
            "startColor": color if isinstance(color, str) else {"min": color[0], "max": color[1]},
            "simulationSpace": space, "playOnAwake": play, "randomSeed": Seeds.take()}
    if delay:
        main["startDelay"] = rng_pair(delay)
    if gravity:
        main["gravityModifier"] = r(gravity)
    if bursts is None:
        bursts = [(0, count)] if count else []
    total = sum(n if not isinstance(n, (tuple, list)) else n[1] for _, n in bursts)
    main["maxParticles"] = max_particles or max(8, int(total + rate * 2 * (life[1] if isinstance(life, (tuple, list))
                                                                          else life)) + 4)
    emission = {"rateOverTime": rng_pair(rate),
                "bursts": [{"time": r(t), "count": rng_pair(n)} for t, n in bursts]}
    if shape[0] == "Cone":
        sh = {"shapeType": "Cone", "radius": r(shape[1]), "angle": r(shape[2])}
    elif shape[0] == "Box":
        sh = {"shapeType": "Box", "scale": vec(shape[1])}
    else:
        sh = {"shapeType": shape[0], "radius": r(shape[1])}
    ps = {"type": "ParticleSystem", "main": main, "emission": emission, "shape": sh}
    if fade:
        ps["colorOverLifetime"] = {"enabled": True, "color": [{"time": r(t), "color": c} for t, c in fade]}
    if grow:
        ps["sizeOverLifetime"] = {"enabled": True, "size": [{"time": r(t), "value": r(v)} for t, v in grow]}
    renderer = {"type": "ParticleSystemRenderer", "renderMode": mode,
                "material": {"shader": shader, "color": tint, "mainTexture": TEX + texture}}
    if mode == "Stretch":
        renderer["lengthScale"] = r(length)
        renderer["velocityScale"] = r(vscale)
    if sort:
        renderer["sortingOrder"] = sort
    obj = {"name": name, "components": [ps, renderer]}
    tr = {}
    if any(pos):
        tr["position"] = vec(pos)
    if any(rot):
        tr["rotation"] = vec(rot)
    if tr:
        obj["transform"] = tr
    return obj


def effect(name, children, components=()):
    return {"name": name, "components": list(components), "children": list(children)}


# ---- the common looks ------------------------------------------------------------------------------------
# Fades: colour keys multiply the start colour; the last key's alpha 0 lets every particle die unseen.
FADE_OUT = [(0, "#FFFFFFFF"), (0.6, "#FFFFFFCC"), (1, "#FFFFFF00")]
FIRE_FADE = [(0, "#FFFFFFFF"), (0.2, "#FFC060FF"), (0.55, "#FF5018C0"), (1, "#50100000")]
SMOKE_FADE = [(0, "#FFFFFF00"), (0.12, "#FFFFFFB0"), (0.6, "#FFFFFF70"), (1, "#FFFFFF00")]


def flash(name, size, color="#FFF2C0", life=0.08, count=1, delay=0):
    """The blinding first frame: one or two big stars that shrink away."""
    return system(name, life=life, speed=0, size=size, color=color, texture="Flare", count=count, delay=delay,
                  shape=("Sphere", 0.01), fade=[(0, "#FFFFFFFF"), (1, "#FFFFFF00")], grow=[(0, 1), (1, 0.4)])


def fireball(name, scale, count=24, delay=0, color=("#FFC24A", "#FF6A1A"), rise=-0.15):
    """Fire that swells out and rises: additive puffs going from white-yellow to dark red."""
    return system(name, life=(0.35 * scale ** 0.3 + 0.15, 0.75 * scale ** 0.3 + 0.15), speed=(0.8 * scale, 2.4 * scale),
                  size=(0.5 * scale, 1.1 * scale), color=color, texture="Smoke", count=count, delay=delay,
                  gravity=rise, shape=("Sphere", 0.25 * scale), fade=FIRE_FADE, grow=[(0, 0.5), (0.4, 1.1), (1, 1.4)])


def smoke(name, scale, count=10, color=("#3A3632", "#5A544C"), delay=0.3, life=(1.4, 2.4), rise=-0.04,
          speed=None):
    """Dark smoke left behind: slow, growing, alpha-blended puffs."""
    return system(name, life=life, speed=speed or (0.3 * scale, 1.0 * scale), size=(0.7 * scale, 1.3 * scale),
                  color=color, texture="Smoke", shader=ALPHA, count=count, delay=delay, gravity=rise,
                  shape=("Sphere", 0.3 * scale), fade=SMOKE_FADE, grow=[(0, 0.6), (1, 2.2)])


def sparks(name, count, speed, life=(0.2, 0.45), size=(0.03, 0.05), color=("#FFFFFF", "#FFE080"),
           shape=("Sphere", 0.02), gravity=0.5, length=3.0, delay=0, shader=ADD, pos=(0, 0, 0)):
    """Bright streaks flying out and falling: stretched along their flight."""
    return system(name, life=life, speed=speed, size=size, color=color, texture="Spark", count=count,
                  gravity=gravity, shape=shape, mode="Stretch", length=length, vscale=0.02, delay=delay,
                  rotation=0, shader=shader, pos=pos, fade=[(0, "#FFFFFFFF"), (0.6, "#FFF0B0FF"), (1, "#FFA04000")])


def drops(name, count, speed, size, color, life=(0.5, 0.9), gravity=1.0, shape=("Cone", 0.02, 35), texture="Droplet",
          fade=None, delay=0):
    """Solid bits thrown out that fall: blood drops, dirt, chips, chunks."""
    return system(name, life=life, speed=speed, size=size, color=color, texture=texture, shader=ALPHA, count=count,
                  gravity=gravity, shape=shape, fade=fade or [(0, "#FFFFFFFF"), (0.75, "#FFFFFFFF"), (1, "#FFFFFF00")],
                  delay=delay)


def puff(name, count, size, color, life=(0.5, 0.9), speed=(0.2, 0.6), shape=("Cone", 0.03, 40), rise=-0.02,
         texture="Smoke", delay=0):
    """A small cloud: the dust of a bullet on a wall or ground, the mist of blood."""
    return system(name, life=life, speed=speed, size=size, color=color, texture=texture, shader=ALPHA, count=count,
                  gravity=rise, shape=shape, fade=SMOKE_FADE, grow=[(0, 0.5), (1, 1.8)], delay=delay)


def shards(name, count, speed, size, color, life=(0.6, 1.1), gravity=1.2, shape=("Sphere", 0.05), shader=ALPHA,
           delay=0):
    """Slivers of glass, ice or wood tumbling down."""
    return system(name, life=life, speed=speed, size=size, color=color, texture="Shard", shader=shader, count=count,
                  gravity=gravity, shape=shape, delay=delay,
                  fade=[(0, "#FFFFFFFF"), (0.8, "#FFFFFFE0"), (1, "#FFFFFF00")])


def hole(name, size, life=3.0, count=1, spread=0.0):
    """A bullet hole left on the surface, drawn with its own dark colours."""
    return system(name, life=life, speed=0, size=size, color="#FFFFFF", texture="BulletHole", shader=ALPHA,
                  count=count, shape=("Circle", spread) if spread else ("Sphere", 0.0),
                  fade=[(0, "#FFFFFFFF"), (0.85, "#FFFFFFFF"), (1, "#FFFFFF00")])


def glow(name, size, color, life=0.3, count=1, delay=0):
    return system(name, life=life, speed=0, size=size, color=color, count=count, shape=("Sphere", 0.0), delay=delay,
                  fade=[(0, "#FFFFFFFF"), (1, "#FFFFFF00")], grow=[(0, 0.6), (1, 1.2)])


def ring_wave(name, size, color, life=0.45, delay=0):
    """A flat ring racing out along the ground."""
    return system(name, life=life, speed=0, size=size, color=color, texture="Ring", count=1, shape=("Sphere", 0.0),
                  mode="HorizontalBillboard", rotation=0, delay=delay,
                  fade=[(0, "#FFFFFFFF"), (1, "#FFFFFF00")], grow=[(0, 0.15), (1, 1.0)])


# ---- lightning ---------------------------------------------------------------------------------------------

class Lcg:
    """A small generator of our own, so the bolts' shapes never depend on a library's sequence."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def unit(self):
        self.s = (self.s * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.s / 4294967296.0

    def range(self, a, b):
        return a + (b - a) * self.unit()


def bolt_points(begin, end, displace, seed, jitter=0.12):
    """A jagged path by midpoint displacement: the same subdivision the lightning script runs at play time."""
    g = Lcg(seed)
    out = []

    def sub(a, b, n):
        while n > 1:
            m = [(a[i] + b[i]) / 2 + g.range(-jitter, jitter) * n for i in range(3)]
            n //= 2
            sub(a, m, n)
            a = m
        out.append(a)
    sub(list(begin), list(end), displace)
    out.append(list(end))
    return out


def line(name, points, width, color, end_color=None, world=False, shader=ADD, end_width=None):
    comp = {"type": "LineRenderer", "positions": [vec(p) for p in points], "useWorldSpace": world,
            "startWidth": r(width), "endWidth": r(end_width if end_width is not None else width * 0.6),
            "startColor": color, "endColor": end_color or color, "material": {"shader": shader, "color": "#FFFFFF"}}
    return {"name": name, "components": [comp]}


def bolt(name, begin, end, seed, displace=16, width=0.05, core="#F4F8FF", glow_color="#6FA8FF", world=False,
         jitter=0.12, joint_glows=0, branches=0):
    """A lightning bolt: a thin white core inside two pale-blue glows along the same jagged path.

    joint_glows: every so many joints a flickering glow, as the lightning script puts on each joint while a bolt
    lives; branches: short forks off the middle joints. Both for bolts that stand still without the script."""
    pts = bolt_points(begin, end, displace, seed, jitter)
    children = [
        line("Halo", pts, width * 5, glow_color + "24", glow_color + "10", world=world),
        line("Glow", pts, width * 2.2, glow_color + "70", glow_color + "40", world=world),
        line("Core", pts, width, core, core[:7] + "D0", world=world),
    ]
    g = Lcg(seed + 7)
    for k in range(branches):
        at = pts[len(pts) * (k + 1) // (branches + 1)]
        far = [at[i] + (end[i] - begin[i]) * g.range(0.15, 0.3) + g.range(-0.5, 0.5) * (i != 1) for i in range(3)]
        fork = bolt_points(at, far, 8, seed + 11 * (k + 1), jitter * 0.7)
        children.append(line("Fork%d" % k, fork, width * 0.6, core + "E0", core + "00", world=world))
        children.append(line("ForkGlow%d" % k, fork, width * 2.0, glow_color + "50", glow_color + "00", world=world))
    if joint_glows:
        for k, p in enumerate(pts[::joint_glows]):
            children.append(system("JointGlow%d" % k, life=0.18, speed=0, size=(0.35, 0.6), color=glow_color + "90",
                                   rate=18, loop=True, shape=("Sphere", 0.0), pos=p, space="Local",
                                   fade=[(0, "#FFFFFFFF"), (1, "#FFFFFF00")]))
    return {"name": name, "children": children}


def rotate_y(p, deg):
    a = math.radians(deg)
    return (p[0] * math.cos(a) + p[2] * math.sin(a), p[1], -p[0] * math.sin(a) + p[2] * math.cos(a))
