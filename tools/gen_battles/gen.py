#!/usr/bin/env python3
"""Writes the battle scenes other than the hospital: Scenes/<name>.json for the street corner, the prison yard,
the subway station, the harbour rail yard, the slum, the bridge and the bio lab.

Every battle scene shares the hospital's arena: the player stands at the origin looking down +z, zombies come in
through three entrances at the far end (spawn points Door0..Door2, the timetable's doors 1..3), walk by three way
points, and the battle's systems (the pool, the controller, the HUD, the screens) are the hospital's own objects,
copied from Scenes/Hospital.json so that a battle plays the same in every place. What differs is the place
around the arena: its ground, walls, props and light. Props stand clear of the three lanes from the entrances to
the player, so the zombies' navigation has the same room everywhere.

    python3 tools/gen_battles/gen.py [assets folder to read, default ./assets] [folder to write, default the same]
"""
import copy
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '..', '..', 'assets')
OUT = sys.argv[2] if len(sys.argv) > 2 else SRC

# The hospital objects every battle scene carries unchanged.
SHARED = ['NavMesh', 'SpawnPoints', 'WayPoints', 'Holes', 'FlyRoutes', 'TargetPositionZombie', 'System',
          'Gameplay', 'VRModeButton', 'BattleControls', 'EventSystem', 'HUD', 'Effect3DManager', 'BattleViews']

# Metres one repeat of each surface texture covers.
TILE = {'FloorTiles': 2.0, 'Concrete': 3.0, 'Plaster': 3.0, 'Brick': 2.0, 'Wood': 1.2, 'Metal': 1.5,
        'Asphalt': 4.0, 'Grass': 3.0, 'Curtain': 1.5, 'Sheet': 1.0}

GROUND_LAYER = 14  # shots strike it and the navigation builds on it
ROOF_LAYER = 25


def r(v):
    return round(v, 3)


def r3(v):
    return [r(x) for x in v]


class Scene:
    """A place under construction: its objects in order, with names unique among their siblings."""

    def __init__(self, name):
        self.name = name
        self.objects = []
        self.lights = 0
        self.counts = {}

    def unique(self, base):
        n = self.counts.get(base, 0)
        self.counts[base] = n + 1
        return '%s%d' % (base, n)

    def add(self, obj):
        self.objects.append(obj)
        return obj


def material(tex=None, color='#FFFFFF', tiles=None, shader='Standard'):
    m = {'shader': shader, 'color': color}
    if tex:
        m['mainTexture'] = 'Textures/Surfaces/' + tex
        if tiles:
            m['mainTextureScale'] = [r(tiles[0]), r(tiles[1])]
    return m


def tiles_for(tex, size):
    """Repeats that give the texture its real size on the box's two largest faces' sides."""
    if not tex or tex not in TILE:
        return None
    a, b = sorted(size, reverse=True)[:2]
    t = TILE[tex]
    return (max(1, round(a / t)), max(1, round(b / t)))


def transform(pos=None, size=None, rot=None):
    t = {}
    if pos is not None:
        t['position'] = r3(pos)
    if rot is not None:
        t['rotation'] = r3(rot)
    if size is not None:
        t['scale'] = r3(size)
    return t


def shape(name, mesh, pos, size, tex=None, color='#FFFFFF', rot=None, solid=False, effect='Wall',
          shader='Standard', tiles=None, layer=None):
    """A primitive with a material; a solid one also has a box collider on the ground layer and shows the
    impact of a shot as its effect type says."""
    o = {'name': name, 'transform': transform(pos, size, rot),
         'components': [{'type': 'MeshFilter', 'mesh': mesh},
                        {'type': 'MeshRenderer',
                         'material': material(tex, color, tiles or tiles_for(tex, size), shader)}]}
    if solid:
        o['components'] += [{'type': 'BoxCollider', 'size': [1, 1, 1]},
                            {'type': 'ControlEffectObject', 'effectType': effect}]
        o['layer'] = GROUND_LAYER
    if layer is not None:
        o['layer'] = layer
    return o


def volume(name, pos, size, effect='Wall'):
    """An unseen box that shots and the navigation meet (the solid part of a see-through prop)."""
    return {'name': name, 'transform': transform(pos, size), 'layer': GROUND_LAYER,
            'components': [{'type': 'BoxCollider', 'size': [1, 1, 1]},
                           {'type': 'ControlEffectObject', 'effectType': effect}]}


def box(name, pos, size, tex=None, color='#FFFFFF', **kw):
    return shape(name, 'Cube', pos, size, tex, color, **kw)


def cylinder(name, pos, radius, height, tex=None, color='#FFFFFF', rot=None, **kw):
    # The unit cylinder is 2 high and 1 across; its texture wraps once round the side per repeat.
    t = TILE.get(tex, 2)
    tiles = (max(1, round(2 * math.pi * radius / t)), max(1, round(height / t))) if tex else None
    return shape(name, 'Cylinder', pos, (2 * radius, height / 2, 2 * radius), tex, color, rot=rot, tiles=tiles, **kw)


def glow(name, pos, size, color, mesh='Cube', rot=None):
    return shape(name, mesh, pos, size, color=color, shader='Unlit/Color', rot=rot)


def group(name, pos, yaw, children):
    return {'name': name, 'transform': transform(pos, None, (0, yaw, 0)), 'children': children}


def point_light(scene, name, pos, color, intensity, rng):
    scene.lights += 1
    assert scene.lights <= 8, scene.name + ': the renderer shades at most 8 point lights'
    return {'name': name, 'transform': transform(pos),
            'components': [{'type': 'Light', 'lightType': 'Point', 'color': list(color) + [1],
                            'intensity': intensity, 'range': rng}]}


def decal(name, pos, size, kind, yaw=0.0, wall_yaw=None):
    rot = (0, wall_yaw, 0) if wall_yaw is not None else (90, yaw, 0)
    return shape(name, 'Quad', pos, (size[0], size[1], 1), 'BloodDecal' if kind == 'blood' else 'GrimeDecal',
                 rot=rot, shader='Legacy Shaders/Transparent/Diffuse', tiles=(1, 1))


def sign(s, texture, pos, width, aspect, yaw=0.0, lit=False):
    """One of tools/gen_textures' signs on a quad of its own proportions. The quad shows its face toward -z
    turned by yaw: 0 on a far wall, 90 on a wall to the right, -90 on one to the left. A lit sign glows."""
    return s.add(shape(s.unique('Sign' + texture), 'Quad', pos, (width, width / aspect, 1), 'Sign' + texture,
                       rot=(0, yaw, 0), shader='Unlit/Texture' if lit else 'Standard', tiles=(1, 1)))


# ---- props: each a group of primitives, placed by its foot point and turned by yaw ------------------------------
def car(s, x, z, yaw, paint):
    n = s.unique('Car')
    parts = [
        box('Body', (0, 0.62, 0), (1.8, 0.62, 4.2), 'Metal', paint, solid=True, effect='Iron'),
        box('Cabin', (0, 1.2, -0.25), (1.62, 0.56, 2.1), 'Metal', paint),
        box('Glass', (0, 1.2, -0.25), (1.66, 0.42, 2.0), color='#1B2329'),
        box('Windscreen', (0, 1.18, 0.86), (1.5, 0.44, 0.1), color='#223039', rot=(-30, 0, 0)),
        box('Bumper', (0, 0.42, 2.12), (1.84, 0.2, 0.1), 'Metal', '#2A2A2A'),
        box('BumperBack', (0, 0.42, -2.12), (1.84, 0.2, 0.1), 'Metal', '#2A2A2A'),
        glow('HeadlightL', (-0.62, 0.66, 2.11), (0.32, 0.14, 0.04), '#F2EDC8'),
        glow('HeadlightR', (0.62, 0.66, 2.11), (0.32, 0.14, 0.04), '#F2EDC8'),
        glow('TailL', (-0.66, 0.7, -2.11), (0.28, 0.12, 0.04), '#8A1010'),
        glow('TailR', (0.66, 0.7, -2.11), (0.28, 0.12, 0.04), '#8A1010'),
    ]
    for i, (wx, wz) in enumerate(((-0.86, 1.35), (0.86, 1.35), (-0.86, -1.35), (0.86, -1.35))):
        parts.append(cylinder('Wheel%d' % i, (wx, 0.36, wz), 0.36, 0.26, color='#141414', rot=(0, 0, 90)))
        parts.append(cylinder('Hub%d' % i, (wx * 1.02, 0.36, wz), 0.18, 0.27, 'Metal', '#9A9A9A', rot=(0, 0, 90)))
    return s.add(group(n, (x, 0, z), yaw, parts))


def barrel(s, x, z, paint='#3F5E3A', fire=False):
    n = s.unique('Barrel')
    parts = [cylinder('Drum', (0, 0.45, 0), 0.3, 0.9, 'Metal', paint, solid=True, effect='Iron'),
             cylinder('RingTop', (0, 0.72, 0), 0.31, 0.05, 'Metal', '#2B2B2B'),
             cylinder('RingLow', (0, 0.2, 0), 0.31, 0.05, 'Metal', '#2B2B2B')]
    if fire:
        parts += [glow('Embers', (0, 0.9, 0), (0.5, 0.12, 0.5), '#FF7A1A', mesh='Cylinder'),
                  glow('FlameA', (0.05, 1.12, 0), (0.3, 0.42, 0.3), '#FFB03A', mesh='Sphere'),
                  glow('FlameB', (-0.08, 1.3, 0.04), (0.16, 0.3, 0.16), '#FFE07A', mesh='Sphere')]
    s.add(group(n, (x, 0, z), 0, parts))
    if fire:
        s.add(point_light(s, n + 'Light', (x, 1.6, z), (1.0, 0.55, 0.2), 1.3, 7))


def crate(s, x, z, size=1.0, yaw=0):
    n = s.unique('Crate')
    h = size
    parts = [box('Box', (0, h / 2, 0), (size, h, size), 'Wood', '#B58A55', solid=True)]
    for i, y in enumerate((0.12 * h, 0.88 * h)):
        parts.append(box('Band%d' % i, (0, y, 0), (size + 0.02, 0.08 * h, size + 0.02), 'Wood', '#6E4F2C'))
    parts.append(box('Brace', (0, h / 2, size / 2 + 0.005), (0.1 * size, 1.1 * h, 0.02), 'Wood', '#6E4F2C',
                     rot=(0, 0, 45)))
    s.add(group(n, (x, 0, z), yaw, parts))


def container(s, x, z, yaw, paint, y=0.0):
    """A shipping container, 6 m long, its corrugated sides in ribs."""
    n = s.unique('Container')
    parts = [box('Shell', (0, 1.3, 0), (2.44, 2.6, 6.06), 'Metal', paint, solid=True, effect='Iron')]
    for i in range(7):
        zz = -2.7 + i * 0.9
        for side in (-1, 1):
            parts.append(box('Rib%d%s' % (i, 'L' if side < 0 else 'R'), (side * 1.24, 1.3, zz), (0.05, 2.5, 0.22),
                             'Metal', paint))
    parts += [box('DoorSeam', (0, 1.3, 3.04), (0.04, 2.5, 0.04), color='#202020'),
              box('BarL', (-0.6, 1.3, 3.05), (0.05, 2.4, 0.05), 'Metal', '#505050'),
              box('BarR', (0.6, 1.3, 3.05), (0.05, 2.4, 0.05), 'Metal', '#505050'),
              box('Frame', (0, 2.62, 0), (2.5, 0.06, 6.1), 'Metal', '#3A3A3A')]
    s.add(group(n, (x, y, z), yaw, parts))


def street_lamp(s, x, z, yaw, light=True, color=(1.0, 0.85, 0.6)):
    n = s.unique('StreetLamp')
    parts = [cylinder('Pole', (0, 2.6, 0), 0.08, 5.2, 'Metal', '#3C4046', solid=True, effect='Iron'),
             cylinder('Foot', (0, 0.2, 0), 0.16, 0.4, 'Metal', '#30343A'),
             box('Arm', (0, 5.15, 0.7), (0.08, 0.08, 1.4), 'Metal', '#3C4046'),
             box('Head', (0, 5.08, 1.35), (0.36, 0.14, 0.6), 'Metal', '#2E3238'),
             glow('Bulb', (0, 5.0, 1.35), (0.28, 0.03, 0.5), '#FFF0C8')]
    s.add(group(n, (x, 0, z), yaw, parts))
    if light:
        yr = math.radians(yaw)
        s.add(point_light(s, n + 'Light', (x + 1.35 * math.sin(yr), 4.6, z + 1.35 * math.cos(yr)), color, 1.2, 13))


def ceiling_lamp(s, x, y, z, color=(1.0, 0.95, 0.85), light=True, rng=11):
    n = s.unique('Lamp')
    s.add(box(n + 'Housing', (x, y - 0.06, z), (1.6, 0.12, 0.6), 'Metal', '#C8CCD0'))
    s.add(glow(n + 'Panel', (x, y - 0.13, z), (1.4, 0.02, 0.44), '#FFF6DE'))
    if light:
        s.add(point_light(s, n + 'Light', (x, y - 0.8, z), color, 1.1, rng))


def building(s, x0, x1, z0, z1, height, tex='Brick', paint='#FFFFFF', lit=(), storey=3.2, face=None):
    """A block with rows of windows on the face toward the arena (face: 'east', 'west' or 'south'); `lit` lists
    window numbers that glow."""
    n = s.unique('Building')
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    sx, sz = x1 - x0, z1 - z0
    s.add(box(n, (cx, height / 2, cz), (sx, height, sz), tex, paint, solid=True))
    s.add(box(n + 'Cornice', (cx, height + 0.1, cz), (sx + 0.3, 0.2, sz + 0.3), 'Concrete', '#8C8C88'))
    if not face:
        return
    floors = max(1, int((height - 1.0) // storey))
    along = sz if face in ('east', 'west') else sx
    cols = max(1, int(along // 2.6))
    k = 0
    for f in range(floors):
        y = 1.9 + f * storey
        for c in range(cols):
            t = (c + 0.5) / cols
            color = '#E8C46A' if k in lit else '#1A1F24'
            if face == 'east':
                p, size = (x1 + 0.03, y, z0 + t * sz), (0.06, 1.3, 1.1)
            elif face == 'west':
                p, size = (x0 - 0.03, y, z0 + t * sz), (0.06, 1.3, 1.1)
            else:
                p, size = (x0 + t * sx, y, z0 - 0.03), (1.1, 1.3, 0.06)
            if k in lit:
                s.add(glow(n + 'Window%d' % k, p, size, color))
            else:
                s.add(box(n + 'Window%d' % k, p, size, color=color))
            k += 1


def fence(s, x0, z0, x1, z1, height=2.4, paint='#6B7075'):
    """A chain fence: posts every 2.5 m, top and bottom rails and a mesh of thin wires."""
    n = s.unique('Fence')
    length = math.hypot(x1 - x0, z1 - z0)
    yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
    parts = []
    posts = max(1, int(length // 2.5))
    for i in range(posts + 1):
        parts.append(cylinder('Post%d' % i, (0, height / 2, i * length / posts), 0.05, height, 'Metal', paint))
    for j, y in enumerate((0.1, height - 0.05)):
        parts.append(box('Rail%d' % j, (0, y, length / 2), (0.05, 0.05, length), 'Metal', paint))
    for w in range(int(length / 0.5)):
        parts.append(box('Wire%d' % w, (0, height / 2, (w + 0.5) * 0.5), (0.015, height - 0.1, 0.015), 'Metal',
                         '#8A9096', rot=(30, 0, 0)))
    # The wires' plane: what shots and zombies meet.
    parts.append(volume('Mesh', (0, height / 2, length / 2), (0.02, height, length), effect='Iron'))
    s.add(group(n, (x0, 0, z0), yaw, parts))


def pillar(s, x, z, height, tex='Concrete', paint='#B8B4AA', band='#5A6E8C'):
    n = s.unique('Pillar')
    s.add(box(n, (x, height / 2, z), (0.8, height, 0.8), tex, paint, solid=True))
    s.add(box(n + 'Band', (x, 1.2, z), (0.84, 0.3, 0.84), 'FloorTiles', band))


def bench(s, x, z, yaw):
    n = s.unique('Bench')
    parts = [box('Seat', (0, 0.45, 0), (1.8, 0.06, 0.45), 'Wood', '#8A6A44', solid=True),
             box('Back', (0, 0.78, -0.2), (1.8, 0.4, 0.05), 'Wood', '#8A6A44'),
             box('LegL', (-0.75, 0.22, 0), (0.06, 0.44, 0.4), 'Metal', '#2F2F2F'),
             box('LegR', (0.75, 0.22, 0), (0.06, 0.44, 0.4), 'Metal', '#2F2F2F')]
    s.add(group(n, (x, 0, z), yaw, parts))


def rails(s, x, z0, z1, y=0.0):
    """A railway track along z: sleepers every 0.6 m and two steel rails."""
    n = s.unique('Track')
    length = z1 - z0
    parts = [box('Ballast', (0, 0.05, length / 2), (3.0, 0.1, length), 'Concrete', '#6A6258')]
    for i in range(int(length / 0.8)):
        parts.append(box('Sleeper%d' % i, (0, 0.13, 0.4 + i * 0.8), (2.4, 0.08, 0.22), 'Wood', '#4A3A2A'))
    for side in (-0.72, 0.72):
        parts.append(box('Rail%s' % ('L' if side < 0 else 'R'), (side, 0.22, length / 2), (0.08, 0.12, length),
                         'Metal', '#8E9094'))
    s.add(group(n, (x, y, z0), 0, parts))


def shack(s, x, z, w, d, h, yaw, wall='#9A7B58', roof='#7C8288'):
    n = s.unique('Shack')
    parts = [box('Back', (0, h / 2, -d / 2), (w, h, 0.1), 'Wood', wall, solid=True),
             box('Left', (-w / 2, h / 2, 0), (0.1, h, d), 'Wood', wall, solid=True),
             box('Right', (w / 2, h / 2, 0), (0.1, h, d), 'Wood', wall, solid=True),
             box('FrontL', (-w / 3, h / 2, d / 2), (w / 3, h, 0.1), 'Wood', wall, solid=True),
             box('FrontR', (w / 3, h / 2, d / 2), (w / 3, h, 0.1), 'Wood', wall, solid=True),
             box('Lintel', (0, h - 0.3, d / 2), (w / 3, 0.6, 0.1), 'Wood', wall),
             box('Doorway', (0, (h - 0.6) / 2, d / 2 - 0.05), (w / 3, h - 0.6, 0.02), color='#15110D'),
             box('Roof', (0, h + 0.15, 0), (w + 0.5, 0.06, d + 0.6), 'Metal', roof, rot=(8, 0, 0)),
             box('Patch', (w / 4, h * 0.55, d / 2 + 0.06), (0.7, 0.6, 0.03), 'Metal', '#8D5A3A')]
    s.add(group(n, (x, 0, z), yaw, parts))


def tank(s, x, z, radius, height, paint, liquid=None):
    """A standing tank: a drum, a domed top and a band of pipes; with `liquid` a glass window on the liquid."""
    n = s.unique('Tank')
    parts = [cylinder('Drum', (0, height / 2, 0), radius, height, 'Metal', paint, solid=True, effect='Iron'),
             shape('Dome', 'Sphere', (0, height, 0), (2 * radius, radius, 2 * radius), 'Metal', paint),
             cylinder('Base', (0, 0.1, 0), radius * 1.08, 0.2, 'Metal', '#404448'),
             cylinder('Pipe', (radius * 0.9, height * 0.75, 0), 0.08, 1.2, 'Metal', '#5C6066', rot=(0, 0, 90))]
    if liquid:
        parts.append(glow('Window', (0, height * 0.45, radius + 0.01), (radius * 0.9, height * 0.55, 0.04), liquid))
    s.add(group(n, (x, 0, z), 0, parts))


def lab_bench(s, x, z, yaw):
    n = s.unique('LabBench')
    parts = [box('Top', (0, 0.9, 0), (2.4, 0.06, 0.8), 'Metal', '#D8DCDF', solid=True, effect='Iron'),
             box('Cabinet', (0, 0.44, 0), (2.3, 0.86, 0.74), 'Plaster', '#E8ECEE'),
             box('Screen', (-0.6, 1.25, -0.2), (0.6, 0.4, 0.05), color='#1C2228'),
             glow('ScreenGlow', (-0.6, 1.25, -0.17), (0.52, 0.32, 0.01), '#4FB38A'),
             cylinder('FlaskA', (0.5, 1.05, 0.1), 0.07, 0.24, color='#6FD36A'),
             cylinder('FlaskB', (0.75, 1.03, -0.1), 0.06, 0.2, color='#5AA7D8')]
    s.add(group(n, (x, 0, z), yaw, parts))


def entrance(s, x, z, kind, tex='Metal', paint='#5A5E63'):
    """A way in round a spawn point, 3 m across, on the face of the wall at z (the wall toward the player): a
    door frame on a dark doorway, a gate or a tunnel mouth."""
    n = s.unique('Entrance')
    if kind == 'door':
        s.add(box(n + 'Head', (x, 2.9, z - 0.15), (3.0, 0.3, 0.3), tex, paint, solid=True))
        for side in (-1, 1):
            s.add(box(n + ('L' if side < 0 else 'R'), (x + side * 1.4, 1.4, z - 0.15), (0.2, 2.8, 0.3), tex, paint,
                      solid=True))
        s.add(box(n + 'Dark', (x, 1.4, z - 0.03), (2.6, 2.8, 0.05), color='#0E0F10'))
    elif kind == 'gate':
        for side in (-1, 1):
            s.add(box(n + ('L' if side < 0 else 'R'), (x + side * 1.6, 1.6, z), (0.4, 3.2, 0.4), 'Concrete',
                      '#8F8B84', solid=True))
        s.add(box(n + 'Leaf', (x - 2.4, 1.2, z - 0.8), (1.6, 2.4, 0.06), 'Metal', paint, rot=(0, 40, 0)))
    elif kind == 'tunnel':
        s.add(box(n + 'Mouth', (x, 1.7, z - 0.03), (3.2, 3.4, 0.05), color='#060708'))
        s.add(box(n + 'Arch', (x, 3.55, z - 0.25), (3.8, 0.4, 0.5), 'Concrete', '#9A968E', solid=True))
        for side in (-1, 1):
            s.add(box(n + ('L' if side < 0 else 'R'), (x + side * 1.8, 1.7, z - 0.25), (0.3, 3.4, 0.5), 'Concrete',
                      '#9A968E', solid=True))


# ---- the shared frame: ground, bounding walls, directional light -------------------------------------------
def ground(s, tex, paint='#FFFFFF', effect='Ground', width=30.0, z0=-8.0, z1=34.0, tiles=None, cx=0.0):
    cz, d = (z0 + z1) / 2, z1 - z0
    s.add(box('Ground', (cx, -0.05, cz), (width, 0.1, d), tex, paint, solid=True, effect=effect, tiles=tiles))


def sun(s, rot, color, intensity):
    s.add({'name': 'Directional light', 'transform': transform(rot=rot),
           'components': [{'type': 'Light', 'lightType': 'Directional', 'color': list(color) + [1],
                           'intensity': intensity}]})


def sky(s, color, horizon):
    """A backdrop for the open scenes: far walls of sky colour, each with a horizon band just in front of it."""
    for name, pos, size, toward in (('SkyBack', (0, 14, 70), (160, 40, 0.5), (0, 0, -0.4)),
                                    ('SkyLeft', (-70, 14, 10), (0.5, 40, 160), (0.4, 0, 0)),
                                    ('SkyRight', (70, 14, 10), (0.5, 40, 160), (-0.4, 0, 0)),
                                    ('SkyFront', (0, 14, -60), (160, 40, 0.5), (0, 0, 0.4))):
        s.add(glow(name, pos, size, color))
        band = (pos[0] + toward[0], 2.5, pos[2] + toward[2])
        s.add(glow(name + 'Horizon', band, (size[0], 5, size[2]), horizon))


def ceiling(s, height, tex='Concrete', paint='#9C9A96', width=30.0, z0=-8.0, z1=34.0, cx=0.0):
    s.add(box('Ceiling', (cx, height + 0.05, (z0 + z1) / 2), (width, 0.1, z1 - z0), tex, paint, solid=True,
              layer=ROOF_LAYER))


def walls(s, height, tex, paint='#FFFFFF', width=30.0, z0=-8.0, z1=34.0, back=True):
    cz, d = (z0 + z1) / 2, z1 - z0
    s.add(box('WallLeft', (-width / 2, height / 2, cz), (0.4, height, d), tex, paint, solid=True))
    s.add(box('WallRight', (width / 2, height / 2, cz), (0.4, height, d), tex, paint, solid=True))
    s.add(box('WallFront', (0, height / 2, z0), (width, height, 0.4), tex, paint, solid=True))
    if back:
        s.add(box('WallBack', (0, height / 2, z1 - 2), (width, height, 0.4), tex, paint, solid=True))


# ---- the places -----------------------------------------------------------------------------------------------
def city_corner(s):
    """An alley at a street corner by night: asphalt between brick blocks, parked cars, bins and street lamps."""
    sun(s, (40, -40, 0), (0.55, 0.62, 0.8), 0.35)
    sky(s, '#101828', '#2A3040')
    ground(s, 'Asphalt', '#8A8A8A', width=60, z0=-20, z1=60)
    for side in (-1, 1):
        s.add(box('Kerb%s' % ('L' if side < 0 else 'R'), (side * 11.5, 0.08, 14), (3.0, 0.16, 44), 'Concrete',
                  '#A8A49C', solid=True))
    for i in range(8):
        s.add(box('LaneMark%d' % i, (0, 0.005, -2 + i * 4.5), (0.15, 0.01, 2.0), color='#D8D2B0'))
    building(s, -30, -13, -8, 10, 12, 'Brick', '#C49A84', lit=(2, 7, 9), face='east')
    building(s, -30, -13, 12, 32, 15, 'Brick', '#9E7E70', lit=(1, 12), face='east')
    building(s, 13, 30, -8, 14, 10, 'Brick', '#B08A78', lit=(4, 6), face='west')
    building(s, 13, 30, 16, 32, 14, 'Plaster', '#8F9A9E', lit=(3, 10, 11), face='west')
    building(s, -30, -3, 32, 44, 16, 'Brick', '#A7836F', lit=(0, 5), face='south')
    building(s, 3, 30, 32, 44, 12, 'Brick', '#8C6E62', lit=(2,), face='south')
    building(s, -30, 30, -22, -10, 14, 'Brick', '#9C7A6A')
    for x, z, kind in ((-8, 32, 'door'), (8, 32, 'door'), (0, 32, 'gate')):
        entrance(s, x, z, kind)
    car(s, -11.6, 4, 0, '#7E1F1F')
    car(s, 11.6, 9, 180, '#1F3F6E')
    car(s, 11.4, 21, 175, '#C8C8C0')
    car(s, -11.8, 19, 5, '#2F4A2F')
    s.add(group('Dumpster', (-11.5, 0, 27), 90, [
        box('Bin', (0, 0.65, 0), (2.0, 1.3, 1.2), 'Metal', '#2E5A3A', solid=True, effect='Iron'),
        box('Lid', (0, 1.33, -0.1), (2.05, 0.06, 1.3), 'Metal', '#23452C', rot=(-10, 0, 0))]))
    sign(s, 'Hotel', (12.94, 7.2, 23), 3.6, 3.0, yaw=90, lit=True)
    barrel(s, 12.5, 27, fire=True)
    crate(s, 12.6, 1.5, 1.0, 15)
    crate(s, 12.2, 2.6, 0.7, -10)
    for x, z, yaw in ((-12.5, -2, 90), (12.5, 14, -90), (-12.5, 13, 90), (12.5, -4, -90)):
        street_lamp(s, x, z, yaw)
    for x, z, yaw, k in ((-3, 6, 40, 'blood'), (6, 18, 120, 'blood'), (-7, 24, 10, 'grime'), (4, -3, 80, 'grime')):
        s.add(decal(s.unique('Decal'), (x, 0.012, z), (3, 3), k, yaw))
    butcher_arena(s)


def prison(s):
    """The exercise yard of a prison: concrete under floodlights, high walls, a cell block and a guard tower."""
    sun(s, (55, 20, 0), (0.8, 0.84, 0.9), 0.45)
    sky(s, '#1A2230', '#3A4250')
    ground(s, 'Concrete', '#A09C94', width=40, z0=-12, z1=40)
    for i, x in enumerate((-6, 0, 6)):
        s.add(box('CourtLine%d' % i, (x, 0.006, 12), (0.12, 0.01, 14), color='#C8C06A'))
    s.add(box('CourtLineTop', (0, 0.006, 19), (12, 0.01, 0.12), color='#C8C06A'))
    # Stone walls of grey brick, a concrete coping on top.
    s.add(box('WallLeft', (-16, 4, 14), (0.8, 8, 52), 'Brick', '#A8A49C', solid=True))
    s.add(box('WallRight', (16, 4, 14), (0.8, 8, 52), 'Brick', '#A8A49C', solid=True))
    s.add(box('WallFront', (0, 4, -10), (32, 8, 0.8), 'Brick', '#A8A49C', solid=True))
    for name, pos, size in (('CopingLeft', (-16, 8.1, 14), (1.0, 0.2, 52)), ('CopingRight', (16, 8.1, 14), (1.0, 0.2, 52)),
                            ('CopingFront', (0, 8.1, -10), (32, 0.2, 1.0))):
        s.add(box(name, pos, size, 'Concrete', '#8C8880'))
    s.add(box('Court', (0, 0.003, 12), (13, 0.01, 15), 'Asphalt', '#8A8E96'))
    for side in (-16, 16):
        for i in range(12):
            s.add(cylinder('Wire%d%s' % (i, 'L' if side < 0 else 'R'), (side, 8.3, -10 + i * 4.4), 0.25, 4.4, 'Metal',
                           '#6A6E72', rot=(90, 0, 0)))
    # The cell block along the far side, its barred doors the three entrances.
    s.add(box('CellBlock', (0, 4, 33), (32, 8, 4), 'Brick', '#C0B4A0', solid=True))
    s.add(box('CellBlockRoof', (0, 8.15, 33), (32.4, 0.3, 4.4), 'Concrete', '#7C7872'))
    for i in range(12):
        x = -13.75 + i * 2.5
        if min(abs(x - dx) for dx in (-8, 0, 8)) < 2.0:
            continue
        s.add(box('Cell%d' % i, (x, 1.5, 30.95), (1.6, 2.4, 0.05), color='#15171A'))
        for b in range(5):
            s.add(cylinder('Cell%dBar%d' % (i, b), (x - 0.64 + b * 0.32, 1.5, 30.9), 0.025, 2.4, 'Metal', '#5A5E62'))
        s.add(box('Cell%dWindow' % i, (x, 5.6, 30.95), (1.0, 0.6, 0.05), color='#15171A'))
    for x in (-8, 8, 0):
        entrance(s, x, 31.0, 'door', 'Metal', '#50565C')
    sign(s, 'Block', (0, 4.4, 30.96), 3.8, 3.2)
    fence(s, -13, 3, -13, 24)
    fence(s, 13, 3, 13, 24)
    s.add(group('GuardTower', (-13.5, 0, 28), 0, [
        box('Leg0', (-1.2, 4, -1.2), (0.3, 8, 0.3), 'Metal', '#4A4E52', solid=True, effect='Iron'),
        box('Leg1', (1.2, 4, -1.2), (0.3, 8, 0.3), 'Metal', '#4A4E52', solid=True, effect='Iron'),
        box('Leg2', (-1.2, 4, 1.2), (0.3, 8, 0.3), 'Metal', '#4A4E52'),
        box('Leg3', (1.2, 4, 1.2), (0.3, 8, 0.3), 'Metal', '#4A4E52'),
        box('Cabin', (0, 9.2, 0), (3.2, 2.4, 3.2), 'Concrete', '#A8A49A'),
        box('Slit', (1.61, 9.4, 0), (0.05, 0.7, 2.4), color='#101214'),
        box('Roof', (0, 10.55, 0), (3.8, 0.3, 3.8), 'Metal', '#3A3E42'),
        glow('Searchlight', (1.7, 10.1, 0), (0.3, 0.3, 0.3), '#FFF8E0', mesh='Sphere')]))
    s.add(point_light(s, 'TowerLight', (-10, 8, 24), (1.0, 0.97, 0.9), 1.4, 20))
    for x, z in ((-15.4, 6), (15.4, 6), (-15.4, 18), (15.4, 18)):
        n = s.unique('Floodlight')
        s.add(box(n, (x, 7.2, z), (0.5, 0.4, 0.8), 'Metal', '#383C40'))
        s.add(glow(n + 'Lens', (x + (0.26 if x < 0 else -0.26), 7.2, z), (0.02, 0.3, 0.6), '#FFF6D8'))
        s.add(point_light(s, n + 'Light', (x + (2 if x < 0 else -2), 5.5, z), (0.95, 0.95, 1.0), 1.2, 16))
    bench(s, 11, 1, -90)
    bench(s, -11, 1, 90)
    s.add(group('WeightBench', (11.5, 0, 13), 0, [
        box('Seat', (0, 0.5, 0), (0.4, 0.1, 1.4), 'Metal', '#2A2A2A', solid=True),
        cylinder('BarBell', (0, 1.1, 0.4), 0.03, 1.8, 'Metal', '#9A9A9A', rot=(0, 0, 90)),
        cylinder('PlateL', (-0.8, 1.1, 0.4), 0.22, 0.08, 'Metal', '#1A1A1A', rot=(0, 0, 90)),
        cylinder('PlateR', (0.8, 1.1, 0.4), 0.22, 0.08, 'Metal', '#1A1A1A', rot=(0, 0, 90))]))
    for x, z, yaw, k in ((-4, 8, 0, 'blood'), (7, 22, 60, 'blood'), (-9, 15, 20, 'grime'), (3, 27, 90, 'grime')):
        s.add(decal(s.unique('Decal'), (x, 0.012, z), (3, 3), k, yaw))
    troll_routes(s)


# ---- the bosses' grounds ------------------------------------------------------------------------------------

def troll_routes(s):
    """The prison's two troll routes: from either side door of the cell block across the yard to the player."""
    routes = []
    for name, side in (('TrollRouteLeft', -1), ('TrollRouteRight', 1)):
        points = [(8 * side, 0, 29), (4 * side, 0, 18), (1.5 * side, 0, 6.5)]
        routes.append({'name': name, 'components': [{'type': 'Spline'}, {'type': 'KelRoute', 'numSegments': 32}],
                       'children': [{'name': 'P%d' % i, 'transform': transform(p)} for i, p in enumerate(points)]})
    s.add({'name': 'TrollRoutes', 'components': [{'type': 'TrollRouteManager'}], 'children': routes})


def butcher_arena(s):
    """The butcher's arena in the open street: its entry, four attack positions in an arc some 20 units out, the
    three way points to the middle, the push-back direction away from the player and the flasks' aim frame."""
    root = s.name + '/ButcherArena/'
    points = [('AppearPos', (0, 0, 24), 0)]
    points += [('GunAttackPos%d' % i, p, 0) for i, p in enumerate(((-10, 0, 19), (-4, 0, 21), (4, 0, 21), (10, 0, 19)))]
    points += [('CheckPoint%d' % i, p, 0) for i, p in enumerate(((-6, 0, 13), (0, 0, 11), (6, 0, 13)))]
    points += [('DrewBackDir', (0, 0, 20), 0), ('Target', (0, 0, 2), 180)]
    def at(name):
        return {'ref': root + name, 'component': 'Transform'}
    s.add({'name': 'ButcherArena', 'components': [{
        'type': 'ButcherPositionManager', 'AppearPos': at('AppearPos'),
        'GunAttackPos': [at('GunAttackPos%d' % i) for i in range(4)],
        'MovingCheckPoint': [at('CheckPoint%d' % i) for i in range(3)],
        'DrewBackDir': at('DrewBackDir'), 'Target': at('Target')}],
        'children': [{'name': n, 'transform': transform(p, rot=(0, yaw, 0) if yaw else None)} for n, p, yaw in points]})


def subway_station(s):
    """An underground platform: tiled floor and walls, concrete pillars, the track pit on the right and tunnel
    mouths where the zombies come out."""
    sun(s, (70, 0, 0), (0.7, 0.75, 0.8), 0.2)
    ground(s, 'FloorTiles', '#C4C0B0', width=21.5, z0=-8, z1=34, tiles=(11, 21), cx=-1.25)
    s.add(box('PlatformEdge', (9.2, 0.02, 13), (0.5, 0.04, 42), color='#D8C43A'))
    s.add(box('TrackPit', (13.5, -0.8, 13), (8, 0.1, 42), 'Concrete', '#4A4640', solid=True, effect='Ground'))
    s.add(box('PitWall', (9.5, -0.4, 13), (0.2, 0.8, 42), 'Concrete', '#6A665E', solid=True))
    rails(s, 13.5, -8, 34, y=-0.75)
    s.add(box('WallLeft', (-12, 3, 13), (0.4, 6, 42), 'FloorTiles', '#D6E0E2', solid=True, tiles=(21, 3)))
    s.add(box('WallRight', (17.5, 3, 13), (0.4, 7.6, 42), 'Concrete', '#7C7870', solid=True))
    s.add(box('WallFront', (2.75, 3, -8), (30, 7.6, 0.4), 'FloorTiles', '#D6E0E2', solid=True, tiles=(15, 3)))
    s.add(box('WallBack', (2.75, 3, 32), (30, 7.6, 0.4), 'FloorTiles', '#D6E0E2', solid=True, tiles=(15, 3)))
    s.add(box('WallStripe', (-11.78, 1.6, 13), (0.05, 0.4, 42), 'FloorTiles', '#2F5E8C'))
    ceiling(s, 5.5, 'Concrete', '#8E8A84', width=30, z0=-8, z1=34, cx=2.75)
    for x in (-8, 8, 0):
        entrance(s, x, 31.8, 'tunnel')
    for z in (2, 10, 18, 26):
        pillar(s, -10.6, z, 5.5)
    for z in (4, 14, 24):
        sign(s, 'Metro', (-11.77, 3.2, z), 2.6, 3.2, yaw=-90, lit=True)
    sign(s, 'Metro', (0, 4.35, 31.77), 3.2, 3.2, lit=True)
    sign(s, 'Exit', (-11.77, 2.6, -4), 1.2, 2.4, yaw=-90, lit=True)
    for z in (6, 20):
        bench(s, -10.8, z, 90)
    s.add(group('Kiosk', (-10, 0, -4), 90, [
        box('Booth', (0, 1.3, 0), (2.4, 2.6, 1.6), 'Metal', '#7A2E2E', solid=True, effect='Iron'),
        box('Window', (0, 1.5, 0.81), (1.8, 0.9, 0.04), color='#1A2024'),
        box('Awning', (0, 2.7, 1.0), (2.6, 0.1, 0.6), 'Metal', '#C8B040')]))
    s.add(group('Train', (13.5, -0.7, 18), 0, [
        box('Car', (0, 1.9, 0), (3.0, 3.2, 16), 'Metal', '#A8ACB0', solid=True, effect='Iron'),
        box('Stripe', (-1.51, 1.6, 0), (0.02, 0.3, 16), color='#B03A2E'),
        box('Windows', (-1.52, 2.4, 0), (0.02, 0.9, 14), color='#1A2228'),
        box('Door', (-1.53, 1.7, -2), (0.02, 2.4, 1.4), color='#5A5E62'),
        box('Door2', (-1.53, 1.7, 4), (0.02, 2.4, 1.4), color='#5A5E62')]))
    for i, z in enumerate((0, 9, 18, 27)):
        ceiling_lamp(s, -3, 5.5, z, light=i < 4, rng=12)
        ceiling_lamp(s, 5, 5.5, z, light=i in (1, 3), rng=10)
    for x, z, yaw, k in ((-2, 9, 0, 'blood'), (5, 22, 60, 'grime'), (-6, 17, 20, 'grime'), (3, 4, 90, 'blood')):
        s.add(decal(s.unique('Decal'), (x, 0.012, z), (3, 3), k, yaw))


def railroad(s):
    """A harbour rail yard at dusk: tracks on gravel between stacks of shipping containers, crates and lamps."""
    sun(s, (18, -60, 0), (1.0, 0.72, 0.5), 0.6)
    sky(s, '#3A3A58', '#C87A4A')
    ground(s, 'Concrete', '#8A8276', width=70, z0=-25, z1=70)
    rails(s, -3, -12, 44)
    rails(s, 3.5, -12, 44)
    for x, z, yaw, paint, y in ((-15, 2, 0, '#8A2E22', 0), (-15, 9, 0, '#2E5A8A', 0), (-15, 5.5, 0, '#C8A040', 2.6),
                                (-15, 17, 0, '#3A7A4A', 0), (-15, 24, 0, '#8A2E22', 0), (-15, 20.5, 0, '#5A5A62', 2.6),
                                (15, 4, 0, '#C86A2A', 0), (15, 11, 0, '#2E5A8A', 0), (15, 7.5, 0, '#8A2E22', 2.6),
                                (15, 19, 0, '#4A4A52', 0), (15, 26, 0, '#3A7A4A', 0), (-6, 33, 90, '#2E5A8A', 0),
                                (6, 33, 90, '#8A2E22', 0), (6, 33, 90, '#C8A040', 2.6)):
        container(s, x, z, yaw, paint, y)
    sign(s, 'Dock', (6, 1.9, 31.76), 2.4, 3.0)
    for x, z in ((-8, 29.5), (8, 30), (0, 31)):
        n = s.unique('Gap')
        s.add(box(n, (x, 0.02, z), (2.5, 0.02, 2.0), 'Concrete', '#6E665A'))
    crate(s, -11, 13, 1.2, 10)
    crate(s, -11.2, 14.4, 0.9, -20)
    crate(s, 11, 16, 1.0, 30)
    crate(s, 11.3, -1, 1.3, 0)
    barrel(s, 11, 22, '#2E4E8A')
    barrel(s, 11.7, 22.6, '#8A3A2A')
    barrel(s, -11, 23, fire=True)
    s.add(group('Crane', (20, 0, 14), 0, [
        box('TowerA', (-1.5, 9, 0), (0.6, 18, 0.6), 'Metal', '#C8A030', solid=True, effect='Iron'),
        box('TowerB', (1.5, 9, 0), (0.6, 18, 0.6), 'Metal', '#C8A030'),
        box('Beam', (-8, 18.3, 0), (22, 1.0, 1.2), 'Metal', '#C8A030'),
        box('Cab', (0, 16.5, 1.2), (2.4, 2.0, 1.6), 'Metal', '#3A3E42'),
        cylinder('Cable', (-12, 13.5, 0), 0.04, 9, 'Metal', '#202020'),
        box('Hook', (-12, 8.8, 0), (0.5, 0.6, 0.2), 'Metal', '#303030')]))
    for x, z, yaw in ((-9, -2, 90), (9, 6, -90), (-9, 18, 90), (9, 26, -90)):
        street_lamp(s, x, z, yaw, color=(1.0, 0.75, 0.45))
    for x, z, yaw, k in ((-1, 8, 0, 'blood'), (6, 20, 60, 'grime'), (-7, 14, 20, 'grime'), (2, 26, 90, 'blood')):
        s.add(decal(s.unique('Decal'), (x, 0.012, z), (3, 3), k, yaw))


def slum(s):
    """Shanties of boards and corrugated sheets on beaten earth, with fire barrels and washing lines."""
    sun(s, (30, 50, 0), (0.75, 0.7, 0.85), 0.35)
    sky(s, '#1C1C2C', '#4A3A3A')
    ground(s, 'Grass', '#7A6A4E', width=60, z0=-20, z1=60)
    s.add(box('Path', (0, 0.004, 14), (10, 0.01, 40), 'Concrete', '#6A5E4C'))
    for x, z, w, d, h, yaw, wall, roof in ((-14, 2, 5, 4, 3.0, 90, '#8A6E4E', '#7C8288'),
                                          (-14, 9, 4, 5, 2.6, 90, '#6E7A5A', '#8A5A3A'),
                                          (-14, 17, 5, 4, 3.2, 90, '#9A8060', '#6A7078'),
                                          (-13, 25, 4, 4, 2.8, 90, '#7A5E48', '#7C8288'),
                                          (14, 3, 4, 5, 2.8, -90, '#7E6A50', '#8A5A3A'),
                                          (14, 11, 5, 4, 3.0, -90, '#5E6E7A', '#7C8288'),
                                          (14, 19, 4, 4, 2.6, -90, '#9A7A5A', '#6A7078'),
                                          (13, 26, 5, 4, 3.0, -90, '#6E5A48', '#8A5A3A'),
                                          (-4, 33, 5, 4, 3.0, 180, '#8A6E4E', '#7C8288'),
                                          (4, 33.5, 4, 4, 2.8, 180, '#6E7A5A', '#6A7078'),
                                          (-13, -6, 6, 5, 3.2, 90, '#7A6A50', '#7C8288'),
                                          (13, -6, 6, 5, 3.0, -90, '#6E5E48', '#8A5A3A')):
        shack(s, x, z, w, d, h, yaw, wall, roof)
    for x, z in ((-8, 29.5), (8, 30)):
        entrance(s, x, z, 'gate', paint='#7C6A52')
    sign(s, 'KeepOut', (-5.6, 1.7, 30.9), 1.5, 3.6)
    for i, (x0, z0, x1, z1) in enumerate(((-11.5, 6, -11.5, 13), (11.5, 8, 11.5, 15))):
        n = 'WashingLine%d' % i
        length = math.hypot(x1 - x0, z1 - z0)
        parts = [cylinder('PoleA', (0, 1.3, 0), 0.05, 2.6, 'Wood', '#5A4630'),
                 cylinder('PoleB', (0, 1.3, length), 0.05, 2.6, 'Wood', '#5A4630'),
                 box('Line', (0, 2.5, length / 2), (0.01, 0.01, length), color='#CCCCCC')]
        for k, c in enumerate(('#B03A3A', '#3A6AB0', '#D8D0B0', '#5A8A4A', '#C8903A')):
            parts.append(box('Cloth%d' % k, (0, 2.1, 0.8 + k * (length - 1.6) / 4), (0.02, 0.8, 0.7), 'Curtain', c))
        s.add(group(n, (x0, 0, z0), 0, parts))
    barrel(s, -10, 20, fire=True)
    barrel(s, 10.5, 6, fire=True)
    barrel(s, 10.8, 23, fire=True)
    barrel(s, -10.5, 3, '#5A3A2A')
    crate(s, 10.6, 16, 0.9, 20)
    car(s, -11, -1, 80, '#5A4A3A')
    s.add(point_light(s, 'ShackLamp', (-4, 3.6, 31), (1.0, 0.8, 0.5), 1.0, 9))
    s.add(glow('ShackBulb', (-4, 3.1, 30.8), (0.14, 0.18, 0.14), '#FFE0A0', mesh='Sphere'))
    for x, z, yaw, k in ((-2, 10, 0, 'blood'), (5, 21, 60, 'blood'), (-6, 25, 20, 'grime'), (3, 2, 90, 'grime')):
        s.add(decal(s.unique('Decal'), (x, 0.012, z), (3, 3), k, yaw))


def bridge(s):
    """A road bridge by night: the deck between steel railings and truss girders, stalled cars, the water far
    below."""
    sun(s, (35, 30, 0), (0.6, 0.66, 0.85), 0.4)
    sky(s, '#0E1626', '#24304A')
    s.add(box('Water', (0, -18, 10), (200, 0.1, 200), color='#14283A'))
    ground(s, 'Asphalt', '#7A7A7A', width=22, z0=-30, z1=70)
    for i in range(20):
        for x in (-3.5, 3.5):
            s.add(box('LaneMark%d%s' % (i, 'L' if x < 0 else 'R'), (x, 0.005, -26 + i * 4.8), (0.15, 0.01, 2.2),
                      color='#D8D8D0'))
    s.add(box('Median', (0, 0.005, 20), (0.3, 0.01, 100), color='#D8B83A'))
    for side in (-1, 1):
        x = side * 10.5
        s.add(box('Walkway%s' % ('L' if side < 0 else 'R'), (x, 0.12, 20), (1.0, 0.24, 100), 'Concrete', '#9A968E',
                  solid=True))
        s.add(box('Rail%s' % ('L' if side < 0 else 'R'), (side * 11.05, 1.1, 20), (0.1, 0.1, 100), 'Metal', '#8A9096',
                  solid=True, effect='Iron'))
        s.add(box('RailLow%s' % ('L' if side < 0 else 'R'), (side * 11.05, 0.6, 20), (0.06, 0.06, 100), 'Metal',
                  '#8A9096'))
        for i in range(26):
            z = -30 + i * 4
            s.add(box('Post%d%s' % (i, 'L' if side < 0 else 'R'), (side * 11.05, 0.6, z), (0.1, 1.2, 0.1), 'Metal',
                      '#7A8086'))
        # Truss girders: vertical and diagonal members along the side, the top chord high above.
        s.add(box('Chord%s' % ('L' if side < 0 else 'R'), (side * 11.8, 9, 20), (0.6, 0.6, 100), 'Metal', '#4A6A8A'))
        for i in range(11):
            z = -28 + i * 9
            s.add(box('Upright%d%s' % (i, 'L' if side < 0 else 'R'), (side * 11.8, 4.5, z), (0.5, 9, 0.5), 'Metal',
                      '#4A6A8A', solid=True, effect='Iron'))
            s.add(box('Diagonal%d%s' % (i, 'L' if side < 0 else 'R'), (side * 11.8, 4.5, z + 4.5), (0.35, 10.1, 0.35),
                      'Metal', '#4A6A8A', rot=(41.6, 0, 0)))
    for i in range(5):
        z = -20 + i * 20
        s.add(box('CrossBeam%d' % i, (0, 9.2, z), (24, 0.5, 0.5), 'Metal', '#4A6A8A'))
    # A gantry sign over the carriageway.
    s.add(box('GantryPanel', (0, 7.9, 20.05), (5.0, 2.2, 0.1), 'Metal', '#3A3E42'))
    sign(s, 'Exit', (0, 7.9, 19.98), 4.8, 2.4)
    car(s, -6.5, 6, 12, '#6E6E72')
    car(s, 8.8, 16, 170, '#7A2424')
    car(s, -9.0, 19, -8, '#D0C8A0')
    car(s, 7, -3, 200, '#24466E')
    # A jack-knifed lorry and a row of barriers close the far end; the zombies climb through beside them.
    s.add(group('Lorry', (4.5, 0, 31.5), 90, [
        box('Trailer', (0, 2.0, 0), (2.5, 2.8, 9), 'Metal', '#D8D8D0', solid=True, effect='Iron'),
        box('Logo', (-1.26, 2.2, 0), (0.02, 1.0, 4), color='#3A6A9A'),
        box('Chassis', (0, 0.45, 0), (2.2, 0.3, 9), 'Metal', '#2A2A2A')] +
        [cylinder('Wheel%d' % i, (wx, 0.5, wz), 0.5, 0.3, color='#141414', rot=(0, 0, 90))
         for i, (wx, wz) in enumerate(((-1.1, -3.2), (1.1, -3.2), (-1.1, -2.0), (1.1, -2.0)))]))
    for i, x in enumerate((-3.5, -1.5)):
        s.add(box('Barrier%d' % i, (x, 0.45, 30), (1.8, 0.9, 0.5), 'Concrete', '#C8C4BC', solid=True))
        s.add(box('Barrier%dStripe' % i, (x, 0.6, 29.74), (1.6, 0.15, 0.02), color='#C83A2A'))
    s.add(group('Bus', (-6.5, 0, 33), 8, [
        box('Body', (0, 1.7, 0), (2.5, 2.9, 11), 'Metal', '#C8A030', solid=True, effect='Iron'),
        box('Windows', (0, 2.3, 0), (2.54, 0.9, 10), color='#1A2228'),
        box('Stripe', (0, 1.1, 0), (2.54, 0.2, 11), color='#3A3A3A')] +
        [cylinder('Wheel%d' % i, (wx, 0.5, wz), 0.5, 0.3, color='#141414', rot=(0, 0, 90))
         for i, (wx, wz) in enumerate(((-1.2, 3.5), (1.2, 3.5), (-1.2, -3.5), (1.2, -3.5)))]))
    for x, z, yaw in ((-10.3, 2, 90), (10.3, 10, -90), (-10.3, 20, 90), (10.3, 28, -90)):
        street_lamp(s, x, z, yaw)
    for x, z, yaw, k in ((-2, 9, 0, 'blood'), (4, 22, 60, 'blood'), (-4, 16, 20, 'grime'), (2, 2, 90, 'grime')):
        s.add(decal(s.unique('Decal'), (x, 0.012, z), (3, 3), k, yaw))


def biolab(s):
    """A research lab gone wrong: white walls, lab benches, tanks of glowing culture and a sealed door."""
    sun(s, (70, 0, 0), (0.85, 0.9, 1.0), 0.25)
    ground(s, 'FloorTiles', '#D8E0E4', tiles=(15, 21))
    walls(s, 5.0, 'Plaster', '#E4ECEE')
    s.add(box('WallBand', (-14.78, 1.0, 13), (0.05, 0.3, 42), color='#2E8A7A'))
    s.add(box('WallBandR', (14.78, 1.0, 13), (0.05, 0.3, 42), color='#2E8A7A'))
    ceiling(s, 5.0, 'Metal', '#C8CCD0')
    for x in (-8, 8, 0):
        entrance(s, x, 31.8, 'door', 'Metal', '#8A9298')
    sign(s, 'Biohazard', (0, 3.65, 31.77), 3.0, 4.0)
    sign(s, 'Exit', (-8, 3.4, 31.77), 1.0, 2.4, lit=True)
    tank(s, -12.5, 6, 1.0, 3.2, '#B8C0C8', liquid='#5AE07A')
    tank(s, -12.5, 12, 1.0, 3.2, '#B8C0C8', liquid='#5AE07A')
    tank(s, 12.5, 9, 1.0, 3.2, '#B8C0C8', liquid='#6AB8E8')
    tank(s, 12.5, 22, 1.2, 3.6, '#B8C0C8', liquid='#B05AE0')
    lab_bench(s, -11.5, 20, 90)
    lab_bench(s, 11.5, 15, -90)
    lab_bench(s, -11.5, 26, 90)
    lab_bench(s, 11.5, 1, -90)
    s.add(group('GlassPartition', (-11, 0, -3), 0, [
        box('Frame', (0, 1.4, 0), (0.1, 2.8, 6), 'Metal', '#8A9298', solid=True),
        box('Pane', (0, 1.5, 0), (0.12, 2.2, 5.6), color='#5A8A9A')]))
    s.add(group('Gurney', (12, 0, -4), 30, [
        box('Bed', (0, 0.8, 0), (0.8, 0.12, 2.0), 'Sheet', '#E8ECEE', solid=True),
        box('Frame', (0, 0.45, 0), (0.7, 0.06, 1.9), 'Metal', '#8A9298')]))
    for i, z in enumerate((2, 11, 20, 28)):
        ceiling_lamp(s, -5, 5.0, z, color=(0.9, 0.97, 1.0), light=True, rng=11)
        ceiling_lamp(s, 5, 5.0, z, color=(0.9, 0.97, 1.0), light=i in (1, 2, 3), rng=11)
    s.add(point_light(s, 'TankGlow', (-11, 1.8, 9), (0.35, 1.0, 0.45), 0.8, 6))
    for x, z, yaw, k in ((-2, 8, 0, 'blood'), (5, 21, 60, 'blood'), (-6, 16, 20, 'grime'), (3, 27, 90, 'blood')):
        s.add(decal(s.unique('Decal'), (x, 0.012, z), (3, 3), k, yaw))
    s.add(decal('DecalBloodWall', (14.78, 1.6, 18), (2.2, 2.2), 'blood', wall_yaw=90))


PLACES = [  # scene name, its builder, its ambient light, whether it has a roof (crawlers use the ceiling)
    ('City_Corner', city_corner, [0.3, 0.31, 0.36, 1], False),
    ('Prison', prison, [0.24, 0.25, 0.28, 1], False),
    ('Subway_Station', subway_station, [0.22, 0.23, 0.24, 1], True),
    ('RailRoad', railroad, [0.3, 0.26, 0.26, 1], False),
    ('Slum', slum, [0.28, 0.27, 0.3, 1], False),
    ('Bridge', bridge, [0.26, 0.28, 0.33, 1], False),
    ('Biolab', biolab, [0.28, 0.3, 0.32, 1], True),
]


def crawl_routes(hospital, roofed):
    """The crawlers' routes: on the ceiling where there is one, otherwise the same lines along the ground."""
    routes = copy.deepcopy(hospital)
    if not roofed:
        for route in routes.get('children', []):
            route['transform'] = {}
            for p in route.get('children', []):
                pos = p['transform']['position']
                p['transform']['position'] = [-pos[0], 0, pos[2]]
    return routes


# Floor holes the place's own ground or props would cut off from the player, moved to open floor: the subway's
# right-hand hole would open in the track pit, the bridge's left one under a stalled car by the walkway.
HOLE_MOVES = {
    'Subway_Station': {'HoleDownRight': (7.5, 0, 9)},
    'Bridge': {'HoleDownLeft': (-7.5, 0, 24)},
}


def place_holes(holes, name):
    moves = HOLE_MOVES.get(name, {})
    for hole in holes.get('children', []):
        if hole['name'] in moves:
            hole['transform']['position'] = r3(moves[hole['name']])
    return holes


# How far from the middle (metres) the flying routes may run in a place whose walls or buildings stand nearer
# than the hospital's: the flyers' left route, 13 m out, would start inside the street corner's block and the
# subway's tiled wall.
FLY_REACH = {'City_Corner': 11.0, 'Subway_Station': 9.5}


def place_fly_routes(routes, name):
    reach = FLY_REACH.get(name)
    if reach is not None:
        for route in routes.get('children', []):
            for p in route.get('children', []):
                pos = p['transform']['position']
                pos[0] = r(max(-reach, min(reach, pos[0])))
    return routes


def ceiling_underside(s):
    """The height of this place's ceiling's underside, or None for a place under the sky."""
    ceiling = next((o for o in s.objects if o['name'] == 'Ceiling'), None)
    if ceiling is None:
        return None
    return ceiling['transform']['position'][1] - ceiling['transform']['scale'][1] / 2


def holes_up_in_ceiling(holes, s):
    """Holes up open in this place's own ceiling (the hospital's is 6 m up)."""
    height = ceiling_underside(s)
    if height is not None:
        for hole in holes.get('children', []):
            if any(c.get('holeType') == 'Up' for c in hole.get('components', [])):
                hole['transform']['position'][1] = r(height)
    return holes


def hang_from_ceiling(routes, s):
    """The crawlers' ceiling routes hang a little under this place's own ceiling (the hospital's is 6 m up)."""
    height = ceiling_underside(s)
    if height is None:
        return routes
    under = height - 0.1
    for route in routes.get('children', []):
        # The routes are laid upside down (their object turned over), so their points' heights are negative.
        for p in route.get('children', []):
            p['transform']['position'][1] = r(-under)
    return routes


def build(name, builder, ambient, roofed, shared):
    s = Scene(name)
    builder(s)
    place = {'name': name, 'children': [o for o in s.objects if o['name'] != 'Directional light']}
    objects = [o for o in s.objects if o['name'] == 'Directional light'] + [place]
    for key in SHARED:
        objects.append(copy.deepcopy(shared[key]))
        if key == 'Holes':
            holes_up_in_ceiling(place_holes(objects[-1], name), s)
        if key == 'FlyRoutes':
            place_fly_routes(objects[-1], name)
            objects.append(hang_from_ceiling(crawl_routes(shared['CrawlRoutes'], roofed), s) if roofed else
                           crawl_routes(shared['CrawlRoutes'], roofed))
    return {'settings': {'fog': False, 'ambientLight': ambient}, 'objects': objects}


def main():
    with open(os.path.join(SRC, 'Scenes', 'Hospital.json')) as f:
        hospital = json.load(f)
    shared = {o['name']: o for o in hospital['objects']}
    missing = [k for k in SHARED + ['CrawlRoutes'] if k not in shared]
    if missing:
        sys.exit('gen_battles: the hospital scene lacks ' + ', '.join(missing))
    os.makedirs(os.path.join(OUT, 'Scenes'), exist_ok=True)
    for name, builder, ambient, roofed in PLACES:
        scene = build(name, builder, ambient, roofed, shared)
        path = os.path.join(OUT, 'Scenes', name + '.json')
        with open(path, 'w', newline='\n') as f:
            json.dump(scene, f, indent=1)
            f.write('\n')


if __name__ == '__main__':
    main()
