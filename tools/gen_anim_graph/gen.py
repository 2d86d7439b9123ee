#!/usr/bin/env python3
"""Writes the zombie animation graphs: the shared variable table, each graph's clip, state and transition
tables under assets/Config/Animation/, and the keyframed clips they play under assets/Zombies/Animation/.

Deterministic: the same script writes the same bytes. Clips key Euler rotations (degrees) of the bones.
They are made with the short bone names of the zombie generator ("Body", "Head", "Body/ArmLeft",
"Body/ArmRight", "Legs", "Legs/LegLeft", "Legs/LegRight"; the four-legged bodies swing "Legs/LegFront" and
"Legs/LegBack") and written with the paths those names have on the graph's skeleton (tools/gen_zombies/bones.py):
the "Bip001" bones of the two-legged bodies and the dog, the numbered bones of the bat and of the flying head.

Run from the repository root: python3 tools/gen_anim_graph/gen.py [OUT]
OUT (default assets/) is the resource root written to; a test writes a fresh run elsewhere and compares.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen_zombies"))
import bones  # noqa: E402
from flyhead import HOVER as FLY_HOVER, REST_POSE as FLY_REST  # noqa: E402

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                          "assets")
CONFIG = os.path.join(ROOT, "Config", "Animation")
CLIPS = os.path.join(ROOT, "Zombies", "Animation")

# ZombieState values written to "CurrentStatus".
IDLE, MOVE, ATTACK, BEHIT, DEAD, CHANGE, APPEAR, THROW, BUFF, HOWL, RUN, INCREASE, POWHIT = 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 16

VARIABLES = [("CurrentStatus", "int"), ("CurrentState", "int"), ("NextState", "int"), ("AppearType", "int"),
             ("ActionSkill", "int"), ("ActionPart", "int"), ("AttackType", "int"), ("DeadType", "int"),
             ("MoveType", "int"), ("JumpType", "int"), ("Speed", "float"), ("ActionStrength", "float"),
             ("Grounded", "bool")]


def r(v):
    return round(v, 4)


class Clip:
    def __init__(self, name, length, wrap, biped=True):
        self.name, self.length, self.wrap, self.biped = name, length, wrap, biped
        self.tracks = []

    def rot(self, path, keys):
        """keys: (t, x, y, z) Euler degrees."""
        self.tracks.append({"path": path, "property": "localRotation",
                            "keys": [[r(t), r(x), r(y), r(z)] for t, x, y, z in keys]})

    def pos(self, path, keys):
        self.tracks.append({"path": path, "property": "localPosition",
                            "keys": [[r(t), r(x), r(y), r(z)] for t, x, y, z in keys]})

    def json(self, plan="biped", head_pitch=0.0):
        """The clip on the skeleton of `plan`; `head_pitch` turns every head key up (negative) or down, for the
        graphs whose chest lies forward while the head looks ahead."""
        names = bones.CLIP_BONES[plan]
        tracks = []
        for t in self.tracks:
            keys = t["keys"]
            if t["path"] == "Head" and t["property"] == "localRotation" and head_pitch:
                keys = [[k[0], r(k[1] + head_pitch), k[2], k[3]] for k in keys]
            if not t["path"]:
                # The zombie's own object is placed by its logic: a clip that keyed it would pin every zombie to
                # its pool's origin from the animation phase until the zombie put itself back, and whatever read
                # it in between (radar markers, bars) saw it there. The root offsets stay in the clip makers
                # for the day they move the skeleton's root bone instead.
                continue
            for path in names[t["path"]]:
                tracks.append(dict(t, path=path, keys=keys))
        return {"name": self.name, "length": r(self.length), "frameRate": 30, "wrapMode": self.wrap,
                "tracks": tracks}


def cycle(length, steps, f):
    """Keys over one loop: f(phase in 0..1) gives (x, y, z); the last key repeats the first."""
    return [(length * i / steps,) + f(i / steps) for i in range(steps + 1)]


def legs(clip, length, swing, biped):
    a, b = ("Legs/LegLeft", "Legs/LegRight") if biped else ("Legs/LegFront", "Legs/LegBack")
    clip.rot(a, cycle(length, 8, lambda p: (swing * math.sin(2 * math.pi * p), 0, 0)))
    clip.rot(b, cycle(length, 8, lambda p: (-swing * math.sin(2 * math.pi * p), 0, 0)))


def arms_forward(clip, length, raise_deg, sway):
    if not clip.biped:
        return
    clip.rot("Body/ArmLeft", cycle(length, 8, lambda p: (-raise_deg - sway * math.sin(2 * math.pi * p), 0, 5)))
    clip.rot("Body/ArmRight", cycle(length, 8, lambda p: (-raise_deg + sway * math.sin(2 * math.pi * p), 0, -5)))


def idle(name, biped=True):
    c = Clip(name, 2.0, "Loop", biped)
    c.rot("Body", cycle(2.0, 8, lambda p: (4 + 3 * math.sin(2 * math.pi * p), 0, 2 * math.sin(2 * math.pi * p))))
    c.rot("Head", cycle(2.0, 8, lambda p: (8, 12 * math.sin(2 * math.pi * p), 6)))
    arms_forward(c, 2.0, 20, 6)
    return c


def walk(name, length, swing, lean, arms, biped=True):
    c = Clip(name, length, "Loop", biped)
    c.rot("Body", cycle(length, 8, lambda p: (lean, 6 * math.sin(2 * math.pi * p), 4 * math.sin(2 * math.pi * p))))
    # The head hangs from the chest: it takes back most of the lean, so a walker looks where it goes.
    c.rot("Head", cycle(length, 8, lambda p: (10 - 0.8 * lean, -8 * math.sin(2 * math.pi * p), 8)))
    c.pos("", cycle(length, 8, lambda p: (0, 0.04 * abs(math.sin(2 * math.pi * p)), 0)))
    legs(c, length, swing, biped)
    arms_forward(c, length, arms, 12)
    return c


def attack(name, arm, high, biped=True):
    """Wind up for 40 % of the clip, strike at about half, recover."""
    L = 1.2
    c = Clip(name, L, "Once", biped)
    c.rot("Body", [(0, 5, 0, 0), (0.45, -12, 0, 0), (0.6, 25, 0, 0), (L, 5, 0, 0)])
    if arm == "Head":
        c.rot("Head", [(0, 8, 0, 0), (0.45, -35, 0, 0), (0.6, 40, 0, 0), (L, 8, 0, 0)])
    elif biped:
        path = "Body/ArmLeft" if arm == "Left" else "Body/ArmRight"
        top = -170 if high else -120
        c.rot(path, [(0, -20, 0, 0), (0.45, top, 0, 0), (0.6, -10, 0, 0), (L, -20, 0, 0)])
    return c


def hit(name, part, biped=True):
    """A jerk away from the shot and back."""
    L = 0.6
    c = Clip(name, L, "Once", biped)
    path = {"Head": "Head", "Body": "Body", "ArmLeft": "Body/ArmLeft", "ArmRight": "Body/ArmRight",
            "LegLeft": "Legs/LegLeft", "LegRight": "Legs/LegRight"}[part]
    if not biped and path.startswith(("Body/Arm", "Legs/Leg")):
        path = "Body"
    c.rot(path, [(0, 0, 0, 0), (0.1, -30, 10, 0), (0.35, -10, 0, 0), (L, 0, 0, 0)])
    c.pos("", [(0, 0, 0, 0), (0.1, 0, 0, -0.12), (L, 0, 0, -0.15)])
    return c


def death(name, fall, spin, biped=True):
    """The body goes limp and falls (backwards for fall < 0), ending on the ground."""
    L = 1.6
    c = Clip(name, L, "Once", biped)
    c.rot("Body", [(0, 5, 0, 0), (0.3, 15 * math.copysign(1, fall), spin / 2, 0), (1.0, fall, spin, 0), (L, fall, spin, 0)])
    c.rot("Head", [(0, 8, 0, 0), (0.5, 30, 0, 20), (L, 35, 0, 25)])
    c.pos("", [(0, 0, 0, 0), (1.0, 0, -0.8, 0), (L, 0, -0.85, 0)])
    legs_path = ("Legs/LegLeft", "Legs/LegRight") if biped else ("Legs/LegFront", "Legs/LegBack")
    c.rot(legs_path[0], [(0, 0, 0, 0), (0.8, 60, 0, 0), (L, 80, 0, 0)])
    c.rot(legs_path[1], [(0, 0, 0, 0), (0.8, 40, 0, 0), (L, 70, 0, 0)])
    return c


def appear(name, start, arc, length=2.0, biped=True):
    """Moves the body from `start` (relative root offset) to the spot it stands on, over an arc of `arc` m."""
    c = Clip(name, length, "Once", biped)
    sx, sy, sz = start
    keys = []
    for i in range(9):
        p = i / 8
        keys.append((length * p, sx * (1 - p), sy * (1 - p) + arc * 4 * p * (1 - p), sz * (1 - p)))
    c.pos("", keys)
    c.rot("Body", [(0, 35, 0, 0), (length * 0.7, 20, 0, 0), (length, 4, 0, 0)])
    legs(c, length, 30, biped)
    return c


def throw(name, biped=True):
    L = 1.4
    c = Clip(name, L, "Once", biped)
    c.rot("Body", [(0, 5, 0, 0), (0.5, -20, 20, 0), (0.7, 25, -10, 0), (L, 5, 0, 0)])
    if biped:
        c.rot("Body/ArmRight", [(0, -20, 0, 0), (0.5, -200, 0, 0), (0.7, -60, 0, 0), (L, -20, 0, 0)])
    return c


def howl(name, biped=True):
    L = 2.0
    c = Clip(name, L, "Once", biped)
    c.rot("Body", [(0, 5, 0, 0), (0.5, -25, 0, 0), (1.5, -25, 0, 0), (L, 5, 0, 0)])
    c.rot("Head", [(0, 8, 0, 0), (0.5, -40, 0, 0), (1.5, -40, 0, 0), (L, 8, 0, 0)])
    if biped:
        c.rot("Body/ArmLeft", [(0, -20, 0, 0), (0.5, -60, 0, 60), (1.5, -60, 0, 60), (L, -20, 0, 0)])
        c.rot("Body/ArmRight", [(0, -20, 0, 0), (0.5, -60, 0, -60), (1.5, -60, 0, -60), (L, -20, 0, 0)])
    return c


def crawl(name, length, biped=True):
    c = Clip(name, length, "Loop", biped)
    c.rot("Body", cycle(length, 8, lambda p: (80, 0, 6 * math.sin(2 * math.pi * p))))
    c.pos("", cycle(length, 8, lambda p: (0, -0.7, 0)))
    if biped:
        c.rot("Body/ArmLeft", cycle(length, 8, lambda p: (-90 + 30 * math.sin(2 * math.pi * p), 0, 0)))
        c.rot("Body/ArmRight", cycle(length, 8, lambda p: (-90 - 30 * math.sin(2 * math.pi * p), 0, 0)))
    legs(c, length, 15, biped)
    return c


def change_state(name, biped=True):
    L = 1.0
    c = Clip(name, L, "Once", biped)
    c.rot("Body", [(0, 5, 0, 0), (L, 80, 0, 0)])
    c.pos("", [(0, 0, 0, 0), (L, 0, -0.7, 0)])
    return c


# ---- graph building --------------------------------------------------------------------------------------

class Graph:
    def __init__(self, name, biped=True, plan="biped", head_pitch=0.0):
        self.name, self.biped, self.plan, self.head_pitch = name, biped, plan, head_pitch
        self.clips, self.states, self.trans = [], [], []

    def clip(self, c):
        for i, existing in enumerate(self.clips):
            if existing.name == c.name:
                return i
        self.clips.append(c)
        return len(self.clips) - 1

    def state(self, name, clip, kind):
        self.states.append((len(self.states), name, self.clip(clip), kind))
        return len(self.states) - 1

    def go(self, src, dst, cond, mode="CrossFade", fade=0.3):
        self.trans.append((len(self.trans), src, dst, cond, mode, fade))

    def exit_to(self, src, dst, fade=0.2):
        self.go(src, dst, "<ExitTime><%d>" % src, "CrossFade", fade)

    def write(self):
        prefix = os.path.join(CONFIG, self.name)
        clipdir = os.path.join(CLIPS, self.name)
        os.makedirs(clipdir, exist_ok=True)
        for old in sorted(os.listdir(clipdir)):  # clips a previous run wrote and this graph no longer plays
            if old.endswith(".json"):
                os.remove(os.path.join(clipdir, old))
        with open(prefix + "_Animations.txt", "w") as f:
            f.write("id\tname\tfileName\twrapMode\tlayer\n")
            for i, c in enumerate(self.clips):
                f.write("%d\t%s\t%s/%s\t%s\t0\n" % (i, c.name, self.name, c.name, c.wrap))
                with open(os.path.join(clipdir, c.name + ".json"), "w") as cf:
                    json.dump(c.json(self.plan, self.head_pitch), cf, indent=1)
                    cf.write("\n")
        with open(prefix + "_States.txt", "w") as f:
            f.write("id\tname\tanimID\ttype\n")
            for s in self.states:
                f.write("%d\t%s\t%d\t%s\n" % s)
        with open(prefix + "_Transitions.txt", "w") as f:
            f.write("id\tsourceStateID\tdestStateID\tcondition\tplayMode\tfadeLength\n")
            for t in self.trans:
                f.write("%d\t%d\t%d\t%s\t%s\t%s\n" % (t[0], t[1], t[2], t[3], t[4], repr(float(t[5]))))


# The state manager clears "ActionPart" once the graph is in a death state: without this, the any-state death
# row would stay true while CurrentStatus stays Dead and restart the death at every evaluation.
NOT_DYING = "<int><ActionPart><!><0>"


def status(v):
    return "<int><CurrentStatus><=><%d>" % v


def common_body(g, moves, attacks, hits, deaths, fade=0.3):
    """Idle, moves by MoveType, attacks by AttackType, hits by ActionPart, deaths by ActionPart or DeadType."""
    b = g.biped
    idle_id = g.state("Normal.Idle", idle("Idle", b), "None")
    move_ids = []
    for state, clip_name, move_type, speed, length, swing, lean, arms in moves:
        sid = g.state(state, walk(clip_name, length, swing, lean, arms, b), "Move|%s" % speed)
        move_ids.append((sid, move_type))
    attack_ids = []
    for state, clip_name, attack_type, arm, high, fraction in attacks:
        sid = g.state(state, attack(clip_name, arm, high, b), "Attack|%s" % fraction)
        attack_ids.append((sid, attack_type))
    hit_ids = []
    for state, clip_name, part_num, part in hits:
        hit_ids.append((g.state(state, hit(clip_name, part, b), "BeHit"), part_num))
    dead_ids = []
    for state, clip_name, cond, fall, spin in deaths:
        dead_ids.append((g.state(state, death(clip_name, fall, spin, b), "Dead"), cond))
    # From any state: deaths first, then hit reactions (the manager clears ActionPart once one has started).
    for sid, cond in dead_ids:
        g.go(-1, sid, status(DEAD) + "," + cond, "CrossFade", 0.15)
    for sid, part_num in hit_ids:
        g.go(-1, sid, status(BEHIT) + ",<int><ActionPart><=><%d>" % part_num, "CrossFade", 0.1)
    for sid, move_type in move_ids:
        g.go(idle_id, sid, status(MOVE) + ",<int><MoveType><=><%d>" % move_type, "CrossFade", fade)
    for sid, _ in move_ids:
        for other, move_type in move_ids:
            if other != sid:
                g.go(sid, other, status(MOVE) + ",<int><MoveType><=><%d>" % move_type, "CrossFade", fade)
        g.go(sid, idle_id, status(IDLE), "CrossFade", fade)
    for sid, attack_type in attack_ids:
        g.go(idle_id, sid, status(ATTACK) + ",<int><AttackType><=><%d>" % attack_type, "CrossFade", 0.2)
        for mid, _ in move_ids:
            g.go(mid, sid, status(ATTACK) + ",<int><AttackType><=><%d>" % attack_type, "CrossFade", 0.2)
        g.exit_to(sid, idle_id)
    for sid, _ in hit_ids:
        g.exit_to(sid, idle_id)
    return idle_id, move_ids, attack_ids


HIT_PARTS = [("BeHit.Head", "HitHead", 1, "Head"), ("BeHit.BodyUpper", "HitBodyUpper", 2, "Body"),
             ("BeHit.BodyBelow", "HitBodyBelow", 3, "Body"), ("BeHit.LeftArmUpper", "HitLeftArm", 4, "ArmLeft"),
             ("BeHit.RightArmUpper", "HitRightArm", 6, "ArmRight"), ("BeHit.LeftLegUpper", "HitLeftLeg", 8, "LegLeft"),
             ("BeHit.RightLegUpper", "HitRightLeg", 10, "LegRight")]
DEATHS = [("Dead.Head1", "DeadHead1", "<int><DeadType><=><1>", -90, 0),
          ("Dead.Head2", "DeadHead2", "<int><DeadType><=><2>", 90, 30),
          ("Dead.BodyUpper1", "DeadBodyUpper1", "<int><DeadType><=><4>", -90, -20),
          ("Dead.Fire", "DeadFire", "<int><ActionSkill><=><1>", 90, 60),
          ("Dead.Ice", "DeadIce", "<int><ActionSkill><=><2>", -85, 0),
          ("Dead.BodyBelow", "DeadBodyBelow", "<int><ActionPart><!><0>", 90, -10)]
WALKS = [("Move.MoveWalk1", "Walk1", 1, 0.8, 1.4, 22, 10, 70), ("Move.MoveWalk2", "Walk2", 2, 0.9, 1.3, 25, 15, 60),
         ("Move.MoveWalkFast1", "WalkFast1", 4, 1.5, 0.9, 32, 15, 75), ("Move.MoveRun1", "Run1", 7, 3.0, 0.6, 45, 25, 80)]
MELEE = [("Attack.LeftHandDown", "AttackLeftDown", 1, "Left", False, 0.5),
         ("Attack.LeftHandUp", "AttackLeftUp", 2, "Left", True, 0.5),
         ("Attack.RightHandDown", "AttackRightDown", 3, "Right", False, 0.5),
         ("Attack.RightHandUp", "AttackRightUp", 4, "Right", True, 0.5),
         ("Attack.Head", "AttackHead", 5, "Head", False, 0.5)]

# The walker graph answers every move style its manager draws (three per speed band), every part and cause a
# hit or a death can carry, and the way a walker climbs, jumps, throws and turns into a crawler: a style, part or
# cause without a state would leave the zombie standing, or locked in a hit it never plays.
WALKER_MOVES = WALKS[:2] + [("Move.MoveWalk3", "Walk3", 3, 1.0, 1.5, 20, 8, 80),
                            WALKS[2], ("Move.MoveWalkFast2", "WalkFast2", 5, 1.6, 0.85, 34, 18, 70),
                            ("Move.MoveWalkFast3", "WalkFast3", 6, 1.7, 0.8, 36, 20, 65),
                            WALKS[3], ("Move.MoveRun2", "Run2", 8, 3.2, 0.55, 48, 28, 85),
                            ("Move.MoveRun3", "Run3", 9, 3.4, 0.5, 50, 30, 75)]
PART_ENDINGS = [("Head", 1, "Head"), ("BodyUpper", 2, "Body"), ("BodyBelow", 3, "Body"),
                ("LeftArmUpper", 4, "ArmLeft"), ("LeftArmBelow", 5, "ArmLeft"), ("RightArmUpper", 6, "ArmRight"),
                ("RightArmBelow", 7, "ArmRight"), ("LeftLegUpper", 8, "LegLeft"), ("LeftLegBelow", 9, "LegLeft"),
                ("RightLegUpper", 10, "LegRight"), ("RightLegBelow", 11, "LegRight")]
# ActionSkill values: Fire 1, Ice 2, Lightning 3, SpecState 4, OnFire1..3 7..9.
SKILL_ENDINGS = [("Fire", 1, "Body"), ("Ice", 2, "Body"), ("Lightning", 3, "Head"), ("OnFire1", 7, "ArmLeft"),
                 ("OnFire2", 8, "ArmRight"), ("OnFire3", 9, "Body")]
# (state, clip, condition, fall, spin), in the order the graph tries them: the cause first, then the death style
# drawn for a head or upper-body death, then the part, then any part at all and any cause at all.
WALKER_DEATHS = ([("Dead.SpecState", "DeadSpecState", "<int><ActionSkill><=><4>", 85, 0)] +
                 [("Dead.%s" % e, "Dead%s" % e, "<int><ActionSkill><=><%d>" % v, 90 if v % 2 else -85, 15 * v)
                  for e, v, _ in SKILL_ENDINGS] +
                 [("Dead.Head%d" % n, "DeadHead%d" % n, "<int><DeadType><=><%d>" % n, (-90, 90, -80)[n - 1],
                   (0, 30, -25)[n - 1]) for n in (1, 2, 3)] +
                 [("Dead.BodyUpper%d" % n, "DeadBodyUpper%d" % n, "<int><DeadType><=><%d>" % (n + 3),
                   (-90, 85, -75)[n - 1], (-20, 20, 40)[n - 1]) for n in (1, 2, 3)] +
                 [("Dead.Head1", "DeadHead1", "<int><ActionPart><=><1>", -90, 0),
                  ("Dead.BodyUpper1", "DeadBodyUpper1", "<int><ActionPart><=><2>", -90, -20)] +
                 [("Dead.%s" % e, "Dead%s" % e, "<int><ActionPart><=><%d>" % v, 90 if v % 2 else -90, 10 * v)
                  for e, v, _ in PART_ENDINGS[2:]] +
                 [("Dead.BodyBelow", "DeadBodyBelow", "<int><ActionPart><!><0>", 90, -10),
                  ("Dead.Fire", "DeadFire", "<int><ActionSkill><!><0>", 90, 15)])
APPEARS = [("Appear.ClimbUp", "AppearClimbUp", "AppearClimbUp", 1, (0, -1.8, 0), 0.2),
           ("Appear.CreepOut", "AppearCreepOut", "AppearCreepOut", 2, (0, 0, -1.5), 0.0),
           ("Appear.FallDown", "AppearFallDown", "AppearFallDown", 3, (0, 3.0, 0), 0.0),
           ("Appear.JumpLeft", "AppearJumpLeft", "AppearJumpLeft", 4, (-2.0, 0, 0), 0.8),
           ("Appear.JumpRight", "AppearJumpRight", "AppearJumpRight", 5, (2.0, 0, 0), 0.8),
           ("Appear.JumpWindow1", "AppearJumpWindow1", "AppearJumpWindow1", 6, (0, 1.0, -1.5), 0.6),
           ("Appear.JumpWindow2", "AppearJumpWindow2", "AppearJumpWindow2", 7, (0, 1.2, -1.8), 0.7),
           ("Appear.JumpWindow3", "AppearJumpWindow3", "AppearJumpWindow3", 8, (0, 1.5, -2.0), 0.8),
           ("Appear.JumpWindow4", "AppearJumpWindow4", "AppearJumpWindow4", 9, (0, 2.0, -2.2), 0.9),
           ("Appear.JumpTube", "AppearJumpTube", "AppearJumpTube", 12, (0, 2.5, -1.0), 0.5),
           ("Appear.JumpContainer", "AppearJumpContainer", "AppearJumpContainer", 13, (0, 2.6, -1.5), 0.6),
           ("Appear.JumpLancan", "AppearJumpLancan", "AppearJumpLancan", 14, (0, 1.0, -2.5), 1.0)]


def walk_graph():
    g = Graph("Walk")
    idle_id = g.state("Normal.Idle", idle("Idle"), "None")
    move_ids = [(g.state(st, walk(clip, length, swing, lean, arms), "Move|%s" % speed), mt)
                for st, clip, mt, speed, length, swing, lean, arms in WALKER_MOVES]
    attack_ids = [(g.state(st, attack(clip, arm, high), "Attack|%s" % frac), at)
                  for st, clip, at, arm, high, frac in MELEE]
    # A cause decides the reaction before the part does (a burning or shocked zombie plays its cause).
    hit_ids = [(g.state("BeHit.%s" % e, hit("Hit%s" % e, part), "BeHit"), "<int><ActionSkill><=><%d>" % v)
               for e, v, part in SKILL_ENDINGS]
    hit_ids += [(g.state("BeHit.%s" % e, hit("Hit%s" % e, part), "BeHit"), "<int><ActionPart><=><%d>" % v)
                for e, v, part in PART_ENDINGS]
    dead_ids = []
    for st, clip, cond, fall, spin in WALKER_DEATHS:
        existing = [sid for sid, (_, name, _, _) in enumerate(g.states) if name == st]
        sid = existing[0] if existing else g.state(st, death(clip, fall, spin), "Dead")
        dead_ids.append((sid, cond))
    appear_ids = [g.state(st, appear(clip, start, arc), kind) for st, clip, kind, _, start, arc in APPEARS]
    before_crawl = g.state("Normal.BeforeCrawl", change_state("ChangeState"), "ChangeState")
    crawl_idle = g.state("Normal.CrawlIdle", crawl("CrawlIdle", 1.6), "None")
    climb_up = g.state("Normal.ClimbUp", appear("ClimbUpLedge", (0, -1.2, 0), 0.1, 1.5), "None")
    climb_down = g.state("Normal.ClimbDown", appear("ClimbDownLedge", (0, 1.2, 0), 0.1, 1.5), "None")
    waiting = g.state("Normal.Waiting", idle("Waiting"), "None")
    throw_id = g.state("Normal.Throw", throw("Throw"), "Throw|0.5")
    buff_id = g.state("Normal.Buff", howl("Buff"), "None")
    jump_begin = g.state("Normal.JumpBegin", appear("JumpBegin", (0, 0, 0), 0.6, 0.6), "Jump")
    jump_end = g.state("Normal.JumpEnd", idle("JumpEnd"), "None")
    fence = g.state("Move.StepUpFenceAndJump", appear("StepUpFence", (0, 0, -1.0), 0.9, 1.2), "None")
    jump_now = g.state("Move.JumpNow", appear("JumpNow", (0, 0, -1.0), 0.7, 0.9), "None")

    # From any state: deaths first, then the change to crawling, then hit reactions (the manager clears the
    # part and cause once a reaction or death has started, so each row fires once).
    for sid, cond in dead_ids:
        g.go(-1, sid, status(DEAD) + "," + cond, "CrossFade", 0.15)
    g.go(-1, before_crawl, status(CHANGE) + ",<int><NextState><=><2>", "CrossFade", 0.15)
    for sid, cond in hit_ids:
        g.go(-1, sid, status(BEHIT) + "," + cond, "CrossFade", 0.1)
    g.exit_to(before_crawl, crawl_idle)
    walking = [idle_id] + [sid for sid, _ in move_ids]
    for src in walking:
        for sid, move_type in move_ids:
            if sid != src:
                g.go(src, sid, status(MOVE) + ",<int><MoveType><=><%d>" % move_type, "CrossFade", 0.3)
        for sid, attack_type in attack_ids:
            g.go(src, sid, status(ATTACK) + ",<int><AttackType><=><%d>" % attack_type, "CrossFade", 0.2)
        g.go(src, throw_id, status(THROW) + ",<int><AttackType><!><0>", "CrossFade", 0.2)
        g.go(src, buff_id, status(BUFF) + ",<int><AttackType><!><0>", "CrossFade", 0.2)
        g.go(src, climb_up, status(8), "CrossFade", 0.2)
        g.go(src, climb_down, status(9), "CrossFade", 0.2)
        g.go(src, jump_begin, status(10), "CrossFade", 0.2)
        g.go(src, fence, status(23) + ",<int><JumpType><=><2>", "CrossFade", 0.2)
        g.go(src, jump_now, status(23) + ",<int><JumpType><=><1>", "CrossFade", 0.2)
    for sid, _ in move_ids:
        g.go(sid, idle_id, status(IDLE), "CrossFade", 0.3)
    for sid in [s for s, _ in attack_ids] + [s for s, _ in hit_ids] + appear_ids + [throw_id, buff_id, climb_up,
                                                                                    waiting, fence, jump_now]:
        g.exit_to(sid, idle_id)
    g.exit_to(climb_down, waiting)
    g.exit_to(jump_begin, jump_end)
    g.exit_to(jump_end, idle_id)
    return g


def family_graph(name, group, hit_group, dead_group, biped=True, moves=None, attacks=None, hits=None, deaths=None,
                 extras=(), idle_name="Idle", fade=0.3, plan=None, head_pitch=0.0, skill_hits=()):
    """A graph whose states are named by family ("Dog.Idle", "BeHitDog.Head", "DeadDog.Fire").

    moves: (state, clip, move type or None, speed, length, swing, lean, arms); attacks: (state, clip, attack type
    or None, arm, high, fraction); hits: (state, clip, part); deaths: (state, clip, extra condition, fall, spin);
    extras: (state, clip maker, type cell, CurrentStatus that enters it from Idle)."""
    g = Graph(name, biped, plan or ("biped" if biped else "dog"), head_pitch)
    idle_id = g.state("%s.%s" % (group, idle_name), idle("Idle", biped), "None")
    moves = moves or [("%s.Move" % group, "Walk1", None, 0.8, 1.4, 22, 10, 70)]
    attacks = attacks or [("%s.Attack" % group, "AttackRightDown", None, "Right", False, 0.5)]
    hits = hits or [("%s.Head" % hit_group, "HitHead", "Head"), ("%s.Body" % hit_group, "HitBodyUpper", "Body")]
    deaths = deaths or [("%s.Fire" % dead_group, "DeadFire", "<int><ActionSkill><=><1>", 90, 60),
                        ("%s.Head" % dead_group, "DeadHead1", NOT_DYING, -90, 0)]
    dead_ids = [(g.state(st, death(clip, fall, spin, biped), "Dead"), cond) for st, clip, cond, fall, spin in deaths]
    hit_ids = [g.state(st, hit(clip, part, biped), "BeHit") for st, clip, part in hits]
    move_ids = [(g.state(st, walk(clip, length, swing, lean, arms, biped), "Move|%s" % speed), mt)
                for st, clip, mt, speed, length, swing, lean, arms in moves]
    attack_ids = [(g.state(st, attack(clip, arm, high, biped), "Attack|%s" % frac), at)
                  for st, clip, at, arm, high, frac in attacks]
    for sid, cond in dead_ids:
        g.go(-1, sid, status(DEAD) + ("," + cond if cond else ""), "CrossFade", 0.15)
    for n, sid in enumerate(hit_ids):
        g.go(-1, sid, status(BEHIT) + ",<int><ActionPart><=><%d>" % (n + 1), "CrossFade", 0.1)
    for sid, mt in move_ids:
        cond = status(MOVE) + (",<int><MoveType><=><%d>" % mt if mt is not None else "")
        g.go(idle_id, sid, cond, "CrossFade", fade)
        g.go(sid, idle_id, status(IDLE), "CrossFade", fade)
    for sid, at in attack_ids:
        cond = status(ATTACK) + (",<int><AttackType><=><%d>" % at if at is not None else "")
        g.go(idle_id, sid, cond, "CrossFade", 0.2)
        for mid, _ in move_ids:
            g.go(mid, sid, cond, "CrossFade", 0.2)
        g.exit_to(sid, idle_id)
    # Hit reactions a skill calls for with no body part (a boss's stagger is a fire hit on no part).
    for st, clip, part, skill in skill_hits:
        sid = g.state(st, hit(clip, part, biped), "BeHit")
        g.go(-1, sid, status(BEHIT) + ",<int><ActionPart><=><0>,<int><ActionSkill><=><%d>" % skill, "CrossFade", 0.1)
        hit_ids.append(sid)
    for sid in hit_ids:
        g.exit_to(sid, idle_id)
    for st, maker, cell, enter in extras:
        sid = g.state(st, maker(biped), cell)
        if enter is not None:
            g.go(idle_id if enter != CHANGE else -1, sid, status(enter), "CrossFade", 0.2)
        if cell not in ("ChangeState",):
            g.exit_to(sid, idle_id)
    return g


# ---- the kinds with one layer of their own (crawler, shield bearer, dog, boomer, toad) ------------------------
# Their managers know a hit or death state only by its layer and one of the part or cause endings, so every part
# and cause a request can carry needs a state with such a name: a hit the graph never plays would leave the
# zombie locked in it, and a name the manager does not know would never release the lock.

# (ending, ActionSkill value, clip body part) of the causes; the burning three only on 17-ending layers.
KIND_CAUSES = [("Fire", 1, "Body"), ("Ice", 2, "Body"), ("Lightning", 3, "Head")]
KIND_BURNING = [("OnFire1", 7, "ArmLeft"), ("OnFire2", 8, "ArmRight"), ("OnFire3", 9, "Body")]


def kind_graph(name, group, hit_group, dead_group, burning, biped=True, plan=None, head_pitch=0.0, move=None,
               attacks=None, hit_extra=(), changes=(), extras=(), fade=0.3):
    """attacks: (state, clip, AttackType or None, arm, high); hit_extra: (state, clip, part, ActionPart);
    changes: (state, clip maker, type cell, condition from any state, state it plays on to or None);
    extras: (state, clip maker, type cell) entered only by the kind itself, back to idle when played."""
    g = Graph(name, biped, plan or ("biped" if biped else "dog"), head_pitch)
    b = biped
    idle_id = g.state("%s.Idle" % group, idle("Idle", b), "None")
    st, clip, speed, length, swing, lean, arms = move or ("%s.Move" % group, "Walk1", 0.8, 1.4, 22, 10, 70)
    move_id = g.state(st, walk(clip, length, swing, lean, arms, b), "Move|%s" % speed)
    attack_ids = [(g.state(st, attack(clip, arm, high, b), "Attack|0.5"), at)
                  for st, clip, at, arm, high in (attacks or [("%s.Attack" % group, "AttackHead", None, "Head", False)])]
    causes = KIND_CAUSES + (KIND_BURNING if burning else [])
    # A cause decides before the part (a burning zombie plays its burning); an unknown part or cause falls back
    # to the upper body or the fire, so no request is left without a state.
    hits = [("%s.%s" % (hit_group, e), hit("Hit%s" % e, part, b), "<int><ActionSkill><=><%d>" % v)
            for e, v, part in causes]
    hits += [(st, hit(clip, part, b), "<int><ActionPart><=><%d>" % num) for st, clip, part, num in hit_extra]
    hits += [("%s.%s" % (hit_group, e), hit("Hit%s" % e, part, b), "<int><ActionPart><=><%d>" % v)
             for e, v, part in PART_ENDINGS]
    hits += [("%s.BodyUpper" % hit_group, None, "<int><ActionPart><!><0>"),
             ("%s.Fire" % hit_group, None, "<int><ActionSkill><!><0>")]
    deaths = [("%s.%s" % (dead_group, e), death("Dead%s" % e, 90 if v % 2 else -85, 15 * v, b),
               "<int><ActionSkill><=><%d>" % v) for e, v, _ in causes]
    deaths += [("%s.%s" % (dead_group, e), death("Dead%s" % e, 90 if v % 2 else -90, 10 * v, b),
                "<int><ActionPart><=><%d>" % v) for e, v, _ in PART_ENDINGS]
    deaths += [("%s.BodyUpper" % dead_group, None, "<int><ActionPart><!><0>"),
               ("%s.Fire" % dead_group, None, "<int><ActionSkill><!><0>")]
    ids = {}

    def state_of(st, made, cell):
        if st not in ids:
            ids[st] = g.state(st, made, cell)
        return ids[st]

    dead_rows = [(state_of(st, made, "Dead"), cond) for st, made, cond in deaths]
    hit_rows = [(state_of(st, made, "BeHit"), cond) for st, made, cond in hits]
    change_rows = [(state_of(st, maker(b), cell), cond, then) for st, maker, cell, cond, then in changes]
    extra_ids = [state_of(st, maker(b), cell) for st, maker, cell in extras]
    for sid, cond in dead_rows:
        g.go(-1, sid, status(DEAD) + "," + cond, "CrossFade", 0.15)
    for sid, cond, _ in change_rows:
        if cond is not None:  # None: entered only by playing on from another change state
            g.go(-1, sid, status(CHANGE) + "," + cond, "CrossFade", 0.15)
    for sid, cond in hit_rows:
        g.go(-1, sid, status(BEHIT) + "," + cond, "CrossFade", 0.1)
    for sid, _, then in change_rows:
        if then is not None:
            g.exit_to(sid, ids[then])
    g.go(idle_id, move_id, status(MOVE), "CrossFade", fade)
    g.go(move_id, idle_id, status(IDLE), "CrossFade", fade)
    for sid, at in attack_ids:
        cond = status(ATTACK) + (",<int><AttackType><=><%d>" % at if at is not None else "")
        g.go(idle_id, sid, cond, "CrossFade", 0.2)
        g.go(move_id, sid, cond, "CrossFade", 0.2)
        g.exit_to(sid, idle_id)
    for sid in sorted({sid for sid, _ in hit_rows}) + extra_ids:
        g.exit_to(sid, idle_id)
    return g


# ---- the poison thrower -----------------------------------------------------------------------------------
# One state per action, walker-style names: a throw plays as "Attack", whose clip reports "AttackDone" twice (the
# flask taken into the left hand, then let go); every death plays "Dead". Skill hits go by "ActionSkill", the
# others by the part's number (1 + its bit), both halves of a limb to the limb's reaction.

def poison_throw(name, biped=True):
    """Reaches down behind the hip for a flask with the left hand, swings it up over the shoulder and lobs it."""
    L = 1.6
    c = Clip(name, L, "Once", biped)
    c.rot("Body", [(0, 5, 0, 0), (0.4, 10, -25, 0), (0.85, -18, 15, 0), (1.05, 22, -5, 0), (L, 5, 0, 0)])
    if biped:
        c.rot("Body/ArmLeft", [(0, -15, 0, 8), (0.4, 35, 0, 20), (0.85, -190, 0, 10), (1.05, -70, 0, 8),
                               (L, -15, 0, 8)])
        c.rot("Body/ArmLeft/ForearmLeft", [(0, -25, 0, 0), (0.4, -60, 0, 0), (0.85, -40, 0, 0), (1.05, -5, 0, 0),
                                           (L, -25, 0, 0)])
    return c


def scientist_graph():
    g = Graph("Scientist")
    idle_id = g.state("Normal.Idle", idle("Idle"), "None")
    dead_id = g.state("Dead", death("DeadHead1", -90, 0), "Dead")
    g.go(-1, dead_id, status(DEAD), "CrossFade", 0.15)
    for st, clip, skill in (("BeHit.Fire", "HitFire", 1), ("BeHit.Ice", "HitIce", 2),
                            ("BeHit.Lightning", "HitLightning", 3), ("BeHit.OnFire1", "HitOnFire1", 7)):
        sid = g.state(st, hit(clip, "Body"), "BeHit")
        g.go(-1, sid, status(BEHIT) + ",<int><ActionSkill><=><%d>" % skill, "CrossFade", 0.1)
        g.exit_to(sid, idle_id)
    for st, clip, bone, numbers in (("BeHit.Head", "HitHead", "Head", [1]),
                                    ("BeHit.Body", "HitBodyUpper", "Body", [2, 3]),
                                    ("BeHit.LeftArm", "HitLeftArm", "ArmLeft", [4, 5]),
                                    ("BeHit.RightArm", "HitRightArm", "ArmRight", [6, 7]),
                                    ("BeHit.LeftLeg", "HitLeftLeg", "LegLeft", [8, 9]),
                                    ("BeHit.RightLeg", "HitRightLeg", "LegRight", [10, 11])):
        sid = g.state(st, hit(clip, bone), "BeHit")
        for n in numbers:
            g.go(-1, sid, status(BEHIT) + ",<int><ActionPart><=><%d>" % n, "CrossFade", 0.1)
        g.exit_to(sid, idle_id)
    move_ids = []
    for st, clip, mt, speed, length, swing, lean, arms in (("Move.MoveWalk1", "Walk1", 1, 0.8, 1.4, 22, 10, 70),
                                                          ("Move.MoveWalkFast1", "WalkFast1", 4, 1.5, 0.9, 32, 15, 75),
                                                          ("Move.MoveRun1", "Run1", 7, 3.0, 0.6, 45, 25, 80)):
        sid = g.state(st, walk(clip, length, swing, lean, arms), "Move|%s" % speed)
        g.go(idle_id, sid, status(MOVE) + ",<int><MoveType><=><%d>" % mt, "CrossFade", 0.3)
        g.go(sid, idle_id, status(IDLE), "CrossFade", 0.3)
        move_ids.append(sid)
    attack_id = g.state("Attack", poison_throw("ThrowPoison"), "Attack|0.25|0.6")
    for src in [idle_id] + move_ids:
        g.go(src, attack_id, status(ATTACK), "CrossFade", 0.2)
    g.exit_to(attack_id, idle_id)
    return g


def kind_graphs():
    crawl_move = ("Crawl.Move", "Crawl1", 0.5, 1.6, 15, 80, 90)
    return [
        # The crawler attacks with the left hand low (1) or high (2), as its zombie draws them.
        kind_graph("Crawl", "Crawl", "BeHitCrawl", "DeadCrawl", True, head_pitch=CRAWL_HEAD, move=crawl_move,
                   attacks=[("CrawlAttack.LeftHand", "AttackLeftDown", 1, "Left", False),
                            ("CrawlAttack.RightHand", "AttackRightDown", 2, "Right", False)]),
        # An exploding shield hit drops the shield and hands the zombie to the walker (NextState 1); an exploding
        # leg hit drops it to the floor and hands it to the crawler (NextState 2).
        kind_graph("BringShield", "BringShield", "BeHitBS", "DeadBS", True,
                   move=("BringShield.Move", "WalkShield", 0.8, 1.4, 22, 10, 20),
                   attacks=[("BringShield.Attack", "AttackShield", None, "Right", False)],
                   hit_extra=[("BeHitBS.Shield", "HitShield", "ArmRight", 12)],
                   changes=[("BringShield.NormalIde", lambda b: hit("DropShield", "ArmRight", b), "None",
                             "<int><NextState><=><1>", None),
                            ("BringShield.BeforeCrawl", lambda b: change_state("ChangeState", b), "ChangeState",
                             "<int><NextState><=><2>", "BringShield.CrawlIde"),
                            ("BringShield.CrawlIde", lambda b: crawl("CrawlIdle", 1.6, b), "None",
                             None, None)]),
        kind_graph("Dog", "Dog", "BeHitDog", "DeadDog", False, biped=False,
                   move=("Dog.Move", "Run1", 3.0, 0.5, 40, 5, 0),
                   attacks=[("Dog.Attack", "AttackHead", None, "Head", False)]),
        kind_graph("Boomer", "Boomer", "BeHitBoomer", "DeadBoomer", False,
                   attacks=[("Boomer.Attack", "AttackHead", None, "Head", False)]),
        kind_graph("Toad", "Toad", "BeHitToad", "DeadToad", False, fade=0.0,
                   attacks=[("Toad.Attack", "AttackHead", None, "Head", False)],
                   extras=[("Toad.Stand", lambda b: idle("Stand", b), "None"),
                           ("Toad.ToEarth", lambda b: change_state("ToEarth", b), "None")]),
    ]


# ---- the flying head -------------------------------------------------------------------------------------
# Its clips key the skull's root ("Root", at the base of the skull) by position and turn, and swing the trailing
# spine ("Legs", "Legs/Tail1".."Legs/Tail3"), the neck muscles ("Body/ArmLeft", "Body/ArmRight") and the jaw about
# the template's rest turns, so a clip that stops leaves the head as it was built.

def _rest(name, dx=0.0, dy=0.0, dz=0.0):
    x, y, z = FLY_REST.get(name, (0, 0, 0))
    return (x + dx, y + dy, z + dz)


def _wave(clip, length, steps, amp, lag, base=0.0, side=0.0):
    """The spine undulates as a wave running down it (each bone a little later), and sways sideways."""
    for i, bone in enumerate(("Legs", "Legs/Tail1", "Legs/Tail2", "Legs/Tail3")):
        a, ph = amp * (1 + 0.35 * i), lag * i
        clip.rot(bone, cycle(length, steps, lambda p, a=a, ph=ph, b=bone, i=i: _rest(
            b, base * (i == 0) + a * math.sin(2 * math.pi * p - ph), side * (1 + i) * math.sin(2 * math.pi * p - ph))))


def _muscles(clip, length, steps, amp, back=0.0):
    for bone, ph in (("Body/ArmLeft", 0.0), ("Body/ArmRight", 1.3)):
        clip.rot(bone, cycle(length, steps, lambda p, b=bone, ph=ph: _rest(b, back + amp * math.sin(2 * math.pi * p - ph))))


def fly_hover(name, length, bob, amp, pitch, tail_base, side):
    """Hovering (Idle) or flying ahead (Fly1): the skull bobs on the air, nose down as it speeds, the spine
    lashing behind it like a tail, the jaw working."""
    c = Clip(name, length, "Loop", False)
    c.pos("Root", cycle(length, 8, lambda p: (0, FLY_HOVER + bob * math.sin(2 * math.pi * p), 0)))
    c.rot("Root", cycle(length, 8, lambda p: (pitch + 3 * math.sin(2 * math.pi * p + 1.0), 6 * math.sin(2 * math.pi * p),
                                              4 * math.sin(2 * math.pi * p))))
    c.rot("Head/Jaw", cycle(length, 8, lambda p: _rest("Head/Jaw", 8 * math.sin(4 * math.pi * p))))
    _wave(c, length, 8, amp, 0.9, tail_base, side)
    _muscles(c, length, 8, amp * 1.5, tail_base * 0.8)
    return c


def fly_bite():
    """It draws back with its jaw gaping, lunges half a metre at the player and snaps shut on the bite (at half the
    clip), then floats back."""
    L = 1.0
    c = Clip("AttackBite", L, "Once", False)
    y = FLY_HOVER
    c.pos("Root", [(0, 0, y, 0), (0.35, 0, y + 0.06, -0.18), (0.5, 0, y - 0.04, 0.45), (0.6, 0, y - 0.05, 0.42),
                   (L, 0, y, 0)])
    c.rot("Root", [(0, 0, 0, 0), (0.35, -22, 0, 0), (0.5, 18, 0, 0), (0.6, 22, 0, 0), (L, 0, 0, 0)])
    c.rot("Head/Jaw", [(0,) + _rest("Head/Jaw"), (0.35,) + _rest("Head/Jaw", 30), (0.48,) + _rest("Head/Jaw", 32),
                       (0.53,) + _rest("Head/Jaw", -28), (0.7,) + _rest("Head/Jaw", -28), (L,) + _rest("Head/Jaw")])
    c.rot("Legs", [(0,) + _rest("Legs"), (0.35,) + _rest("Legs", -30), (0.5,) + _rest("Legs", 15), (L,) + _rest("Legs")])
    c.rot("Legs/Tail1", [(0,) + _rest("Legs/Tail1"), (0.35,) + _rest("Legs/Tail1", -20), (0.55,) + _rest("Legs/Tail1", 10),
                         (L,) + _rest("Legs/Tail1")])
    for bone in ("Body/ArmLeft", "Body/ArmRight"):
        c.rot(bone, [(0,) + _rest(bone), (0.35,) + _rest(bone, -25), (0.5,) + _rest(bone, 40), (L,) + _rest(bone)])
    return c


def fly_hit():
    """A shot knocks the skull back and spins it a little; the spine whips after it."""
    L = 0.6
    c = Clip("HitHead", L, "Once", False)
    y = FLY_HOVER
    c.pos("Root", [(0, 0, y, 0), (0.1, 0, y + 0.04, -0.16), (0.35, 0, y + 0.01, -0.06), (L, 0, y, 0)])
    c.rot("Root", [(0, 0, 0, 0), (0.1, -35, 18, -10), (0.35, -10, 5, 0), (L, 0, 0, 0)])
    c.rot("Head/Jaw", [(0,) + _rest("Head/Jaw"), (0.1,) + _rest("Head/Jaw", 25), (L,) + _rest("Head/Jaw")])
    c.rot("Legs", [(0,) + _rest("Legs"), (0.15,) + _rest("Legs", -35), (0.4,) + _rest("Legs", 10), (L,) + _rest("Legs")])
    c.rot("Legs/Tail2", [(0,) + _rest("Legs/Tail2"), (0.2,) + _rest("Legs/Tail2", -30), (0.45,) + _rest("Legs/Tail2", 15),
                         (L,) + _rest("Legs/Tail2")])
    return c


def fly_fall():
    """Dead, the skull drops out of the air, bounces once and rolls onto its side, the spine limp on the floor."""
    L = 1.6
    c = Clip("DeadFall", L, "Once", False)
    rest = 0.16  # the skull's centre lies one skull radius above the floor once it has rolled onto its side
    c.pos("Root", [(0, 0, FLY_HOVER, 0), (0.3, 0, FLY_HOVER - 0.12, -0.05), (0.6, 0, 0.7, -0.12), (0.85, 0, rest, -0.2),
                   (1.0, 0, rest + 0.08, -0.25), (1.15, 0, rest, -0.3), (L, 0, rest, -0.32)])
    c.rot("Root", [(0, 0, 0, 0), (0.3, -25, 10, 10), (0.85, -15, 20, 60), (1.15, -10, 25, 88), (L, -10, 25, 90)])
    c.rot("Head/Jaw", [(0,) + _rest("Head/Jaw"), (0.3,) + _rest("Head/Jaw", 25), (L,) + _rest("Head/Jaw", 15)])
    for bone, end in (("Legs", 40), ("Legs/Tail1", -10), ("Legs/Tail2", -8), ("Legs/Tail3", -6)):
        c.rot(bone, [(0,) + _rest(bone), (0.3,) + _rest(bone, -40), (0.85,) + _rest(bone, 10), (L,) + _rest(bone, end)])
    for bone in ("Body/ArmLeft", "Body/ArmRight"):
        c.rot(bone, [(0,) + _rest(bone), (0.3,) + _rest(bone, -40), (L,) + _rest(bone, 40)])
    return c


def fly_graph():
    """The flying head's graph: hover, fly, bite, flinch, fall. The game's graph table gives graph 3 (`Fly`) no
    tables and no state manager binds it, so these are read only where something asks for them by path."""
    g = Graph("Fly", False, "flyhead")
    idle_id = g.state("Fly.Idle", fly_hover("Idle", 2.0, 0.04, 5, 0, 0, 2), "None")
    move_id = g.state("Fly.Move", fly_hover("Fly1", 0.8, 0.06, 6, 10, -5, 4), "Move|1.0")
    attack_id = g.state("Fly.Attack", fly_bite(), "Attack|0.5")
    hit_id = g.state("BeHitFly.Head", fly_hit(), "BeHit")
    dead_id = g.state("DeadFly.Head", fly_fall(), "Dead")
    g.go(-1, dead_id, status(DEAD) + "," + NOT_DYING, "CrossFade", 0.15)
    g.go(-1, hit_id, status(BEHIT) + ",<int><ActionPart><=><1>", "CrossFade", 0.1)
    g.go(idle_id, move_id, status(MOVE), "CrossFade", 0.3)
    g.go(move_id, idle_id, status(IDLE), "CrossFade", 0.3)
    for src in (idle_id, move_id):
        g.go(src, attack_id, status(ATTACK), "CrossFade", 0.2)
    g.exit_to(attack_id, idle_id)
    g.exit_to(hit_id, idle_id)
    return g


# ---- the troll and the butcher -----------------------------------------------------------------------------
# Their state managers name every state they follow; these graphs provide those names. The troll's hit reactions
# and deaths end in a part or a cause ("Troll.Behit.Head", "Troll.Dead.Fire"); the butcher's two staggers are
# chosen by "ActionSkill" (Butcher1 10 knocks it down, Butcher2 11 steps it back).

# (ending, part number, clip, body part the clip jerks)
TROLL_ENDINGS = [("Head", 1, "Head"), ("BodyUpper", 2, "Body"), ("BodyBelow", 3, "Body"),
                 ("LeftArmUpper", 4, "ArmLeft"), ("LeftArmBelow", 5, "ArmLeft"), ("RightArmUpper", 6, "ArmRight"),
                 ("RightArmBelow", 7, "ArmRight"), ("LeftLegUpper", 8, "LegLeft"), ("LeftLegBelow", 9, "LegLeft"),
                 ("RightLegUpper", 10, "LegRight"), ("RightLegBelow", 11, "LegRight")]
TROLL_CAUSES = [("Fire", 1, "Body"), ("Ice", 2, "Body"), ("Lightning", 3, "Head")]
MOVEBACK, POWFAIL, HOWLBACK, WAITING = 17, 18, 19, 20


def charge(name, biped=True):
    """A crouched, trembling wind-up that loops until the power hit or its failure."""
    L = 0.8
    c = Clip(name, L, "Loop", biped)
    c.rot("Body", cycle(L, 8, lambda p: (30 + 4 * math.sin(4 * math.pi * p), 0, 3 * math.sin(2 * math.pi * p))))
    c.rot("Head", cycle(L, 8, lambda p: (-20, 0, 0)))
    if biped:
        c.rot("Body/ArmLeft", cycle(L, 8, lambda p: (-90, 0, 40 + 8 * math.sin(4 * math.pi * p))))
        c.rot("Body/ArmRight", cycle(L, 8, lambda p: (-90, 0, -40 - 8 * math.sin(4 * math.pi * p))))
    return c


def troll_graph():
    g = Graph("Troll", True, "biped")
    idle_id = g.state("Troll.Idle", idle("Idle"), "None")
    causes = [(e, "<int><ActionSkill><=><%d>" % n, part) for e, n, part in TROLL_CAUSES]
    parts = [(e, "<int><ActionPart><=><%d>" % n, part) for e, n, part in TROLL_ENDINGS]
    for ending, cond, part in parts + causes:
        sid = g.state("Troll.Dead." + ending, death("Dead" + part, -90 if part != "Head" else -80, 0), "Dead")
        g.go(-1, sid, status(DEAD) + "," + cond, "CrossFade", 0.15)
    hit_ids = []
    for ending, cond, part in parts + causes:
        sid = g.state("Troll.Behit." + ending, hit("Hit" + part, part), "BeHit")
        g.go(-1, sid, status(BEHIT) + "," + cond, "CrossFade", 0.1)
        hit_ids.append(sid)
    # "Speed" is the record's speed times 10 (about 3.5): the clips play at their own pace at that value.
    move = g.state("Troll.Move", walk("Walk1", 1.6, 20, 10, 30), "Move|3.5")
    run = g.state("Troll.Run", walk("Run1", 0.8, 40, 25, 30), "Move|1.5")
    back = g.state("Troll.MoveBack", walk("WalkBack", 1.6, -20, -5, 30), "Move|1.5")
    attack_id = g.state("Troll.Attack", attack("AttackRightDown", "Right", False), "Attack|0.5")
    howl_id = g.state("Troll.Howl", howl("Howl"), "None")
    howl_back = g.state("Troll.HowlBack", howl("HowlBack"), "None")
    waiting = g.state("Troll.WaitingToAttack", idle("Waiting"), "None")
    increase = g.state("Troll.Increase", charge("Increase"), "None")
    pow_hit = g.state("Troll.PowHit", attack("PowHit", "Right", True), "PowHit|0.55")
    pow_fail = g.state("Troll.PowFail", hit("PowFail", "Body"), "None")
    g.go(idle_id, move, status(MOVE), "CrossFade", 0.3)
    # By attack type as well: entering the attack clears it, so the idle after the blow does not strike again.
    g.go(idle_id, attack_id, status(ATTACK) + ",<int><AttackType><=><1>", "CrossFade", 0.2)
    g.go(move, idle_id, status(IDLE), "CrossFade", 0.3)
    g.go(move, howl_id, status(HOWL), "CrossFade", 0.2)
    # A howl plays out before the run or the walk back it was asked to turn into.
    g.go(howl_id, run, status(RUN) + ",<ExitTime><%d>" % howl_id, "CrossFade", 0.2)
    g.go(run, waiting, status(WAITING), "CrossFade", 0.2)
    g.go(waiting, idle_id, status(IDLE), "CrossFade", 0.2)
    g.exit_to(attack_id, idle_id)
    # The troll's code never asks for the charge: a blow played out, the troll gathers itself for one idle clip
    # (its attack interval runs meanwhile) and then charges until the power hit or its failure is asked for.
    g.exit_to(idle_id, increase)
    g.go(increase, pow_hit, status(POWHIT), "CrossFade", 0.2)
    g.go(increase, pow_fail, status(POWFAIL), "CrossFade", 0.2)
    g.exit_to(pow_hit, back)
    g.exit_to(pow_fail, back)
    g.go(back, howl_back, status(HOWLBACK), "CrossFade", 0.2)
    g.go(howl_back, back, status(MOVEBACK) + ",<ExitTime><%d>" % howl_back, "CrossFade", 0.2)
    g.go(back, move, status(MOVE), "CrossFade", 0.3)
    for sid in hit_ids:
        g.exit_to(sid, idle_id)
    return g


def butcher_graph():
    g = Graph("Butcher", True, "biped")
    idle_id = g.state("Butcher.Idle", idle("Idle"), "None")
    dead = g.state("Butcher.Dead", death("DeadBodyUpper1", -90, -20), "Dead")
    # A shot kills by a part, a skill by a cause: either starts the one death.
    g.go(-1, dead, status(DEAD) + "," + NOT_DYING, "CrossFade", 0.15)
    g.go(-1, dead, status(DEAD) + ",<int><ActionSkill><!><0>", "CrossFade", 0.15)
    down = g.state("Butcher.BeHit1", hit("HitDown", "Body"), "BeHit")
    step = g.state("Butcher.BeHit2", hit("HitStepBack", "Head"), "BeHit")
    g.go(-1, down, status(BEHIT) + ",<int><ActionSkill><=><10>", "CrossFade", 0.1)
    g.go(-1, step, status(BEHIT) + ",<int><ActionSkill><=><11>", "CrossFade", 0.1)
    # Move styles by "MoveType"; "Speed" is the butcher's follow speed (4.5 at its start).
    moves = [(g.state("Butcher.Move", walk("Run1", 0.7, 40, 20, 40), "Move|4.5"), 7),
             (g.state("Butcher.MoveAttack", walk("RunAttack", 0.55, 45, 30, 70), "Move|4.5"), 10),
             (g.state("Butcher.MoveBack", walk("WalkBack", 1.4, -22, -5, 20), "Move|1.5"), 1),
             (g.state("Butcher.MoveNor", walk("Walk1", 1.4, 22, 10, 20), "Move|1.5"), 2),
             (g.state("Butcher.MoveSlow", walk("WalkSlow", 1.8, 18, 8, 20), "Move|1.5"), 3),
             (g.state("Butcher.Walk", walk("Walk2", 1.2, 25, 12, 20), "Move|1.5"), 4)]
    attacks = [(g.state("Butcher.AttackKnife1", attack("AttackKnife", "Right", False), "Attack|0.5"), 6),
               (g.state("Butcher.AttackGun1", attack("ThrowLow", "Left", True), "Attack|0.4"), 8),
               (g.state("Butcher.AttackGun2", attack("ThrowHigh", "Left", True), "Attack|0.45"), 9)]
    howl_id = g.state("Butcher.Howl", howl("Howl"), "None")
    angry = g.state("Butcher.AppearAngry", howl("AppearAngry"), "AppearAngry")
    jump = g.state("Butcher.AppearJump", appear("AppearJump", (0, 2.0, -2.0), 1.0, 2.0), "AppearJump")
    for sid, mt in moves:
        cond = status(MOVE) + ",<int><MoveType><=><%d>" % mt
        g.go(idle_id, sid, cond, "CrossFade", 0.3)
        for other, _ in moves:
            if other != sid:
                g.go(other, sid, cond, "CrossFade", 0.3)
    for sid, _ in moves:
        g.go(sid, idle_id, status(IDLE), "CrossFade", 0.3)
        g.go(sid, howl_id, status(HOWL), "CrossFade", 0.2)
    for sid, at in attacks:
        cond = status(ATTACK) + ",<int><AttackType><=><%d>" % at
        g.go(idle_id, sid, cond, "CrossFade", 0.2)
        for mid, _ in moves:
            g.go(mid, sid, cond, "CrossFade", 0.2)
        g.exit_to(sid, idle_id)
    g.go(idle_id, howl_id, status(HOWL), "CrossFade", 0.2)
    # The howl runs straight into the charge when the manager's move is taken, else it stands again.
    g.go(howl_id, moves[1][0], status(MOVE) + ",<int><MoveType><=><10>,<ExitTime><%d>" % howl_id, "CrossFade", 0.2)
    g.exit_to(howl_id, idle_id)
    for sid in (down, step, angry, jump):
        g.exit_to(sid, idle_id)
    return g


# A crawler's chest lies some 80 degrees forward; its head, hanging from it, looks up by about as much.
CRAWL_HEAD = -75.0


def graphs():
    return [
        walk_graph(),
        family_graph("CrawlCeiling", "CrawlCeiling", "BeHitCC", "DeadCC",
                     moves=[("CrawlCeiling.Move", "Crawl1", None, 0.6, 1.2, 15, 80, 90)], head_pitch=CRAWL_HEAD,
                     hits=[("BeHitCC.OnFire1", "HitBodyUpper", "Body"), ("BeHitCC.Head", "HitHead", "Head")]),
        family_graph("Boss", "Boss", "BeHitBoss", "DeadBoss",
                     attacks=[("Boss.AttackLeftHand", "AttackLeftDown", 1, "Left", False, 0.5),
                              ("Boss.AttackRightHand", "AttackRightDown", 2, "Right", False, 0.5)],
                     deaths=[("DeadBoss.Lightning", "DeadIce", "<int><ActionSkill><=><3>", -85, 0),
                             ("DeadBoss.Fire", "DeadFire", "<int><ActionSkill><=><1>", 90, 60),
                             ("DeadBoss.Ice", "DeadIce", "<int><ActionSkill><=><2>", -85, 0),
                             ("DeadBoss.Body", "DeadBodyUpper1", NOT_DYING, -90, -20)],
                     skill_hits=[("BeHitBoss.Fire", "HitBodyUpper", "Body", 1)],
                     extras=[("Boss.Throw", lambda b: throw("Throw", b), "Throw|0.5", THROW)]),
        family_graph("Desmodus", "Desmodus", "BeHitCC", "DeadCC",  # the crawler's layer names
                     moves=[("Desmodus.Move", "Fly1", None, 1.0, 0.8, 10, 20, 40)], plan="bat"),
        troll_graph(),
        butcher_graph(),
        scientist_graph(),
        fly_graph(),
    ] + kind_graphs()


def main():
    os.makedirs(CONFIG, exist_ok=True)
    with open(os.path.join(CONFIG, "Variables.txt"), "w") as f:
        f.write("name\ttype\n")
        for name, kind in VARIABLES:
            f.write("%s\t%s\n" % (name, kind))
    for g in graphs():
        g.write()


if __name__ == "__main__":
    main()
