"""The zombie bodies: one skeleton per body plan (two legs, the dog, the bat) and a lofted, skinned body per kind.

The skeletons carry the "Bip001" names the ragdoll and the hit shapes look up; the code here names the bones
that move by the short names of bones.py ("Body", "Head", "Body/ArmLeft", "Legs/LegLeft", ...), which the
clips key too, so every clip plays on every body of its plan. The bones below them (forearms, shins, the jaw)
are never keyed: the template's rest rotations bend them into the kind's stance.
"""
import math

import bones
from meshes import BODY, HEAD, LF, LH, RF, RH, MeshBuilder, Skeleton, hexcol, lerp, mix, noise


class Look:
    """Colours and clothes of one kind; every colour a hex string."""

    def __init__(self, skin, shirt, pants, shoes, **kw):
        self.skin, self.shirt, self.pants, self.shoes = hexcol(skin), hexcol(shirt), hexcol(pants), hexcol(shoes)
        self.sleeves = kw.get("sleeves", 0.55)      # share of the upper arm the sleeve covers (1: to the wrist)
        self.torn = kw.get("torn", 0.35)            # chance a cloth vertex near an edge shows rotten skin
        self.coat = kw.get("coat", None)            # a long coat's colour (skirt from the waist to the knee)
        self.apron = kw.get("apron", None)          # an apron's colour over the chest and belly
        self.overalls = kw.get("overalls", None)    # bib and straps over the shirt in the trousers' colour
        self.belt = kw.get("belt", None)
        self.blood = hexcol(kw.get("blood", "#5A0D0A"))
        self.boils = kw.get("boils", None)          # pustule colour on the skin
        self.eyes = kw.get("eyes", "#FF2A10")
        self.hair = kw.get("hair", None)
        self.head_wide = kw.get("head_wide", 1.0)  # a toad's head is wide and flat
        self.head_flat = kw.get("head_flat", 1.0)


def skin_tone(look, p):
    """Rotting skin: the base tone mottled by darker and greener patches."""
    n = noise("skin", round(p[0] * 30), round(p[1] * 30), round(p[2] * 30))
    c = mix(look.skin, (0.30, 0.36, 0.22), 0.35 * n)
    if look.boils and n > 0.86:
        c = hexcol(look.boils)
    return c


def cloth(look, base, p, edge):
    """Cloth with stains; `edge` 0..1 (1 at a torn hem) lets rotten skin through holes."""
    n = noise("cloth", round(p[0] * 40), round(p[1] * 40), round(p[2] * 40))
    if edge > 0 and n < look.torn * edge:
        return skin_tone(look, p)
    if n > 0.93:
        return look.blood
    return mix(base, (0.1, 0.1, 0.08), 0.25 * noise("dirt", round(p[0] * 9), round(p[1] * 9)))


class Plan:
    """Where the bones of a two-legged body stand, from a few proportions."""

    def __init__(self, s=1.0, w=1.0, belly=0.0, head=1.0, limb=1.0, arm=1.0, leg=1.0, neck=1.0, crawl=False):
        self.s, self.w, self.belly, self.headscale, self.limb = s, w, belly, head, limb
        self.hip = 0.9 * s * leg
        self.knee = self.hip * 0.52
        # A crawler bends forward at the hips, so its chest bone sits on them and the torso reaches forward.
        self.chest = self.hip + (0.02 if crawl else 0.25) * s
        self.shoulder = self.chest + (0.45 if crawl else 0.24) * s
        self.shoulder_x = (0.21 * w + 0.35 * belly) * s
        # The neck shows between the shoulders and the head; a hunched brute has next to none.
        self.head = self.shoulder + (0.1 * neck + 0.1235 * head) * s
        self.upper_arm = 0.29 * s * arm
        self.forearm = 0.27 * s * arm
        self.thigh = self.hip - self.knee
        self.shin = self.knee - 0.07 * s


def biped_skeleton(pl):
    """The two-legged "Bip001" skeleton at the plan's proportions. A crawler's body is built upright like any
    other: its stance (the chest bent forward over the hips) is the template's rest rotation, and the head and
    arms, which hang below the chest, go with it."""
    s = pl.s
    sk = Skeleton()
    sk.at(bones.BIP, (0, pl.hip, 0))
    sk.at(bones.PELVIS, (0, pl.hip, 0), "Legs")
    rise = pl.chest - pl.hip
    sk.at(bones.SPINE, (0, pl.hip + 0.3 * rise, 0))
    sk.at(bones.SPINE1, (0, pl.hip + 0.65 * rise, 0))
    sk.at(bones.SPINE2, (0, pl.chest, 0), "Body")
    sk.at(bones.NECK, (0, pl.shoulder, 0))
    head = bones.BIPED["Head"]
    sk.at(head, (0, pl.head, 0), "Head")
    sk.bone(bones.BIPED["Head/Jaw"], (0, -0.06 * s * pl.headscale, 0.03 * s * pl.headscale), "Head/Jaw")
    sk.bone(head + "/Bip001 HeadNub", (0, 0.2 * s * pl.headscale, 0))
    for name, sx, b in (("Left", -1, bones.L), ("Right", 1, bones.R)):
        sk.at(b["clavicle"], (sx * pl.shoulder_x * 0.35, pl.shoulder, 0))
        sk.at(b["upper"], (sx * pl.shoulder_x, pl.shoulder, 0), "Body/Arm" + name)
        sk.bone(b["fore"], (0, -pl.upper_arm, 0), "Body/Arm%s/Forearm%s" % (name, name))
        # The hand ends in a finger chain: its last bone is where the ragdoll's forearm capsule reaches.
        finger = sk.bone(b["hand"], (0, -pl.forearm, 0))
        letter = b["hand"].rsplit(" ", 2)[-2]
        for part, drop in (("Finger1", 0.035), ("Finger11", 0.025), ("Finger12", 0.02), ("Finger1Nub", 0.015)):
            finger = sk.bone(finger + "/Bip001 %s %s" % (letter, part), (0, -drop * s, 0))
        sk.at(b["thigh"], (sx * 0.1 * s * pl.w, pl.hip, 0), "Legs/Leg" + name)
        sk.bone(b["calf"], (0, -pl.thigh, 0), "Legs/Leg%s/Shin%s" % (name, name))
        sk.bone(b["foot"], (0, -pl.shin, 0))
    return sk


def ramp(t, a, b):
    return 0.0 if t <= a else 1.0 if t >= b else (t - a) / (b - a)


def build_biped(name, pl, look, extras=()):
    sk = biped_skeleton(pl)
    m = MeshBuilder(sk, name)
    W = sk.world
    s, w, b = pl.s, pl.w, pl.belly
    head_c = W["Head"]

    # Torso: hips to the neck, blended from the pelvis ("Legs") to the chest ("Body"), the neck to the head.
    torso_top = pl.shoulder + 0.03 * s
    ys = [pl.hip - 0.1 * s, pl.hip, pl.hip + 0.1 * s, pl.chest - 0.05 * s, pl.chest + 0.1 * s, pl.shoulder - 0.05 * s,
          pl.shoulder, torso_top + 0.01 * s]
    radii = [(0.16, 0.11), (0.17, 0.12), (0.165, 0.125), (0.175, 0.13), (0.2, 0.13), (0.205, 0.12), (0.17, 0.1),
             (0.08, 0.07)]
    rings = []
    for y, (rx, rz) in zip(ys, radii):
        # A bloated belly swells round from the hips to the chest, most of it forward.
        h = ramp(y, pl.hip - 0.08 * s, pl.shoulder - 0.02 * s)
        bulge = b * math.sin(math.pi * h) ** 0.7
        rings.append(((0, y, (rz - 0.12 + bulge * 0.9) * 0.4 * s), (rx + bulge * 0.75) * s * w, (rz + bulge * 1.1) * s))
    def torso_w(p, t):
        k = ramp(p[1], pl.hip, pl.chest)
        return [("Legs", 1 - k), ("Body", k)]

    def torso_c(p, t, a):
        front = math.sin(a) < -0.2  # the ring's second axis points back (-z)
        if look.apron and front and pl.hip - 0.05 * s < p[1] < pl.shoulder - 0.05 * s and abs(p[0]) < 0.16 * s * w:
            n = noise("apron", round(p[0] * 12), round(p[1] * 12))
            return hexcol("#7A0E0B") if n > 0.72 else hexcol(look.apron)
        if look.overalls and (p[1] < pl.chest + 0.02 * s or (front and abs(p[0]) < 0.11 * s * w) or
                              abs(abs(p[0]) - 0.1 * s * w) < 0.025 * s):
            return cloth(look, hexcol(look.overalls), p, 0.0)
        if look.belt and abs(p[1] - pl.hip - 0.04 * s) < 0.03 * s:
            return hexcol(look.belt)
        if p[1] < pl.hip + 0.02 * s:
            return cloth(look, look.pants, p, 0.0)
        base = hexcol(look.coat) if look.coat else look.shirt
        edge = ramp(p[1], pl.hip + 0.05 * s, pl.hip) + (0.6 if look.torn > 0.3 and noise("rip", round(a * 3), round(p[1] * 8)) > 0.8 else 0)
        return cloth(look, base, p, edge)
    m.loft(BODY, rings, torso_c, torso_w, seg=18, subdiv=3)

    # Neck, from inside the shoulders up into the head.
    neck = [((0, torso_top - 0.04 * s, 0), 0.065 * s, 0.06 * s), ((0, head_c[1] - 0.06 * s, head_c[2] * 0.8), 0.06 * s, 0.055 * s)]
    # Its top, hidden in the head, is the raw stump a headless body shows.
    m.loft(BODY, neck, lambda p, t, a: look.blood if t > 0.9 else skin_tone(look, p),
           lambda p, t: [("Body", 1 - t), ("Head", t)], seg=8, subdiv=4)

    if look.coat:  # the coat's skirt, from the waist down past the hips, hanging free of the legs
        skirt = [((0, pl.hip + 0.08 * s, 0), 0.19 * s * w, 0.14 * s), ((0, pl.knee + 0.05 * s, -0.01), 0.25 * s * w, 0.19 * s)]
        m.loft(BODY, skirt, lambda p, t, a: cloth(look, hexcol(look.coat), p, t * 0.5),
               lambda p, t: [("Legs", 1.0)], seg=16, caps=(False, False))

    build_head(m, pl, look, head_c, look.head_wide, look.head_flat)
    for side, sx, piece in (("Left", -1, LH), ("Right", 1, RH)):
        build_arm(m, pl, look, side, sx, piece)
    for side, sx, piece in (("Left", -1, LF), ("Right", 1, RF)):
        build_leg(m, pl, look, side, sx, piece)
    for extra in extras:
        extra(m, pl, look)
    return sk, m


def build_head(m, pl, look, c, wide=1.0, flat=1.0):
    s = pl.s * pl.headscale
    # Cranium: a squashed sphere of rings, the face a little flattened at the front.
    rings = []
    for i in range(9):
        t = i / 8
        y = lerp(-0.07, 0.13, t) * s * flat
        k = math.sqrt(max(0.0, 1 - ((t - 0.42) / 0.58) ** 2))
        rings.append(((c[0], c[1] + y, c[2] + 0.005), max(0.012, 0.105 * k) * s * wide, max(0.012, 0.12 * k) * s))
    m.loft(HEAD, rings, lambda p, t, a: hair_or_skin(look, p, t, a, c), lambda p, t: [("Head", 1)], seg=14)
    # Jaw: hangs from the hinge below the ears, slack and open; the mouth's inside dark red.
    jaw = m.sk.world["Head/Jaw"]
    jr = [((jaw[0], jaw[1] + 0.01 * s, jaw[2] - 0.03 * s), 0.07 * s * wide, 0.03 * s),
          ((jaw[0], jaw[1] - 0.005 * s, jaw[2] + 0.03 * s), 0.065 * s * wide, 0.03 * s),
          ((jaw[0], jaw[1] - 0.02 * s, jaw[2] + 0.075 * s), 0.045 * s * wide, 0.022 * s)]
    m.loft(HEAD, jr, lambda p, t, a: (0.35, 0.05, 0.04) if math.sin(a) > 0.5 else skin_tone(look, p),
           lambda p, t: [("Head/Jaw", 1)], seg=10, side=(1, 0, 0))
    # Brow ridge over the eyes and a nose stub.
    brow = [((c[0] - 0.06 * s * wide, c[1] + 0.045 * s, c[2] + 0.095 * s), 0.02 * s, 0.018 * s),
            ((c[0] + 0.06 * s * wide, c[1] + 0.045 * s, c[2] + 0.095 * s), 0.02 * s, 0.018 * s)]
    m.loft(HEAD, brow, lambda p, t, a: mix(skin_tone(look, p), (0.2, 0.2, 0.15), 0.3), lambda p, t: [("Head", 1)], seg=6,
           side=(0, 1, 0))
    nose = [((c[0], c[1] + 0.02 * s, c[2] + 0.1 * s), 0.016 * s, 0.014 * s), ((c[0], c[1] - 0.01 * s, c[2] + 0.125 * s), 0.012 * s, 0.01 * s)]
    m.loft(HEAD, nose, lambda p, t, a: skin_tone(look, p), lambda p, t: [("Head", 1)], seg=6)


def hair_or_skin(look, p, t, a, c):
    if t > 0.72 and look.hair and noise("hair", round(p[0] * 30), round(p[2] * 30)) > 0.25:
        return hexcol(look.hair)
    if math.sin(a) < -0.55 and abs(p[1] - c[1] - 0.02) < 0.03 and abs(abs(p[0] - c[0]) - 0.045) < 0.03:
        return (0.12, 0.08, 0.06)  # the sockets around the glowing eyes
    return skin_tone(look, p)


def build_arm(m, pl, look, side, sx, piece):
    W = m.sk.world
    s, L = pl.s, pl.limb
    sh = W["Body/Arm" + side]
    el = W["Body/Arm%s/Forearm%s" % (side, side)]
    wr = (el[0], el[1] - pl.forearm, el[2])
    upper = [((sh[0], sh[1] + 0.03 * s, sh[2]), 0.065 * s * L, 0.065 * s * L), (sh, 0.06 * s * L, 0.06 * s * L),
             (el, 0.045 * s * L, 0.045 * s * L)]
    fore = [(el, 0.045 * s * L, 0.045 * s * L), (mix(el, wr, 0.5), 0.042 * s * L, 0.04 * s * L), (wr, 0.03 * s * L, 0.028 * s * L)]
    a, f = "Body/Arm" + side, "Body/Arm%s/Forearm%s" % (side, side)

    def arm_c(p, t, ang, lower):
        along = (sh[1] - p[1]) / (pl.upper_arm + pl.forearm)
        if along < look.sleeves:
            base = hexcol(look.coat) if look.coat else look.shirt
            return cloth(look, base, p, ramp(along, look.sleeves - 0.12, look.sleeves))
        return skin_tone(look, p)
    m.loft(piece, upper, lambda p, t, ang: arm_c(p, t, ang, False),
           lambda p, t: [(a, 1 - ramp(t, 0.8, 1.0) * 0.5), (f, ramp(t, 0.8, 1.0) * 0.5)], seg=10, subdiv=2)
    m.loft(piece, fore, lambda p, t, ang: arm_c(p, t, ang, True), lambda p, t: [(f, 1)], seg=10, subdiv=2)
    # A clawed hand: a flat palm and three crooked fingers.
    hand = [(wr, 0.035 * s * L, 0.018 * s * L), ((wr[0], wr[1] - 0.07 * s, wr[2] + 0.005), 0.04 * s * L, 0.02 * s * L)]
    m.loft(piece, hand, lambda p, t, ang: skin_tone(look, p), lambda p, t: [(f, 1)], seg=8)
    for k in (-1, 0, 1):
        base = (wr[0] + k * 0.022 * s * L, wr[1] - 0.07 * s, wr[2])
        finger = [(base, 0.01 * s, 0.01 * s), ((base[0], base[1] - 0.05 * s, base[2] + 0.03 * s), 0.006 * s, 0.006 * s)]
        m.loft(piece, finger, lambda p, t, ang: (0.18, 0.16, 0.1) if t > 0.5 else skin_tone(look, p),
               lambda p, t: [(f, 1)], seg=5)


def build_leg(m, pl, look, side, sx, piece):
    W = m.sk.world
    s, L = pl.s, pl.limb * pl.w ** 0.5
    hip = W["Legs/Leg" + side]
    knee = W["Legs/Leg%s/Shin%s" % (side, side)]
    ankle = (knee[0], knee[1] - pl.shin, knee[2])
    th, sh = "Legs/Leg" + side, "Legs/Leg%s/Shin%s" % (side, side)
    thigh = [((hip[0], hip[1] + 0.04 * s, hip[2]), 0.085 * s * L, 0.085 * s * L), (hip, 0.085 * s * L, 0.085 * s * L),
             (knee, 0.06 * s * L, 0.06 * s * L)]
    m.loft(BODY, thigh, lambda p, t, a: cloth(look, hexcol(look.overalls) if look.overalls else look.pants, p, 0.0),
           lambda p, t: [(th, 1 - ramp(t, 0.8, 1) * 0.5), (sh, ramp(t, 0.8, 1) * 0.5)], seg=10, subdiv=2)
    shin = [(knee, 0.06 * s * L, 0.06 * s * L), (mix(knee, ankle, 0.4), 0.058 * s * L, 0.062 * s * L), (ankle, 0.045 * s * L, 0.045 * s * L)]
    trousers = hexcol(look.overalls) if look.overalls else look.pants
    m.loft(piece, shin, lambda p, t, a: cloth(look, trousers, p, ramp(t, 0.6, 1.0)), lambda p, t: [(sh, 1)], seg=10,
           subdiv=2)
    foot = [((ankle[0], ankle[1] + 0.01 * s, ankle[2] - 0.05 * s), 0.045 * s * L, 0.05 * s),
            ((ankle[0], 0.04 * s, ankle[2] + 0.04 * s), 0.055 * s * L, 0.04 * s),
            ((ankle[0], 0.03 * s, ankle[2] + 0.14 * s), 0.045 * s * L, 0.03 * s)]
    m.loft(piece, foot, lambda p, t, a: look.shoes, lambda p, t: [(sh, 1)], seg=8, side=(1, 0, 0))
