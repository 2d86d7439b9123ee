"""The two bodies that do not stand on two legs: the dog, low on four legs that the clips swing in diagonal
pairs, and Desmodus the bat, wings spread from its arms."""
import math

import bones
from meshes import BODY, HEAD, LF, LH, RF, RH, MeshBuilder, Skeleton, cross, hexcol, mix, noise, sub


def fur(base, p, flesh=0.0):
    n = noise("fur", round(p[0] * 25), round(p[1] * 25), round(p[2] * 25))
    if n < flesh:
        return hexcol("#7A1A14") if n < flesh * 0.6 else hexcol("#C8C0A8")  # torn flesh and bare ribs
    return mix(hexcol(base), (0.08, 0.06, 0.05), 0.4 * noise("dark", round(p[2] * 8), round(p[1] * 8)))


def dog_skeleton():
    """The dog on the "Bip001" names: the spine runs forward from the hips, the back legs hang below the first
    spine bone, the front legs are the arms below the neck, each foot ends in a horse link, a foot and a toe."""
    D, sk = bones.DOG, Skeleton()
    sk.at(bones.BIP, (0, 0.5, -0.22))
    sk.at(bones.PELVIS, (0, 0.5, -0.22), "Legs")
    sk.at(bones.SPINE, (0, 0.52, -0.15))
    sk.at(bones.SPINE1, (0, 0.54, -0.06))
    sk.at(bones.SPINE2, (0, 0.55, 0), "Body")
    sk.at(bones.NECK, (0, 0.6, 0.3))
    sk.at(bones.NECK + "/Bip001 Neck1", (0, 0.62, 0.4))
    sk.at(D["Head"], (0, 0.64, 0.5), "Head")
    sk.bone(D["Head/Jaw"], (0, -0.04, 0.03), "Head/Jaw")
    for letter, x in (("L", -0.08), ("R", 0.08)):
        b, name = bones.side(letter), "Left" if letter == "L" else "Right"
        sk.at(b["clavicle"], (x * 0.5, 0.52, 0.26))
        sk.at(b["upper"], (x, 0.52, 0.26), "Legs/LegFront" + name)
        sk.at(b["fore"], (x, 0.3, 0.26))
        finger = sk.at(b["hand"], (x, 0.12, 0.26))
        for part, y in (("Finger0", 0.06), ("Finger01", 0.03), ("Finger0Nub", 0.01)):
            finger = sk.at(finger + "/Bip001 %s %s" % (letter, part), (x, y, 0.29))
        sk.at(b["thigh"], (x, 0.52, -0.26), "Legs/LegBack" + name)
        sk.at(b["calf"], (x, 0.3, -0.24))
        link = sk.at(b["calf"] + "/Bip001 %s HorseLink" % letter, (x, 0.14, -0.3))
        foot = sk.at(link + "/Bip001 %s Foot" % letter, (x, 0.05, -0.26))
        sk.at(foot + "/Bip001 %s Toe0" % letter, (x, 0.02, -0.22))
    return sk


def build_dog(name):
    sk = dog_skeleton()
    m = MeshBuilder(sk, name)
    coat = "#4A3424"
    # Torso: a deep chest tapering to a thin waist, ribs showing through the torn side.
    rings = [((0, 0.56, -0.38), 0.07, 0.08), ((0, 0.56, -0.3), 0.1, 0.11), ((0, 0.55, -0.1), 0.095, 0.11),
             ((0, 0.55, 0.12), 0.12, 0.15), ((0, 0.57, 0.3), 0.115, 0.14), ((0, 0.6, 0.38), 0.07, 0.08)]
    m.loft(BODY, rings, lambda p, t, a: fur(coat, p, 0.25 if p[0] > 0.05 else 0.0), lambda p, t: [("Body", 1)],
           seg=12, side=(1, 0, 0))
    m.loft(BODY, [((0, 0.6, 0.32), 0.06, 0.07), ((0, 0.64, 0.46), 0.055, 0.06)], lambda p, t, a: fur(coat, p),
           lambda p, t: [("Body", 1 - t), ("Head", t)], seg=8)
    m.loft(BODY, [((0, 0.58, -0.38), 0.025, 0.025), ((0, 0.66, -0.5), 0.018, 0.018), ((0, 0.7, -0.62), 0.008, 0.008)],
           lambda p, t, a: fur(coat, p), lambda p, t: [("Body", 1)], seg=6)
    # Head: skull to snout along z, ears pricked, the lower jaw hanging open on red gums.
    h = sk.world["Head"]
    skull = [((0, h[1] + 0.01, h[2] - 0.06), 0.05, 0.05), ((0, h[1] + 0.01, h[2]), 0.075, 0.075),
             ((0, h[1], h[2] + 0.07), 0.055, 0.05), ((0, h[1] - 0.01, h[2] + 0.17), 0.035, 0.03)]
    m.loft(HEAD, skull, lambda p, t, a: (0.06, 0.05, 0.05) if t > 0.95 else fur(coat, p), lambda p, t: [("Head", 1)],
           seg=10, side=(1, 0, 0))
    j = sk.world["Head/Jaw"]
    m.loft(HEAD, [((0, j[1], j[2]), 0.045, 0.02), ((0, j[1] - 0.01, j[2] + 0.12), 0.03, 0.015)],
           lambda p, t, a: (0.45, 0.08, 0.07) if math.sin(a) > 0.3 else fur(coat, p), lambda p, t: [("Head/Jaw", 1)],
           seg=8, side=(1, 0, 0))
    for x in (-0.045, 0.045):
        m.loft(HEAD, [((x, h[1] + 0.05, h[2] - 0.02), 0.025, 0.012), ((x * 1.3, h[1] + 0.13, h[2] - 0.04), 0.004, 0.004)],
               lambda p, t, a: fur(coat, p), lambda p, t: [("Head", 1)], seg=6)
    # Legs hang from the pairs' pivots; the front pair is the dog's "hands".
    for pair, z, pieces in (("Legs/LegFront", 0.26, (LH, RH)), ("Legs/LegBack", -0.26, (LF, RF))):
        for x, piece, bone in ((-0.08, pieces[0], pair + "Left"), (0.08, pieces[1], pair + "Right")):
            top = 0.47 + 0.05
            leg = [((x, top, z), 0.045, 0.05), ((x, 0.3, z + (0.02 if z < 0 else 0)), 0.03, 0.035),
                   ((x, 0.12, z - (0.04 if z < 0 else 0)), 0.022, 0.025), ((x, 0.02, z + 0.02), 0.026, 0.035)]
            m.loft(piece, leg, lambda p, t, a: fur(coat, p, 0.1), lambda p, t, b=bone: [(b, 1)], seg=8)
    # The chest stays level: the front legs hang below it now, and a stoop would push them into the ground.
    pose = {"Head": (10, 0, 0), "Head/Jaw": (18, 0, 0)}
    info = {"pose": pose, "head_r": 0.1, "body_seg": ((0, 0, 0.35), (0, 0, -0.35)),
            "legs_seg": ((0, -0.05, 0), (0, -0.42, 0)), "eyes": "#FF3010",
            "box": ((0, 0.45, 0.1), (0.6, 0.9, 1.5)), "shield_at": (0, 0.5, 0.42), "body_r": 0.2, "legs_r": 0.18,
            "eye_at": (0.035, 0.03, 0.07)}
    return sk, m, info


def membrane(m, piece, bone, shoulder, side, span, color):
    """A wing: a leading edge along the arm to the tip and a scalloped trailing edge between finger struts,
    written on both faces (the membrane has no thickness)."""
    steps = 8
    top, bottom = [], []
    for i in range(steps + 1):
        t = i / steps
        x = shoulder[0] + side * span * t
        y_top = shoulder[1] + 0.12 * math.sin(math.pi * t * 0.8)
        scallop = 0.05 * abs(math.sin(math.pi * t * 4))
        y_bot = shoulder[1] - (0.36 * (1 - t) ** 0.7) + scallop
        strut = i % 2 == 0
        vein = hexcol("#1A0E14") if strut else color
        for lst, y in ((top, y_top), (bottom, y_bot)):
            p = (x, y, shoulder[2] - 0.02 * t)
            lst.append(m.vert(p, vein if lst is bottom else hexcol("#1A0E14"), [(bone, 1)]))
    for i in range(steps):
        a, b, c, d = top[i], top[i + 1], bottom[i + 1], bottom[i]
        pa, pb, pc = m.v[a], m.v[b], m.v[c]
        n = cross(sub(pb, pa), sub(pc, pa))
        for sgn in (1, -1):
            out = (n[0] * sgn, n[1] * sgn, n[2] * sgn)
            m.tri(piece, a, b, c, out)
            m.tri(piece, a, c, d, out)


def bat_skeleton():
    """Desmodus on its numbered bones: a spine of three from the hips to the chest, the head on a chain of
    three, each wing a chain of six along the arm, the legs below the hips."""
    sk = Skeleton()
    sk.at(bones.BAT_ROOT, (0, 0.5, 0), "Legs")
    chest = bones.BAT_CHEST.split("/")
    sk.at("/".join(chest[:2]), (0, 0.56, 0))
    sk.at("/".join(chest[:3]), (0, 0.62, 0))
    sk.at(bones.BAT_CHEST, (0, 0.69, 0), "Body")
    neck = bones.BAT_HEAD.split("/")
    sk.at("/".join(neck[:5]), (0, 0.8, 0.01))
    sk.at("/".join(neck[:6]), (0, 0.87, 0.015))
    sk.at(bones.BAT_HEAD, (0, 0.93, 0.02), "Head")
    sk.bone(bones.BAT["Head/Jaw"], (0, -0.05, 0.04), "Head/Jaw")
    for chain, sx, name in ((bones.BAT_WING_LEFT, -1, "Left"), (bones.BAT_WING_RIGHT, 1, "Right")):
        # Along the arm from the shoulder; the ragdoll sizes the head from the span of the last two bones.
        for i, path in enumerate(chain):
            sk.at(path, (sx * (0.08 + 0.04 * i), 0.81 + 0.01 * i, -0.004 * i), "Body/Arm" + name if i == 0 else None)
        sk.at(bones.BAT["Legs/Leg" + name], (sx * 0.05, 0.5, 0), "Legs/Leg" + name)
    return sk


def build_bat(name):
    sk = bat_skeleton()
    m = MeshBuilder(sk, name)
    coat = "#3A2C2A"
    body = [((0, 0.48, -0.01), 0.05, 0.05), ((0, 0.58, 0), 0.1, 0.09), ((0, 0.72, 0.01), 0.12, 0.1),
            ((0, 0.84, 0.01), 0.09, 0.08), ((0, 0.9, 0.02), 0.06, 0.06)]
    m.loft(BODY, body, lambda p, t, a: fur(coat, p, 0.08), lambda p, t: [("Body", 1 - 0.5 * (t < 0.2)), ("Legs", 0.5 * (t < 0.2))],
           seg=12)
    h = sk.world["Head"]
    rings = []
    for i in range(7):
        t = i / 6
        k = math.sin(math.pi * (0.1 + 0.8 * t))
        rings.append(((0, h[1] - 0.07 + 0.15 * t, h[2]), 0.085 * k + 0.01, 0.08 * k + 0.01))
    m.loft(HEAD, rings, lambda p, t, a: fur(coat, p), lambda p, t: [("Head", 1)], seg=12)
    m.loft(HEAD, [((0, h[1] - 0.01, h[2] + 0.06), 0.035, 0.03), ((0, h[1] - 0.03, h[2] + 0.11), 0.022, 0.018)],
           lambda p, t, a: (0.35, 0.18, 0.2) if t > 0.8 else fur(coat, p), lambda p, t: [("Head", 1)], seg=8)
    for x in (-0.05, 0.05):  # the tall ears
        m.loft(HEAD, [((x, h[1] + 0.05, h[2]), 0.03, 0.012), ((x * 2.2, h[1] + 0.2, h[2] - 0.02), 0.004, 0.004)],
               lambda p, t, a: (0.45, 0.22, 0.25) if math.sin(a) > 0.4 else fur(coat, p), lambda p, t: [("Head", 1)], seg=6)
        m.box(HEAD, (x * 0.4, h[1] - 0.075, h[2] + 0.085), (0.006, 0.02, 0.006), hexcol("#EEE8D8"), "Head/Jaw")
    j = sk.world["Head/Jaw"]
    m.loft(HEAD, [((0, j[1], j[2]), 0.04, 0.015), ((0, j[1] - 0.005, j[2] + 0.06), 0.025, 0.01)],
           lambda p, t, a: (0.45, 0.08, 0.07), lambda p, t: [("Head/Jaw", 1)], seg=6, side=(1, 0, 0))
    for side, bone, piece in ((-1, "Body/ArmLeft", LH), (1, "Body/ArmRight", RH)):
        sh = sk.world[bone]
        m.loft(piece, [(sh, 0.03, 0.03), ((sh[0] + side * 0.65, sh[1] + 0.1, sh[2] - 0.02), 0.01, 0.01)],
               lambda p, t, a: hexcol("#241A1C"), lambda p, t, b=bone: [(b, 1)], seg=6)
        membrane(m, piece, bone, sh, side, 0.7, hexcol("#3E2236"))
    for x, bone, piece in ((-0.05, "Legs/LegLeft", LF), (0.05, "Legs/LegRight", RF)):
        leg = [((x, 0.52, 0), 0.025, 0.025), ((x, 0.36, 0.02), 0.015, 0.015), ((x * 1.4, 0.28, 0.05), 0.008, 0.008)]
        m.loft(piece, leg, lambda p, t, a: hexcol("#241A1C"), lambda p, t, b=bone: [(b, 1)], seg=6)
    # The head hangs below the chest, so its turn is given less the chest's 20 degrees.
    pose = {"Body": (20, 0, 0), "Body/ArmLeft": (-40, 0, 5), "Body/ArmRight": (-40, 0, -5), "Head": (-10, 0, 0),
            "Head/Jaw": (20, 0, 0)}
    info = {"pose": pose, "head_r": 0.11, "body_seg": ((0, 0.2, 0), (0, -0.2, 0)),
            "legs_seg": ((0, 0.05, 0), (0, -0.2, 0)), "eyes": "#FF2020",
            "box": ((0, 0.57, 0), (0.48, 1.14, 0.48)), "shield_at": (0, 0.66, 0.252), "body_r": 0.16, "legs_r": 0.1,
            "eye_at": (0.035, 0.02, 0.08)}
    return sk, m, info
