#!/usr/bin/env python3
"""Writes the battle's effect templates and their particle pictures:

- one template under assets/Effects/ for every "eff" row of the effect table (Effects/Hit/...), every step of
  the skill effect table (Effects/Skill/<folder>/<step>), and the other effects the game spawns by path (the
  start-up prewarm's four, the grenade blasts, the projectile guns' bolt, pulse and flame, the bosses' death
  blasts, a muzzle flash for each kind of gun);
- the scene's shared hit emitters (Effects/Env/ParticleEffects: tracer, wall, ground, metal, shield, blood and
  window emitters under the names the hit-effect scripts read);
- the pictures under assets/Textures/Effects/;
- the won result screen's decoration (Effects/EndGameEffect: its blue rain, burst and glow);
- the effects test scene (assets/Scenes/EffectsTest.json): a muzzle flash, a blood impact, an explosion and a
  lightning bolt side by side in front of a camera, looping, for a development start and the screenshot check.

Effect scripts (timed despawn, the lightning bolt, the hit-effect emitters) are written onto the templates only
when the source tree registers their component, so the output always loads in the tree it was made for; after
the scripts arrive, run the generator again. Deterministic: the same tree gives the same bytes.
    python3 tools/gen_effects/gen.py [--src SOURCE_FOLDER] [assets folder, default assets]"""
import copy
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import catalogue  # noqa: E402
import textures  # noqa: E402
from fx import Seeds, bolt, drops, hole, puff, shards, sparks, system, flash  # noqa: E402

# How long a bullet hole stays on a wall or the floor (seconds).
HOLE_SECONDS = 8.0
# How much larger the far blood burst is drawn than the near one.
FAR_BLOOD = 3.0

ARGS = sys.argv[1:]
SRC = os.path.join(HERE, "..", "..", "src")
if "--src" in ARGS:
    # The tree whose components count (another branch's src/, to see what it would write there).
    i = ARGS.index("--src")
    SRC = ARGS[i + 1]
    del ARGS[i:i + 2]
# The tables are always this tree's; the output may go elsewhere (a check compares a fresh run with assets/).
TABLES = os.path.join(HERE, "..", "..", "assets")
ROOT = ARGS[0] if ARGS else TABLES
SKILL_TABLE = "Config/ConfigSkillSpAbEff.txt"
EFF_TABLE = "Config/Effect/ConfigEff.txt"
# How long a pooled effect stays out before it goes back to the pool (seconds): its longest particle has died.
LIFE = {"Fire_OnPart": 2.8, "Ice_OnPart": 2.6, "Light_OnPart": 2.4, "sacredGround": 0, "acidBallBase": 0,
        "Fire_Bullet": 0, "Guns/ShockWave": 0, "Guns/Flame": 0}


def registered_components():
    names = set()
    pattern = re.compile(r"DG_REGISTER_COMPONENT(?:_NAMED)?\(\s*([\w:]+)\s*(?:,\s*(\w+))?\)")
    for base, _, files in os.walk(SRC):
        for f in files:
            if f.endswith(".cpp"):
                with open(os.path.join(base, f), encoding="utf-8") as h:
                    for m in pattern.finditer(h.read()):
                        names.add(m.group(2) or m.group(1).split("::")[-1])
    return names


REGISTERED = registered_components()


def script(kind, **fields):
    """A script component, or nothing while the tree does not have it yet."""
    return [dict({"type": kind}, **fields)] if kind in REGISTERED else []


def write(rel, obj):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def read_table(rel):
    with open(os.path.join(TABLES, rel), encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    return rows[0], rows[1:]


def lifetime(key, parts):
    """The time from a spawn until the last particle of the effect has died, plus a little."""
    if key in LIFE:
        return LIFE[key]

    def top(v):
        return v[1] if isinstance(v, list) else v

    longest = 0.0
    stack = list(parts)
    while stack:
        o = stack.pop()
        stack.extend(o.get("children", []))
        for c in o.get("components", []):
            if c["type"] == "ParticleSystem":
                m = c["main"]
                emitting = m["duration"] if top(c["emission"]["rateOverTime"]) else 0
                longest = max(longest, top(m.get("startDelay", 0)) + emitting + top(m["startLifetime"]))
    return round(longest + 0.2, 2)


# Blasts that shake the view with a radial blur when they go off near the player: the grenade's, the fuel tank's,
# the fire boss's and a boss's death (seconds of blur, its spread at the first frame). A mini-grenade fires too
# often for it.
BLURRED = {"FX Explosion Fireball Upward Small Ver 2": (0.45, 0.6), "FireEnvir_Explosion": (0.45, 0.6),
           "Boss_Explosion": (0.5, 0.7), "Boss/BossDeath_Blast": (0.7, 0.8)}


def pooled(name, key, parts):
    """A template the effect pool hands out: plays by itself when switched on, goes back after its life."""
    life = lifetime(key, parts)
    comps = script("DestroyThisTimed", destroyTime=life) if life > 0 else []
    if key in BLURRED:
        seconds, spread = BLURRED[key]
        comps += script("CameraRadialBlur", duration=seconds, SampleDist=spread)
    if key.endswith("Guns/Lightning") or key.endswith("Light_Link"):
        comps += lightning_script()
    return {"name": name, "components": comps, "children": parts}


def lightning_script():
    return script("LighttingEffect", LightingMesh={"ref": "Bolt", "component": "LineRenderer"},
                  SpaxParticles={"ref": "Sparks", "component": "ParticleSystem"},
                  Glow={"ref": "Glow", "component": "ParticleSystem"}, GlowColor="#8CB4FFA0", TotalDisplace=16,
                  BeginColor="#F4F8FFFF", Endcolor="#B8D4FFFF")


# ---- the scene's shared hit emitters -----------------------------------------------------------------------

def emitter(obj):
    """A system the hit scripts fill with Emit: always playing, emitting nothing by itself, so emitted particles
    live and move; world space, so a burst stays where it hit when the emitter moves to the next impact."""
    o = copy.deepcopy(obj)
    for c in o["components"]:
        if c["type"] == "ParticleSystem":
            c["main"].update({"loop": True, "playOnAwake": True, "duration": 1, "simulationSpace": "World"})
            c["main"].pop("startDelay", None)
            c["main"]["maxParticles"] = max(c["main"]["maxParticles"], 60)
            c["emission"] = {"rateOverTime": 0, "bursts": []}
    return o


def played(obj):
    """A system the hit scripts start with Play: one burst each time."""
    o = copy.deepcopy(obj)
    for c in o["components"]:
        if c["type"] == "ParticleSystem":
            c["main"].update({"loop": False, "playOnAwake": False, "simulationSpace": "World"})
    return o


def named(obj, name):
    o = copy.deepcopy(obj)
    o["name"] = name
    return o


def ps_refs(parent, names):
    # References are paths from the file's root object.
    return {n: {"ref": parent + "/" + n, "component": "ParticleSystem"} for n in names}


def hit_emitter(obj_name, kind, systems):
    """systems: (field name, system template, started by Play rather than Emit)."""
    children = [(played if by_play else emitter)(named(s, n)) for n, s, by_play in systems]
    return {"name": obj_name, "components": script(kind, **ps_refs(obj_name, [n for n, _, _ in systems])),
            "children": children, "kind": kind}


def scene_effects():
    DUST = catalogue.DUST
    FAR_DUST = ("#5E5448", "#7A6E5E")
    wall_flash = flash("f", (0.06, 0.1), "#FFE9B0", life=0.05)
    wall_smoke = puff("s", 2, (0.12, 0.22), DUST)
    chips = drops("c", 5, (1.0, 2.6), (0.012, 0.025), catalogue.DIRT, shape=("Cone", 0.02, 45), gravity=1.4,
                  life=(0.3, 0.6))
    metal = sparks("m", 7, (2.5, 6.0), shape=("Cone", 0.01, 55))
    dirt = drops("d", 5, (1.2, 3.0), (0.015, 0.03), catalogue.DIRT, shape=("Cone", 0.02, 22), gravity=1.6,
                 life=(0.35, 0.7))
    ground_dust = puff("g", 1, (0.15, 0.3), DUST, speed=(0.4, 0.9), shape=("Cone", 0.04, 25))
    bullet_hole = hole("h", 0.05, life=HOLE_SECONDS)
    # The far kinds are what every rifle bullet on a wall or the floor shows (its impact counts the whole shot's
    # length): at 20 to 35 m a hand-sized puff is two pixels, so their flash, dust, chips and hole are drawn
    # five to ten times the size of the near ones, the dust darker against the pale walls.
    far_hole = hole("h", 0.3, life=HOLE_SECONDS)
    far_flash = flash("f", (0.8, 1.1), "#FFE9B0", life=0.08)
    far_smoke = puff("s", 3, (0.8, 1.3), FAR_DUST, speed=(0.5, 1.2))
    far_chips = drops("c", 8, (2.0, 4.5), (0.06, 0.1), catalogue.DIRT, shape=("Cone", 0.05, 45), gravity=1.4,
                      life=(0.3, 0.6))
    far_metal = sparks("m", 12, (4.0, 9.0), size=(0.08, 0.14), shape=("Cone", 0.02, 55))
    far_dirt = drops("d", 8, (2.0, 4.5), (0.06, 0.1), catalogue.DIRT, shape=("Cone", 0.05, 22), gravity=1.6,
                     life=(0.35, 0.7))
    far_ground_dust = puff("g", 2, (0.8, 1.3), FAR_DUST, speed=(0.6, 1.4), shape=("Cone", 0.1, 25))
    # The near burst opens at most of its size too: a splat that starts at half size is a few pixels on the first
    # frame of a hit, the one a player looks at.
    blood = catalogue.blood(pop=0.8)
    far_blood = catalogue.blood(FAR_BLOOD, pop=0.85, color=catalogue.FAR_BLOOD, mist_color=catalogue.FAR_BLOOD_MIST)
    glass = shards("w", 6, (0.8, 2.4), (0.04, 0.09), ("#E8F4FFC0", "#FFFFFFE0"), shape=("Box", (0.6, 0.6, 0.02)),
                   gravity=1.5, life=(0.7, 1.2))
    wall_spawn = drops("sw", 1, (0.0, 0.1), (0.08, 0.12), DUST, gravity=0.2, life=(0.3, 0.5), texture="Smoke")
    emitters = [
        {"name": "Eff_BulletTrail",
         "components": script("Eff_BulletTrail", **ps_refs("Eff_BulletTrail", ["trail", "minigunTrail"])),
         "children": catalogue.bullet_trail_scene(), "kind": "Eff_BulletTrail"},
        hit_emitter("effBulletHitWall", "Eff_BulletHitWall", [
            ("bulletHole", bullet_hole, False), ("sflash", wall_flash, False), ("smoke", wall_smoke, True),
            ("spawn", chips, False), ("spawn_b", wall_smoke, False)]),
        hit_emitter("effBulletHitWall_Far", "Eff_BulletHitWall_Far", [
            ("bulletHole", far_hole, False), ("sflash", far_flash, False), ("smoke", far_smoke, True),
            ("spawm", far_chips, False), ("spawm_b", far_smoke, False), ("spawm_c", wall_spawn, False)]),
        hit_emitter("effBulletHitWall_Metal_Far", "Eff_BulletHitWall_Metal_Far", [
            ("sflash", flash("f", (0.35, 0.5), "#FFF6D8", life=0.07), False), ("smoke", far_smoke, False),
            ("spawm", far_metal, False), ("spawm_wall", wall_spawn, False)]),
        hit_emitter("effBulletHitWall_01", "Eff_BulletHitWall_01", [
            ("sflash", wall_flash, False), ("smoke", wall_smoke, False), ("spawn", chips, False),
            ("spawn_b", wall_smoke, False)]),
        hit_emitter("effBulletHitWall_02", "Eff_BulletHitWall_02", [
            ("sflash", wall_flash, False), ("smoke", wall_smoke, False), ("spawn", chips, False),
            ("spawn_wall", wall_spawn, False)]),
        hit_emitter("effBulletHitGround_01", "Eff_BulletHitGround_01", [
            ("bulletHole", bullet_hole, False), ("sflash", wall_flash, False), ("smoke", ground_dust, False),
            ("smoke1", ground_dust, False), ("smoke2", ground_dust, False), ("smoke3", ground_dust, False),
            ("smoke_v", ground_dust, False), ("spawn", dirt, False), ("spawn_b", dirt, False),
            ("spawn_b2", dirt, False)]),
        hit_emitter("effBulletHitGround_02", "Eff_BulletHitGround_02", [
            ("bulletHole", far_hole, False), ("smoke", far_ground_dust, False), ("smoke1", far_ground_dust, False),
            ("smoke2", far_ground_dust, False), ("spawn", far_dirt, False)]),
        hit_emitter("effBeShot_01", "Eff_BeShot_01", [
            ("bloodSplatPlacer", blood[0], False), ("splashyBloodDrops", blood[1], False),
            ("splash", blood[2], False)]),
        # The far burst (15 m and more) is three times the size, lighter, and full-sized at once: at 25 m the near one's splat
        # was a few pixels, hidden by the head it hit and the pointer's dot. The shot effects scale it further
        # with the distance, so it keeps its size on the screen.
        hit_emitter("effBeShot_02", "Eff_BeShot_02", [
            ("bloodSplatPlacer", far_blood[0], False), ("splashyBloodDrops", far_blood[1], False),
            ("splash", far_blood[2], False)]),
        hit_emitter("effBulletHitShield", "Eff_BulletHitShield", [
            ("sflash", flash("f", (0.1, 0.16), "#FFF6D8", life=0.05), False), ("smoke", wall_smoke, False),
            ("spawm", metal, False), ("spawm_b", metal, False)]),
        hit_emitter("effBulletHitZombieProtected", "Eff_BulletHitShield", [
            ("sflash", flash("f", (0.1, 0.16), "#FFF6D8", life=0.05), False), ("smoke", wall_smoke, False),
            ("spawm", metal, False), ("spawm_b", metal, False)]),
        hit_emitter("effBeShot_Pumpkin_01", "Eff_BeShot_01", [
            ("bloodSplatPlacer", catalogue.pumpkin()[2], False), ("splashyBloodDrops", catalogue.pumpkin()[1], False),
            ("splash", catalogue.pumpkin()[0], False)]),
        hit_emitter("effWindowBroken", "Eff_WindowBroken", [
            ("WindowBroken%d" % k, glass, False) for k in range(1, 5)]),
    ]
    # The troll's blows and howl, and a servant's end, go through the emitters of a wall and a shield hit: the
    # same systems and counts, filled with rocks, rings and a violet smoke.
    rocks = drops("r", 5, (1.5, 4.0), (0.08, 0.18), ("#5A5550", "#7E7872"), shape=("Sphere", 0.2), gravity=1.6,
                  life=(0.6, 1.0))
    rock_dust = puff("d", 2, (0.6, 1.2), DUST, life=(0.9, 1.5), speed=(0.6, 1.5), shape=("Sphere", 0.3))
    wave = catalogue.ring_wave("w", 6.0, "#C8B090")
    howl = catalogue.ring_wave("h", 5.0, "#D8D0C0", life=0.6)
    servant = catalogue.servant_dead()
    emitters += [
        hit_emitter("effBossTrollAttack", "Eff_BulletHitWall_01", [
            ("sflash", rock_dust, False), ("smoke", rock_dust, False), ("spawn", rocks, False),
            ("spawn_b", rock_dust, False)]),
        hit_emitter("effBossTrollPowAttack", "Eff_BulletHitWall_02", [
            ("sflash", wave, False), ("smoke", rock_dust, False), ("spawn", rocks, False),
            ("spawn_wall", wave, False)]),
        hit_emitter("effZombieServantDead", "Eff_BulletHitShield", [
            ("sflash", servant[2], False), ("smoke", servant[0], False), ("spawm", servant[1], False),
            ("spawm_b", servant[0], False)]),
        hit_emitter("effTrollHowl", "Eff_BulletHitWall_02", [
            ("sflash", howl, False), ("smoke", rock_dust, False), ("spawn", rock_dust, False),
            ("spawn_wall", howl, False)]),
    ]
    refs = {}
    for e in emitters:
        kind = e.pop("kind")
        refs[e["name"]] = {"ref": e["name"], "component": kind}
    refs["effBulletTrail"] = refs.pop("Eff_BulletTrail")
    return {"name": "ParticleEffects", "components": script("ParticleEffects", **refs), "children": emitters}


# ---- the won result screen's decoration ---------------------------------------------------------------------

def end_game_effect():
    parts = catalogue.end_game()
    for p in parts:
        # Off until a play switches them on; the screen's clock may stand still under the result screen.
        p["active"] = False
        for c in p["components"]:
            if c["type"] == "ParticleSystem":
                c["main"]["useUnscaledTime"] = True
    return {"name": "EndGameEffect",
            "components": script("EndGameEffect", **{f: {"ref": n, "component": "ParticleSystem"}
                                                     for f, n in (("blueRain", "BlueRain"), ("explosion", "Explosion"),
                                                                  ("glow", "Glow"))}),
            "children": parts}


# ---- the test scene ----------------------------------------------------------------------------------------

def looping(parts, every, steady=False):
    """The effect replayed every `every` seconds without a script: each system loops with that duration.
    steady: the bursts are spread over the round instead (a gun held on full auto flickers, never blinks off)."""
    out = copy.deepcopy(parts)

    def walk(objs):
        for o in objs:
            for c in o.get("components", []):
                if c["type"] == "ParticleSystem":
                    m = c["main"]
                    m.update({"loop": True, "playOnAwake": True, "duration": every})
                    # Delays would only apply to the first round; a loop keeps them as a burst time instead.
                    d = m.pop("startDelay", 0)
                    d = d[0] if isinstance(d, list) else d
                    bursts = c["emission"]["bursts"]
                    if steady:
                        total = sum(b["count"] if not isinstance(b["count"], list) else b["count"][1] for b in bursts)
                        c["emission"] = {"rateOverTime": round(total / every, 3), "bursts": []}
                    else:
                        c["emission"]["bursts"] = [dict(b, time=round(b["time"] + d, 4)) for b in bursts]
            walk(o.get("children", []))
    walk(out)
    return out


def placed(name, pos, parts, rot=(0, 0, 0)):
    return {"name": name, "transform": {"position": list(pos), "rotation": list(rot)}, "children": parts}


def test_scene():
    cam = {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1.5, -4.0]},
           "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0.13, 0.14, 0.16, 1],
                           "fieldOfView": 60, "nearClipPlane": 0.05, "farClipPlane": 60}]}
    wall = {"name": "Wall", "transform": {"position": [0, 1.5, 3.0], "scale": [14, 6, 0.2]},
            "components": [{"type": "MeshFilter", "mesh": "Cube"},
                           {"type": "MeshRenderer", "material": {"shader": "Unlit", "color": "#2A2D33"}}]}
    floor = {"name": "Floor", "transform": {"position": [0, -0.05, 0], "scale": [14, 0.1, 8]},
             "components": [{"type": "MeshFilter", "mesh": "Cube"},
                            {"type": "MeshRenderer", "material": {"shader": "Unlit", "color": "#24262A"}}]}
    # Left to right: a rifle's muzzle flash (pointing at the view), a blood impact, a grenade blast and a bolt.
    muzzle = placed("MuzzleFlash", (-2.7, 1.9, 0), looping(catalogue.muzzle("rifle"), 0.05, steady=True),
                    rot=(0, 215, 0))
    muzzle["transform"]["scale"] = [5, 5, 5]
    blood = placed("BloodImpact", (-1.1, 1.5, 0), looping(catalogue.blood(2.5, count=18), 0.6), rot=(0, 240, 0))
    blast = placed("Explosion", (0.9, 1.0, 1.0), looping(catalogue.explosion(0.7, debris=False), 0.7))
    top = (0.5, 2.9, 0)
    strike = bolt("Bolt", (0, 0, 0), top, seed=71, displace=32, width=0.045, jitter=0.03, joint_glows=4, branches=2)
    end_sparks = looping([sparks("Sparks", 10, (1.5, 3.5), color=("#FFFFFF", "#9CC8FF"), gravity=0.6,
                                 life=(0.1, 0.3), pos=top)], 0.3)
    bolt_obj = placed("Lightning", (2.2, 0.1, 0), [strike] + end_sparks)
    return {"objects": [cam, wall, floor, muzzle, blood, blast, bolt_obj]}


def main():
    textures.write_all(ROOT)
    _, eff_rows = read_table(EFF_TABLE)
    done = set()
    for row in eff_rows:
        if len(row) > 2 and row[1] == "eff":
            key = row[2].split("/")[-1]
            Seeds.next = 1000 + 50 * len(done)
            write(row[2] + ".json", pooled(key, key, catalogue.HIT[key]()))
            done.add(row[2])
    header, skill_rows = read_table(SKILL_TABLE)
    for row in skill_rows[1:]:
        folder = row[1]
        for step in row[2:8]:
            if not step:
                continue
            group = folder.rstrip("/").split("/")[-1]
            Seeds.next = 1000 + 50 * len(done)
            write(folder + step + ".json", pooled(step, step, catalogue.SKILL[group][step]()))
            done.add(folder + step)
    for key, build in catalogue.NAMED.items():
        Seeds.next = 1000 + 50 * len(done)
        write("Effects/%s.json" % key, pooled(key.split("/")[-1], key, build()))
        done.add(key)
    Seeds.next = 9000
    write("Effects/Env/ParticleEffects.json", scene_effects())
    Seeds.next = 9500
    write("Scenes/EffectsTest.json", test_scene())
    Seeds.next = 9700
    write("Effects/EndGameEffect.json", end_game_effect())


if __name__ == "__main__":
    main()
