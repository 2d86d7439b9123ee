"""What a kind wears or carries beyond its body: caps, hats, glasses, a badge, a cleaver, a club, a boulder.
Each adds geometry to the piece it belongs to (a cap to the head, a cleaver to the right hand), so it goes
with that piece when the zombie loses it."""
import math

from meshes import BODY, HEAD, RH, hexcol, mix, noise


def _head(m, pl):
    c = m.sk.world["Head"]
    return c, pl.s * pl.headscale


def hardhat(m, pl, look):
    c, s = _head(m, pl)
    rings = [((c[0], c[1] + 0.055 * s, c[2]), 0.125 * s, 0.14 * s), ((c[0], c[1] + 0.12 * s, c[2]), 0.11 * s, 0.125 * s),
             ((c[0], c[1] + 0.165 * s, c[2]), 0.06 * s, 0.07 * s)]
    m.loft(HEAD, rings, lambda p, t, a: hexcol("#E8B820"), lambda p, t: [("Head", 1)], seg=14)
    m.box(HEAD, (c[0], c[1] + 0.055 * s, c[2] + 0.13 * s), (0.09 * s, 0.008 * s, 0.05 * s), hexcol("#D0A010"), "Head")


def police_cap(m, pl, look):
    c, s = _head(m, pl)
    crown = [((c[0], c[1] + 0.07 * s, c[2]), 0.112 * s, 0.125 * s), ((c[0], c[1] + 0.13 * s, c[2] - 0.005), 0.13 * s, 0.14 * s),
             ((c[0], c[1] + 0.15 * s, c[2] - 0.01), 0.13 * s, 0.14 * s)]
    m.loft(HEAD, crown, lambda p, t, a: hexcol("#131C3C") if t > 0.1 else hexcol("#0A0A0A"),
           lambda p, t: [("Head", 1)], seg=14)
    m.box(HEAD, (c[0], c[1] + 0.065 * s, c[2] + 0.15 * s), (0.09 * s, 0.006 * s, 0.05 * s), hexcol("#070707"), "Head")
    m.box(HEAD, (c[0], c[1] + 0.1 * s, c[2] + 0.132 * s), (0.018 * s, 0.018 * s, 0.006 * s), hexcol("#D8B030"), "Head")


def badge(m, pl, look):
    s = pl.s
    y = m.sk.world["Body"][1] + 0.14 * s
    m.box(BODY, (-0.09 * s, y, 0.135 * s), (0.022 * s, 0.026 * s, 0.006 * s), hexcol("#E0B830"), "Body")


def glasses(m, pl, look):
    c, s = _head(m, pl)
    z = c[2] + 0.118 * s
    frame = hexcol("#141414")
    for x in (-0.045, 0.045):  # the rims around each glowing eye
        m.box(HEAD, (c[0] + x * s, c[1] + 0.047 * s, z), (0.03 * s, 0.004 * s, 0.004 * s), frame, "Head")
        m.box(HEAD, (c[0] + x * s, c[1] + 0.003 * s, z), (0.03 * s, 0.004 * s, 0.004 * s), frame, "Head")
    m.box(HEAD, (c[0], c[1] + 0.03 * s, z), (0.015 * s, 0.004 * s, 0.004 * s), frame, "Head")
    for x in (-0.098, 0.098):
        m.box(HEAD, (c[0] + x * s, c[1] + 0.035 * s, c[2] + 0.04 * s), (0.004 * s, 0.004 * s, 0.07 * s), frame, "Head")


def drool(m, pl, look):
    """The spitter's poison hangs from its jaw in two strings."""
    jaw = m.sk.world["Head/Jaw"]
    s = pl.s
    for x, length in ((-0.02, 0.16), (0.025, 0.22)):
        top = (jaw[0] + x * s, jaw[1] - 0.015 * s, jaw[2] + 0.07 * s)
        rings = [(top, 0.014 * s, 0.012 * s), ((top[0], top[1] - length * s, top[2] + 0.01), 0.006 * s, 0.006 * s)]
        m.loft(HEAD, rings, lambda p, t, a: hexcol("#9CE030"), lambda p, t: [("Head/Jaw", 1)], seg=6)


def _hand(m, side="Right"):
    el = m.sk.world["Body/Arm%s/Forearm%s" % (side, side)]
    return el, "Body/Arm%s/Forearm%s" % (side, side)


def cleaver(m, pl, look):
    el, bone = _hand(m)
    s = pl.s
    wr_y = el[1] - pl.forearm - 0.05 * s
    m.box(RH, (el[0], wr_y, el[2] + 0.03 * s), (0.02 * s, 0.07 * s, 0.02 * s), hexcol("#3A2412"), bone)
    # The blade: wide, square, blood up its edge.
    # The blade hangs below the fist, its flat to the front.
    m.box(RH, (el[0] + 0.06 * s, wr_y - 0.15 * s, el[2] + 0.05 * s), (0.12 * s, 0.12 * s, 0.008 * s), hexcol("#B8BCC0"), bone)
    m.box(RH, (el[0] + 0.06 * s, wr_y - 0.27 * s, el[2] + 0.05 * s), (0.12 * s, 0.014 * s, 0.009 * s), hexcol("#7A0E0B"), bone)


def club(m, pl, look):
    el, bone = _hand(m)
    s = pl.s
    wr = (el[0], el[1] - pl.forearm - 0.05 * s, el[2])
    rings = [((wr[0], wr[1] + 0.05 * s, wr[2] - 0.05 * s), 0.025 * s, 0.025 * s),
             ((wr[0], wr[1] - 0.08 * s, wr[2] + 0.1 * s), 0.035 * s, 0.035 * s),
             ((wr[0], wr[1] - 0.3 * s, wr[2] + 0.36 * s), 0.075 * s, 0.07 * s),
             ((wr[0], wr[1] - 0.36 * s, wr[2] + 0.43 * s), 0.05 * s, 0.05 * s)]
    m.loft(RH, rings, lambda p, t, a: mix(hexcol("#5A3A1E"), hexcol("#2E1E10"), noise("club", round(a * 4), round(t * 9))),
           lambda p, t: [(bone, 1)], seg=9)


def rocky_stone(m, pl, look):
    """The stone thrower carries his next boulder; lumps of stone grow on his shoulders."""
    el, bone = _hand(m)
    s = pl.s
    c = (el[0], el[1] - pl.forearm - 0.14 * s, el[2] + 0.06 * s)
    rings = []
    for i in range(7):
        t = i / 6
        k = math.sin(math.pi * t)
        rings.append(((c[0], c[1] + (t - 0.5) * 0.24 * s, c[2]), max(0.01, 0.13 * k * s), max(0.01, 0.12 * k * s)))
    grey = hexcol("#6A6660")
    m.loft(RH, rings, lambda p, t, a: mix(grey, (0.3, 0.28, 0.26), noise("rock", round(a * 3), round(t * 5))),
           lambda p, t: [(bone, 1)], seg=8)
    for side in (-1, 1):
        x = side * pl.shoulder_x
        y = m.sk.world["Body/ArmLeft"][1] + 0.06 * s
        m.box(BODY, (x, y, 0), (0.07 * s, 0.05 * s, 0.07 * s), grey, "Body")


def plumber_cap(m, pl, look):
    """A red cap with a long peak."""
    c, s = _head(m, pl)
    crown = [((c[0], c[1] + 0.06 * s, c[2]), 0.115 * s, 0.125 * s), ((c[0], c[1] + 0.12 * s, c[2] - 0.005), 0.1 * s, 0.11 * s),
             ((c[0], c[1] + 0.145 * s, c[2] - 0.01), 0.05 * s, 0.055 * s)]
    m.loft(HEAD, crown, lambda p, t, a: hexcol("#B0221A"), lambda p, t: [("Head", 1)], seg=14)
    m.box(HEAD, (c[0], c[1] + 0.065 * s, c[2] + 0.15 * s), (0.08 * s, 0.006 * s, 0.06 * s), hexcol("#8A1812"), "Head")


def nurse_cap(m, pl, look):
    """A small white cap with a red cross."""
    c, s = _head(m, pl)
    m.box(HEAD, (c[0], c[1] + 0.13 * s, c[2] + 0.02 * s), (0.07 * s, 0.025 * s, 0.05 * s), hexcol("#F2F2F2"), "Head")
    m.box(HEAD, (c[0], c[1] + 0.13 * s, c[2] + 0.072 * s), (0.018 * s, 0.006 * s, 0.003 * s), hexcol("#C81810"), "Head")
    m.box(HEAD, (c[0], c[1] + 0.13 * s, c[2] + 0.072 * s), (0.006 * s, 0.018 * s, 0.003 * s), hexcol("#C81810"), "Head")


def horns(m, pl, look):
    """Two curved horns from the brow, black at the tips."""
    c, s = _head(m, pl)
    for x in (-1, 1):
        rings = [((c[0] + x * 0.06 * s, c[1] + 0.1 * s, c[2] + 0.02 * s), 0.025 * s, 0.025 * s),
                 ((c[0] + x * 0.1 * s, c[1] + 0.17 * s, c[2] - 0.0 * s), 0.016 * s, 0.016 * s),
                 ((c[0] + x * 0.11 * s, c[1] + 0.24 * s, c[2] - 0.04 * s), 0.004 * s, 0.004 * s)]
        m.loft(HEAD, rings, lambda p, t, a: hexcol("#1A1210") if t > 0.6 else hexcol("#D8CBB0"),
               lambda p, t: [("Head", 1)], seg=8)


EXTRAS = {"hardhat": hardhat, "police_cap": police_cap, "badge": badge, "glasses": glasses, "drool": drool,
          "cleaver": cleaver, "club": club, "rocky_stone": rocky_stone, "plumber_cap": plumber_cap,
          "nurse_cap": nurse_cap, "horns": horns}
