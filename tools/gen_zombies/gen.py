#!/usr/bin/env python3
"""Writes the zombies' bodies: one template per zombie model under assets/Prefab/Zombie/ with its skinned full-body
mesh under assets/Zombies/ZombieAsset/<folder>/, the loose head, hand and leg pieces a zombie drops under
assets/Zombies/ZombiePartAsset/, the hats and shields under assets/Prefab/Equipment/, the body and dissolve
materials, and the test scene ZombieRow that stands every kind in a row.

A body is lofted from elliptical rings (a torso from the hips to the neck, tapered limbs, a head with a jaw),
coloured per vertex (rotting skin, torn and stained clothes) and skinned to the bones the zombie clips key.
Its triangles fall into six submeshes in the order the variant builder reads: right foot, body, right hand,
head, left foot, left hand. Mesh names follow "{prefix}_{variant:04}_{letter}" ("ZM_Cutoff_0000_H").

Deterministic: the same script writes the same bytes. Run from the repository root:
    python3 tools/gen_zombies/gen.py [OUT]
OUT (default assets/) is the resource root written to; a test writes a fresh run elsewhere and compares.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from bodies import Look, Plan, build_biped  # noqa: E402
from creatures import build_bat, build_dog  # noqa: E402
from flyhead import build_flyhead  # noqa: E402
from extras import EXTRAS  # noqa: E402
from meshes import BODY, HEAD, LF, LH, RF, RH, r4  # noqa: E402
from bones import L, R  # noqa: E402
from ranged import RANGED_KINDS, add_ranged_parts  # noqa: E402

_OUT = [a for a in sys.argv[1:] if not a.startswith("--")]
ROOT = _OUT[0] if _OUT else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
BODY_MATERIAL = "Zombies/Materials/ZombieBody"
DISSOLVE_MATERIAL = "Materials/Dissolve_TexturCoords"

# Variants (the four-digit number of a mesh name): which of the six pieces each lacks.
FULL, HEADLESS, HEADLESS_NO_RIGHT_HAND = 0, 14, 18
VARIANT_PIECES = {FULL: [RF, BODY, RH, HEAD, LF, LH], HEADLESS: [RF, BODY, RH, LF, LH],
                  HEADLESS_NO_RIGHT_HAND: [RF, BODY, LF, LH]}


def mesh_name(prefix, variant, letter="H"):
    return "%s_%04d_%s" % (prefix, variant, letter)


# model id, name, template component, prefix, Hi folder, plan, look, extras, rest pose, behaviour fields.
#   pose: bone (short name, bones.py) -> Euler degrees of the template's rest rotation; the head's is its turn
#   in the zombie's space, whatever the chest's.
ARMS_OUT = {"Body": (8, 0, 0), "Body/ArmLeft": (-70, 0, 6), "Body/ArmRight": (-75, 0, -6),
            "Body/ArmLeft/ForearmLeft": (-20, 0, 0), "Body/ArmRight/ForearmRight": (-15, 0, 0),
            "Head": (10, 0, 8), "Head/Jaw": (14, 0, 0), "Legs/LegLeft/ShinLeft": (8, 0, 0),
            "Legs/LegRight/ShinRight": (4, 0, 0), "Legs/LegLeft": (-4, 0, 0), "Legs/LegRight": (3, 0, 0)}
ARMS_DOWN = dict(ARMS_OUT, **{"Body/ArmLeft": (-15, 0, 8), "Body/ArmRight": (-25, 0, -8),
                              "Body/ArmLeft/ForearmLeft": (-25, 0, 0), "Body/ArmRight/ForearmRight": (-35, 0, 0)})
CRAWL = dict(ARMS_OUT, **{"Body": (80, 0, 0), "Body/ArmLeft": (-90, 0, 5), "Body/ArmRight": (-90, 0, -5),
                          "Body/ArmLeft/ForearmLeft": (0, 0, 0), "Body/ArmRight/ForearmRight": (0, 0, 0),
                          "Head": (-10, 0, 0)})
BLOATED = dict(ARMS_DOWN, **{"Body/ArmLeft": (-10, 0, -20), "Body/ArmRight": (-15, 0, 20)})
HUNCH = dict(ARMS_DOWN, **{"Body": (18, 0, 0), "Head": (-5, 0, 0), "Body/ArmLeft": (-30, 0, 10),
                           "Body/ArmRight": (-20, 0, -10)})
SQUAT = dict(ARMS_DOWN, **{"Legs/LegLeft": (-40, 0, -12), "Legs/LegRight": (-40, 0, 12),
                           "Legs/LegLeft/ShinLeft": (60, 0, 0), "Legs/LegRight/ShinRight": (60, 0, 0),
                           "Body": (20, 0, 0), "Head": (-15, 0, 0)})

# The kinds with classes of their own on the walking base.
WALKING_KINDS = {"ZombieWalk", "ZombieMachinist", "ZombiePoliceman"} | {c for c, _ in RANGED_KINDS.values()}
WALKER = {"walkSpeed": 1.0, "attackRange": 1.5}
KINDS = [
    (1, "Homeless", "ZombieWalk", "ZM_Cutoff", "Homeless", Plan(),
     Look("#8E9E78", "#6B5636", "#3E3A34", "#2A2420", sleeves=0.75, torn=0.3, hair="#3A3028"), [], ARMS_OUT, WALKER),
    (14, "Machinist", "ZombieMachinist", "ZM002_Cutoff", "Machinist", Plan(s=1.02, w=1.08),
     Look("#8FA080", "#3A3E44", "#C2701E", "#1E1E1E", overalls="#C2701E", sleeves=0.4, torn=0.3),
     ["hardhat"], ARMS_OUT, WALKER),
    (16, "Venom", "ZombieBase", "ZM003_Cutoff", "FatDaddy", Plan(w=1.28, belly=0.12, neck=0.6),
     Look("#7E9A5A", "#5B2F63", "#2F2F3A", "#222222", boils="#B8D040", sleeves=0.3, torn=0.2, eyes="#9CFF30"),
     ["drool"], BLOATED, WALKER),
    (17, "Policeman", "ZombiePoliceman", "Z_M_04_Cutoff", "Policeman", Plan(s=1.03),
     Look("#93A084", "#1C2A55", "#16203F", "#0E0E0E", belt="#0C0C0C", sleeves=0.92, torn=0.2),
     ["police_cap", "badge"], ARMS_OUT, dict(WALKER, walkSpeed=1.1)),
    (18, "Boomer", "ZombieBase", "Z_Bombmer", "Boomer", Plan(w=1.45, belly=0.27, head=0.9, limb=1.25, neck=0.4),
     Look("#B8A878", "#B8A878", "#4A3A2E", "#2A2A2A", boils="#B8402A", sleeves=0.0, torn=0.9),
     [], BLOATED, dict(WALKER, walkSpeed=0.8)),
    (20, "Toad", "ZombieBase", "ZToad_Mesh", "Toad", Plan(s=0.85, w=1.6, belly=0.1, head=1.45, leg=0.75, limb=1.3, neck=0.2),
     Look("#4E7A2E", "#4E7A2E", "#3C5A22", "#3C5A22", boils="#A0B040", sleeves=0.0, torn=0.0, eyes="#FFD020",
          head_wide=1.5, head_flat=0.7), [], SQUAT, dict(WALKER, walkSpeed=1.2)),
    (22, "Scientist", "ZombieBase", "Z_Scientist", "Scientist", Plan(w=0.95),
     Look("#A0A890", "#6F8FA8", "#3A3C40", "#1A1A1A", coat="#E6E6E0", sleeves=0.95, torn=0.35),
     ["glasses"], ARMS_OUT, WALKER),
    (6, "CrawlCeiling", "ZombieCrawlCeiling", "Zombie_0006_Mesh", "Spider", Plan(s=0.95, w=0.85, leg=0.55, arm=0.78, crawl=True),
     Look("#A7B2A8", "#A7B2A8", "#50463A", "#A7B2A8", sleeves=0.0, torn=0.0, eyes="#FF3020"),
     [], CRAWL, dict(WALKER, walkSpeed=1.3)),
    (9, "Rocky", "ZombieBoss1", "Z_Boss", "Rocky", Plan(s=1.45, w=1.5, head=0.75, limb=1.75, arm=1.2, neck=0.1),
     Look("#66625C", "#66625C", "#3A3028", "#66625C", boils="#E06A18", sleeves=0.0, torn=0.0, eyes="#FF8020"),
     ["rocky_stone"], HUNCH,
     {"walkSpeed": 0.6, "attackRange": 2.5}),
    (19, "Troll", "ZombieTroll", "Z_Troll", "Troll", Plan(s=1.7, w=1.3, belly=0.1, head=0.7, limb=1.7, arm=1.45, neck=0.2),
     Look("#56604A", "#56604A", "#4A3A28", "#56604A", boils="#7A8A50", sleeves=0.0, torn=0.0, eyes="#FFB000"),
     ["club"], HUNCH,
     {"walkSpeed": 0.5, "attackRange": 3.0}),
    (21, "Butcher", "ZombieBossButcher", "Z_Butcher", "Butcher", Plan(s=1.35, w=1.35, belly=0.12, limb=1.35, neck=0.4),
     Look("#9A9A80", "#5A5048", "#2A2A2A", "#141414", apron="#D8D0B8", sleeves=0.35, torn=0.2),
     ["cleaver"], ARMS_DOWN,
     {"walkSpeed": 0.7, "attackRange": 2.2}),
]
# The models the zombie table names whose mesh prefix and folders the model data leaves empty: their meshes are
# named "_0000_H" as the scheme gives for an empty prefix, in a folder of their own.
UNLISTED = [
    (2, "FatDaddy", Plan(w=1.38, belly=0.22, neck=0.5),
     Look("#A8A27E", "#D8D4C4", "#3A3A48", "#201A14", belt="#5A3A1E", sleeves=0.0, torn=0.35, hair="#4A4038"),
     [], BLOATED, dict(WALKER, walkSpeed=0.8)),
    (3, "FatMommy", Plan(s=0.95, w=1.3, belly=0.16, neck=0.6),
     Look("#B0A486", "#C25A8A", "#C25A8A", "#3A1A28", coat="#B04E7C", sleeves=0.3, torn=0.3, hair="#6A4428"),
     [], ARMS_OUT, dict(WALKER, walkSpeed=0.8)),
    (4, "Thief", Plan(s=0.97, w=0.86, arm=1.05),
     Look("#8C9A7A", "#1E1E22", "#2E3C5A", "#151515", sleeves=0.95, torn=0.25, hair="#111111"),
     [], HUNCH, dict(WALKER, walkSpeed=1.3)),
    (5, "Plumber", Plan(w=1.1, belly=0.07),
     Look("#96A280", "#B03A2A", "#2C4F8C", "#1A1410", overalls="#2C4F8C", sleeves=0.4, torn=0.3),
     ["plumber_cap"], ARMS_OUT, WALKER),
    (8, "Nurse", Plan(s=0.93, w=0.9),
     Look("#A8B098", "#E8EEF0", "#E8EEF0", "#D8D8D8", coat="#DDE6EA", sleeves=0.3, torn=0.25, hair="#3A2A1A"),
     ["nurse_cap"], ARMS_OUT, WALKER),
    (10, "Devil", Plan(s=1.15, w=1.05, limb=1.2, neck=0.6),
     Look("#9A2E26", "#9A2E26", "#2A1410", "#9A2E26", boils="#FF7020", sleeves=0.0, torn=0.0, eyes="#FFE040"),
     ["horns"], HUNCH, dict(WALKER, walkSpeed=1.2)),
    (11, "HomelessJump", Plan(s=0.98, w=0.94, leg=1.06),
     Look("#8E9E78", "#4A5A32", "#3E3A34", "#2A2420", sleeves=0.9, torn=0.35, hair="#202020"),
     [], ARMS_OUT, WALKER),
    (12, "HomelessFastAppear", Plan(w=1.02, arm=1.08),
     Look("#96A07E", "#7A2E22", "#4A4030", "#241C16", sleeves=0.6, torn=0.45, hair="#5A4A38"),
     [], ARMS_DOWN, dict(WALKER, walkSpeed=1.4)),
]
KINDS += [(model, name, "ZombieBase", "", "Unlisted/" + name, pl, look, extras, pose, behaviour)
          for model, name, pl, look, extras, pose, behaviour in UNLISTED]

DOG = (13, "Dog", "ZombieDog", "Z_Dog00_00_Idle", "Dog",
       {"walkSpeed": 2.0, "attackRange": 1.2})
BAT = (15, "Desmodus", "ZombieDesmodus", "ZBat_Fly_Mesh", "Desmodus",
       {"walkSpeed": 1.8, "attackRange": 1.2})
# The model data gives the flying head no prefix or folders either: "_0000_H" in a folder of its own.
FLYHEAD = (7, "FlyHead", "ZombieBase", "", "Unlisted/FlyHead",
           {"walkSpeed": 1.4, "attackRange": 1.0})

# The walkers whose loose pieces the game keeps (path stem, number in the file names).
PART_MODELS = [("Homeless", "Zombie_0001_"), ("Machinist", "Zombie_0002_"), ("Policeman", "Zombie_0002_")]
PART_PIECES = [("Head", HEAD), ("HandL", LH), ("HandR", RH), ("LegL", LF), ("LegR", RF)]


# ------------------------------------------------------------------------------------------------ templates

def ref(path, component="Transform"):
    return {"ref": path, "component": component}


def tr(pos, rot=None, scale=None):
    t = {"position": [r4(x) for x in pos]}
    if rot and any(rot):
        t["rotation"] = [r4(x) for x in rot]
    if scale:
        t["scale"] = [r4(x) for x in scale]
    return t


def hitbox(path, part, first, last, radius):
    return [{"type": "FastCollider", "colliderNodes": [
                {"transform": ref(path), "name": "Node 0", "firstPt": [r4(x) for x in first],
                 "lastPt": [r4(x) for x in last], "radius": r4(radius)}]},
            {"type": "ZombiePartDetectOnHit", "part": part, "zombieRoot": "", "fastCollider": ref(path, "FastCollider")}]


def prim(name, mesh, pos, scale, color, shader="Standard", rot=None):
    return {"name": name, "transform": tr(pos, rot, scale),
            "components": [{"type": "MeshFilter", "mesh": mesh},
                           {"type": "MeshRenderer", "material": {"shader": shader, "color": color}}]}


def eyes(at, color):
    spread, y, z = at
    return {"name": "Eyes", "transform": tr((0, y, z)), "children": [
        prim("EyeLeft", "Sphere", (-spread, 0, 0), (0.034, 0.03, 0.02), color, "Unlit/Color"),
        prim("EyeRight", "Sphere", (spread, 0, 0), (0.034, 0.03, 0.02), color, "Unlit/Color")]}


def hat_piece(path, at, radius):
    """The hat a zombie of the table may wear: hidden until the zombie's record gives it one."""
    return {"name": "Hat", "layer": 15, "active": False, "transform": tr(at),
            "components": [{"type": "Equipment", "fastColliders": [ref(path, "FastCollider")]}] +
            hitbox(path, "Hat", (0, 0.02, 0), (0, 0.02, 0), radius + 0.04),
            "children": hat_meshes("half", radius)}


def hat_meshes(kind, radius):
    d = radius * 2.4
    if kind == "half":  # a dented pot of a helmet with a rim
        return [prim("HatMesh", "Sphere", (0, 0.01, 0), (d * 0.95, d * 0.55, d), "#4A4E52"),
                prim("HatRim", "Cylinder", (0, -0.01, 0), (d * 1.15, 0.012, d * 1.2), "#3A3D40")]
    return [prim("HatMesh", "Cylinder", (0, 0.02, 0), (d * 0.9, 0.05, d * 0.95), "#5A3A22"),  # a leather cap
            prim("HatPeak", "Cube", (0, -0.015, d * 0.45), (d * 0.6, 0.012, d * 0.35), "#3A2616")]


def shield_piece(at):
    return {"name": "Shield", "layer": 15, "active": False, "transform": tr(at),
            "components": [{"type": "ShieldEquipment", "fastColliders": [ref("Shield", "FastCollider")]}] +
            hitbox("Shield", "Shield", (-0.25, 0, 0), (0.25, 0, 0), 0.32),
            "children": shield_meshes("metal")}


def shield_meshes(kind):
    if kind == "metal":  # a riot shield: a grey plate with a dark window band
        return [prim("ShieldMesh", "Cube", (0, 0, 0), (0.7, 0.85, 0.05), "#7A828C"),
                prim("ShieldWindow", "Cube", (0, 0.2, 0.03), (0.5, 0.12, 0.01), "#2A3440")]
    return [prim("ShieldMesh", "Cube", (0, 0, 0), (0.65, 0.8, 0.06), "#7A5530"),  # planks nailed together
            prim("ShieldPlank", "Cube", (0, 0.1, 0.035), (0.7, 0.1, 0.02), "#5E4024"),
            prim("ShieldPlank2", "Cube", (0, -0.2, 0.035), (0.7, 0.1, 0.02), "#5E4024")]


# The full bodies carry the variant builder and the bone binding by path, and the loose pieces their DropPart;
# --without-builder leaves them out (bare bodies for a build that lacks those component types).
WITH_BUILDER = "--without-builder" not in sys.argv


def skinned(name, mesh_path, sk, builder=False):
    o = {"name": name, "layer": 12, "transform": tr((0, 0, 0)),
         "components": [{"type": "SkinnedMeshRenderer", "mesh": mesh_path, "materials": [BODY_MATERIAL] * 6,
                         "bones": [ref(p) for p in sk.paths], "updateWhenOffscreen": False}]}
    if builder and WITH_BUILDER:
        o["components"] += [
            {"type": "SkinnedMeshPart", "bonesName": list(sk.paths), "autoMapBones": False},
            {"type": "MeshDynamicCutting", "s": ref(name, "SkinnedMeshRenderer"), "MatCharator": BODY_MATERIAL,
             "OrigenalName": name, "HeadIndex": HEAD, "BodyIndex": BODY, "RightHandIndex": RH, "LeftHandIndex": LH,
             "RightFootIndex": RF, "LeftFootIndex": LF}]
    return o


def bone_tree(sk, pose, extra, moved=None):
    """The skeleton as nested children; `extra` adds components and children to bones by path, `moved` gives a
    bone another rest position than its bind position."""
    moved = moved or {}
    nodes = {}
    roots = []
    for p in sk.paths:
        name = p.rsplit("/", 1)[-1]
        node = {"name": name, "transform": tr(moved.get(p, sk.local[p]), pose.get(p))}
        add = extra.get(p, {})
        for k in ("layer", "components"):
            if k in add:
                node[k] = add[k]
        node["children"] = list(add.get("children", []))
        nodes[p] = node
        if "/" in p:
            nodes[p.rsplit("/", 1)[0]]["children"].insert(0, node)
        else:
            roots.append(node)
    for n in nodes.values():
        if not n["children"]:
            del n["children"]
    return roots


def template(model, name, comp, behaviour, sk, mesh_path, pose, head_r, body_seg, legs_seg, look_eyes, eye_at, box,
             shield_at, body_radius, legs_radius, moved=None, limbs=None, head_seg=None, hat_at=None):
    """`pose`, `moved` and `limbs` name bones by their short names (bones.py). The head's capsule and hat sit on
    the head bone unless `head_seg` and `hat_at` place them (a head bone at the base of the skull)."""
    P = sk.path
    head, body, legs = P("Head"), P("Body"), P("Legs")
    first, last = head_seg or ((0, 0.03, 0), (0, -0.03, 0))
    extra = {
        head: {"layer": 17, "components": hitbox(head, "Head", first, last, head_r),
               "children": [eyes(eye_at, look_eyes), hat_piece(head + "/Hat", hat_at or (0, head_r, 0), head_r)]},
        body: {"layer": 17, "components": hitbox(body, "BodyUpper", body_seg[0], body_seg[1], body_radius)},
        legs: {"layer": 17, "components": hitbox(legs, "BodyBelow", legs_seg[0], legs_seg[1], legs_radius)},
    }
    for path, capsule in (limbs or {}).items():
        extra[P(path)] = {"layer": 17, "components": hitbox(P(path), *capsule)}
    pose = {P(k): v for k, v in pose.items()}
    moved = {P(k): v for k, v in (moved or {}).items()}
    root = dict({"type": comp, "model": model}, **behaviour)
    root.update({"myBounds": [ref(head), ref(body), ref(legs)], "headCollider": ref(head, "FastCollider"),
                 "zombieEquipment": ref("", "ZombieEquipment"), "hatPiece": ref(head + "/Hat", "Equipment"),
                 "shieldPiece": ref("Shield", "ShieldEquipment"), "eyes": head + "/Eyes"})
    children = bone_tree(sk, pose, extra, moved) + [shield_piece(shield_at),
                                                    skinned(mesh_path.rsplit("/", 1)[-1], mesh_path, sk, builder=True)]
    if comp in WALKING_KINDS:
        # The feet's ground point, under the hips and moved with them by the clips: a jump ends where it put it.
        bip = next(c for c in children if c["name"] == "Bip001")
        bip.setdefault("children", []).append(
            {"name": "Bip001 Footsteps", "transform": {"position": [0, -r4(bip["transform"]["position"][1]), 0]}})
        # The climb-up and creep-out entries stand the body on an extra box under its front until it first idles.
        root["floorCollider"] = ref("FloorCollider", "BoxCollider")
        children.append({"name": "FloorCollider", "layer": 12, "components": [
            {"type": "BoxCollider", "isTrigger": True, "enabled": False, "center": [0, 0.1, 0.3],
             "size": [r4(box[1][0]), 0.2, 1.2]}]})
    return {"name": name, "layer": 12,
            # The skills' burn, freeze and slow: each tick's damage, the seconds they last, lightning's speed in %.
            "components": [root, {"type": "ZombieEquipment"},
                           {"type": "ZombieSbApEffControl", "damPerSecond": 10, "timeAlive": 3, "specialEff": 30},
                           {"type": "BoxCollider", "isTrigger": True, "center": [r4(x) for x in box[0]],
                            "size": [r4(x) for x in box[1]]}],
            "children": children}


# ------------------------------------------------------------------------------------------------ writing

def write(rel, obj, compact=False):
    """Templates and scenes are indented for review; meshes (thousands of numbers) are written compactly."""
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        if compact:
            json.dump(obj, f, separators=(",", ":"))
        else:
            json.dump(obj, f, indent=1)
        f.write("\n")


def arm_boxes(pl):
    """Upper arm and forearm capsules. The body's capsules come first in the zombie's list, so a shot through the
    chest stays a body hit; an arm only takes the shots that reach it clear of the body."""
    s, L = pl.s, pl.limb
    out = {}
    for side in ("Left", "Right"):
        out["Body/Arm" + side] = ("%sArmUpper" % side, (0, -0.03 * s, 0), (0, -pl.upper_arm, 0), 0.065 * s * L)
        out["Body/Arm%s/Forearm%s" % (side, side)] = ("%sArmBelow" % side, (0, 0, 0), (0, -pl.forearm - 0.07 * s, 0),
                                                       0.05 * s * L)
    return out


def biped_kind(k):
    model, name, comp, prefix, folder, pl, look, extras, pose, behaviour = k
    sk, m = build_biped(mesh_name(prefix, FULL), pl, look, [EXTRAS[e] for e in extras])
    s, W = pl.s, sk.world
    head_r = 0.13 * s * pl.headscale * getattr(look, "head_wide", 1.0) ** 0.5
    # As wide as the chest is deep and no wider: the upper arms hang from its sides, and a box as wide as the
    # shoulders would hide them from every shot from the front.
    body_r = 0.16 * s * pl.w + pl.belly * 0.8 * s
    legs_r = 0.2 * s * pl.w ** 0.7
    chest, hip = W["Body"][1], W["Legs"][1]
    hs = s * pl.headscale
    eye_at = (0.045 * hs * look.head_wide, 0.025 * hs, 0.112 * hs)
    if pose is CRAWL:  # the torso lies forward from the hips: the body box runs along it
        body_seg = ((0, 0.02, 0.0), (0, 0.42 * s, 0.0))
        legs_seg = ((0, -0.05, 0), (0, -hip + 0.1, 0))
        box = ((0, 0.4 * s, 0.15), (0.7 * s * pl.w, 0.8 * s, 1.3 * s))
    else:
        body_seg = ((0, 0.28 * s, 0), (0, -0.25 * s, 0))
        legs_seg = ((0, -0.07 * s, 0), (0, -hip + 0.07 * s, 0))
        top = W["Head"][1] + head_r
        box = ((0, top / 2, 0), (0.8 * s * pl.w, top, 0.8 * s * pl.w))
    # The head hangs below the chest: its rest turn is the kind's head pose less the chest's stoop, so a stooped
    # or crawling body still holds its head up.
    pose = dict(pose, Head=(pose["Head"][0] - pose["Body"][0],) + tuple(pose["Head"][1:]))
    comp = RANGED_KINDS.get(name, (comp,))[0]
    tpl = template(
        model, name, comp, behaviour, sk, "Zombies/ZombieAsset/%s/%s" % (folder, mesh_name(prefix, FULL)), pose,
        head_r, body_seg, legs_seg, look.eyes, eye_at, box, (0, chest - 0.05 * s, 0.58 * s * pl.w), body_r, legs_r,
        None, arm_boxes(pl))
    add_ranged_parts(name, tpl, sk, pl, head_r)
    return name, prefix, folder, sk, m, BOSS_PARTS.get(name, lambda t: t)(tpl)


# ---- the troll's and the butcher's own parts --------------------------------------------------------------

def butcher_parts(tpl):
    """The hand its flasks are held in, the knife it drops at death (hidden until then) and the trigger volume
    in front of it through which it kills the zombies it runs into."""
    root = tpl["components"][0]
    root["leftHand"] = L["hand"]
    root["Knife"] = "Knife"
    tpl["children"].append({"name": "Knife", "active": False, "transform": tr((0.6, 0.05, 0.4), (0, 30, 90)),
                            "children": [prim("Blade", "Cube", (0, 0.28, 0), (0.22, 0.42, 0.03), "#B8BCC0"),
                                         prim("Grip", "Cube", (0, -0.02, 0), (0.06, 0.2, 0.06), "#3A2616")]})
    tpl["children"].append({"name": "CreepTrigger", "layer": 12, "components": [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.2, 0.9], "size": [2.6, 2.4, 2.2]},
        {"type": "ButcherColliderTrigger", "butcher": ref("", "ZombieBossButcher")}]})
    return tpl


def troll_parts(tpl):
    """Its blows and howls show at its right hand."""
    tpl["components"][0]["positionBossTrollAttack"] = ref(R["hand"])
    return tpl


BOSS_PARTS = {"Butcher": butcher_parts, "Troll": troll_parts}


def creature_kind(spec, build):
    model, name, comp, prefix, folder, behaviour = spec
    sk, m, info = build(mesh_name(prefix, FULL))
    return name, prefix, folder, sk, m, template(
        model, name, comp, behaviour, sk, "Zombies/ZombieAsset/%s/%s" % (folder, mesh_name(prefix, FULL)),
        info["pose"], info["head_r"], info["body_seg"], info["legs_seg"], info["eyes"], info["eye_at"], info["box"],
        info["shield_at"], info["body_r"], info["legs_r"], head_seg=info.get("head_seg"), hat_at=info.get("hat_at"))


def all_kinds():
    return [biped_kind(k) for k in KINDS] + [creature_kind(DOG, build_dog), creature_kind(BAT, build_bat),
                                             creature_kind(FLYHEAD, build_flyhead)]


def main():
    from scene import part_template, row_scene, equipment  # noqa: E402
    kinds = all_kinds()
    for name, prefix, folder, sk, m, tpl in kinds:
        write("Prefab/Zombie/%s.json" % name, tpl)
        for variant in (FULL, HEADLESS):
            write("Zombies/ZombieAsset/%s/%s.json" % (folder, mesh_name(prefix, variant)),
                  dict(m.json(VARIANT_PIECES[variant]), name=mesh_name(prefix, variant)), compact=True)
        if name == "Homeless":
            v = HEADLESS_NO_RIGHT_HAND
            write("Zombies/ZombieAsset/%s/%s.json" % (folder, mesh_name(prefix, v)),
                  dict(m.json(VARIANT_PIECES[v]), name=mesh_name(prefix, v)), compact=True)
    by_name = {k[0]: k for k in kinds}
    for model, stem in PART_MODELS:
        _, _, _, sk, m, _ = by_name[model]
        for piece_name, piece in PART_PIECES:
            base = "%s%s_Mesh_01" % (stem, piece_name)
            mesh_path = "Zombies/ZombiePartAsset/%s/Meshes/%s" % (model, base)
            write(mesh_path + ".json", dict(m.json([piece]), name=base), compact=True)
            write("Zombies/ZombiePartAsset/%s/%s.json" % (model, base), part_template(base, mesh_path, sk))
    for rel, obj in equipment().items():
        write(rel, obj)
    from stone import stone_templates  # noqa: E402
    for rel, obj in stone_templates(r4).items():
        write(rel, obj)
    write(BODY_MATERIAL + ".json", {"name": "ZombieBody", "shader": "Standard", "color": "#FFFFFF"})
    # Dead zombies burn away from an orange rim ("_Amount" and "_Cutoff" drive the cut, per renderer).
    write(DISSOLVE_MATERIAL + ".json", {"name": "Dissolve_TexturCoords", "shader": "Dissolve_TexturCoords",
                                        "color": "#FFFFFF", "floats": {"_Amount": 0.0, "_Cutoff": 0.0},
                                        "colors": {"_BColor": [1.0, 0.45, 0.1, 1.0]}})
    write("Scenes/ZombieRow.json", row_scene(kinds))


if __name__ == "__main__":
    main()
