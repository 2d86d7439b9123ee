"""Rocky's stone: a boulder of a few overlapping lumps (the concrete surface, tinted to weathered rock), carried
by the thrown-object component. The root travels the throw's line; the visible child "Stone" rises and falls,
spins, and carries the hit capsule (a sphere shape on the dynamic-object layer for the shot's cast, and the fast
collider the shot resolution asks whether it is shootable)."""

DYNAMIC_OBJECT = 10
RADIUS = 0.34
# (centre, scale, turn) of each lump, in units of the stone's radius: one big core and knobs round it, so the
# outline reads as a rough rock and not a ball.
LUMPS = [((0, 0, 0), (2.0, 1.7, 1.85), (0, 0, 0)),
         ((0.55, 0.3, 0.1), (1.1, 0.95, 1.0), (20, 35, 0)),
         ((-0.5, -0.25, 0.3), (1.2, 1.0, 0.9), (-15, 10, 30)),
         ((0.1, 0.55, -0.45), (0.9, 0.8, 1.1), (40, 0, 15)),
         ((-0.2, -0.5, -0.35), (1.0, 0.7, 0.9), (0, 60, -20))]
TINTS = ["#7A746A", "#6C665D", "#827B70", "#5F5A52", "#746E64"]


def stone_templates(r4):
    lumps = []
    for i, ((x, y, z), (sx, sy, sz), rot) in enumerate(LUMPS):
        t = {"position": [r4(x * RADIUS), r4(y * RADIUS), r4(z * RADIUS)],
             "scale": [r4(sx * RADIUS), r4(sy * RADIUS), r4(sz * RADIUS)]}
        if any(rot):
            t["rotation"] = list(rot)
        lumps.append({"name": "Lump%d" % i, "layer": DYNAMIC_OBJECT, "transform": t, "components": [
            {"type": "MeshFilter", "mesh": "Sphere"},
            {"type": "MeshRenderer", "material": {"shader": "Standard", "color": TINTS[i],
                                                   "mainTexture": "Textures/Surfaces/Concrete"}}]})
    visible = {"name": "Stone", "layer": DYNAMIC_OBJECT, "components": [
        {"type": "SphereCollider", "isTrigger": True, "radius": r4(RADIUS * 1.2)},
        {"type": "FastCollider", "isActive": False, "colliderNodes": [
            {"transform": {"ref": "Stone", "component": "Transform"}, "name": "Node 0",
             "firstPt": [0, r4(-0.2 * RADIUS), 0], "lastPt": [0, r4(0.2 * RADIUS), 0], "radius": r4(RADIUS * 1.2)}]}],
        "children": lumps}
    root = {"name": "Zombie@Z_Boss_0001_Attack_ThowStone_0001", "layer": DYNAMIC_OBJECT, "components": [
        {"type": "OBThrowByZombie", "damage": 100, "amountY": 3.0, "amouttYDown": 0.0, "speed": 10.0,
         "obThrow": "Stone", "nameEffectDestroyed": "Effects/EF_ExplosionStone_01", "throwType": "Stone"}],
        "children": [visible]}
    return {"Prefab/ObjectThrow/Zombie@Z_Boss_0001_Attack_ThowStone_0001.json": root}
