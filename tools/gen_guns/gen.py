#!/usr/bin/env python3
"""Writes the player's guns and hands: one model template per gun of the gun table under assets/Prefab/Guns/,
the hand, gun, grenade and camera clips the gun table names under assets/Guns/, the bullet trail template, and
the gun rig (hands, gun holder, grenade, muzzle flashes) as the "Gun" child of assets/Prefab/Player/Player.json
(the rest of that file is kept as it is).

Models are built from primitives (cube, cylinder, sphere, capsule) and differ by the kind of gun: a pistol has
a slide and a short grip, a shotgun a long barrel over a tube magazine and a pump, a sniper a scope, the minigun
six barrels that spin, the flame thrower a fuel tank, the grenade launcher a drum. Every model names its parts
"Body", "Barrel", "Grip" and "Magazine" (the clips move them) and carries the muzzle anchor "Muzzle".

Hand clips key the hand rig's "Rig" (recoil, reload tilt, bringing the gun up and down) and its arms; gun clips
key the model's parts. Clip lengths follow the gun's figures (the reload clip lasts the gun's reload time).

Deterministic: the same script writes the same bytes. Run from the repository root:
    python3 tools/gen_guns/gen.py
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "assets")

# (id, picture name, kind, reload seconds) as the gun table lists them; the kind picks the model and the motion.
GUNS = [
    (1, "M1911", "pistol", 1.2), (2, "MP5", "smg", 1.8), (3, "M3S90", "shotgun", 2.6), (4, "P90", "smg", 2.0),
    (5, "Magnum", "revolver", 2.2), (6, "XM1014", "shotgun", 2.4), (7, "AK47", "rifle", 2.1),
    (8, "FlameThrower", "flame", 2.8), (9, "McMilanCS5", "sniper", 2.6), (10, "M249", "mg", 3.6),
    (11, "M73A2", "rifle", 2.4), (12, "Minigun", "minigun", 4.2), (13, "MGL", "launcher", 3.4),
    (14, "AS50", "sniper", 2.8), (15, "SoundBreaker", "energy", 3.0), (16, "Tesla", "energy", 3.0),
    (17, "Vector", "smg", 1.9), (18, "Saiga12", "shotgun", 2.5), (19, "Scar", "rifle", 2.2),
    (20, "Thor", "energy", 3.2),
]
THREE_STEP = {"minigun", "flame"}

METAL = "#2F3236"
DARK = "#1C1E21"
STEEL = "#6B7078"
WOOD = "#7A4A26"
SKIN = "#C89A7A"
SLEEVE = "#3E4A3A"
GLOVE = "#2A2A2A"
# Accent colours tell guns of one kind apart.
ACCENT = {"M1911": "#5A5D62", "MP5": "#2A2D31", "P90": "#4B5340", "Vector": "#3A3A3A", "Magnum": "#8C9096",
          "M3S90": "#34312D", "XM1014": "#2E3033", "Saiga12": "#3B3F36", "AK47": WOOD, "M73A2": "#4F5A4A",
          "Scar": "#9B8A66", "McMilanCS5": "#55603F", "AS50": "#3D4146", "M249": "#40453B", "Minigun": "#50545A",
          "FlameThrower": "#8A2E1E", "MGL": "#4A5238", "SoundBreaker": "#2A6FDB", "Tesla": "#2BB3C9",
          "Thor": "#C9A227"}


def r(v):
    return round(v, 4)


def vec(v):
    return [r(x) for x in v]


def part(name, mesh, pos, scale, color, rot=(0, 0, 0), children=(), shader="Standard"):
    obj = {"name": name, "transform": {"position": vec(pos), "rotation": vec(rot), "scale": vec(scale)},
           "components": [{"type": "MeshFilter", "mesh": mesh},
                          {"type": "MeshRenderer", "material": {"shader": shader, "color": color}}]}
    if children:
        obj["children"] = list(children)
    return obj


def group(name, pos=(0, 0, 0), children=(), rot=(0, 0, 0)):
    return {"name": name, "transform": {"position": vec(pos), "rotation": vec(rot)}, "children": list(children)}


def tube(name, pos, length, diameter, color, children=()):
    """A cylinder lying along +z (the primitive stands along y, 2 units tall)."""
    return part(name, "Cylinder", pos, (diameter, length / 2, diameter), color, rot=(90, 0, 0), children=children)


# ------------------------------------------------------------------------------------------------ models
# Model space: the grip's top at the origin, the barrel along +z, metres. "Muzzle" sits at the barrel's tip.

def model_pistol(pic, revolver=False):
    a = ACCENT[pic]
    parts = [
        part("Body", "Cube", (0, 0.035, 0.04), (0.032, 0.05, 0.19), a,
             children=[part("Slide", "Cube", (0, 0.6, 0), (1.05, 0.35, 1.0), STEEL)]),
        tube("Barrel", (0, 0.045, 0.16), 0.08 if not revolver else 0.16, 0.018, DARK),
        part("Grip", "Cube", (0, -0.05, -0.025), (0.03, 0.11, 0.045), WOOD if revolver else DARK, rot=(-12, 0, 0)),
        part("Magazine", "Cube", (0, -0.1, -0.03), (0.024, 0.03, 0.035), STEEL, rot=(-12, 0, 0)),
        part("Guard", "Cube", (0, -0.012, 0.025), (0.01, 0.012, 0.05), METAL),
    ]
    if revolver:
        parts.append(tube("Drum", (0, 0.035, 0.045), 0.05, 0.05, STEEL))
    tip = 0.16 + (0.08 if revolver else 0.04)
    return parts, tip, 0.045


def model_smg(pic):
    a = ACCENT[pic]
    parts = [
        part("Body", "Cube", (0, 0.04, 0.06), (0.045, 0.07, 0.28), a),
        tube("Barrel", (0, 0.05, 0.26), 0.12, 0.022, DARK),
        part("Grip", "Cube", (0, -0.05, 0.0), (0.035, 0.1, 0.045), DARK, rot=(-10, 0, 0)),
        part("Magazine", "Cube", (0, -0.09, 0.09), (0.028, 0.16, 0.04), STEEL, rot=(8, 0, 0)),
        part("Stock", "Cube", (0, 0.03, -0.14), (0.03, 0.05, 0.14), DARK),
        part("Sight", "Cube", (0, 0.085, 0.1), (0.012, 0.02, 0.05), METAL),
    ]
    return parts, 0.32, 0.05


def model_shotgun(pic):
    a = ACCENT[pic]
    parts = [
        part("Body", "Cube", (0, 0.03, 0.04), (0.05, 0.07, 0.22), a),
        tube("Barrel", (0, 0.055, 0.38), 0.5, 0.03, DARK),
        tube("Tube", (0, 0.015, 0.33), 0.4, 0.026, METAL),
        part("Pump", "Cube", (0, 0.015, 0.3), (0.045, 0.045, 0.14), WOOD),
        part("Grip", "Cube", (0, -0.05, -0.05), (0.035, 0.1, 0.045), DARK, rot=(-15, 0, 0)),
        part("Magazine", "Cube", (0, -0.02, 0.1), (0.03, 0.03, 0.06), STEEL),
        part("Stock", "Cube", (0, 0.0, -0.2), (0.04, 0.08, 0.2), WOOD if pic != "Saiga12" else DARK, rot=(-6, 0, 0)),
    ]
    return parts, 0.63, 0.055


def model_rifle(pic, mg=False):
    a = ACCENT[pic]
    wood = pic == "AK47"
    parts = [
        part("Body", "Cube", (0, 0.04, 0.08), (0.05, 0.08, 0.34), METAL if wood else a),
        tube("Barrel", (0, 0.055, 0.4), 0.34, 0.022, DARK),
        part("Handguard", "Cube", (0, 0.045, 0.3), (0.045, 0.05, 0.16), WOOD if wood else a),
        part("Grip", "Cube", (0, -0.05, 0.0), (0.035, 0.1, 0.045), WOOD if wood else DARK, rot=(-12, 0, 0)),
        part("Stock", "Cube", (0, 0.02, -0.2), (0.04, 0.08, 0.22), WOOD if wood else DARK, rot=(-5, 0, 0)),
        part("Sight", "Cube", (0, 0.095, 0.12), (0.014, 0.025, 0.06), METAL),
    ]
    if mg:
        parts.append(part("Magazine", "Cube", (0, -0.05, 0.12), (0.09, 0.09, 0.1), "#4A4F3E"))
        parts.append(part("Bipod", "Cube", (0, -0.03, 0.44), (0.08, 0.01, 0.01), METAL))
    elif wood:
        parts.append(part("Magazine", "Cube", (0, -0.08, 0.13), (0.03, 0.15, 0.05), STEEL, rot=(22, 0, 0)))
    else:
        parts.append(part("Magazine", "Cube", (0, -0.075, 0.12), (0.03, 0.14, 0.05), STEEL, rot=(6, 0, 0)))
    return parts, 0.57, 0.055


def model_sniper(pic):
    a = ACCENT[pic]
    parts = [
        part("Body", "Cube", (0, 0.04, 0.06), (0.05, 0.075, 0.32), a),
        tube("Barrel", (0, 0.05, 0.48), 0.56, 0.026, DARK),
        tube("Scope", (0, 0.12, 0.08), 0.24, 0.045, DARK,
             children=[part("Lens", "Sphere", (0, -1.0, 0), (1.0, 0.05, 1.0), "#3A6EA5")]),
        part("Grip", "Cube", (0, -0.05, -0.02), (0.035, 0.1, 0.045), DARK, rot=(-12, 0, 0)),
        part("Magazine", "Cube", (0, -0.045, 0.1), (0.035, 0.08, 0.06), STEEL),
        part("Stock", "Cube", (0, 0.01, -0.22), (0.045, 0.1, 0.24), a, rot=(-4, 0, 0)),
        tube("Brake", (0, 0.05, 0.77), 0.05, 0.04, METAL),
    ]
    return parts, 0.8, 0.05


def model_minigun(pic):
    barrels = []
    for k in range(6):
        ang = 2 * math.pi * k / 6
        barrels.append(tube("Barrel%d" % k, (0.035 * math.cos(ang), 0.035 * math.sin(ang), 0.0), 0.5, 0.018, DARK))
    parts = [
        part("Body", "Cube", (0, 0.02, -0.02), (0.12, 0.12, 0.22), ACCENT[pic]),
        group("Barrels", (0, 0.03, 0.32), barrels),
        tube("Barrel", (0, 0.03, 0.32), 0.5, 0.02, DARK),
        tube("Clamp", (0, 0.03, 0.45), 0.03, 0.1, STEEL),
        part("Grip", "Cube", (0, 0.11, -0.02), (0.03, 0.06, 0.12), DARK),
        part("Magazine", "Cube", (-0.1, -0.03, -0.02), (0.08, 0.12, 0.14), "#4A4F3E"),
    ]
    return parts, 0.58, 0.03


def model_flame(pic):
    parts = [
        part("Body", "Cube", (0, 0.03, 0.06), (0.05, 0.06, 0.3), METAL),
        tube("Barrel", (0, 0.04, 0.32), 0.24, 0.04, DARK),
        tube("Nozzle", (0, 0.04, 0.45), 0.04, 0.06, STEEL),
        part("Grip", "Cube", (0, -0.05, 0.0), (0.035, 0.1, 0.045), DARK, rot=(-10, 0, 0)),
        part("Magazine", "Capsule", (0, -0.04, 0.14), (0.08, 0.1, 0.08), ACCENT[pic], rot=(90, 0, 0)),
        part("Pilot", "Sphere", (0, 0.005, 0.46), (0.02, 0.02, 0.02), "#FF8A2A", shader="Unlit"),
    ]
    return parts, 0.48, 0.04


def model_launcher(pic):
    parts = [
        part("Body", "Cube", (0, 0.03, -0.02), (0.05, 0.07, 0.2), ACCENT[pic]),
        tube("Barrel", (0, 0.06, 0.24), 0.24, 0.07, DARK),
        tube("Magazine", (0, 0.03, 0.08), 0.14, 0.13, STEEL),
        part("Grip", "Cube", (0, -0.05, -0.04), (0.035, 0.1, 0.045), DARK, rot=(-10, 0, 0)),
        part("Stock", "Cube", (0, 0.02, -0.2), (0.03, 0.06, 0.18), DARK),
    ]
    return parts, 0.36, 0.06


def model_energy(pic):
    glow = ACCENT[pic]
    rings = [part("Coil%d" % k, "Cylinder", (0, 0.05, 0.16 + 0.07 * k), (0.08, 0.006, 0.08), glow, rot=(90, 0, 0),
                  shader="Unlit") for k in range(3)]
    parts = [
        part("Body", "Cube", (0, 0.035, 0.04), (0.07, 0.08, 0.26), "#2B2E34"),
        tube("Barrel", (0, 0.05, 0.25), 0.26, 0.04, STEEL),
        group("Rings", (0, 0, 0), rings),
        part("Core", "Sphere", (0, 0.05, 0.41), (0.05, 0.05, 0.05), glow, shader="Unlit"),
        part("Grip", "Cube", (0, -0.05, -0.01), (0.035, 0.1, 0.045), DARK, rot=(-10, 0, 0)),
        part("Magazine", "Cube", (0, 0.0, -0.1), (0.05, 0.05, 0.08), glow, shader="Unlit"),
    ]
    return parts, 0.42, 0.05


def model(pic, kind):
    if kind in ("pistol", "revolver"):
        parts, tip, height = model_pistol(pic, kind == "revolver")
    elif kind == "smg":
        parts, tip, height = model_smg(pic)
    elif kind == "shotgun":
        parts, tip, height = model_shotgun(pic)
    elif kind in ("rifle", "mg"):
        parts, tip, height = model_rifle(pic, kind == "mg")
    elif kind == "sniper":
        parts, tip, height = model_sniper(pic)
    elif kind == "minigun":
        parts, tip, height = model_minigun(pic)
    elif kind == "flame":
        parts, tip, height = model_flame(pic)
    elif kind == "launcher":
        parts, tip, height = model_launcher(pic)
    else:
        parts, tip, height = model_energy(pic)
    parts.append({"name": "Muzzle", "transform": {"position": vec((0, height, tip))},
                  "components": [{"type": "PosEffOnGun"}]})
    return {"name": pic, "components": [{"type": "GunAnimEvent", "gunMesh": {"ref": "Body"}}], "children": parts}


# ------------------------------------------------------------------------------------------------ clips

class Clip:
    def __init__(self, name, length, wrap):
        self.name, self.length, self.wrap, self.tracks = name, length, wrap, []

    def key(self, path, prop, keys):
        self.tracks.append({"path": path, "property": prop, "keys": [[r(t)] + vec(v) for t, *v in keys]})
        return self

    def json(self):
        return {"name": self.name, "length": r(self.length), "frameRate": 30, "wrapMode": self.wrap,
                "tracks": self.tracks}


# Shot motion by kind: hand shoot-start length, recoil pitch (degrees, muzzle up) and kick back (metres).
SHOT = {"pistol": (0.3, 9, 0.03), "revolver": (0.45, 14, 0.04), "smg": (0.15, 3, 0.012),
        "shotgun": (0.7, 16, 0.06), "rifle": (0.18, 4, 0.015), "mg": (0.15, 3, 0.012), "sniper": (0.9, 18, 0.07),
        "minigun": (0.6, 1, 0.005), "flame": (0.4, 1, 0.005), "launcher": (0.6, 12, 0.05),
        "energy": (0.5, 7, 0.03)}


def rest(t):
    return (t, 0, 0, 0)


def hand_clips(pic, kind, reload_s):
    L, pitch, kick = SHOT[kind]
    c = {}
    idle = Clip("HandIdle", 2.0, "Loop")
    idle.key("Rig", "localPosition", [(2.0 * i / 8, 0, 0.004 * math.sin(2 * math.pi * i / 8), 0) for i in range(9)])
    idle.key("Rig", "localRotation", [(2.0 * i / 8, 0.6 * math.sin(2 * math.pi * i / 8), 0, 0) for i in range(9)])
    c["Hand_Idle"] = idle
    shoot = Clip("HandShootStart", L, "Once")
    shoot.key("Rig", "localPosition", [rest(0), (0.2 * L, 0, 0.004, -kick), rest(L)])
    shoot.key("Rig", "localRotation", [rest(0), (0.2 * L, -pitch, 0, 0), rest(L)])
    c["Hand_ShootStart"] = shoot
    if kind in THREE_STEP:
        loop = Clip("HandShootIdle", 0.2, "Loop")
        loop.key("Rig", "localPosition", [(0, 0, 0, -0.006), (0.1, 0, 0.002, -0.002), (0.2, 0, 0, -0.006)])
        c["Hand_ShootIdle"] = loop
        end = Clip("HandShootEnd", 0.5, "Once")
        end.key("Rig", "localPosition", [(0, 0, 0, -0.006), rest(0.5)])
        c["Hand_ShootEnd"] = end
    # Reload: the gun tilts in, the left hand goes down to the magazine and back, the gun comes back up.
    R = reload_s
    reload = Clip("HandReload", R, "Once")
    reload.key("Rig", "localRotation", [rest(0), (0.2 * R, 22, 0, 28), (0.8 * R, 22, 0, 28), rest(R)])
    reload.key("Rig", "localPosition", [rest(0), (0.2 * R, -0.02, -0.03, 0), (0.8 * R, -0.02, -0.03, 0), rest(R)])
    reload.key("Rig/ArmLeft", "localPosition", [rest(0), (0.3 * R, 0, -0.12, -0.04), (0.45 * R, 0, -0.16, -0.02),
                                                 (0.65 * R, 0, -0.02, 0), rest(R)])
    c["Hand_Reload"] = reload
    up = Clip("HandChangeGunUp", 0.5, "Once")
    up.key("Rig", "localPosition", [(0, 0, -0.25, 0), rest(0.5)])
    up.key("Rig", "localRotation", [(0, 45, 0, 10), rest(0.5)])
    c["Hand_ChangeUp"] = up
    down = Clip("HandChangeGunDown", 0.5, "Once")
    down.key("Rig", "localPosition", [rest(0), (0.5, 0, -0.25, 0)])
    down.key("Rig", "localRotation", [rest(0), (0.5, 45, 0, 10)])
    c["Hand_ChangeDown"] = down
    throw_start = Clip("HandThrowGrenadeStart", 0.5, "Once")
    throw_start.key("Rig/ArmLeft", "localPosition", [rest(0), (0.5, 0, 0.1, -0.1)])
    c["Hand_GrenadeStart"] = throw_start
    throw_idle = Clip("HandThrowGrenadeIdle", 0.6, "Once")
    throw_idle.key("Rig/ArmLeft", "localPosition", [(0, 0, 0.1, -0.1), (0.3, 0, 0.05, 0.15), rest(0.6)])
    c["Hand_GrenadeIdle"] = throw_idle
    throw_end = Clip("HandThrowGrenadeEnd", 0.5, "Once")
    throw_end.key("Rig/ArmLeft", "localPosition", [(0, 0, 0.05, 0.15), rest(0.5)])
    c["Hand_GrenadeEnd"] = throw_end
    return c


def gun_clips(pic, kind, reload_s):
    L, _, kick = SHOT[kind]
    c = {}
    c["Gun_Idle"] = Clip("GunIdle", 2.0, "Loop").key("Magazine", "localScale", [(0, 1, 1, 1), (2.0, 1, 1, 1)])
    # The moving part of a shot: the slide or the body slams back, the minigun's barrels turn.
    shoot = Clip("GunShootStart", 0.05 if kind in ("smg", "rifle", "mg") else min(0.15, L), "Once")
    if kind == "minigun":
        shoot = Clip("GunShootStart", 0.6, "Once")
        shoot.key("Barrels", "localRotation", [(0, 0, 0, 0), (0.3, 0, 0, 60), (0.6, 0, 0, 180)])
    elif kind in ("pistol", "revolver"):
        shoot.key("Body/Slide", "localPosition", [(0, 0, 0.6, 0), (shoot.length * 0.4, 0, 0.6, -0.25),
                                                   (shoot.length, 0, 0.6, 0)])
    else:
        shoot.key("Body", "localPosition", [(0, 0, 0, 0), (shoot.length * 0.4, 0, 0, -kick * 0.3),
                                             (shoot.length, 0, 0, 0)])
    c["Gun_ShootStart"] = shoot
    if kind in THREE_STEP:
        spin = Clip("GunShootIdle", 0.2, "Loop")
        if kind == "minigun":
            spin.key("Barrels", "localRotation", [(0, 0, 0, 0), (0.1, 0, 0, 180), (0.2, 0, 0, 360)])
        else:
            spin.key("Pilot", "localScale", [(0, 0.02, 0.02, 0.02), (0.1, 0.03, 0.03, 0.03), (0.2, 0.02, 0.02, 0.02)])
        c["Gun_ShootIdle"] = spin
        c["Gun_ShootEnd"] = Clip("GunShootEnd", 0.5, "Once").key(
            "Magazine", "localScale", [(0, 1, 1, 1), (0.5, 1, 1, 1)]) if kind != "minigun" else Clip(
            "GunShootEnd", 0.5, "Once").key("Barrels", "localRotation", [(0, 0, 0, 0), (0.5, 0, 0, 120)])
    # The magazine drops out and a new one goes in.
    R = reload_s
    reload = Clip("GunReload", R, "Once")
    reload.key("Magazine", "localScale", [(0, 1, 1, 1), (0.3 * R, 1, 1, 1), (0.32 * R, 0.01, 0.01, 0.01),
                                          (0.5 * R, 0.01, 0.01, 0.01), (0.52 * R, 1, 1, 1), (R, 1, 1, 1)])
    c["Gun_Reload"] = reload
    c["Gun_ChangeUp"] = Clip("GunChangeGunUp", 0.5, "Once").key("Magazine", "localScale", [(0, 1, 1, 1), (0.5, 1, 1, 1)])
    c["Gun_ChangeDown"] = Clip("GunChangeGunDown", 0.5, "Once").key("Magazine", "localScale",
                                                                   [(0, 1, 1, 1), (0.5, 1, 1, 1)])
    return c


def fix_reload_magazine(model_json):
    """The reload clip scales the magazine part: its authored scale must be the clip's 1 (the part's size lives
    in a child), so the magazine becomes a holder of its mesh."""
    for i, ch in enumerate(model_json["children"]):
        if ch["name"] == "Magazine":
            mesh = dict(ch)
            mesh["name"] = "MagazineMesh"
            holder = {"name": "Magazine", "transform": {"position": ch["transform"]["position"]},
                      "children": [dict(mesh, transform={"position": [0, 0, 0], "rotation": ch["transform"]["rotation"],
                                                         "scale": ch["transform"]["scale"]})]}
            model_json["children"][i] = holder


def grenade_clips():
    begin = Clip("ThrowGrenadeStart", 0.5, "Once")
    begin.key("", "localPosition", [(0, -0.05, -0.2, 0.3), (0.5, -0.1, 0.0, 0.3)])
    end = Clip("ThrowGrenadeEnd", 0.6, "Once")
    end.key("", "localPosition", [(0, -0.1, 0.0, 0.3), (0.3, -0.05, 0.15, 0.8), (0.6, -0.05, 0.1, 2.0)])
    return {"ThrowGrenade_Begin_0001": begin, "ThrowGrenade_End_0001": end}


def camera_clips():
    start = Clip("AnimCamShotStart", 0.15, "Once").key("", "localRotation", [rest(0), (0.05, -0.8, 0, 0), rest(0.15)])
    loop = Clip("AnimCamShot", 0.1, "Loop").key("", "localRotation", [rest(0), (0.05, -0.4, 0.2, 0), rest(0.1)])
    end = Clip("AnimCamShotEnd", 0.3, "Once").key("", "localRotation", [(0, -0.4, 0, 0), rest(0.3)])
    return {"CamShotStart": start, "CamShot": loop, "CamShotEnd": end}


# ------------------------------------------------------------------------------------------------ the rig

def flash(name, color, size, count, shape_angle):
    return {"name": name, "components": [
        {"type": "ParticleSystem",
         "main": {"duration": 0.1, "loop": False, "playOnAwake": False, "startLifetime": [0.04, 0.07],
                  "startSpeed": [0.2, 0.8], "startSize": size, "startColor": color, "maxParticles": 40,
                  "simulationSpace": "Local", "startRotation": [0, 360]},
         "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": count}]},
         "shape": {"shapeType": "Cone", "radius": 0.01, "angle": shape_angle},
         "sizeOverLifetime": {"enabled": True, "size": [{"time": 0, "value": 1}, {"time": 1, "value": 0.3}]}},
        # The start colour is the skin's (white without one); the material gives the fire its colour.
        {"type": "ParticleSystemRenderer",
         "material": {"shader": "Particles/Additive", "color": color, "mainTexture": "Textures/Effects/Flare"}}]}


def arm(name, x, children):
    # The sleeve runs from behind the view towards the hand; the hand is at the arm's far end.
    return {"name": name, "transform": {"position": [x, 0, 0]}, "children": [
        part("Sleeve", "Capsule", (0.03 if x >= 0 else -0.03, -0.07, -0.16), (0.055, 0.13, 0.055), SLEEVE,
             rot=(65, 0, 0)),
        part("Palm", "Cube", (0, -0.035, -0.01), (0.05, 0.06, 0.08), GLOVE, rot=(-12, 0, 0)),
    ] + list(children)}


def rig():
    muzzle = {"name": "Muzzle", "children": [{"name": "ZB_EF_Shoot_0001", "children": [
        flash("ef1", "#FFB040", [0.08, 0.16], 8, 12), flash("ef2", "#FFC860", [0.07, 0.13], 7, 8),
        flash("ef3", "#FFA030", [0.08, 0.15], 9, 15), flash("ef4", "#FF9020", [0.1, 0.2], 12, 25)]}]}
    hand = {"name": "Hand", "components": [{"type": "HandAnimEvent"}], "children": [
        {"name": "Rig", "children": [
            # The gun turns its side a little towards the view, as the classic view models do.
            arm("ArmRight", 0.0, [{"name": "GunHolder", "transform": {"rotation": [2, -14, 0]}}]),
            arm("ArmLeft", -0.02, []),
        ]}]}
    # The left hand holds the fore-end a little ahead of the grip.
    hand["children"][0]["children"][1]["transform"] = {"position": [-0.01, 0.0, 0.12]}
    grenade = {"name": "Grenade", "active": False, "transform": {"position": [-0.05, -0.2, 0.3]}, "children": [
        part("GrenadeMesh", "Sphere", (0, 0, 0), (0.06, 0.07, 0.06), "#3F4A2E")]}
    # Where a thrown grenade leaves the hand, pitched up a little so that it flies in an arc.
    grenade_point = {"name": "GrenadePoint", "transform": {"position": [-0.05, -0.2, 0.3], "rotation": [-5, 0, 0]}}
    return {"name": "Gun", "transform": {"position": [0.25, 1.35, 0.4]},
            "components": [{"type": "GunController",
                            "handModel": {"ref": "Gun/Hand"},
                            "gunModel": {"ref": "Gun/Hand/Rig/ArmRight/GunHolder"},
                            "grenadeModel": {"ref": "Gun/Grenade"},
                            "obFire": {"ref": "Gun/Muzzle"},
                            "effectParent": {"ref": "Gun/Muzzle/ZB_EF_Shoot_0001"},
                            "effectFire": [{"ref": "Gun/Muzzle/ZB_EF_Shoot_0001/ef%d" % k,
                                            "component": "ParticleSystem"} for k in range(1, 5)],
                            "myTrail": "Effects/MyTrail", "smokeTrail": "Effects/MyTrail",
                            # The projectile guns' pooled effects, as the effect content names them.
                            "strEffectShockWave": "Effects/Guns/ShockWave", "strEffectFlame": "Effects/Guns/Flame",
                            "strEffectLighting": "Effects/Guns/Lightning",
                            "followCamera": True, "cameraOffset": [0.05, 0.045, 0.24]}],
            "children": [hand, grenade, grenade_point, muzzle]}


def thrown_grenade():
    # The grenade the player throws: a small ball on the Consumable layer that bursts on a zombie or by its fuse.
    return {"name": "Grenade", "layer": 18, "components": [
        {"type": "SphereCollider", "radius": 0.06},
        {"type": "Rigidbody", "mass": 0.4, "collisionDetectionMode": "Continuous"},
        {"type": "GrenadesController"}],
        "children": [part("GrenadeMesh", "Sphere", (0, 0, 0), (0.12, 0.14, 0.12), "#3F4A2E")]}


def trail():
    return {"name": "MyTrail", "components": [
        {"type": "LineRenderer", "startWidth": 0.012, "endWidth": 0.004, "startColor": "#FFE0AF",
         "endColor": [1.0, 0.88, 0.69, 0.5], "material": {"shader": "Particles/Additive", "color": "#FFE0AF"}}]}


# ------------------------------------------------------------------------------------------------ writing

def write(rel, obj):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def main():
    for gid, pic, kind, reload_s in GUNS:
        m = model(pic, kind)
        fix_reload_magazine(m)
        write("Prefab/Guns/%s/%s.json" % (pic, pic), m)
        for suffix, clip in hand_clips(pic, kind, reload_s).items():
            write("Guns/%s/%s_%s.json" % (pic, pic, suffix), clip.json())
        for suffix, clip in gun_clips(pic, kind, reload_s).items():
            write("Guns/%s/%s_%s.json" % (pic, pic, suffix), clip.json())
    for name, clip in grenade_clips().items():
        write("Guns/Grenades/Anim_Grenades/%s.json" % name, clip.json())
    for name, clip in camera_clips().items():
        write("Guns/Camera/%s.json" % name, clip.json())
    write("Effects/MyTrail.json", trail())
    write("Prefab/Consumable/Grenade.json", thrown_grenade())

    player_path = os.path.join(ROOT, "Prefab", "Player", "Player.json")
    with open(player_path) as f:
        player = json.load(f)
    children = [c for c in player.get("children", []) if c.get("name") != "Gun"]
    player["children"] = children + [rig()]
    for c in player.get("components", []):
        if c.get("type") == "PlayerController":
            c["grenadesPos"] = {"ref": "Gun/GrenadePoint"}
    write("Prefab/Player/Player.json", player)


if __name__ == "__main__":
    main()
