#!/usr/bin/env python3
"""Writes the objects zombies throw, one template each under assets/Prefab/ObjectThrow/: the scientist's poison
flask, the butcher's larger flask, and the venom spitter's ball.

Each template is a root carrying OBThrowByZombie (the flight values) with one child, the visible object that
flies the arc: its meshes, a trigger sphere on the Equipment layer through which the player's shots find it, and
the capsule (FastCollider) that says it may be shot. A flask is a glass bottle: a round belly of green poison
inside thin glass, a neck, a cork and a label band; the venom ball a glowing green
glob trailing drops.

Deterministic: the same script writes the same bytes. Run from the repository root:
    python3 tools/gen_throws/gen.py [OUT]
OUT (default assets/) is the resource root written to.
"""
import json
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                           "assets")
EQUIPMENT_LAYER = 15  # in the shots' candidate mask, and no zombie's


def r4(x):
    return round(float(x), 4)


def tr(pos=(0, 0, 0), rot=None, scale=None):
    t = {"position": [r4(x) for x in pos]}
    if rot and any(rot):
        t["rotation"] = [r4(x) for x in rot]
    if scale:
        t["scale"] = [r4(x) for x in scale]
    return t


def prim(name, mesh, pos, scale, color, shader="Standard", rot=None):
    return {"name": name, "layer": EQUIPMENT_LAYER, "transform": tr(pos, rot, scale),
            "components": [{"type": "MeshFilter", "mesh": mesh},
                           {"type": "MeshRenderer", "material": {"shader": shader, "color": color}}]}


def flask(scale, liquid, glass, label):
    """A bottle about 0.3 tall at scale 1, its belly's centre at the child's origin."""
    s = scale
    return [
        prim("Liquid", "Sphere", (0, 0, 0), (0.17 * s, 0.17 * s, 0.17 * s), liquid, "Unlit/Color"),
        prim("Glass", "Sphere", (0, 0.005 * s, 0), (0.2 * s, 0.19 * s, 0.2 * s), glass),
        prim("Label", "Cylinder", (0, -0.01 * s, 0), (0.205 * s, 0.025 * s, 0.205 * s), label),
        prim("Neck", "Cylinder", (0, 0.13 * s, 0), (0.06 * s, 0.05 * s, 0.06 * s), glass),
        prim("NeckLiquid", "Cylinder", (0, 0.11 * s, 0), (0.045 * s, 0.025 * s, 0.045 * s), liquid, "Unlit/Color"),
        prim("Cork", "Cylinder", (0, 0.195 * s, 0), (0.052 * s, 0.025 * s, 0.052 * s), "#8A5A2E"),
    ]


def venom_ball():
    return [
        prim("Glob", "Sphere", (0, 0, 0), (0.22, 0.2, 0.22), "#8CFF3A", "Unlit/Color"),
        prim("GlobCore", "Sphere", (0.02, 0.03, 0.06), (0.12, 0.11, 0.12), "#E4FF9A", "Unlit/Color"),
        prim("Drop1", "Sphere", (0, -0.05, -0.16), (0.08, 0.08, 0.1), "#6EDC2A", "Unlit/Color"),
        prim("Drop2", "Sphere", (0.04, 0.02, -0.26), (0.05, 0.05, 0.06), "#5AC020", "Unlit/Color"),
    ]


def thrown(name, child, meshes, radius, values):
    """The root (the flight) and its visible child (meshes, the shots' sphere and the capsule)."""
    root = dict({"type": "OBThrowByZombie", "obThrow": child, "posEffect": {"ref": child, "component": "Transform"}},
                **values)
    return {"name": name, "layer": EQUIPMENT_LAYER, "components": [root], "children": [{
        "name": child, "layer": EQUIPMENT_LAYER, "transform": tr(),
        "components": [
            {"type": "SphereCollider", "isTrigger": True, "radius": r4(radius)},
            {"type": "FastCollider", "isActive": False, "colliderNodes": [
                {"transform": {"ref": child, "component": "Transform"}, "name": "Node 0",
                 "firstPt": [0, r4(-radius * 0.3), 0], "lastPt": [0, r4(radius * 0.3), 0], "radius": r4(radius)}]}],
        "children": meshes}]}


# Flight values: a flask rises a little over a metre and breaks just below the aim point; a stone climbs higher
# and lands on it; the venom ball flies nearly flat and fast.
TEMPLATES = {
    "Z_Scientist_Poison": thrown("Flask", "Flask", flask(1.3, "#6CFF2A", "#CFE8E0", "#E8E0C8"), 0.2, {
        "damage": 100, "amountY": 1.2, "amouttYDown": 0.2, "speed": 7.0,
        "nameEffectDestroyed": "Effects/Hit/BeShootPoison", "throwType": "Poison"}),
    "Z_Boss_Butcher_Attack_Poison": thrown("Flask", "Flask", flask(1.8, "#B040FF", "#D8D0E8", "#5A1A1A"), 0.28, {
        "damage": 100, "amountY": 1.8, "amouttYDown": 0.2, "speed": 8.0,
        "nameEffectDestroyed": "Effects/Hit/BeShootPoison", "throwType": "Poison"}),
    # The stone boss's stone is the boss's own (tools/gen_zombies/stone.py).
    "Z_Venom_Ball": thrown("Ball", "Ball", venom_ball(), 0.16, {
        "damage": 100, "amountY": 0.3, "amouttYDown": 0.1, "speed": 9.0,
        "nameEffectDestroyed": "Effects/Hit/BeShootPoison", "throwType": "Poison"}),
}


def main():
    for name, obj in TEMPLATES.items():
        obj = dict(obj, name=name)
        path = os.path.join(ROOT, "Prefab", "ObjectThrow", name + ".json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", newline="\n") as f:
            json.dump(obj, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
