"""The parts the throwing and exploding walkers add to their templates: the scientist's flask hand, the venom
spitter's mouth, the exploders' countdown sparks and blast, and the toad's hop curve and ground shadow."""
from meshes import r4

# Template values of the kinds: component fields (joined to the root component) by model name.
RANGED_KINDS = {
    "Scientist": ("ZombieScientist", {"distance": 12.0, "boomExplore": "Effects/FX Explosion MiniGrenades"}),
    "Venom": ("ZombieVenom", {"distance": 4.0, "effectVenom": "Prefab/ObjectThrow/Z_Venom_Ball"}),
    "Boomer": ("ZombieBoomer", {"alphaDistance": 0.0, "rangeExplore": 2.5,
                                "boomExplore": "Effects/FX Explosion Fireball Upward Small Ver 2"}),
    "Toad": ("ZombieToad", {"alphaDistance": 0.0, "rangeExplore": 2.5,
                            "boomExplore": "Effects/FX Explosion Fireball Upward Small Ver 2",
                            # One hop each half second, looping: up fast, a short hang, down onto the ground.
                            "curve": {"keys": [[0, 0, 0, 4.5], [0.22, 0.6, 0, 0], [0.5, 0, -4.5, 0]],
                                      "postWrapMode": "Loop"}}),
}


def node(tpl, path):
    """The object of the template at a path of names below the root."""
    o = tpl
    for name in path.split("/"):
        o = next(c for c in o.get("children", []) if c["name"] == name)
    return o


def _sparks():
    """The fuse: sparks and smoke spitting off the swollen body while it counts down to the blast."""
    return {"name": "EffBeginDead", "transform": {"position": [0, 1.0, 0]}, "components": [
        {"type": "ParticleSystem",
         "main": {"duration": 2.0, "loop": True, "startLifetime": [0.3, 0.6], "startSpeed": [1.0, 2.5],
                  "startSize": [0.06, 0.14], "startColor": {"min": "#FFD040", "max": "#FF6A10"},
                  "simulationSpace": "World", "playOnAwake": False, "randomSeed": 1815, "maxParticles": 60},
         "emission": {"rateOverTime": 40, "bursts": []}, "shape": {"shapeType": "Sphere", "radius": 0.35}},
        {"type": "ParticleSystemRenderer", "renderMode": "Billboard",
         "material": {"shader": "Particles/Additive", "color": "#FFFFFF", "mainTexture": "Textures/Effects/SoftDot"}}]}


def add_ranged_parts(name, tpl, sk, pl, head_r):
    if name not in RANGED_KINDS:
        return
    comp, values = RANGED_KINDS[name]
    root = tpl["components"][0]
    root["type"] = comp
    root.update(values)
    P, s = sk.path, pl.s
    if name == "Scientist":
        # The flask sits at the end of the forearm: the hand point is offset by the flask's place in the hand.
        fore = P("Body/ArmLeft/ForearmLeft")
        node(tpl, fore).setdefault("children", []).append(
            {"name": "HandLeft", "transform": {"position": [0.14, r4(-(pl.forearm + 0.07 * s) - 0.139), 0]}})
        root["leftHand"] = fore + "/HandLeft"
    elif name == "Venom":
        head = P("Head")
        node(tpl, head).setdefault("children", []).append(
            {"name": "Mouth", "transform": {"position": [0, r4(-0.3 * head_r), r4(0.95 * head_r)]}})
        root["mouth"] = {"ref": head + "/Mouth", "component": "Transform"}
    else:
        tpl["children"].append(_sparks())
        root["EffBeginDead"] = {"ref": "EffBeginDead", "component": "ParticleSystem"}
        if name == "Toad":
            tpl["children"].append({"name": "ToadShadow", "transform": {"position": [0, 0.08, 0]}, "components": [
                {"type": "MeshFilter", "mesh": "Cylinder"},
                {"type": "MeshRenderer", "material": {"shader": "Unlit/Transparent", "color": "#101010B0"}}],
                "children": []})
            tpl["children"][-1]["transform"]["scale"] = [0.9, 0.004, 0.9]
            del tpl["children"][-1]["children"]
            root["myShadow"] = {"ref": "ToadShadow", "component": "Transform"}
