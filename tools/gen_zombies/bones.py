"""Bone paths of the three skeletons the zombies stand on, shared by the body generator and the clip generator.

The bodies are built and the clips keyed with a few short names for the bones that move ("Body" the chest,
"Head", "Body/ArmLeft" an upper arm, "Legs/LegLeft" a thigh, ...). The skeletons themselves carry the names the
ragdoll and the hit shapes look up: the "Bip001 ..." hierarchy of the two-legged bodies and the dog (the thighs
hang below the first spine bone, the arms below the neck, the dog's front legs are its arms), the numbered
"Bone0xx" chain of the bat, and the flying head's "ZM_0003_BoneRoot" with its numbered bones. These tables turn
the short names into those paths.
"""

BIP = "Bip001"
PELVIS = BIP + "/Bip001 Pelvis"
SPINE = PELVIS + "/Bip001 Spine"
SPINE1 = SPINE + "/Bip001 Spine1"
SPINE2 = SPINE1 + "/Bip001 Spine2"
NECK = SPINE2 + "/Bip001 Neck"


def side(letter):
    """The limb paths of one side ("L" or "R") of the two-legged skeleton."""
    clav = NECK + "/Bip001 %s Clavicle" % letter
    upper = clav + "/Bip001 %s UpperArm" % letter
    fore = upper + "/Bip001 %s Forearm" % letter
    hand = fore + "/Bip001 %s Hand" % letter
    thigh = SPINE + "/Bip001 %s Thigh" % letter
    calf = thigh + "/Bip001 %s Calf" % letter
    return {"clavicle": clav, "upper": upper, "fore": fore, "hand": hand, "thigh": thigh, "calf": calf,
            "foot": calf + "/Bip001 %s Foot" % letter}


L, R = side("L"), side("R")
HEAD = NECK + "/Bip001 Head"

# The short names of the two-legged bodies.
BIPED = {
    "Body": SPINE2, "Head": HEAD, "Head/Jaw": HEAD + "/Bip001 Jaw", "Legs": PELVIS,
    "Body/ArmLeft": L["upper"], "Body/ArmRight": R["upper"],
    "Body/ArmLeft/ForearmLeft": L["fore"], "Body/ArmRight/ForearmRight": R["fore"],
    "Legs/LegLeft": L["thigh"], "Legs/LegRight": R["thigh"],
    "Legs/LegLeft/ShinLeft": L["calf"], "Legs/LegRight/ShinRight": R["calf"],
}

# The dog: a second neck bone before the head; the feet end in a horse link, a foot and a toe.
DOG_HEAD = NECK + "/Bip001 Neck1/Bip001 Head"
DOG = {
    "Body": SPINE2, "Head": DOG_HEAD, "Head/Jaw": DOG_HEAD + "/Bip001 Jaw", "Legs": PELVIS,
    "Legs/LegFrontLeft": L["upper"], "Legs/LegFrontRight": R["upper"],
    "Legs/LegBackLeft": L["thigh"], "Legs/LegBackRight": R["thigh"],
}

# The bat: a spine of three bones, the head on a chain of three, each wing a chain of six from the chest.
BAT_ROOT = "Bone001"
BAT_CHEST = BAT_ROOT + "/Bone002/Bone003/Bone004"
BAT_HEAD = BAT_CHEST + "/Bone005/Bone006/Bone007_delete"
BAT_WING_LEFT = [BAT_CHEST + "/Bone016"]
BAT_WING_RIGHT = [BAT_CHEST + "/Bone029"]
for _n in (17, 18, 19, 20, 21):
    BAT_WING_LEFT.append(BAT_WING_LEFT[-1] + "/Bone%03d" % _n)
for _n in (30, 31, 32, 33, 34):
    BAT_WING_RIGHT.append(BAT_WING_RIGHT[-1] + "/Bone%03d" % _n)
BAT = {
    "Body": BAT_CHEST, "Head": BAT_HEAD, "Head/Jaw": BAT_HEAD + "/Bone045", "Legs": BAT_ROOT,
    "Body/ArmLeft": BAT_WING_LEFT[0], "Body/ArmRight": BAT_WING_RIGHT[0],
    "Legs/LegLeft": BAT_ROOT + "/Bone008", "Legs/LegRight": BAT_ROOT + "/Bone012",
}

# The flying head: a root at the base of the skull, the neck stump ("Bone008") carrying the head on a chain of
# two, the two torn neck muscles that hang from the stump (the ragdoll's "hips", a mirrored pair), and the spine
# that trails below it ("Bone029", the ragdoll's middle spine). Its cheekbones ("Bone035" and its mirror) are the
# ragdoll's "arms": their span sizes the head's sphere. The ragdoll gives a bone a capsule only when it has one
# child, so the muscles end there and the spine forks into the vertebrae and the windpipe: no bone of this layout
# gets a capsule, the head falls as a ball on the stump's box.
FLY_ROOT = "ZM_0003_BoneRoot"
FLY_STUMP = FLY_ROOT + "/Bone008"
FLY_HEAD = FLY_STUMP + "/Bone001/Bone002"
FLY_SPINE = FLY_STUMP + "/Bone029"
FLY_TAIL = [FLY_SPINE + "/Bone030"]
for _n in (31, 32, 33):
    FLY_TAIL.append(FLY_TAIL[-1] + "/Bone%03d" % _n)
FLYHEAD = {
    "Root": FLY_ROOT, "Body": FLY_STUMP, "Head": FLY_HEAD, "Head/Jaw": FLY_HEAD + "/Bone003",
    "Head/CheekLeft": FLY_HEAD + "/Bone035", "Head/CheekRight": FLY_HEAD + "/Bone035(mirrored)",
    "Body/ArmLeft": FLY_STUMP + "/Bone017", "Body/ArmRight": FLY_STUMP + "/Bone017(mirrored)",
    "Legs": FLY_SPINE, "Legs/Tail1": FLY_TAIL[0], "Legs/Tail2": FLY_TAIL[1], "Legs/Tail3": FLY_TAIL[2],
    "Legs/Windpipe": FLY_SPINE + "/Bone036",
}

# What the clips' short names drive on each skeleton. A dog's pair of legs ("Legs/LegFront", "Legs/LegBack")
# is a diagonal pair, front left with back right, so its swing is a trot.
CLIP_BONES = {
    "biped": {k: [v] for k, v in BIPED.items()},
    "dog": dict({k: [v] for k, v in DOG.items()},
                **{"Legs/LegFront": [DOG["Legs/LegFrontLeft"], DOG["Legs/LegBackRight"]],
                   "Legs/LegBack": [DOG["Legs/LegFrontRight"], DOG["Legs/LegBackLeft"]]}),
    "bat": {k: [v] for k, v in BAT.items()},
    "flyhead": {k: [v] for k, v in FLYHEAD.items()},
}
