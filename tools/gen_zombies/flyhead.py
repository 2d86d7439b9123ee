"""The flying head: a severed head that hunts at head height, its ragged neck stump trailing the spine it was torn
out with, two strips of neck muscle and the torn arteries hanging below it.

The six pieces of a body are read as a head's: the head is the skull with its hanging jaw, the body is the neck
stump with the trailing spine and windpipe, the hands are the two neck muscles and the feet the two arteries.
"""
import math

import bones
from meshes import BODY, HEAD, LF, LH, RF, RH, MeshBuilder, Skeleton, hexcol, mix, noise

SKIN = hexcol("#B39C98")      # bloodless, bruised dead skin
BRUISE = hexcol("#6E5A78")
HAIR = hexcol("#2A221E")
SKULL = hexcol("#E2DAC2")     # bone showing through the torn scalp
BLOOD = hexcol("#6A0C0A")
FLESH = hexcol("#A8302A")
MUSCLE = hexcol("#8A1E1C")
FASCIA = hexcol("#D88A80")
VERTEBRA = hexcol("#E8E0C8")
CORD = hexcol("#C8A890")
ARTERY = hexcol("#5A1030")
WINDPIPE = hexcol("#D0A0A0")

HOVER = 1.3      # the root's height: the base of the skull, where the neck was cut
HEAD_S = 1.3    # the skull is larger than a walker's: it is all there is to hit
SKULL_Y = HOVER + 0.15  # the skull's centre: the cut neck shows a hand's breadth below it


# It flies face first, the spine trailing back and the muscles swept behind; the jaw hangs open. The clips
# (tools/gen_anim_graph) swing the bones about these turns.
REST_POSE = {"Head": (-6, 0, 7), "Head/Jaw": (30, 0, 0), "Legs": (45, 0, 0), "Legs/Tail1": (12, 0, 0),
             "Legs/Tail2": (10, 0, 0), "Legs/Tail3": (8, 0, 0), "Body/ArmLeft": (35, 0, -10),
             "Body/ArmRight": (28, 0, 12), "Legs/Windpipe": (20, 0, 0)}


def flyhead_skeleton():
    F, sk = bones.FLYHEAD, Skeleton()
    sk.at(F["Root"], (0, HOVER, 0), "Root")
    sk.at(F["Body"], (0, HOVER, 0), "Body")
    sk.at(F["Body"] + "/Bone001", (0, HOVER + 0.02, 0))
    sk.at(F["Head"], (0, HOVER + 0.04, 0.01), "Head")
    sk.at(F["Head/Jaw"], (0, SKULL_Y - 0.065 * HEAD_S, 0.045), "Head/Jaw")
    # The cheekbones' span sizes the ragdoll's head ball (1.2 times it): as wide as the skull.
    sk.at(F["Head/CheekLeft"], (-0.06, SKULL_Y, 0.07), "Head/CheekLeft")
    sk.at(F["Head/CheekRight"], (0.06, SKULL_Y, 0.07), "Head/CheekRight")
    sk.at(F["Body/ArmLeft"], (-0.055, HOVER - 0.06, 0.0), "Body/ArmLeft")
    sk.at(F["Body/ArmRight"], (0.055, HOVER - 0.06, 0.0), "Body/ArmRight")
    # The spine's top sits in the stump above the root, so the ragdoll's box is the stump itself.
    sk.at(F["Legs"], (0, HOVER + 0.02, -0.045), "Legs")
    for i, path in enumerate(bones.FLY_TAIL):
        sk.at(path, (0, HOVER - 0.1 - 0.13 * i, -0.055 - 0.03 * i), "Legs/Tail%d" % (i + 1) if i < 3 else None)
    sk.at(F["Legs/Windpipe"], (0, HOVER - 0.06, 0.03), "Legs/Windpipe")
    return sk


def skin(p, c):
    """Dead skin with bruises, patchy hair on the crown and the skull bare where the scalp tore away."""
    n = noise("flyskin", round(p[0] * 30), round(p[1] * 30), round(p[2] * 30))
    up = p[1] - c[1]
    if up > 0.08 and p[0] > 0.01 and p[2] < 0.06:  # the torn side of the crown
        return SKULL if n > 0.25 else BLOOD
    if up > 0.1 and noise("flyhair", round(p[0] * 35), round(p[2] * 35)) > 0.3:
        return HAIR
    tone = mix(SKIN, BRUISE, 0.45 * n * n)
    if n > 0.9:
        tone = BLOOD
    return tone


def build_skull(m, c):
    s = HEAD_S
    rings = []
    for i in range(10):
        t = i / 9
        y = (-0.075 + 0.21 * t) * s
        k = math.sqrt(max(0.0, 1 - ((t - 0.42) / 0.58) ** 2))
        rings.append(((c[0], c[1] + y, c[2] + 0.005), max(0.012, 0.108 * k) * s, max(0.012, 0.122 * k) * s))

    def col(p, t, a):
        # The sockets around the glowing eyes are dark and wet.
        if math.sin(a) < -0.5 and abs(p[1] - c[1] - 0.03) < 0.035 and abs(abs(p[0] - c[0]) - 0.05 * s) < 0.035:
            return (0.1, 0.04, 0.04)
        return skin(p, c)
    m.loft(HEAD, rings, col, lambda p, t: [("Head", 1)], seg=16)
    # The jaw hangs open from its hinge: rotten teeth on red gums.
    j = m.sk.world["Head/Jaw"]
    jr = [((j[0], j[1] + 0.005, j[2] - 0.04), 0.08 * s, 0.035 * s),
          ((j[0], j[1] - 0.015, j[2] + 0.03), 0.072 * s, 0.034 * s),
          ((j[0], j[1] - 0.03, j[2] + 0.085), 0.05 * s, 0.025 * s)]
    m.loft(HEAD, jr, lambda p, t, a: (0.4, 0.05, 0.05) if math.sin(a) > 0.45 else skin(p, c),
           lambda p, t: [("Head/Jaw", 1)], seg=12, side=(1, 0, 0))
    for k in range(-3, 4):
        x = k * 0.016 * s
        z = j[2] + 0.085 - 0.01 * abs(k)
        m.box(HEAD, (j[0] + x, j[1] - 0.005, z), (0.006, 0.012, 0.005), hexcol("#D8CC9C"), "Head/Jaw")
        m.box(HEAD, (c[0] + x, c[1] - 0.055 * s, c[2] + 0.105 * s - 0.008 * abs(k)), (0.006, 0.012, 0.005),
              hexcol("#C8B884"), "Head")
    # A heavy brow over the sockets, a broken nose, torn ears on the cheekbones.
    brow = [((c[0] - 0.065 * s, c[1] + 0.06 * s, c[2] + 0.1 * s), 0.022 * s, 0.02 * s),
            ((c[0] + 0.065 * s, c[1] + 0.06 * s, c[2] + 0.1 * s), 0.022 * s, 0.02 * s)]
    m.loft(HEAD, brow, lambda p, t, a: mix(skin(p, c), (0.2, 0.15, 0.15), 0.3), lambda p, t: [("Head", 1)], seg=6,
           side=(0, 1, 0))
    nose = [((c[0], c[1] + 0.02 * s, c[2] + 0.11 * s), 0.018 * s, 0.015 * s),
            ((c[0] + 0.008, c[1] - 0.012 * s, c[2] + 0.137 * s), 0.013 * s, 0.01 * s)]
    m.loft(HEAD, nose, lambda p, t, a: (0.35, 0.1, 0.1) if t > 0.9 else skin(p, c), lambda p, t: [("Head", 1)], seg=6)
    for x, cheek in ((-1, "Head/CheekLeft"), (1, "Head/CheekRight")):
        ear = [((c[0] + x * 0.1 * s, c[1] + 0.01, c[2] - 0.01), 0.014, 0.032),
               ((c[0] + x * 0.118 * s, c[1] + 0.012, c[2] - 0.02), 0.01, 0.028)]
        m.loft(HEAD, ear, lambda p, t, a: FLESH if t > 0.9 else skin(p, c), lambda p, t, b=cheek: [(b, 1)], seg=6,
               side=(0, 1, 0))


def build_stump(m):
    """The neck, cut off below the skull: skin above, torn flesh at its ragged rim, and the raw cut underneath."""
    top = m.sk.world["Head"]

    def col(p, t, a):
        n = noise("stump", round(math.cos(a) * 5), round(math.sin(a) * 5), round(p[1] * 40))
        if t < 0.3 or (t < 0.5 and n > 0.5):
            return BLOOD if n > 0.35 else FLESH
        return skin(p, top)
    rings = [((0, HOVER - 0.04, -0.005), 0.078, 0.072), ((0, HOVER - 0.02, 0), 0.07, 0.066),
             ((0, HOVER + 0.05, 0.0), 0.058, 0.056), ((0, top[1] + 0.05, top[2] - 0.005), 0.06, 0.06)]
    m.loft(BODY, rings, col, lambda p, t: [("Body", 1 - 0.6 * t), ("Head", 0.6 * t)], seg=12, subdiv=2)


def build_spine(m):
    """The spine trails below the stump: a red cord through pale vertebrae, each on its bone. (The whole head keeps
    under the 1,536 vertices of the body the skinning benchmark measures.)"""
    W = m.sk.world
    chain = ["Legs", "Legs/Tail1", "Legs/Tail2", "Legs/Tail3", bones.FLY_TAIL[3]]
    pts = [W[b] for b in chain]
    # The cord: blended between neighbouring bones so the chain bends smoothly.
    rings = [(p, 0.018 - 0.002 * i, 0.016 - 0.002 * i) for i, p in enumerate(pts)]

    def weights(p, t):
        f = t * (len(chain) - 1)
        i = min(int(f), len(chain) - 2)
        k = f - i
        return [(chain[i], 1 - k), (chain[i + 1], k)]
    m.loft(BODY, rings, lambda p, t, a: mix(CORD, BLOOD, noise("cord", round(p[1] * 30))), weights, seg=8, subdiv=3)
    for i in range(len(pts) - 1):
        for f in (0.25, 0.75):
            c = tuple(a + (b - a) * f for a, b in zip(pts[i], pts[i + 1]))
            size = 0.03 - 0.004 * i
            m.box(BODY, c, (size, 0.012, size * 0.8), VERTEBRA, chain[i])
            # The spinous process points back, as on a real vertebra.
            m.box(BODY, (c[0], c[1] + 0.004, c[2] - size), (0.006, 0.008, size * 0.6), VERTEBRA, chain[i])
    w = W["Legs/Windpipe"]
    pipe = [((0, HOVER - 0.02, 0.03), 0.017, 0.017), (w, 0.016, 0.016), ((0, w[1] - 0.14, w[2] + 0.01), 0.012, 0.012)]
    m.loft(BODY, pipe, lambda p, t, a: WINDPIPE if round(p[1] * 70) % 2 else mix(WINDPIPE, FLESH, 0.5),
           lambda p, t: [("Body", max(0.0, 1 - 2 * t)), ("Legs/Windpipe", min(1.0, 2 * t))], seg=8, subdiv=3)


def build_hanging(m):
    """The neck muscles (the hands) and the torn arteries (the feet) that hang from the stump's rim."""
    for x, bone, piece in ((-1, "Body/ArmLeft", LH), (1, "Body/ArmRight", RH)):
        strip = [((x * 0.05, HOVER - 0.02, 0.01), 0.026, 0.01), ((x * 0.06, HOVER - 0.07, 0.015), 0.022, 0.009),
                 ((x * 0.07, HOVER - 0.13, 0.02), 0.014, 0.007), ((x * 0.072, HOVER - 0.17, 0.02), 0.004, 0.003)]
        m.loft(piece, strip,
               lambda p, t, a: FASCIA if abs(math.cos(a)) > 0.9 and t < 0.8 else mix(MUSCLE, BLOOD, t * 0.6),
               lambda p, t, b=bone: [("Body", max(0.0, 1 - 3 * t)), (b, min(1.0, 3 * t))], seg=8, subdiv=2,
               side=(0, 0, 1))
    for x, piece in ((-1, LF), (1, RF)):
        vessel = [((x * 0.03, HOVER - 0.03, -0.01), 0.011, 0.011), ((x * 0.045, HOVER - 0.11, -0.03), 0.009, 0.009),
                  ((x * 0.05, HOVER - 0.2, -0.06), 0.007, 0.007), ((x * 0.04, HOVER - 0.27, -0.09), 0.004, 0.004)]
        m.loft(piece, vessel, lambda p, t, a: mix(ARTERY, BLOOD, noise("vein", round(t * 8))),
               lambda p, t: [("Body", max(0.0, 1 - 2 * t)), ("Legs/Tail1", min(1.0, 2 * t))], seg=6, subdiv=2)
        m.box(piece, (x * 0.04, HOVER - 0.28, -0.09), (0.006, 0.01, 0.006), BLOOD, "Legs/Tail1")


def build_flyhead(name):
    sk = flyhead_skeleton()
    m = MeshBuilder(sk, name)
    c = (0.0, SKULL_Y, 0.01)  # the skull's centre, above the head bone at its base
    build_skull(m, c)
    build_stump(m)
    build_spine(m)
    build_hanging(m)
    head = sk.world["Head"]
    up = c[1] - head[1]
    pose = dict(REST_POSE)
    head_r = 0.15
    info = {"pose": pose, "head_r": head_r, "head_seg": ((0, up + 0.03, 0), (0, up - 0.03, 0)),
            "hat_at": (0, up + head_r, 0),
            "body_seg": ((0, -0.03, 0), (0, 0.06, 0)), "body_r": 0.075,
            "legs_seg": ((0, -0.05, 0), (0, -0.4, 0)), "legs_r": 0.045,
            "eyes": "#FFE030", "eye_at": (0.05 * HEAD_S, up + 0.03, 0.126 * HEAD_S),
            "box": ((0, 1.2, 0), (0.4, 0.9, 0.4)), "shield_at": (0, HOVER + 0.1, 0.3)}
    return sk, m, info
