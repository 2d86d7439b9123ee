#!/usr/bin/env python3
"""Writes the hospital battle's breakable and blocking props into assets/Scenes/Hospital.json: the fuel tank and the
liquid-nitrogen tank (under the battle's environment), two swinging windows, two lab tubes, the wall capsules
(concrete pillars whose hit shapes stop shots), a double door, a fence and a roller door (the obstacles walkers
stop at), the two stand points of the player, and the skill and move buttons of the battle screen. Every prop is
built of several primitives with the surface textures of tools/gen_textures, so a player can tell what it is.
The generator owns the objects it names and replaces them on every run (deterministic; the rest of the scene is
left as it is).  usage: tools/gen_props/gen.py [assets folder]"""
import json
import os
import sys

DYNAMIC_OBJECT, FENCE, GROUND = 10, 11, 14

OWNED = ['Environment', 'Windows', 'Tubes', 'WallCapsules', 'Obstacles', 'PositionCharaterStand']
HUD_OWNED = ['SkillFire', 'SkillIce', 'SkillLightning', 'MoveStand']


def mat(color, texture=None, scale=None, shader='Standard'):
    m = {'shader': shader, 'color': color}
    if texture:
        m['mainTexture'] = 'Textures/Surfaces/' + texture
    if scale:
        m['mainTextureScale'] = scale
    return m


def part(name, mesh, pos, scale, material, rot=None, extra=None):
    t = {'position': pos, 'scale': scale}
    if rot:
        t['rotation'] = rot
    comps = [{'type': 'MeshFilter', 'mesh': mesh}, {'type': 'MeshRenderer', 'material': material}]
    return {'name': name, 'transform': t, 'components': comps + (extra or [])}


def label(name, text, pos, size, color, rot=None):
    t = {'position': pos}
    if rot:
        t['rotation'] = rot
    return {'name': name, 'transform': t, 'components': [
        {'type': 'TextMesh', 'text': text, 'anchor': 'MiddleCenter', 'alignment': 'Center', 'characterSize': size,
         'color': color}]}


def burst(name, texture, color, count, speed, size, life, seed, gravity=1.0, shader='Particles/Alpha Blended'):
    return {'name': name, 'active': False, 'components': [
        {'type': 'ParticleSystem', 'main': {
            'duration': 1.0, 'loop': False, 'startLifetime': life, 'startSpeed': speed, 'startSize': size,
            'startRotation': [0, 360], 'startColor': color, 'simulationSpace': 'World', 'playOnAwake': True,
            'randomSeed': seed, 'gravityModifier': gravity, 'maxParticles': count * 2},
         'emission': {'rateOverTime': 0, 'bursts': [{'time': 0, 'count': count}]},
         'shape': {'shapeType': 'Sphere', 'radius': 0.4},
         'colorOverLifetime': {'enabled': True, 'color': [{'time': 0, 'color': '#FFFFFFFF'},
                                                          {'time': 1, 'color': '#FFFFFF00'}]}},
        {'type': 'ParticleSystemRenderer', 'renderMode': 'Billboard',
         'material': {'shader': shader, 'color': '#FFFFFF', 'mainTexture': 'Textures/Effects/' + texture}}]}


# ---- tanks ----

def fuel_tank(pos):
    red = mat('#B3261E', 'Metal')
    band = mat('#E8C21A', 'Metal')
    dark = mat('#3A3A3A', 'Metal')
    return {'name': 'FuelTank', 'layer': DYNAMIC_OBJECT, 'transform': {'position': pos}, 'components': [
        {'type': 'BoxCollider', 'center': [0, 0.65, 0], 'size': [1.1, 1.3, 1.1]},
        {'type': 'ControlDynamicObject', 'typeDynamicObject': 'FuelTank', 'heath': 3, 'timeScale': 0.3,
         'strDestroyEffect': 'Effects/FX Explosion Fireball Upward Small Ver 2'}], 'children': [
        part('Drum', 'Cylinder', [0, 0.62, 0], [1.0, 0.6, 1.0], red),
        part('HoopLow', 'Cylinder', [0, 0.3, 0], [1.04, 0.04, 1.04], dark),
        part('HoopHigh', 'Cylinder', [0, 0.95, 0], [1.04, 0.04, 1.04], dark),
        part('HazardBand', 'Cylinder', [0, 0.62, 0], [1.03, 0.1, 1.03], band),
        part('Lid', 'Cylinder', [0, 1.23, 0], [0.96, 0.02, 0.96], dark),
        part('Cap', 'Cylinder', [0.25, 1.27, 0.1], [0.16, 0.04, 0.16], band),
        label('Label', 'FUEL', [0, 0.8, -0.53], 0.09, [1, 0.95, 0.8, 1]),
        label('Flame', '!', [0, 0.45, -0.53], 0.12, [1, 0.85, 0.1, 1]),
    ]}


def nitrogen_tank(pos):
    body = mat('#D9E4EE', 'Metal')
    blue = mat('#2F6FB5', 'Metal')
    frost = mat('#F4FAFF', 'Concrete')
    return {'name': 'NitrogenTank', 'layer': DYNAMIC_OBJECT, 'transform': {'position': pos}, 'components': [
        {'type': 'BoxCollider', 'center': [0, 0.95, 0], 'size': [0.8, 1.9, 0.8]},
        {'type': 'ControlDynamicObject', 'typeDynamicObject': 'LiquidNitrogen', 'heath': 3, 'timeScale': 0.3}],
        'children': [
        part('Cylinder', 'Cylinder', [0, 0.8, 0], [0.7, 0.8, 0.7], body),
        part('Shoulder', 'Sphere', [0, 1.6, 0], [0.7, 0.45, 0.7], body),
        part('BlueBand', 'Cylinder', [0, 1.05, 0], [0.72, 0.12, 0.72], blue),
        part('Base', 'Cylinder', [0, 0.05, 0], [0.76, 0.05, 0.76], blue),
        part('Valve', 'Cylinder', [0, 1.86, 0], [0.14, 0.1, 0.14], blue),
        part('Wheel', 'Cylinder', [0, 1.97, 0], [0.3, 0.02, 0.3], blue),
        part('FrostCap', 'Sphere', [0, 1.75, 0], [0.45, 0.16, 0.45], frost),
        part('Gauge', 'Cylinder', [0.2, 1.85, -0.12], [0.14, 0.03, 0.14], mat('#FFFFFF', shader='Unlit/Color'),
             rot=[90, 0, 0]),
        label('Label', 'LN2', [0, 0.75, -0.37], 0.08, [0.15, 0.35, 0.8, 1]),
    ]}


def environment():
    return {'name': 'Environment', 'components': [
        {'type': 'KelEnvironment', 'itemPrefabs': []}], 'children': [
        fuel_tank([-2.6, 0, 8.5]), nitrogen_tank([3.4, 0, 9.5])]}


# ---- windows and tubes ----

def window(name, pos, seed):
    frame = mat('#E6E1D6', 'Wood')
    glass = mat('#9FD4FF80', shader='Unlit/Transparent')
    return {'name': name, 'tag': 'window', 'layer': DYNAMIC_OBJECT, 'transform': {'position': pos},
            'components': [
                {'type': 'BoxCollider', 'size': [2.0, 1.6, 0.12]},
                {'type': 'ObjWindow', 'Obj': 'Windows/%s/Pane' % name,
                 'EffectRoot': {'ref': 'Windows/%sGlass' % name, 'component': 'Transform'},
                 'moveDirection': [1, 0, 0], 'speed': 0.15, 'distance': 0.12}],
            'children': [{'name': 'Pane', 'children': [
                part('Glass', 'Cube', [0, 0, 0], [1.9, 1.5, 0.03], glass),
                part('FrameTop', 'Cube', [0, 0.78, 0], [2.0, 0.08, 0.12], frame),
                part('FrameBottom', 'Cube', [0, -0.78, 0], [2.0, 0.08, 0.12], frame),
                part('FrameLeft', 'Cube', [-0.98, 0, 0], [0.08, 1.6, 0.12], frame),
                part('FrameRight', 'Cube', [0.98, 0, 0], [0.08, 1.6, 0.12], frame),
                part('Mullion', 'Cube', [0, 0, 0], [0.05, 1.5, 0.1], frame),
                part('Transom', 'Cube', [0, 0, 0], [1.9, 0.05, 0.1], frame)]}]}


def window_glass(name, pos, seed):
    return {'name': name + 'Glass', 'transform': {'position': pos}, 'children': [
        burst('Shatter%d' % k, 'Shard', {'min': '#CFEFFF', 'max': '#FFFFFF'}, 24, [1.5, 4.0], [0.06, 0.16],
              [0.8, 1.4], seed + k) for k in range(2)]}


def tube(name, pos, seed):
    glass = mat('#BFE8E080', shader='Unlit/Transparent')
    liquid = mat('#46C43A', shader='Unlit/Color')
    steel = mat('#8C9399', 'Metal')
    return [{'name': name, 'tag': 'window', 'transform': {'position': pos}, 'components': [
        {'type': 'ObjTube', 'Obj': 'Tubes/%s/Vessel' % name,
         'EffectRoot': {'ref': 'Tubes/%sGlass' % name, 'component': 'Transform'},
         'PoisonWaterEffect': {'ref': 'Tubes/%sPoison' % name, 'component': 'Transform'},
         'ShowObj': 'Tubes/%sBroken' % name,
         'moveDirection': [0, 1, 0], 'speed': 0.05, 'distance': 0.04}], 'children': [
        {'name': 'Vessel', 'children': [
            part('Glass', 'Cylinder', [0, 1.2, 0], [0.8, 0.9, 0.8], glass),
            part('Liquid', 'Cylinder', [0, 1.0, 0], [0.7, 0.65, 0.7], liquid),
            part('Specimen', 'Sphere', [0, 1.3, 0], [0.35, 0.5, 0.3], mat('#C9A08A', 'Sheet')),
            part('Top', 'Cylinder', [0, 2.15, 0], [0.9, 0.06, 0.9], steel),
            part('Base', 'Cylinder', [0, 0.15, 0], [0.95, 0.15, 0.95], steel),
            part('Pipe', 'Cylinder', [0, 2.6, 0], [0.12, 0.4, 0.12], steel)]}]},
        {'name': name + 'Broken', 'active': False, 'transform': {'position': pos}, 'children': [
            part('Base', 'Cylinder', [0, 0.15, 0], [0.95, 0.15, 0.95], steel),
            part('Shard', 'Cube', [0.25, 0.45, 0.1], [0.05, 0.4, 0.2], glass, rot=[10, 30, 15]),
            part('Puddle', 'Cylinder', [0.3, 0.01, -0.4], [1.6, 0.005, 1.2], liquid)]},
        {'name': name + 'Glass', 'transform': {'position': pos}, 'children': [
            burst('Shatter', 'Shard', {'min': '#CFFFEF', 'max': '#FFFFFF'}, 20, [1.0, 3.0], [0.06, 0.14],
                  [0.8, 1.2], seed)]},
        {'name': name + 'Poison', 'transform': {'position': pos}, 'children': [
            burst('Spill', 'Droplet', {'min': '#2E9E25', 'max': '#7CF06A'}, 30, [0.5, 2.0], [0.08, 0.2],
                  [0.8, 1.6], seed + 7)]}]


def windows():
    placed = [('Window0', [-4.5, 2.6, 31.6]), ('Window1', [4.5, 2.6, 31.6])]
    children = []
    for k, (name, pos) in enumerate(placed):
        children.append(window(name, pos, 3100 + 10 * k))
        children.append(window_glass(name, pos, 3100 + 10 * k))
    return {'name': 'Windows', 'children': children}


def tubes():
    children = tube('Tube0', [-11.5, 0, 19], 3200) + tube('Tube1', [11.5, 0, 21], 3210)
    return {'name': 'Tubes', 'children': children}


# ---- wall capsules ----

def pillar(name, pos):
    concrete = mat('#B8B4AA', 'Concrete', [1, 3])
    node = {'transform': {'ref': 'WallCapsules/%s' % name, 'component': 'Transform'}, 'name': 'Node 0',
            'firstPt': [0, 0.2, 0], 'lastPt': [0, 5.8, 0], 'radius': 0.45}
    return {'name': name, 'transform': {'position': pos}, 'components': [
        {'type': 'FastCollider', 'colliderNodes': [node], 'isWall': True}], 'children': [
        part('Column', 'Cylinder', [0, 3, 0], [0.9, 3, 0.9], concrete),
        part('Foot', 'Cube', [0, 0.15, 0], [1.2, 0.3, 1.2], concrete),
        part('Head', 'Cube', [0, 5.85, 0], [1.2, 0.3, 1.2], concrete)]}


def wall_capsules():
    return {'name': 'WallCapsules', 'components': [{'type': 'FastColliderWallGroup'}], 'children': [
        pillar('PillarLeft', [-6.5, 0, 17]), pillar('PillarRight', [6.5, 0, 18.5])]}


# ---- obstacles ----

def door_leaf(name, x, other, open_yaw):
    wood = mat('#8A5A35', 'Wood')
    metal = mat('#C8C8C8', 'Metal')
    # The leaf's pivot is its hinge, on the doorway's outer edge; the leaf reaches to the middle.
    inward = 0.7 if x < 0 else -0.7
    return {'name': name, 'tag': 'fence', 'layer': FENCE, 'transform': {'position': [x, 0, 0]},
            'components': [
                {'type': 'BoxCollider', 'center': [inward, 1.3, 0], 'size': [1.4, 2.6, 0.1]},
                {'type': 'Rigidbody', 'isKinematic': True, 'mass': 40},
                {'type': 'TweenRotation', 'duration': 0.2, 'ignoreTimeScale': False},
                {'type': 'ObstacleDoor', 'shakeeffect': {'ref': 'Obstacles/DoubleDoor/%s' % name,
                                                         'component': 'TweenRotation'},
                 'OpenRot': [0, open_yaw, 0], 'TimeShake': 0.15, 'TimeOpen': 0.6, 'downEffect': 'Open',
                 'otherDoor': {'ref': 'Obstacles/DoubleDoor/%s' % other, 'component': 'ObstacleDoor'}}],
            'children': [
                part('Leaf', 'Cube', [inward, 1.3, 0], [1.38, 2.6, 0.08], wood),
                part('Window', 'Cube', [inward, 1.9, -0.045], [0.5, 0.6, 0.01],
                     mat('#9FD4FF', shader='Unlit/Color')),
                part('Handle', 'Cube', [inward * 1.8, 1.1, -0.08], [0.05, 0.3, 0.05], metal),
                part('KickPlate', 'Cube', [inward, 0.2, -0.045], [1.3, 0.3, 0.01], metal)]}


def double_door():
    # The leaves hinge on their outer edges, at the middle doorway behind its spawn point.
    return {'name': 'DoubleDoor', 'transform': {'position': [0, 0, 28.7]}, 'children': [
        door_leaf('DoorLeft', -1.4, 'DoorRight', -100), door_leaf('DoorRight', 1.4, 'DoorLeft', 100)]}


def fence():
    wood = mat('#9C7A4E', 'Wood', [2, 1])
    posts = [part('Post%d' % k, 'Cube', [-1.6 + 1.6 * k, 0.6, 0], [0.14, 1.2, 0.14], wood) for k in range(3)]
    planks = [part('Plank%d' % k, 'Cube', [0, 0.3 + 0.38 * k, -0.08], [3.4, 0.16, 0.04], wood) for k in range(3)]
    cross = [part('Brace', 'Cube', [0, 0.6, -0.11], [3.2, 0.1, 0.03], wood, rot=[0, 0, 18])]
    return {'name': 'Fence', 'tag': 'fence', 'layer': FENCE, 'transform': {'position': [-8, 0, 21.5]},
            'components': [
                {'type': 'BoxCollider', 'center': [0, 0.6, 0], 'size': [3.4, 1.2, 0.2]},
                {'type': 'TweenRotation', 'duration': 0.12, 'style': 'PingPong', 'ignoreTimeScale': False},
                {'type': 'ObstacleFence', 'shakeeffect': {'ref': 'Obstacles/Fence', 'component': 'TweenRotation'},
                 'TimeShake': 0.25}],
            'children': posts + planks + cross}


def roller_door():
    steel = mat('#7E8A93', 'Metal', [1, 4])
    slats = [part('Slat%d' % k, 'Cube', [0, 0.15 + 0.3 * k, -0.02 * (k % 2)], [2.8, 0.28, 0.06], steel)
             for k in range(9)]
    return {'name': 'RollerDoor', 'tag': 'fence', 'layer': FENCE, 'transform': {'position': [8, 0, 27.6]},
            'components': [
                {'type': 'BoxCollider', 'center': [0, 1.35, 0], 'size': [2.9, 2.7, 0.12]},
                {'type': 'TweenRotation', 'duration': 0.08, 'style': 'PingPong', 'ignoreTimeScale': False},
                {'type': 'TweenPosition', 'from': [8, 0, 27.6], 'to': [8, 2.6, 27.6], 'duration': 1.5,
                 'ignoreTimeScale': False},
                {'type': 'ObstacleScrollDoor',
                 'shakeeffect': {'ref': 'Obstacles/RollerDoor', 'component': 'TweenRotation'},
                 'scrollup': {'ref': 'Obstacles/RollerDoor', 'component': 'TweenPosition'}, 'TimeShake': 0.2}],
            'children': slats + [
                part('BottomBar', 'Cube', [0, 0.03, -0.04], [2.9, 0.06, 0.1], mat('#E8C21A', 'Metal')),
                part('Handle', 'Cube', [0, 0.35, -0.08], [0.4, 0.06, 0.06], mat('#2A2A2A', 'Metal'))]}


def obstacles():
    return {'name': 'Obstacles', 'children': [double_door(), fence(), roller_door()]}


# ---- stand points ----

def stand_points():
    marker = mat('#3FA7D6', shader='Unlit/Color')
    points = []
    for k, pos in enumerate([[0, 0, 0], [3.5, 0, 2.5]]):
        points.append({'name': 'Stand%d' % k, 'transform': {'position': pos}, 'children': [
            part('Marker', 'Cylinder', [0, 0.01, 0], [0.9, 0.005, 0.9], marker)]})
    return {'name': 'PositionCharaterStand', 'components': [
        {'type': 'PointStandOnScene', 'maxLine': 1, 'maxColum': 2, 'defaultLine': 0, 'defaultColum': 0,
         'arrPointStand': [{'ref': 'PositionCharaterStand/Stand%d' % k, 'component': 'Transform'}
                           for k in range(2)]}], 'children': points}


# ---- battle screen buttons ----

def hud_button(name, caption, y, color, method):
    return {'name': name, 'components': [
        {'type': 'RectTransform', 'anchorMin': [0, 0.5], 'anchorMax': [0, 0.5], 'pivot': [0, 0.5],
         'anchoredPosition': [24, y], 'sizeDelta': [130, 52]},
        {'type': 'Image', 'color': color},
        {'type': 'ClickButtonHandle', 'onDownHandle': {'calls': [{'target': 'Gameplay', 'method': method}]}}],
        'children': [{'name': 'Caption', 'components': [
            {'type': 'RectTransform', 'anchorMin': [0, 0], 'anchorMax': [1, 1], 'sizeDelta': [0, 0]},
            {'type': 'Text', 'text': caption, 'fontSize': 24, 'alignment': 'MiddleCenter',
             'raycastTarget': False}]}]}


# The column stays between the pause button in the top left corner and the reload disc in the bottom left one,
# in a window as small as 960x540: 52 px buttons 60 px apart about the middle.
def hud_buttons():
    return [hud_button('SkillFire', 'FIRE', 90, [0.85, 0.35, 0.1, 0.85], 'UseFireSpAb'),
            hud_button('SkillIce', 'ICE', 30, [0.2, 0.55, 0.9, 0.85], 'UseNovaSpAb'),
            hud_button('SkillLightning', 'BOLT', -30, [0.75, 0.7, 0.15, 0.85], 'UseLightningSpAb'),
            hud_button('MoveStand', 'MOVE', -90, [0.3, 0.7, 0.4, 0.85], 'MoveToNextStand')]


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
    path = os.path.join(assets, 'Scenes', 'Hospital.json')
    with open(path) as f:
        scene = json.load(f)
    objects = [o for o in scene['objects'] if o.get('name') not in OWNED]
    # Before the battle controller, so that the tanks and walls exist when it starts.
    at = next(i for i, o in enumerate(objects) if o.get('name') == 'Gameplay')
    objects[at:at] = [environment(), windows(), tubes(), wall_capsules(), obstacles(), stand_points()]
    hud = next(o for o in objects if o.get('name') == 'HUD')
    hud['children'] = [c for c in hud.get('children', []) if c.get('name') not in HUD_OWNED] + hud_buttons()
    # Its buttons step aside for the world's pause and result screens.
    hud['components'] = [c for c in hud['components'] if c['type'] != 'BattleScreenControls'] + [
        {'type': 'BattleScreenControls'}]
    scene['objects'] = objects
    with open(path, 'w') as f:
        json.dump(scene, f, indent=1)
        f.write('\n')


if __name__ == '__main__':
    main()
