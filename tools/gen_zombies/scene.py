"""The pieces around the bodies: the loose part templates, the worn hats and shields, and the ZombieRow scene."""
import copy

from gen import (HEADLESS_NO_RIGHT_HAND, WITH_BUILDER, bone_tree, hat_meshes, hitbox, mesh_name, ref,
                 shield_meshes, skinned, tr)

# Components that make a template a zombie of the battle; the row scene shows the bodies without them.
BEHAVIOUR = {"ZombieBase", "ZombieCrawlCeiling", "ZombieDesmodus", "ZombieWalk", "ZombieMachinist", "ZombiePoliceman", "ZombieBoss1", "ZombieTroll", "ZombieBossButcher", "ButcherColliderTrigger", "ZombieEquipment", "ZombieSbApEffControl", "BoxCollider",
             "FastCollider", "ZombiePartDetectOnHit", "Equipment", "ShieldEquipment", "MeshDynamicCutting", "SkinnedMeshPart"}
BEHAVIOUR |= {"ZombieScientist", "ZombieVenom", "ZombieBoomer", "ZombieToad"}  # the throwing and exploding kinds
BEHAVIOUR |= {"ZombieDog"}  # the four-legged dog


def part_template(name, mesh_path, sk):
    """A loose piece: its own copy of the skeleton (posed like the zombie it fell from, bone by bone path) and the
    piece's mesh skinned to it."""
    part = {"name": name, "layer": 17, "children": bone_tree(sk, {}, {}) + [skinned("Mesh", mesh_path, sk)]}
    if WITH_BUILDER:
        part["components"] = [{"type": "DropPart", "meshRender": ref("Mesh", "SkinnedMeshRenderer"), "root": ref("")}]
    return part


def equipment_template(name, part, meshes, first, last, radius):
    kind = "ShieldEquipment" if part == "Shield" else "Equipment"  # a shield spins off sideways when it breaks
    return {"name": name, "layer": 15,
            "components": [{"type": kind, "fastColliders": [ref("", "FastCollider")]}] +
            hitbox("", part, first, last, radius),
            "children": meshes}


def equipment():
    hat, shield = "Prefab/Equipment/Hat/", "Prefab/Equipment/Shield/"
    return {
        hat + "ZC_HatHalf_0000_Mesh.json": equipment_template(
            "ZC_HatHalf_0000_Mesh", "Hat", hat_meshes("half", 0.13), (0, 0.02, 0), (0, 0.02, 0), 0.17),
        hat + "ZC_HatHalf_0002_Mesh.json": equipment_template(
            "ZC_HatHalf_0002_Mesh", "Hat", hat_meshes("cap", 0.13), (0, 0.02, 0), (0, 0.02, 0), 0.17),
        shield + "Zombie@Zombie_0001_IdleShield_0001.json": equipment_template(
            "Zombie@Zombie_0001_IdleShield_0001", "Shield", shield_meshes("metal"), (-0.25, 0, 0), (0.25, 0, 0), 0.32),
        shield + "Zombie@Zombie_0002_IdleShield_0001.json": equipment_template(
            "Zombie@Zombie_0002_IdleShield_0001", "Shield", shield_meshes("wood"), (-0.25, 0, 0), (0.25, 0, 0), 0.32),
    }


def rebase(value, root):
    """Template references run from the template's root; a scene's run from a named root object."""
    if isinstance(value, dict):
        if set(value) == {"ref", "component"}:
            return {"ref": root + ("/" + value["ref"] if value["ref"] else ""), "component": value["component"]}
        return {k: rebase(v, root) for k, v in value.items()}
    if isinstance(value, list):
        return [rebase(v, root) for v in value]
    return value


def strip(node, root):
    """The body of a template as scene objects under the root object `root`: behaviour, hats and shields left out."""
    node = copy.deepcopy(node)
    if "components" in node:
        node["components"] = [rebase(c, root) for c in node["components"] if c["type"] not in BEHAVIOUR]
        if not node["components"]:
            del node["components"]
    kids = [strip(c, root) for c in node.get("children", []) if c.get("name") not in ("Hat", "Shield", "FloorCollider")]
    if kids:
        node["children"] = kids
    elif "children" in node:
        del node["children"]
    return node


# Left to right as the camera sees them; x in metres, the big ones given room.
ROW = [("Homeless", -7.0), ("Machinist", -5.95), ("Venom", -4.85), ("Policeman", -3.75), ("Boomer", -2.55),
       ("Scientist", -1.4), ("Toad", -0.3), ("CrawlCeiling", 0.85), ("FlyHead", 1.375), ("Dog", 1.9), ("Desmodus", 2.95),
       ("Butcher", 4.2), ("Rocky", 5.7), ("Troll", 7.4)]
MAIMED_X = -8.1  # at the left end: the same zombie as Homeless without its head and right arm
# The bat is built standing; the flying head is built at its flying height, over the low crawler and dog, and
# flies a little ahead of the row.
HOVER = {"Desmodus": 0.55}
AHEAD = {"FlyHead": -1.5}


def drop_eyes(node):
    """Takes the eyes off the head bone, wherever the skeleton hangs it."""
    kids = [c for c in node.get("children", []) if c["name"] != "Eyes"]
    if "children" in node:
        node["children"] = kids
    for c in kids:
        drop_eyes(c)


def row_scene(kinds):
    tpl = {k[0]: k[5] for k in kinds}
    prefix = {k[0]: (k[1], k[2]) for k in kinds}
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "transform": tr((0, 2.2, -11.0), (6, 0, 0)),
         "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0.36, 0.4, 0.46, 1],
                         "fieldOfView": 50, "nearClipPlane": 0.1, "farClipPlane": 60}]},
        {"name": "Directional light", "transform": tr((0, 5, 0), (35, 20, 0)),
         "components": [{"type": "Light", "lightType": "Directional", "color": [1, 0.97, 0.92, 1], "intensity": 1.0}]},
        {"name": "Ground", "transform": tr((0, 0, 2), None, (3.0, 1, 1.2)),
         "components": [{"type": "MeshFilter", "mesh": "Plane"},
                        {"type": "MeshRenderer", "material": {"shader": "Standard", "color": "#4A4A46"}}]},
    ]
    for name, x in ROW:
        o = strip(tpl[name], name)
        o["transform"] = tr((x, HOVER.get(name, 0), AHEAD.get(name, 0)), (0, 180, 0))
        objects.append(o)
    # The maimed one shows its variant mesh in place of the full body.
    pre, folder = prefix["Homeless"]
    maimed = strip(tpl["Homeless"], "HomelessMaimed")
    maimed["name"] = "HomelessMaimed"
    maimed["transform"] = tr((MAIMED_X, 0, 0), (0, 180, 0))
    full = mesh_name(pre, 0)
    for child in maimed["children"]:
        if child["name"] == full:
            child["name"] = mesh_name(pre, HEADLESS_NO_RIGHT_HAND)
            child["components"][0]["mesh"] = "Zombies/ZombieAsset/%s/%s" % (folder, child["name"])
    drop_eyes(maimed)  # the glowing eyes went with the head: left on its bone, they hung in the air
    objects.append(maimed)
    return {"settings": {"fog": False, "ambientLight": [0.42, 0.43, 0.46, 1]}, "objects": objects}
