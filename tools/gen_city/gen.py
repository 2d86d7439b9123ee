#!/usr/bin/env python3
"""Writes the first city: its locations, the city table of the map menu, the map's surroundings and the firework.

    python3 tools/gen_city/gen.py [asset root, default assets]

Outputs (commit them):
  Prefab/Map/MapZombieGenerator_City0.json   the locations under the city's timetable object
  Scenes/Splash.json                         only the object "VRMapMenuController" is replaced, as text, so that
                                             every other object of the start-up scene keeps its bytes
  Scenes/Map.json                            the room around the table (scene 2)
  Prefab/Effect/EndGameFireWork.json         the bursts over a three-skull win

Everything is derived from the lists below with no randomness, so a rerun writes the same bytes.
Map positions are in map units (the timetable's travel distance is map distance / mapRatio 0.2); the table
shows them at TABLE_SCALE metres a unit.
"""
import json
import math
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')

# Battle scenes that have an authored level. A location whose own scene is not in this set is fought in the
# hospital (and named as a hospital wing), so nobody is ever sent into an empty scene; add a scene here once it
# is built and rerun. Note that the districts 2..5 open only through their bridge, so they stay closed until
# "Bridge" is listed.
BUILT_SCENES = {'Hospital', 'Bridge', 'Prison', 'Subway_Station', 'City_Corner', 'RailRoad', 'Slum', 'Biolab'}

# Scene type names of SceneInfo.type, and the word of each that the map's title lookup reads.
SCENE_WORD = {'Hospital': 'Hospital', 'Prison': 'Prison', 'Subway_Station': 'Subway', 'City_Corner': 'Alley',
              'Slum': 'Slum', 'Bridge': 'Bridge', 'Biolab': 'Lab', 'RailRoad': 'Harbor'}

# The map's camera holds a fixed pose (OvrRaycastSystem's map pose under the VR root's head rig): the eye at
# (0, 0.6, -0.3), looking 36 degrees down along +z, 75 degrees of vertical view. The table top lies 1.2 m under the
# eye, its far edge a third of the way up the view and its near part under the view's foot, so that the city
# fills the lower two thirds of a 16:9 picture and turns past the player.
TABLE_RADIUS = 1.7          # metres: the table top
TABLE_SCALE = 0.155         # metres on the table per map unit (the city spans 10.5 units)
TABLE_CENTRE = (0.0, -0.6, 1.2)
TABLE_HEIGHT = 0.85         # the table top over the floor
FLOOR = TABLE_CENTRE[1] - TABLE_HEIGHT
CANAL_RADIUS = 3.95         # map units: the canal around the hospital district; the bridges span it
RING_ROAD = 10.4            # map units: the boulevard along the table's edge

# ---- the locations -------------------------------------------------------------------------------------------
# (id, zone, x, z, building). `building` is the scene the place is meant for; it picks the model's silhouette.
# Zone 1 is the hospital district inside the canal; zones 2..5 are the four quarters beyond it, each entered
# over its bridge on the canal. Location 1 keeps its authored battle; 4 is the base every new player starts at.
ZONE_BUILDINGS = {
    2: ['Prison', 'City_Corner', 'Prison', 'Subway_Station', 'City_Corner', 'Prison'],
    3: ['Subway_Station', 'City_Corner', 'Slum', 'Subway_Station', 'Slum', 'City_Corner'],
    4: ['Slum', 'Biolab', 'Slum', 'City_Corner', 'Biolab', 'Slum'],
    5: ['RailRoad', 'Prison', 'RailRoad', 'Subway_Station', 'City_Corner', 'RailRoad'],
}
# Ids by zone, after the bridge: 50 and 107 are kept free (the narrator's endless-district points).
ZONE_IDS = {2: [20, 21, 22, 23, 24, 25, 26], 3: [40, 41, 42, 43, 44, 45, 51],
            4: [60, 61, 62, 63, 64, 65, 66], 5: [100, 101, 102, 103, 104, 105, 106]}
# Where the places of a quarter stand: (radius, degrees off the quarter's middle).
QUARTER_SPOTS = [(5.6, -24), (5.9, 21), (7.2, 0), (8.2, -29), (8.5, 27), (9.4, -7)]
QUARTER_ANGLE = {2: 45, 3: 135, 4: 225, 5: 315}

ZONE1 = [  # id, x, z, building
    (1, 0.0, 0.0, 'Hospital'),
    (4, -2.4, -0.3, 'Base'),
    (2, -1.9, 2.2, 'Hospital'),
    (3, 1.7, 1.9, 'Hospital'),
    (5, 2.5, -0.7, 'Hospital'),
    (6, 0.4, -2.7, 'Hospital'),
    (7, -0.2, 2.85, 'Hospital'),
    (8, 2.2, 2.6, 'Hospital'),
]
LAST_ID = 110  # the first city's last location: at the far edge of the fifth quarter
# The table's turn at map angle 0: the base faces the player, straight ahead of the camera.
START_TABLE_ANGLE = -83


def locations():
    """Every location in registration order: dicts with id, zone, x, z, building."""
    out = [dict(id=i, zone=1, x=x, z=z, building=b) for i, x, z, b in ZONE1]
    for zone in (2, 3, 4, 5):
        a = math.radians(QUARTER_ANGLE[zone])
        ids = ZONE_IDS[zone]
        out.append(dict(id=ids[0], zone=zone, x=round(CANAL_RADIUS * math.cos(a), 3),
                        z=round(CANAL_RADIUS * math.sin(a), 3), building='Bridge', angle=QUARTER_ANGLE[zone]))
        for (r, off), lid, b in zip(QUARTER_SPOTS, ids[1:], ZONE_BUILDINGS[zone]):
            t = math.radians(QUARTER_ANGLE[zone] + off)
            out.append(dict(id=lid, zone=zone, x=round(r * math.cos(t), 3), z=round(r * math.sin(t), 3), building=b))
    t = math.radians(QUARTER_ANGLE[5] + 12)
    out.append(dict(id=LAST_ID, zone=5, x=round(9.5 * math.cos(t), 3), z=round(9.5 * math.sin(t), 3),
                    building='Tower'))
    # Titles: a place fought in the hospital is a numbered hospital wing, numbered through the city in
    # registration order so that no two places share a title (location 1 keeps "Hospital_1").
    wing = 1
    for loc in out:
        scene = loc['building'] if loc['building'] in SCENE_WORD else 'Hospital'
        loc['scene'] = scene if scene in BUILT_SCENES else 'Hospital'
        if loc['id'] == 4:
            loc['levelName'] = 'Hospital_Base'
        elif loc['scene'] == 'Hospital':
            loc['levelName'] = 'Hospital_%d' % wing
            wing += 1
        else:
            loc['levelName'] = '%s_%d' % (SCENE_WORD[loc['scene']], loc['id'])
        loc['object'] = loc['levelName'] if loc['id'] != 4 else 'Hospital_Base'
    assert out[0]['levelName'] == 'Hospital_1'
    assert len({l['id'] for l in out}) == len(out) and len({l['object'] for l in out}) == len(out)
    return out


# ---- battles -----------------------------------------------------------------------------------------------
def curve(a, b):
    return [[0, a], [1, b]]


HOSPITAL_1 = {  # location 1's battle, as authored for the first hospital level (tests/battle_run.sh plays it)
    'scene': {'type': 'Hospital', 'unlockCondition': 0, 'fog': [0.01, 0.035], 'curveFog': [[0, 0], [1, 1]],
              'fogColor': [0.55, 0.6, 0.65, 1], 'duration': 1, 'attractingRadius': 1, 'orientation': 0,
              'dropItem': 0, 'seed': 7},
    'zombies': [
        {'type': 'Homeless', 'size': 100, 'fat': 100, 'health': 100, 'ammorShield': 0, 'ammorHat': 0, 'damage': 20,
         'selfSpawn': 1, 'speed': 1.0, 'speedRandom': 0.1, 'density': 8, 'densityRandom': 0, 'start': 0.0,
         'quantity': 0},
        {'type': 'Machinist', 'size': 100, 'fat': 100, 'health': 150, 'ammorShield': 0, 'ammorHat': 0,
         'damage': 25, 'selfSpawn': 2, 'speed': 0.9, 'speedRandom': 0.1, 'density': 4, 'densityRandom': 0,
         'start': 0.2, 'quantity': 0},
        {'type': 'Policeman', 'size': 100, 'fat': 100, 'health': 200, 'ammorShield': 0, 'ammorHat': 0,
         'damage': 30, 'selfSpawn': 3, 'speed': 1.1, 'speedRandom': 0.1, 'density': 3, 'densityRandom': 0,
         'start': 0.4, 'quantity': 0},
    ],
    'multiplier': {k: [[0, 1], [1, 1]] for k in ('damageCurve', 'healthCurve', 'sizeCurve', 'speedCurve',
                                                  'densityCurve')},
    'doorInfos': [
        {'type': 'Normal', 'open': True, 'gameplaySpawnPoint': 0, 'hasWayPoint': True, 'distance': 20},
        {'type': 'Normal', 'open': True, 'gameplaySpawnPoint': 1, 'hasWayPoint': True, 'distance': 22},
        {'type': 'Normal', 'open': True, 'gameplaySpawnPoint': 2, 'hasWayPoint': False, 'distance': 18},
    ],
}


def group(kind, health, damage, door, speed, density, start, hat=0):
    return {'type': kind, 'size': 100, 'fat': 100, 'health': health, 'ammorShield': 0, 'ammorHat': hat,
            'damage': damage, 'selfSpawn': door, 'speed': speed, 'speedRandom': 0.1, 'density': density,
            'densityRandom': 0, 'start': start, 'quantity': 0}


ENDLESS_SCENES = ('RailRoad', 'Biolab')


def endless_boss(loc):
    """The boss that closes an endless place's battle: the refills never run out, so the battle is won only when
    its boss dies. One Rocky through the door without a way point, half way through the first schedule."""
    boss = group('Rocky', int(400 * (1.0 + 0.25 * (loc['zone'] - 1))), 30 + 3 * loc['zone'], 3, 0.8, 1, 0.5)
    boss['quantity'] = 1
    return boss


# The map's boss locations whose battle brings a boss: location -> (model, health, damage, door).
BOSS_BATTLES = {5: ('Rocky', 1500, 30, 3)}  # door 3 has no way point: a boss takes no jumps


def boss_battle(loc):
    """A boss location: the boss comes out of its door at once, with a few of the hospital's walkers."""
    b = json.loads(json.dumps(HOSPITAL_1))
    model, health, damage, door = BOSS_BATTLES[loc['id']]
    for g in b['zombies']:
        g['density'] = max(1, g['density'] // 4)
    boss = group(model, health, damage, door, 1.0, 1, 0.0)
    boss['quantity'] = 1  # one boss a battle
    b['zombies'].insert(0, boss)
    b['scene']['seed'] = 11 + (loc['id'] * 7) % 89
    return b
# The locations whose battle ends with a boss: the troll in the prison yard, on its two routes, and the butcher
# in the street corner's arena. One of each comes a little into the battle, with the hit points a steady
# player's pistol can take from it. They come through the third door, the one without a way point: a door with
# one takes walkers only, and a boss would never be drawn. The butcher is hurt only while it stands to throw,
# some 20 units out, and its flasks fly all the while: it has fewer hit points and a lighter flask than the
# troll, which fights at arm's length.
ENDING_BOSSES = {23: ('Troll', 1500, 60, 0.35), 25: ('Butcher', 700, 40, 4.5)}


def thin_for_ending_boss(loc, zombies):
    """The battle of an ending boss is the boss's: its walkers come a quarter as thick, as at a boss location,
    so a steady player can turn to the boss whenever it can be hurt instead of holding off a full wave."""
    if loc['id'] in ENDING_BOSSES:
        for g in zombies:
            g['density'] = max(1, g['density'] // 4)
    return zombies


def boss_groups(loc):
    if loc['id'] not in ENDING_BOSSES:
        return []
    kind, health, damage, speed = ENDING_BOSSES[loc['id']]
    g = group(kind, health, damage, 3, speed, 1, 0.15)
    g['quantity'] = 1
    return [g]


# The hospital wing whose battle brings out the zombies that are no plain walkers: shield bearers, dogs, the
# exploding boomer and toad, the venom spitter and the poison thrower (tests/kinds_run.sh plays it).
KINDS_LOCATION = 2


def kinds_battle():
    """Shield bearers come through the two doors with way points (walkers only may take those); every other
    kind through the third, straight door, one group after another so that several kinds share the room."""
    def kind(kind, health, damage, door, speed, count, start, shield=0):
        # A counted group is never thinned out at its door, so the kinds that share the third door all come.
        g = group(kind, health, damage, door, speed, 8, start)
        g['ammorShield'] = shield
        g['quantity'] = count
        return g
    battle = json.loads(json.dumps(HOSPITAL_1))
    battle['scene']['seed'] = 23
    battle['scene']['duration'] = 1.5
    battle['zombies'] = [
        kind('Homeless', 100, 18, 1, 1.0, 4, 0.0, shield=150),
        kind('Dog', 70, 9, 3, 1.0, 3, 0.0),
        kind('Policeman', 200, 28, 2, 1.0, 3, 0.05, shield=300),
        kind('Boomer', 160, 30, 3, 0.9, 2, 0.1),
        kind('Venom', 180, 14, 3, 1.0, 2, 0.15),
        kind('Toad', 260, 18, 3, 1.0, 2, 0.2),
        kind('Scientist', 300, 20, 3, 0.9, 1, 0.25),
        kind('Machinist', 150, 22, 1, 0.9, 2, 0.3, shield=150),
    ]
    return battle


def battle(loc):
    """A hospital battle for a generated location: the three walker kinds the hospital's doors take, harder
    in the outer quarters. Its first group also marches on the neighbours that draw from it."""
    if loc['id'] == 1:
        return json.loads(json.dumps(HOSPITAL_1))
    if loc['id'] in BOSS_BATTLES:
        return boss_battle(loc)
    if loc['id'] == KINDS_LOCATION:
        return kinds_battle()
    z = loc['zone']
    hard = 1.0 + 0.25 * (z - 1)
    base = loc['id'] == 4
    zombies = [group('Homeless', int(100 * hard), 18 + 3 * z, 1, 1.0, 6 if base else 7 + z, 0.0)]
    # The base's machinists come in their work helmets, so the first battle shows a hat shot off a head.
    zombies.append(group('Machinist', int(150 * hard), 22 + 3 * z, 2, 0.9, 3 if base else 3 + z // 2, 0.25,
                         hat=40 if base else 0))
    if not base:
        zombies.append(group('Policeman', int(200 * hard), 28 + 3 * z, 3, 1.1, 2 + z // 2, 0.45))
    if loc['scene'] in ENDLESS_SCENES:
        zombies.append(endless_boss(loc))
    zombies = thin_for_ending_boss(loc, zombies) + boss_groups(loc)
    doors = json.loads(json.dumps(HOSPITAL_1['doorInfos']))
    return {
        'scene': {'type': loc['scene'], 'unlockCondition': 0, 'fog': [0.01, 0.03 + 0.005 * z],
                  'curveFog': [[0, 0], [1, 1]], 'fogColor': [0.55, 0.6, 0.65, 1],
                  'duration': 1 if base else round(1.0 + 0.25 * z, 2), 'attractingRadius': 14,
                  'orientation': (loc['id'] * 47) % 360, 'dropItem': 0, 'seed': 11 + (loc['id'] * 7) % 89},
        'zombies': zombies,
        'multiplier': {'damageCurve': curve(1, 1), 'healthCurve': curve(1, round(1 + 0.05 * z, 2)),
                       'sizeCurve': curve(1, 1), 'speedCurve': curve(1, 1),
                       'densityCurve': curve(1, round(1 + 0.1 * z, 2))},
        'doorInfos': doors,
    }


def city_template(locs):
    children = []
    for loc in locs:
        comp = {'type': 'MapZombieLocation', 'id': loc['id'], 'zoneId': loc['zone'], 'levelName': loc['levelName']}
        comp.update(battle(loc))
        children.append({'name': loc['object'], 'transform': {'position': [loc['x'], 0, loc['z']]},
                         'components': [comp]})
    return {
        'name': 'MapZombieGenerator',
        'components': [{
            'type': 'MapZombieGenerator',
            'levelCount': 110,
            'levels': [{'ref': 'MapZombieGenerator/' + l['object'], 'component': 'MapZombieLocation'}
                       for l in locs],
        }],
        'children': children,
    }


# ---- scene-file helpers ------------------------------------------------------------------------------------
def mat(color, shader='Standard', tex=None, tiles=None):
    m = {'shader': shader, 'color': color}
    if tex:  # one of tools/gen_textures' surfaces, tinted by the colour
        m['mainTexture'] = 'Textures/Surfaces/' + tex
        if tiles:
            m['mainTextureScale'] = list(tiles)
    return m


def box(name, pos, size, color, shader='Standard', mesh='Cube', rot=None, extra=(), tex=None, tiles=None):
    o = {'name': name, 'transform': {'position': r3(pos), 'scale': r3(size)},
         'components': [{'type': 'MeshFilter', 'mesh': mesh},
                        {'type': 'MeshRenderer', 'material': mat(color, shader, tex, tiles)}]}
    if rot:
        o['transform']['rotation'] = r3(rot)
    o['components'] += list(extra)
    return o


def r3(v):
    return [round(float(c), 4) + 0.0 for c in v]


def ref(path, component=None):
    return {'ref': path, 'component': component} if component else {'ref': path}


def rect(anchor, pivot, pos, size):
    return {'type': 'RectTransform', 'anchorMin': list(anchor), 'anchorMax': list(anchor), 'pivot': list(pivot),
            'anchoredPosition': list(pos), 'sizeDelta': list(size)}


def fill_rect():
    return {'type': 'RectTransform', 'anchorMin': [0, 0], 'anchorMax': [1, 1], 'sizeDelta': [0, 0]}


def label(name, text, size, color='#FFFFFF', r=None, active=True):
    o = {'name': name, 'components': [r or fill_rect(),
                                      {'type': 'Text', 'text': text, 'fontSize': size, 'alignment': 'MiddleCenter',
                                       'color': color, 'raycastTarget': False}]}
    if not active:
        o['active'] = False
    return o


# ---- the location models -----------------------------------------------------------------------------------
# A model is its body (the root: a cube whose colour the map sets by the battle state) and fixed-colour parts.
# Parts are given in metres around the body's foot; they are written in the body's scaled space.
MODEL_SCALE = 1.2     # the parts below are drawn for a table of 0.13 m a map unit; ours is a little larger
BODY = '#7E8794'       # what a body shows before the map colours it: the locked look most places start in
RED = '#D8282A'
WHITE = '#ECEEF0'
DARK = '#2B2F36'
ROOF = '#4A5260'


def building(kind, lid):
    """(body size, parts): parts are (name, centre, size, colour[, mesh[, shader]]) in metres, y from the foot."""
    v = (lid * 37) % 3  # a little variety between places of one kind
    if kind == 'Hospital':
        w, h, d = [(0.2, 0.15, 0.13), (0.13, 0.24, 0.13), (0.24, 0.11, 0.15)][v]
        return (w, h, d), [
            ('Roof', (0, h + 0.005, 0), (w * 0.96, 0.01, d * 0.96), WHITE),
            ('CrossA', (0, h + 0.014, 0), (0.085, 0.008, 0.026), RED),
            ('CrossB', (0, h + 0.014, 0), (0.026, 0.008, 0.085), RED),
            ('CrossFront', (0, h * 0.7, -d / 2 - 0.003), (0.05, 0.016, 0.004), RED),
            ('CrossFront2', (0, h * 0.7, -d / 2 - 0.003), (0.016, 0.05, 0.004), RED),
            ('Windows', (0, h * 0.4, -d / 2 - 0.002), (w * 0.85, 0.02, 0.003), '#31465E'),
            ('Door', (0, 0.02, -d / 2 - 0.002), (0.04, 0.04, 0.004), DARK),
        ]
    if kind == 'Base':
        w, h, d = 0.19, 0.17, 0.16
        parts = [('Roof', (0, h + 0.006, 0), (w, 0.012, d), WHITE),
                 ('CrossA', (0, h + 0.016, 0), (0.11, 0.01, 0.034), RED),
                 ('CrossB', (0, h + 0.016, 0), (0.034, 0.01, 0.11), RED),
                 ('CrossFront', (0, h * 0.62, -d / 2 - 0.003), (0.07, 0.022, 0.004), RED),
                 ('CrossFront2', (0, h * 0.62, -d / 2 - 0.003), (0.022, 0.07, 0.004), RED)]
        # The walled yard: sandbag walls with a gate at the front, corner posts and a flag.
        s = 0.17
        for n, c, sz in [('WallBack', (0, 0.025, s), (2 * s, 0.05, 0.025)),
                         ('WallLeft', (-s, 0.025, 0), (0.025, 0.05, 2 * s)),
                         ('WallRight', (s, 0.025, 0), (0.025, 0.05, 2 * s)),
                         ('WallFrontL', (-s * 0.6, 0.025, -s), (s * 0.8, 0.05, 0.025)),
                         ('WallFrontR', (s * 0.6, 0.025, -s), (s * 0.8, 0.05, 0.025))]:
            parts.append((n, c, sz, '#B89B62'))
        for i, (x, z) in enumerate([(-s, -s), (s, -s), (-s, s), (s, s)]):
            parts.append(('Post%d' % i, (x, 0.05, z), (0.04, 0.1, 0.04), '#6B5B3A'))
        parts += [('FlagPole', (s, 0.2, s), (0.008, 0.4, 0.008), '#CFCFCF'),
                  ('Flag', (s + 0.04, 0.36, s), (0.08, 0.05, 0.004), '#3FD35A'),
                  ('Beacon', (0, 0.45, 0), (0.035, 0.55, 0.035), '#5CFF7AB0', 'Cylinder', 'Particles/Additive'),
                  ('BeaconRing', (0, 0.003, 0), (0.5, 0.004, 0.5), '#5CFF7A60', 'Cylinder', 'Particles/Additive')]
        return (w, h, d), parts
    if kind == 'Prison':
        # A cell block (the body) inside a high grey wall with a watchtower on each corner: barred windows in
        # rows, a lamp on each tower's cabin, wire along the wall top and a dark gate in the front wall.
        w, h, d = 0.13, 0.1, 0.09
        W, D, wall = 0.27, 0.23, 0.055  # the outer wall's span and height
        wc, wire = '#9A988F', '#D9DCE0'
        parts = [('Roof', (0, h + 0.004, 0), (w * 1.04, 0.008, d * 1.06), '#5B5E63'),
                 ('Yard', (0, 0.002, 0), (W * 0.96, 0.004, D * 0.96), '#6F6A5E')]
        for n, c, sz in [('WallBack', (0, wall / 2, D / 2), (W, wall, 0.014)),
                         ('WallLeft', (-W / 2, wall / 2, 0), (0.014, wall, D)),
                         ('WallRight', (W / 2, wall / 2, 0), (0.014, wall, D)),
                         ('WallFrontL', (-W * 0.31, wall / 2, -D / 2), (W * 0.38, wall, 0.014)),
                         ('WallFrontR', (W * 0.31, wall / 2, -D / 2), (W * 0.38, wall, 0.014))]:
            parts.append((n, c, sz, wc))
            parts.append((n + 'Wire', (c[0], wall + 0.004, c[2]), (sz[0] * 1.01, 0.006, sz[2] * 1.01), wire))
        parts.append(('Gate', (0, wall * 0.4, -D / 2), (W * 0.24, wall * 0.8, 0.01), '#2E3338'))
        parts.append(('GateBar', (0, wall * 0.85, -D / 2), (W * 0.26, 0.008, 0.016), '#B5322A'))
        for i, (x, z) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
            px, pz = x * W / 2, z * D / 2
            parts.append(('Tower%d' % i, (px, 0.06, pz), (0.026, 0.12, 0.026), '#7F7C73'))
            parts.append(('Cabin%d' % i, (px, 0.128, pz), (0.044, 0.024, 0.044), '#3F4A55'))
            parts.append(('Cap%d' % i, (px, 0.145, pz), (0.052, 0.008, 0.052), '#2A2724'))
            parts.append(('Lamp%d' % i, (px, 0.128, pz - 0.023), (0.018, 0.01, 0.004), '#FFE07A', 'Cube', 'Unlit/Color'))
        # Three rows of barred windows along the block's front.
        for r in range(3):
            y = h * (0.25 + 0.27 * r)
            parts.append(('Windows%d' % r, (0, y, -d / 2 - 0.002), (w * 0.86, 0.014, 0.003), '#1E2227'))
            for b in range(7):
                x = -w * 0.4 + b * w * 0.8 / 6
                parts.append(('Bar%d_%d' % (r, b), (x, y, -d / 2 - 0.004), (0.003, 0.016, 0.003), '#C8CCD0'))
        return (w, h, d), parts
    if kind == 'Subway_Station':
        # A stair going down under the street, railed on three sides, with the blue "M" sign on its post and a
        # green entrance canopy; the body is the low ticket hall behind it.
        w, h, d = 0.12, 0.035, 0.08
        steel, sw, sd = '#C9CDD2', 0.07, 0.1  # the stair well's width and length, in front of the hall
        z0 = -d / 2 - sd / 2
        parts = [('Roof', (0, h + 0.004, 0), (w * 1.04, 0.008, d * 1.04), '#2F7D4A'),
                 ('Well', (0, 0.001, z0), (sw, 0.003, sd), '#0C0E12')]
        for i in range(5):  # the steps, dark and lighter edges, sinking from the street to the hall's door
            z = z0 - sd / 2 + (i + 0.5) * sd / 5
            parts.append(('Step%d' % i, (0, 0.003, z), (sw * 0.9, 0.003, sd / 5 * 0.45), '#5A5F66'))
        for side in (-1, 1):
            parts.append(('Rail%s' % 'LR'[side > 0], (side * sw / 2, 0.022, z0), (0.005, 0.005, sd), steel))
            for k, z in enumerate((z0 - sd / 2, z0, z0 + sd / 2)):
                parts.append(('Post%s%d' % ('LR'[side > 0], k), (side * sw / 2, 0.011, z), (0.004, 0.022, 0.004), steel))
        parts.append(('RailFront', (0, 0.022, z0 - sd / 2), (sw, 0.005, 0.005), steel))
        parts.append(('Door', (0, h * 0.45, -d / 2 - 0.002), (sw * 0.8, h * 0.8, 0.004), '#F3E7A8', 'Cube', 'Unlit/Color'))
        # The sign: a blue square on a post with a white M of four strokes on both faces.
        sx, sz, sy = sw / 2 + 0.03, z0 - sd / 2, 0.16
        parts.append(('SignPole', (sx, sy / 2, sz), (0.007, sy, 0.007), steel))
        parts.append(('Sign', (sx, sy + 0.02, sz), (0.05, 0.05, 0.008), '#2563D9', 'Cube', 'Unlit/Color'))
        for face in (-1, 1):
            fz = sz + face * 0.0045
            for n, dx, sy2, hh in [('L', -0.015, 0, 0.034), ('R', 0.015, 0, 0.034),
                                   ('A', -0.006, 0.006, 0.018), ('B', 0.006, 0.006, 0.018)]:
                parts.append(('Sign%s%d' % (n, face > 0), (sx + dx, sy + 0.02 + sy2, fz), (0.006, hh, 0.002),
                              '#FFFFFF', 'Cube', 'Unlit/Color'))
        return (w, h, d), parts
    if kind == 'Bridge':
        # Spans the canal along its local z: the model is turned to run from the district out to the quarter.
        w, h, d = 0.09, 0.03, 0.5
        parts = [('RailL', (-w / 2, h + 0.012, 0), (0.008, 0.02, d), '#C9C2B0'),
                 ('RailR', (w / 2, h + 0.012, 0), (0.008, 0.02, d), '#C9C2B0')]
        for i, z in enumerate((-0.14, 0.14)):
            parts.append(('PylonL%d' % i, (-w / 2 - 0.01, 0.11, z), (0.02, 0.22, 0.02), '#8E3B2E'))
            parts.append(('PylonR%d' % i, (w / 2 + 0.01, 0.11, z), (0.02, 0.22, 0.02), '#8E3B2E'))
            parts.append(('Beam%d' % i, (0, 0.215, z), (w + 0.04, 0.02, 0.02), '#8E3B2E'))
        parts.append(('PierA', (0, -0.01, -0.1), (0.05, 0.04, 0.04), '#6F6A60'))
        parts.append(('PierB', (0, -0.01, 0.1), (0.05, 0.04, 0.04), '#6F6A60'))
        return (w, h, d), parts
    if kind == 'City_Corner':
        w, h, d = 0.08, [0.26, 0.21, 0.3][v], 0.08
        return (w, h, d), [
            ('Tall2', (0.085, 0.09, 0.01), (0.07, 0.18, 0.08), '#9A5B45'),
            ('Tall3', (0.02, 0.065, 0.09), (0.1, 0.13, 0.07), '#7A4C3F'),
            ('Roof', (0, h + 0.004, 0), (w, 0.008, d), ROOF),
            ('Windows', (0, h * 0.6, -d / 2 - 0.002), (w * 0.7, h * 0.5, 0.003), '#E2C46A'),
            ('Dumpster', (-0.07, 0.015, -0.06), (0.04, 0.03, 0.025), '#3C6B3C'),
        ]
    if kind == 'Slum':
        return slum()
    if kind == 'Biolab':
        w, h, d = 0.2, 0.09, 0.14
        return (w, h, d), [
            ('Dome', (0.03, h, 0), (0.11, 0.09, 0.11), '#DDE3E8', 'Sphere'),
            ('Glow', (0, h * 0.5, -d / 2 - 0.002), (w * 0.8, 0.018, 0.003), '#6CFF8A', 'Cube', 'Unlit/Color'),
            ('Antenna', (-0.07, h + 0.06, 0.03), (0.006, 0.12, 0.006), '#B0B0B0'),
            ('Hazard', (-0.07, h + 0.005, -0.03), (0.035, 0.008, 0.035), '#E8C21A'),
        ]
    if kind == 'RailRoad':
        # The engine shed (the body) with tracks running out of it across the yard: steel rails on dark
        # sleepers, a red engine and a wagon on them, a stack of containers and the yard's crane beside.
        w, h, d = 0.16, 0.08, 0.1
        parts = [('Roof', (0, h + 0.006, 0), (w * 1.06, 0.012, d * 1.1), '#5C6F7E'),
                 ('ShedDoorA', (-0.035, h * 0.4, -d / 2 - 0.002), (0.04, h * 0.8, 0.003), '#1B1E22'),
                 ('ShedDoorB', (0.035, h * 0.4, -d / 2 - 0.002), (0.04, h * 0.8, 0.003), '#1B1E22')]
        zf, zb = -d / 2 - 0.2, -d / 2  # the tracks run from the shed's doors to the front of the yard
        for t, x in enumerate((-0.035, 0.035)):
            for side in (-1, 1):
                parts.append(('Rail%d%s' % (t, 'LR'[side > 0]), (x + side * 0.011, 0.005, (zf + zb) / 2),
                              (0.003, 0.004, zb - zf), '#D0D4D8'))
            for k in range(9):
                z = zf + (k + 0.5) * (zb - zf) / 9
                parts.append(('Sleeper%d_%d' % (t, k), (x, 0.002, z), (0.034, 0.003, 0.008), '#4A3B2E'))
        parts += [('Engine', (-0.035, 0.02, -d / 2 - 0.09), (0.026, 0.026, 0.07), '#B83A2E'),
                  ('Cab', (-0.035, 0.04, -d / 2 - 0.065), (0.026, 0.016, 0.022), '#7E2820'),
                  ('Chimney', (-0.035, 0.042, -d / 2 - 0.115), (0.008, 0.014, 0.008), '#222222'),
                  ('Wagon', (0.035, 0.019, -d / 2 - 0.12), (0.026, 0.024, 0.08), '#3E6B8C'),
                  ('BoxA', (0.12, 0.016, -0.03), (0.06, 0.03, 0.03), '#B86A2E'),
                  ('BoxB', (0.12, 0.046, -0.03), (0.06, 0.03, 0.03), '#3E9A4E'),
                  ('CraneMast', (0.12, 0.12, 0.04), (0.016, 0.24, 0.016), '#E0A020'),
                  ('CraneJib', (0.075, 0.235, 0.04), (0.11, 0.012, 0.012), '#E0A020')]
        return (w, h, d), parts
    if kind == 'Tower':
        w, h, d = 0.12, 0.42, 0.12
        return (w, h, d), [
            ('Crown', (0, h + 0.02, 0), (0.08, 0.04, 0.08), '#3D4450'),
            ('Mast', (0, h + 0.1, 0), (0.008, 0.16, 0.008), '#C8C8C8'),
            ('Lamp', (0, h + 0.185, 0), (0.025, 0.025, 0.025), '#FF3B30', 'Sphere', 'Unlit/Color'),
            ('Windows', (0, h * 0.5, -d / 2 - 0.002), (w * 0.7, h * 0.8, 0.003), '#D6B85A'),
        ]
    raise ValueError(kind)


def tin_roof(name, x, top, z, w, d, colour, ribs=5):
    """A corrugated sheet over a shack: the sheet with raised ribs of a lighter tin running front to back, and a
    rust patch; the sheet overhangs the walls."""
    parts = [(name, (x, top + 0.003, z), (w * 1.18, 0.005, d * 1.22), colour)]
    for r in range(ribs):
        rx = x - w * 0.52 + (r + 0.5) * w * 1.04 / ribs
        parts.append(('%sRib%d' % (name, r), (rx, top + 0.0065, z), (0.003, 0.002, d * 1.22), '#9BA2A6'))
    # Rust bleeding in from one corner of the sheet.
    parts.append(('%sRust' % name, (x + w * 0.36, top + 0.0058, z + d * 0.34), (w * 0.36, 0.0012, d * 0.5), '#7A4526'))
    return parts


def slum():
    """A huddle of plank shacks under corrugated tin behind a ragged fence, with a fire burning in an oil drum in
    the yard between them: the body is the biggest shack."""
    w, h, d = 0.07, 0.05, 0.06
    parts = tin_roof('Roof', 0, h, 0, w, d, '#737B80')
    parts += [('Door', (-0.012, 0.017, -d / 2 - 0.002), (0.018, 0.034, 0.003), '#1C1A17'),
              ('Window', (0.018, 0.03, -d / 2 - 0.002), (0.014, 0.01, 0.003), '#E8B54A', 'Cube', 'Unlit/Color'),
              ('Plank', (-0.03, h * 0.5, -d / 2 - 0.0015), (0.006, h * 0.9, 0.002), '#5E4A33')]
    # The smaller shacks around, each of its own boards and tin (a rusty sheet, a blue tarp on one).
    for i, (x, z, s, wall, tin) in enumerate([(0.085, 0.015, 0.8, '#8C7A5B', '#7E868A'),
                                              (0.02, 0.085, 0.75, '#6E7F6A', '#8A4E30'),
                                              (0.095, 0.09, 0.65, '#8A5F4A', '#3F6C9A'),
                                              (-0.065, 0.065, 0.7, '#7D7468', '#6C7479')]):
        sw, sh, sd = w * s, h * s, d * s
        parts.append(('Shack%d' % i, (x, sh / 2, z), (sw, sh, sd), wall))
        parts += tin_roof('Roof%d' % (i + 1), x, sh, z, sw, sd, tin, ribs=4)
        parts.append(('Door%d' % i, (x - sw * 0.2, sh * 0.35, z - sd / 2 - 0.002), (sw * 0.28, sh * 0.7, 0.003), '#1C1A17'))
    # The fence round the front and left of the yard: leaning posts, two rails and odd boards, a gap to walk in.
    fz, fx0, fx1, wood = -0.085, -0.1, 0.14, '#6B5437'
    for k in range(9):
        x = fx0 + k * (fx1 - fx0) / 8
        if k == 4:
            continue  # the way in
        parts.append(('FencePost%d' % k, (x, 0.014, fz), (0.004, 0.028 + 0.004 * (k % 3), 0.004), '#4B3A28'))
        parts.append(('FenceBoard%d' % k, (x + 0.012, 0.012, fz), (0.013, 0.022 - 0.003 * (k % 2), 0.002),
                      ['#7A6244', '#8A8F92', '#5F4C35'][k % 3]))
    for side, (x0, x1) in enumerate(((fx0, fx0 + 3.5 * (fx1 - fx0) / 8), (fx0 + 4.5 * (fx1 - fx0) / 8, fx1))):
        for r, y in enumerate((0.009, 0.021)):
            parts.append(('FenceRail%d%d' % (side, r), ((x0 + x1) / 2, y, fz - 0.002), (x1 - x0, 0.003, 0.003), wood))
    for k in range(5):
        z = fz + (k + 0.5) * 0.17 / 5
        parts.append(('FenceLeft%d' % k, (fx0, 0.013, z), (0.003, 0.026, 0.03), ['#7A6244', '#8A8F92'][k % 2]))
    # The oil drum with its fire, in the yard before the shacks.
    bx, bz = 0.045, -0.052
    parts += [('Barrel', (bx, 0.011, bz), (0.016, 0.022, 0.016), '#4A2E22', 'Cylinder'),
              ('BarrelHoop', (bx, 0.016, bz), (0.017, 0.002, 0.017), '#2A1E18', 'Cylinder'),
              ('FireCore', (bx, 0.027, bz), (0.012, 0.014, 0.012), '#FFD35A', 'Sphere', 'Unlit/Color'),
              ('Fire', (bx, 0.031, bz), (0.02, 0.026, 0.02), '#FF7A1ED0', 'Sphere', 'Particles/Additive'),
              ('FireGlow', (bx, 0.002, bz), (0.06, 0.002, 0.06), '#FF8A2A50', 'Cylinder', 'Particles/Additive')]
    return (w, h, d), parts


def smoke(body):
    """The smoke over a place not yet won (the map shows and hides it); drawn at world size."""
    w, h, d = body
    return {'name': 'Smoke', 'transform': {'position': r3((0, 0.5 + 0.03 / h, 0)), 'scale': r3((1 / w, 1 / h, 1 / d))},
            'components': [
                {'type': 'ParticleSystem',
                 'main': {'duration': 4, 'loop': True, 'startLifetime': [2.2, 3.0], 'startSpeed': [0.04, 0.07],
                          'startSize': [0.05, 0.09], 'startColor': {'min': '#4A4A4A90', 'max': '#7A766E70'},
                          'gravityModifier': -0.005, 'maxParticles': 10, 'randomSeed': 0},
                 'emission': {'rateOverTime': 3},
                 'shape': {'shapeType': 'Cone', 'angle': 12, 'radius': 0.02},
                 'colorOverLifetime': {'enabled': True, 'color': [{'time': 0, 'color': '#5A5A5AA0'},
                                                                   {'time': 1, 'color': '#8A8A8A00'}]},
                 'sizeOverLifetime': {'enabled': True, 'size': [{'time': 0, 'value': 0.6}, {'time': 1, 'value': 1.6}]}},
            ]}


def model(loc):
    kind = loc['building']
    body, parts = building(kind, loc['id'])
    k = MODEL_SCALE
    body = tuple(c * k for c in body)
    parts = [(p[0], tuple(c * k for c in p[1]), tuple(c * k for c in p[2])) + tuple(p[3:]) for p in parts]
    w, h, d = body
    lift = 0.03 if kind == 'Bridge' else 0.0  # the deck stands over the water
    base_colour = '#F2D27A' if loc['id'] == 4 else BODY
    children = []
    for p in parts:
        name, (x, y, z), (sx, sy, sz), colour = p[:4]
        mesh = p[4] if len(p) > 4 else 'Cube'
        shader = p[5] if len(p) > 5 else 'Standard'
        if mesh == 'Cylinder':  # the primitive cylinder is 2 units tall
            sy = sy / 2
        # Parts stay unturned: a turned box under the body's uneven scale would shear.
        children.append(box(name, (x / w, (y - h / 2) / h, z / d), (sx / w, sy / h, sz / d), colour, shader, mesh))
    children.append(smoke(body))
    angle = loc.get('angle')
    # A bridge runs radially across the canal and the base shows its gate to the player; the others are turned
    # a little each, as a city's blocks are.
    yaw = (90 - angle) if angle is not None else 0 if loc['id'] == 4 else (loc['id'] * 53) % 360
    return {
        'name': loc['object'],
        'transform': {'position': r3((loc['x'] * TABLE_SCALE, h / 2 + lift, loc['z'] * TABLE_SCALE)),
                      'rotation': r3((0, yaw, 0)), 'scale': r3(body)},
        'components': [{'type': 'MeshFilter', 'mesh': 'Cube'},
                       {'type': 'MeshRenderer', 'material': mat(base_colour)},
                       {'type': 'BoxCollider'},
                       {'type': 'VRButton'}],
        'children': children,
    }


# ---- the table ---------------------------------------------------------------------------------------------
def table_parts(locs):
    top, parts = TABLE_RADIUS, []
    parts.append(box('Top', (0, -0.03, 0), (2 * top, 0.03, 2 * top), '#44524A', mesh='Cylinder'))
    parts.append(box('Rim', (0, -0.05, 0), (2 * top + 0.12, 0.03, 2 * top + 0.12), '#F0D0A0', mesh='Cylinder',
                     tex='Wood', tiles=(6, 1)))
    parts.append(box('RimTrim', (0, -0.09, 0), (2 * top + 0.06, 0.02, 2 * top + 0.06), '#3A2C1E', mesh='Cylinder'))
    leg = TABLE_HEIGHT - 0.12
    parts.append(box('Pedestal', (0, -0.1 - leg / 2, 0), (0.6, leg / 2, 0.6), '#8A7058', mesh='Cylinder', tex='Wood',
                     tiles=(3, 1)))
    parts.append(box('Foot', (0, -TABLE_HEIGHT + 0.02, 0), (1.5, 0.02, 1.5), '#2A2018', mesh='Cylinder'))
    s = TABLE_SCALE
    # The canal round the hospital district, and the boulevard round the edge: rings of short pieces.
    for name, radius, width, colour, n in [('Canal', CANAL_RADIUS, 0.55, '#2F6EA5', 40),
                                           ('Boulevard', RING_ROAD, 0.45, '#8B9096', 64)]:
        seg = 2 * math.pi * radius * s / n * 1.08
        for i in range(n):
            a = 2 * math.pi * i / n
            parts.append(box('%s%02d' % (name, i), (radius * s * math.cos(a), 0.001, radius * s * math.sin(a)),
                             (width * s, 0.004, seg), colour, rot=(0, -math.degrees(a), 0)))
    # The avenues between the quarters, and the hospital district's two cross streets.
    for i, a in enumerate((0, 90, 180, 270)):
        r0, r1 = CANAL_RADIUS + 0.35, RING_ROAD - 0.2
        mid = (r0 + r1) / 2 * s
        t = math.radians(a)
        parts.append(box('Avenue%d' % i, (mid * math.cos(t), 0.0015, mid * math.sin(t)),
                         (0.4 * s, 0.004, (r1 - r0) * s), '#8B9096', rot=(0, 90 - a, 0)))
    inner = (CANAL_RADIUS - 0.35) * 2 * s
    parts.append(box('StreetNS', (0.12 * s, 0.0015, 0.9 * s), (0.32 * s, 0.004, inner), '#8B9096', rot=(0, 0, 0)))
    parts.append(box('StreetEW', (0, 0.0015, -1.55 * s), (inner * 0.86, 0.004, 0.32 * s), '#8B9096'))
    # A little park by the hospital, and trees along the canal.
    parts.append(box('Park', (-1.0 * s, 0.001, 1.6 * s), (0.9 * s, 0.003, 0.7 * s), '#B0D8A0', tex='Grass'))
    for i in range(12):
        a = 2 * math.pi * (i + 0.5) / 12
        rr = (CANAL_RADIUS - 0.55) * s
        x, z = rr * math.cos(a), rr * math.sin(a)
        if any((l['x'] * s - x) ** 2 + (l['z'] * s - z) ** 2 < (1.0 * s) ** 2 for l in locs):
            continue
        parts.append(box('Trunk%02d' % i, (x, 0.02, z), (0.008, 0.02, 0.008), '#5A4026', mesh='Cylinder'))
        parts.append(box('Tree%02d' % i, (x, 0.05, z), (0.05, 0.05, 0.05), '#3F7A3A', mesh='Sphere'))
    return parts


def hint_arrow():
    """The hovering arrow the map puts over the location to play next; it bobs inside its holder."""
    arrow = {'name': 'Arrow', 'components': [
        {'type': 'TweenPosition', 'from': [0, 0, 0], 'to': [0, 0.06, 0], 'duration': 0.6, 'style': 'PingPong'}],
        'children': [
            box('Head', (0, 0.05, 0), (0.075, 0.075, 0.075), '#FFD23A', rot=(45, 0, 45), shader='Unlit/Color'),
            box('Shaft', (0, 0.15, 0), (0.035, 0.07, 0.035), '#FFD23A', mesh='Cylinder', shader='Unlit/Color'),
        ]}
    return {'name': 'Hint', 'active': False, 'children': [arrow]}


def info_card():
    """The card over a highlighted location. The view keeps it turned to the camera, grows it with the distance
    and puts its contents (the pivot) 3 card units over its foot: the card's own scale sets that height."""
    def skull(i):
        x = (i - 1) * 1.1
        return {'name': 'Skull%d' % i, 'transform': {'position': [x, -0.35, -0.1], 'scale': [0.8, 0.8, 0.8]},
                'components': [{'type': 'MeshFilter', 'mesh': 'Sphere'},
                               {'type': 'MeshRenderer', 'materials': [mat('#E8E2D0'), mat('#1A1A1A'),
                                                                      mat('#E8E2D0', 'Unlit/Color')]}],
                'children': [box('EyeL', (-0.2, 0.05, -0.42), (0.24, 0.24, 0.15), '#1A1A1A'),
                             box('EyeR', (0.2, 0.05, -0.42), (0.24, 0.24, 0.15), '#1A1A1A'),
                             box('Jaw', (0, -0.42, -0.1), (0.5, 0.3, 0.5), '#D8D2C0')]}
    pivot = {'name': 'Pivot', 'transform': {'position': [0, 3, 0]}, 'children': [
        box('Board', (0, 0.15, 0.1), (6.8, 2.3, 1), '#101418C8', mesh='Quad', shader='Unlit/Transparent'),
        {'name': 'Name', 'transform': {'position': [0, 0.6, 0]},
         'components': [{'type': 'TextMesh', 'text': '', 'anchor': 'MiddleCenter', 'alignment': 'Center',
                         'characterSize': 1.05, 'color': '#FFFFFF'}]},
        skull(0), skull(1), skull(2)]}
    return {'name': 'MapInfoView', 'active': False, 'transform': {'position': [0, 0.5, 0],
                                                                  'scale': [0.06, 0.06, 0.06]},
            'components': [{'type': 'MapInfoView',
                            'mapName': ref('VRMapMenuController/CityMapView/MapInfoView/Pivot/Name', 'TextMesh'),
                            'stars': [ref('VRMapMenuController/CityMapView/MapInfoView/Pivot/Skull%d' % i,
                                          'MeshRenderer') for i in range(3)],
                            'pivot': ref('VRMapMenuController/CityMapView/MapInfoView/Pivot', 'Transform'),
                            'cAlbedo': ['#FFE9A8', '#FFFFFF', '#FFD24A'],
                            'cEmis': ['#C89A2A', '#000000', '#000000']}],
            'children': [pivot]}


def city_map_view(locs):
    p = 'VRMapMenuController/CityMapView/'
    children = table_parts(locs)
    children.append({'name': 'cityBase', 'transform': {'position': [0, -0.03, 0]},
                     'components': [{'type': 'BoxCollider', 'size': [2 * TABLE_RADIUS, 0.06, 2 * TABLE_RADIUS]},
                                    {'type': 'VRButton'}]})
    children.append({'name': 'City', 'children': [model(l) for l in locs]})
    children.append({'name': 'GunIcons'})
    children.append(hint_arrow())
    children.append(info_card())
    children.append({'name': 'Notice', 'transform': {'position': [0, 0.4, 0]},
                     'components': [{'type': 'TextMesh', 'text': '', 'anchor': 'MiddleCenter', 'alignment': 'Center',
                                     'characterSize': 0.14, 'color': [1, 1, 1, 0]}]})
    # Mist round the table's foot while the map comes up; the view puts it away once the map has loaded.
    children.append({'name': 'FixTrashWhenStart', 'transform': {'position': [0, 0.02 - TABLE_HEIGHT, 0]}, 'components': [
        {'type': 'ParticleSystem',
         'main': {'duration': 5, 'loop': True, 'startLifetime': 4, 'startSpeed': 0.05, 'startSize': [0.4, 0.7],
                  'startColor': '#9AA4B020', 'maxParticles': 16, 'randomSeed': 5},
         'emission': {'rateOverTime': 4}, 'shape': {'shapeType': 'Circle', 'radius': TABLE_RADIUS}}]})
    return {
        'name': 'CityMapView',
        # Authored at the start angle too, so the first frame already shows what the menu's turn will keep.
        'transform': {'position': list(TABLE_CENTRE), 'rotation': [0, START_TABLE_ANGLE, 0]},
        'components': [{'type': 'CityMapView',
                        'gunIcons': ref(p + 'GunIcons', 'Transform'), 'rotateSpeed': 30,
                        'mapInfoView': ref(p + 'MapInfoView', 'MapInfoView'), 'city': ref(p + 'City', 'Transform'),
                        'hint1': ref(p + 'Hint', 'Transform'), 'finishedLevelReach': ref(p + 'Notice', 'TextMesh'),
                        'lockedEmission': [0.3, 0.32, 0.36, 1], 'openColor': [0.96, 0.93, 0.84, 1],
                        'finishedEmission': [1, 0.78, 0.22, 1], 'highlightEmission': [0.35, 1, 0.45, 1],
                        'kooldownNormal': [0.35, 0.6, 1, 1], 'fixTrashWhenStart': ref(p + 'FixTrashWhenStart')}],
        'children': children,
    }


# ---- the menu's screen buttons -----------------------------------------------------------------------------
def button(name, r, colour, caption, size, calls=None, vr=False, active=True, children=()):
    comps = [r, {'type': 'Image', 'color': colour}]
    if calls is not None:
        comps.append({'type': 'Button', 'onClick': {'calls': calls}, 'highlightedColor': [1, 1, 1, 1],
                      'normalColor': [0.92, 0.92, 0.92, 1]})
    if vr:
        comps.append({'type': 'VRButton'})
    o = {'name': name, 'components': comps, 'children': list(children)}
    if caption is not None:
        o['children'].insert(0, label('Caption', caption, size))
    if not active:
        o['active'] = False
    return o


def menu_ui():
    menu = 'VRMapMenuController'
    play = button('btnPlay', rect((1, 0), (1, 0), (-36, 36), (300, 110)), [0.85, 0.2, 0.12, 0.92], None, 0,
                  calls=[{'target': menu, 'method': 'ClickToPlay'}],
                  children=[label('txtPlay', 'PLAY', 52, r=rect((0.5, 0.5), (0.5, 0.5), (0, 6), (280, 70))),
                            label('txtReach', '', 20, '#FFE7B0',
                                  r=rect((0.5, 0), (0.5, 0), (0, 16), (280, 26)))])
    left = button('Map_ScrollLeft', rect((0, 0.5), (0, 0.5), (24, -40), (96, 150)), [0.08, 0.1, 0.13, 0.7], '<', 80,
                  vr=True)
    right = button('Map_ScrollRight', rect((1, 0.5), (1, 0.5), (-24, -40), (96, 150)), [0.08, 0.1, 0.13, 0.7], '>',
                   80, vr=True)
    nxt = button('ObjBtnNextMap', rect((1, 1), (1, 1), (-30, -30), (220, 70)), [0.12, 0.35, 0.6, 0.9], None, 0,
                 calls=[{'target': menu, 'method': 'OnClickNewMap', 'int': 1}], active=False,
                 children=[label('TxtNextMap', 'City 2', 34)])
    pre = button('ObjBtnPreMap', rect((1, 1), (1, 1), (-30, -30), (220, 70)), [0.12, 0.35, 0.6, 0.9], None, 0,
                 calls=[{'target': menu, 'method': 'OnClickNewMap', 'int': 0}], active=False,
                 children=[label('TxtPreMap', 'City 1', 34)])
    clear = {'name': 'ObjPanelClearPreCity', 'active': False,
             'components': [rect((0.5, 0.5), (0.5, 0.5), (0, 120), (620, 120)), {'type': 'Image',
                                                                                 'color': [0.05, 0.06, 0.08, 0.85]}],
             'children': [label('Text', 'Clear the first city to enter this one', 32, '#FFD9A0')]}
    cheat = button('btnCheatWin', rect((0, 0), (0, 0), (30, 30), (170, 70)), [0.4, 0.15, 0.5, 0.9], 'WIN', 32,
                   calls=[{'target': menu, 'method': 'CheatWinLoc'}], active=False,
                   children=[label('LanguageCheat', '', 18, r=rect((0.5, 1), (0.5, 0), (0, 6), (170, 26)))])
    quit_ = {'name': 'uiQuit', 'components': [rect((0.5, 1), (0.5, 1), (0, -24), (560, 64)),
                                               {'type': 'Image', 'color': [0.05, 0.06, 0.08, 0.8]},
                                               {'type': 'CanvasGroup', 'alpha': 0, 'blocksRaycasts': False}],
             'children': [label('Text', 'Press back again to quit', 30)]}
    title = label('Title', 'CITY 1', 30, '#D8DEE8', r=rect((0, 1), (0, 1), (30, -24), (240, 44)))
    # Under every other screen canvas: the menu lives across loads, and a battle's own buttons (its fire button
    # sits where the play button does) must win the pointer wherever the two would meet.
    return {'name': 'MapUI', 'components': [{'type': 'RectTransform'},
                                            {'type': 'Canvas', 'renderMode': 'ScreenSpaceOverlay', 'sortingOrder': -10},
                                            {'type': 'CanvasScaler', 'uiScaleMode': 'ScaleWithScreenSize',
                                             'referenceResolution': [1280, 720], 'matchWidthOrHeight': 0.5}],
            'children': [title, play, left, right, nxt, pre, clear, cheat, quit_]}


def menu_object(locs):
    u = 'VRMapMenuController/MapUI/'
    return {
        'name': 'VRMapMenuController',
        'components': [
            {'type': 'GlobalData'},
            {'type': 'VRMapMenuController',
             'cityMapView': ref('VRMapMenuController/CityMapView', 'CityMapView'),
             'startTableAngle': START_TABLE_ANGLE,
             'bgClip': ['Sounds/Music/s_InMap'],
             'btnCheatWin': ref(u + 'btnCheatWin'),
             'btnPlay': ref(u + 'btnPlay'),
             'txtPlay': ref(u + 'btnPlay/txtPlay', 'Text'),
             'txtReach': ref(u + 'btnPlay/txtReach', 'Text'),
             'LanguageCheat': ref(u + 'btnCheatWin/LanguageCheat', 'Text'),
             'ObjBtnNextMap': ref(u + 'ObjBtnNextMap'),
             'TxtNextMap': ref(u + 'ObjBtnNextMap/TxtNextMap', 'Text'),
             'ObjBtnPreMap': ref(u + 'ObjBtnPreMap'),
             'TxtPreMap': ref(u + 'ObjBtnPreMap/TxtPreMap', 'Text'),
             'ObjPanelClearPreCity': ref(u + 'ObjPanelClearPreCity'),
             'mapScrollLeft': False,
             'curve': [[0, 0, 0, 0], [1, 1, 0, 0]],
             'uiQuit': ref(u + 'uiQuit', 'CanvasGroup')},
        ],
        'children': [city_map_view(locs), menu_ui()],
    }


# ---- the map scene -----------------------------------------------------------------------------------------
def map_scene():
    cx, cy, cz = TABLE_CENTRE
    objs = []
    objs.append({'name': 'Sun', 'transform': {'rotation': [50, -28, 0]},
                 'components': [{'type': 'Light', 'lightType': 'Directional', 'color': [1, 0.93, 0.82, 1],
                                 'intensity': 1.0}]})
    objs.append({'name': 'FillLight', 'transform': {'rotation': [35, 160, 0]},
                 'components': [{'type': 'Light', 'lightType': 'Directional', 'color': [0.55, 0.65, 0.9, 1],
                                 'intensity': 0.35}]})
    # Over the table, out of the view: warms the city and leaves the room's corners darker.
    objs.append({'name': 'TableLamp', 'transform': {'position': [cx, cy + 1.6, cz + 0.3]},
                 'components': [{'type': 'Light', 'lightType': 'Point', 'color': [1, 0.86, 0.62, 1],
                                 'intensity': 1.1, 'range': 4.5}]})
    objs.append({'name': 'CityMap', 'children': room()})
    objs.append({'name': 'EventSystem', 'components': [{'type': 'EventSystem'}]})
    return {'settings': {'fog': True, 'fogMode': 'Linear', 'fogColor': [0.12, 0.11, 0.14, 1],
                         'fogStartDistance': 8, 'fogEndDistance': 45, 'ambientLight': [0.36, 0.37, 0.42, 1]},
            'objects': objs}


def room():
    """A command post on a high rooftop at dusk: a concrete deck with a parapet, a rug under the table, crates
    and a radio, and beyond the parapet the tops of the city's towers with a few windows still lit."""
    cx, cy, cz = TABLE_CENTRE
    f = FLOOR
    out = [box('Deck', (0, f - 0.05, 4), (18, 0.1, 16), '#9CA2AA', tex='Concrete', tiles=(9, 8)),
           box('Rug', (cx, f + 0.005, cz), (2 * TABLE_RADIUS + 0.9, 0.005, 2 * TABLE_RADIUS + 0.9), '#5B3A2A',
               mesh='Cylinder')]
    for name, pos, size in [('ParapetFront', (0, f + 0.5, 9), (18, 1.0, 0.3)),
                            ('ParapetLeft', (-8, f + 0.5, 4), (0.3, 1.0, 10)),
                            ('ParapetRight', (8, f + 0.5, 4), (0.3, 1.0, 10))]:
        out.append(box(name, pos, size, '#6A6E74'))
    for i, (x, z, s) in enumerate([(-4.6, 6.4, 0.7), (-5.4, 7.3, 0.5), (4.4, 6.8, 0.8), (5.3, 6.0, 0.55),
                                   (-6.2, 5.2, 0.6)]):
        out.append(box('Crate%d' % i, (x, f + s / 2, z), (s, s, s), '#D0B890', tex='Wood'))
    out.append(box('Radio', (4.4, f + 0.8 + 0.15, 6.8), (0.5, 0.3, 0.3), '#3E4A3A'))
    out.append(box('RadioLight', (4.55, f + 0.8 + 0.31, 6.68), (0.05, 0.02, 0.05), '#7CFF7C', shader='Unlit/Color'))
    out.append(box('Antenna', (5.5, f + 1.5, 7.5), (0.06, 3.0, 0.06), '#8A8F96', mesh='Cylinder'))
    out.append(box('AntennaLamp', (5.5, f + 3.05, 7.5), (0.12, 0.12, 0.12), '#FF3B30', mesh='Sphere',
                   shader='Unlit/Color'))
    # Skyline: towers on an arc beyond the parapet, their tops about the deck's height.
    n = 34
    for i in range(n):
        a = math.radians(-80 + 160 * i / (n - 1))
        dist = 18 + 8 * ((i * 7) % 5) / 4
        x, z = dist * math.sin(a), 3 + dist * math.cos(a)
        top = f - 3 + ((i * 13) % 9) * 1.3
        h = top + 40
        w = 3 + ((i * 5) % 4) * 0.9
        shade = ['#2A303A', '#313845', '#262B34', '#363D4A'][i % 4]
        yaw = math.degrees(a)
        out.append(box('Tower%02d' % i, (x, top - h / 2, z), (w, h, w), shade, shader='Unlit/Color', rot=(0, yaw, 0)))
        for k in range(2 + i % 3):
            wy = top - 1 - ((i * 3 + k * 5) % 7) * 0.9
            wx = ((k * 11 + i) % 5 - 2) * w / 6
            wl = (x + wx * math.cos(a) - (w / 2 + 0.05) * math.sin(a), wy,
                  z - wx * math.sin(a) - (w / 2 + 0.05) * math.cos(a))
            out.append(box('Window%02d_%d' % (i, k), wl, (0.6, 0.4, 0.05), ['#E8C36A', '#F0A850', '#C9D8F0'][k % 3],
                           shader='Unlit/Color', rot=(0, yaw, 0)))
    # The glow of the burning city low in the sky, and the night above it.
    out.append(box('SkyGlow', (0, f + 2, 44), (140, 14, 1), '#4A3030', shader='Unlit/Color'))
    out.append(box('Sky', (0, f + 30, 46), (180, 44, 1), '#161A26', shader='Unlit/Color'))
    return out


# ---- the firework ------------------------------------------------------------------------------------------
def firework():
    bursts = []
    for i, (colour, t, x, y) in enumerate([('#FFD34A', 0.0, 0.0, 0.45), ('#FF5A4A', 0.45, -0.18, 0.6),
                                           ('#5AD0FF', 0.9, 0.2, 0.55), ('#9CFF6A', 1.4, 0.0, 0.7)]):
        bursts.append({'name': 'Burst%d' % i, 'transform': {'position': [x, y, 0]}, 'components': [
            {'type': 'ParticleSystem',
             'main': {'duration': 3, 'loop': False, 'startDelay': t, 'startLifetime': [0.9, 1.4],
                      'startSpeed': [0.5, 0.8], 'startSize': [0.06, 0.1], 'startColor': colour,
                      'gravityModifier': 0.04, 'maxParticles': 70, 'randomSeed': 17 + i},
             'emission': {'rateOverTime': 0, 'bursts': [{'time': 0, 'count': 64}]},
             'shape': {'shapeType': 'Sphere', 'radius': 0.02},
             'colorOverLifetime': {'enabled': True, 'color': [{'time': 0, 'color': '#FFFFFFFF'},
                                                               {'time': 0.6, 'color': colour + 'FF'},
                                                               {'time': 1, 'color': colour + '00'}]}}]})
    # The rockets' trails up to the bursts.
    trail = {'name': 'Rise', 'components': [
        {'type': 'ParticleSystem',
         'main': {'duration': 1.5, 'loop': False, 'startLifetime': 0.5, 'startSpeed': 1.0, 'startSize': 0.04,
                  'startColor': '#FFE9B0', 'maxParticles': 20, 'randomSeed': 9},
         'emission': {'rateOverTime': 10}, 'shape': {'shapeType': 'Cone', 'angle': 8, 'radius': 0.01}}]}
    return {'name': 'EndGameFireWork', 'children': [trail] + bursts}


# ---- writing -----------------------------------------------------------------------------------------------
def dump(obj):
    return json.dumps(obj, indent=1, ensure_ascii=False) + '\n'


def write(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w', newline='\n', encoding='utf-8') as f:
        f.write(text)


def object_span(text, name):
    """Start and end of the root object named `name` in a scene file's text (strings and escapes respected)."""
    key = '"name": %s' % json.dumps(name)
    at = text.find(key)
    if at < 0:
        raise SystemExit('Splash.json has no object named %s' % name)
    start = text.rfind('{', 0, at)
    depth, i, in_str = 0, start, False
    while i < len(text):
        c = text[i]
        if in_str:
            if c == '\\':
                i += 1
            elif c == '"':
                in_str = False
        elif c == '"':
            in_str = True
        elif c == '{':
            depth += 1
        elif c == '}':
            depth -= 1
            if depth == 0:
                return start, i + 1
        i += 1
    raise SystemExit('Splash.json: the object %s does not end' % name)


def replace_menu(locs):
    path = os.path.join(ROOT, 'Scenes', 'Splash.json')
    with open(path, encoding='utf-8') as f:
        text = f.read()
    start, end = object_span(text, 'VRMapMenuController')
    indent = text[text.rfind('\n', 0, start) + 1:start]
    body = json.dumps(menu_object(locs), indent=1, ensure_ascii=False).replace('\n', '\n' + indent)
    new = text[:start] + body + text[end:]
    json.loads(new)  # still one valid scene
    if not new.endswith('\n'):
        new += '\n'
    write('Scenes/Splash.json', new)


def main():
    locs = locations()
    write('Prefab/Map/MapZombieGenerator_City0.json', dump(city_template(locs)))
    replace_menu(locs)
    write('Scenes/Map.json', dump(map_scene()))
    write('Prefab/Effect/EndGameFireWork.json', dump(firework()))


if __name__ == '__main__':
    main()
