#!/usr/bin/env python3
"""Writes the battle views' authored content: the glyph, HP-bar and battle-screen textures (PNG), the bitmap font,
the kit atlas of the HUD and the phone-mode GUI, the clips of the HP bars and numbers, and the templates under
Prefab/UI/ (the HUD, the phone-mode GUI, the world-space pause menu and result screen, the direction markers,
the reticle and gun counter, the scratches, the compass, the simple HP bars and the head-shot hint). Deterministic: the same run writes the same bytes.
    tools/gen_ui/gen.py [assets folder, default assets]"""
import json
import os
import struct
import sys
import zlib

ROOT = sys.argv[1] if len(sys.argv) > 1 else "assets"

# ---- a 5 x 7 pixel font (rows top to bottom, "#" lit) ----------------------------------------------------
FONT = {
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."],
    ".": [".....", ".....", ".....", ".....", ".....", ".##..", ".##.."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "$": ["..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."],
    ":": [".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."],
    "/": ["....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#...."],
    "-": [".....", ".....", ".....", "#####", ".....", ".....", "....."],
    "x": [".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}
SKULL = ["..#####..", ".#######.", "#########", "##..#..##", "##..#..##", "#########", ".###.###.",
         "..#####..", "..#.#.#.."]
CELL_PX = 4          # texture pixels per font pixel
GLYPH_W, GLYPH_H = 5 * CELL_PX, 7 * CELL_PX
PAD = 2              # an outline ring and a gap
CELL_W, CELL_H = GLYPH_W + 2 * PAD + 2, GLYPH_H + 2 * PAD + 2
COLUMNS = 16
TEX_W, TEX_H = 512, 128
ORDER = list("0123456789.K") + [c for c in FONT if c not in "0123456789.K"]


def write_png(path, width, height, pixels):
    """pixels: rows top to bottom of (r, g, b, a) tuples."""
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def glyph_cells():
    """(char, x, y_top) of each glyph cell's drawn area in the glyph texture."""
    out = []
    for i, c in enumerate(ORDER):
        col, row = i % COLUMNS, i // COLUMNS
        out.append((c, col * CELL_W + 1, row * CELL_H + 1))
    return out


def make_glyph_texture():
    px = [[(0, 0, 0, 0)] * TEX_W for _ in range(TEX_H)]
    lit = set()

    def stamp(rows, x0, y0):
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch == "#":
                    for dy in range(CELL_PX):
                        for dx in range(CELL_PX):
                            lit.add((x0 + PAD + i * CELL_PX + dx, y0 + PAD + j * CELL_PX + dy))
    for c, x, y in glyph_cells():
        stamp(FONT[c], x, y)
    skull_x, skull_y = skull_cell()
    stamp(SKULL, skull_x, skull_y)
    # White glyphs with a dark outline two pixels wide, so they read on any background once tinted.
    for (x, y) in lit:
        for dy in range(-PAD, PAD + 1):
            for dx in range(-PAD, PAD + 1):
                if 0 <= x + dx < TEX_W and 0 <= y + dy < TEX_H and (x + dx, y + dy) not in lit:
                    px[y + dy][x + dx] = (10, 10, 10, 255)
    for (x, y) in lit:
        px[y][x] = (255, 255, 255, 255)
    write_png(os.path.join(ROOT, "Textures/UI/HudGlyphs.png"), TEX_W, TEX_H, px)


def skull_cell():
    return (TEX_W - 9 * CELL_PX - 2 * PAD - 2, TEX_H - 9 * CELL_PX - 2 * PAD - 2)


BAR_COLOURS = [("Blue", (60, 140, 255)), ("Black", (40, 40, 40)), ("Red", (225, 40, 35)),
               ("Yellow", (255, 220, 60)), ("Purple", (170, 70, 230)), ("Green", (70, 210, 80))]
BAR_W, BAR_H = 100, 12


def make_bar_texture():
    """One row a colour, 100 x 12 each, plus the dark back, on a 128 x 128 texture."""
    w, h = 128, 128
    px = [[(0, 0, 0, 0)] * w for _ in range(h)]
    rows = BAR_COLOURS + [("Back", (25, 25, 25))]
    for k, (_, (r, g, b)) in enumerate(rows):
        top = k * (BAR_H + 2)
        for y in range(BAR_H):
            shade = 1.0 - 0.35 * (y / (BAR_H - 1))  # lighter at the top
            for x in range(BAR_W):
                edge = y in (0, BAR_H - 1) or x in (0, BAR_W - 1)
                c = (int(r * shade), int(g * shade), int(b * shade), 255)
                px[top + y][x] = (0, 0, 0, 255) if edge and rows[k][0] == "Back" else c
    write_png(os.path.join(ROOT, "Textures/UI/HPBar.png"), w, h, px)
    return {name: k * (BAR_H + 2) for k, (name, _) in enumerate(rows)}


def sprite(texture, x, y_top, w, h, tex_h, pivot, ppu):
    return {"texture": texture, "rect": [x, tex_h - y_top - h, w, h], "pivot": pivot, "pixelsPerUnit": ppu}


def glyph_sprite(c, ppu, pivot=(0.5, 0.0)):
    for ch, x, y in glyph_cells():
        if ch == c:
            return sprite("Textures/UI/HudGlyphs", x, y, GLYPH_W + 2 * PAD, GLYPH_H + 2 * PAD, TEX_H, list(pivot), ppu)
    raise KeyError(c)


def glyph_set(ppu):
    """Indexes 0..9 the digits, 10 and 12 the dot, 11 and 13 the K."""
    digits = [glyph_sprite(str(d), ppu) for d in range(10)]
    return digits + [glyph_sprite(".", ppu), glyph_sprite("K", ppu), glyph_sprite(".", ppu), glyph_sprite("K", ppu)]


def write_json(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def make_font():
    chars = []
    for c, x, y in glyph_cells():
        chars.append({"id": ord(c), "x": x, "y": y, "width": GLYPH_W + 2 * PAD, "height": GLYPH_H + 2 * PAD,
                      "xoffset": 0, "yoffset": 0, "xadvance": GLYPH_W + 2 * PAD - 2})
    # The narrow glyphs sit closer to their neighbours.
    kern = [{"first": ord(a), "second": ord(b), "amount": -6} for a in "1." for b in "0123456789"]
    write_json("Fonts/HudFont.json", {"lineHeight": GLYPH_H + 2 * PAD + 4, "baseHeight": GLYPH_H + 2 * PAD,
                                      "textureW": TEX_W, "textureH": TEX_H, "characters": chars, "kernings": kern})


def make_atlas():
    write_json("Atlases/BattleHud.json", {"size": [128, 128], "pixelSize": 1, "sprites": [
        {"name": "White", "rect": [0, 0, 8, 8], "paint": {"fill": "#FFFFFF"}},
        {"name": "Frame", "rect": [8, 0, 32, 32], "border": [6, 6, 6, 6],
         "paint": {"fill": "#101418D0", "edge": "#C8D2DC", "edgeWidth": 3}},
        {"name": "Button", "rect": [40, 0, 32, 32], "border": [6, 6, 6, 6],
         "paint": {"fill": "#2F5D8AE0", "edge": "#FFFFFF", "edgeWidth": 3}},
        {"name": "Disc", "rect": [72, 0, 48, 48], "paint": {"fill": "#FFFFFF", "shape": "disc"}},
        {"name": "HpBack", "rect": [0, 48, 32, 16], "border": [3, 3, 3, 3],
         "paint": {"fill": "#200808C0", "edge": "#000000", "edgeWidth": 2}},
        {"name": "HpFill", "rect": [32, 48, 32, 16], "paint": {"fill": "#E0302A"}},
        {"name": "Skull", "rect": [64, 48, 24, 24], "paint": {"fill": "#F0F0E6", "shape": "disc"}},
    ]})


# ---- clips ---------------------------------------------------------------------------------------------
def make_clips():
    write_json("UI/Clips/HPLost.json", {"name": "HPLost", "length": 0.16, "wrapMode": "Once", "tracks": [
        {"path": "Dummy", "property": "localPosition",
         "keys": [[0, 0, 0, 0], [0.04, 3, 2, 0], [0.08, -3, -1, 0], [0.12, 2, 1, 0], [0.16, 0, 0, 0]]}]})
    write_json("UI/Clips/HPInvisible.json", {"name": "HPInvisible", "length": 0.6, "wrapMode": "Once", "tracks": [
        {"path": "Dummy", "property": "localScale", "keys": [[0, 1, 1, 1], [0.2, 1, 1, 1], [0.5, 0, 0, 0]]}],
        "events": [{"time": 0.55, "functionName": "OnEnd"}]})
    for name, dy, fade in (("BarDecreaseUp", 18, True), ("BarDecreaseDown", -14, True), ("BarIncreaseUp", 0, False)):
        alpha = [[0, 1], [0.5, 0]] if fade else [[0, 0], [0.2, 1], [0.5, 0]]
        write_json("UI/Clips/%s.json" % name, {"name": name, "length": 0.6, "wrapMode": "Once", "tracks": [
            {"path": "Sprite", "property": "localPosition", "keys": [[0, 0, 0, 0], [0.5, 0, dy, 0]]},
            {"path": "Sprite", "property": "color.a", "keys": alpha}],
            "events": [{"time": 0.55, "functionName": "OnEnd"}]})
    write_json("UI/Clips/HealNumber.json", {"name": "HealNumber", "length": 1.0, "wrapMode": "Once", "tracks": [
        {"path": "Digits", "property": "localPosition", "keys": [[0, 0, 0, 0], [0.9, 0, 0.6, 0]]}],
        "events": [{"time": 0.95, "functionName": "OnEnd"}]})


# ---- templates -----------------------------------------------------------------------------------------
def obj(name, components=(), children=(), position=None, scale=None, active=True, rotation=None):
    o = {"name": name}
    if not active:
        o["active"] = False
    t = {}
    if position is not None:
        t["position"] = position
    if rotation is not None:
        t["rotation"] = rotation
    if scale is not None:
        t["scale"] = scale
    if t:
        o["transform"] = t
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def places(n, order):
    return [obj("P%d" % i, [{"type": "SpriteRenderer", "sortingOrder": order}]) for i in range(n)]


def make_bar_templates(rows):
    tex = "Textures/UI/HPBar"

    def bar_sprite(row, w=BAR_W, pivot=(0.0, 0.5)):
        return sprite(tex, 0, rows[row], w, BAR_H, 128, list(pivot), 1)
    colour_sprites = [{"sprite": bar_sprite(name)} for name, _ in BAR_COLOURS]
    # The bar in its own pixel units (sprites of one unit a pixel); the controller scales the whole bar.
    write_json("Prefab/UI/NewHP.json", obj("NewHP", [
        {"type": "NewHP", "anim": ref("", "Animation"), "dummy": ref("Dummy", "Transform"),
         "all": ref("Dummy/All", "Transform"), "back": ref("Dummy/All/Back", "SpriteRenderer"),
         "fore": ref("Dummy/All/Fore", "SpriteRenderer"), "imageBegin": ref("Dummy/All/Begin", "SpriteRenderer"),
         "imageEnd": ref("Dummy/All/End", "SpriteRenderer"),
         "numHP": ref("Dummy/Total", "BitmapFontSequenceSpriteRenderer")},
        {"type": "Animation", "clips": ["UI/Clips/HPLost", "UI/Clips/HPInvisible"], "playAutomatically": False}], [
        obj("Dummy", [], [
            obj("All", [], [
                obj("Back", [{"type": "SpriteRenderer", "sprite": bar_sprite("Back"), "sortingOrder": 0}],
                    scale=[1, 1, 1]),
                obj("Fore", [{"type": "SpriteRenderer", "sprite": bar_sprite("Red"), "sortingOrder": 1}],
                    scale=[1, 0.8, 0]),
                # The end caps take the whole colour picture (as the fill does), squeezed to 3 pixels.
                obj("Begin", [{"type": "SpriteRenderer", "sprite": bar_sprite("Red"), "sortingOrder": 1}],
                    position=[-3, 0, 0], scale=[0.03, 1, 1]),
                obj("End", [{"type": "SpriteRenderer", "sprite": bar_sprite("Red"), "sortingOrder": 1}],
                    position=[BAR_W, 0, 0], scale=[0.03, 1, 1]),
            ], position=[-BAR_W / 2, 0, 0]),
            obj("Total", [{"type": "BitmapFontSequenceSpriteRenderer", "sprites": glyph_set(1), "hAlign": "CENTER",
                           "vAlign": "BOTTOM", "spriteSpacing": 0}], places(6, 3), position=[0, 8, 0]),
        ])]))
    write_json("Prefab/UI/NewHPLost.json", obj("NewHPLost", [
        {"type": "NewHPAnimation", "rect": ref("", "Transform"), "anim": ref("", "Animation"),
         "spriteRenderer": ref("Sprite", "SpriteRenderer")},
        {"type": "Animation", "clips": ["UI/Clips/BarDecreaseUp", "UI/Clips/BarDecreaseDown", "UI/Clips/BarIncreaseUp"],
         "playAutomatically": False}], [
        obj("Sprite", [{"type": "SpriteRenderer", "enabled": False, "sortingOrder": 2}])]))
    return colour_sprites


KINDS = [  # type, fly, x, colour, skull
    ("Normal", 2.2, 0.6, [1, 1, 1, 1], False),
    ("Crit", 2.6, 0.7, [1, 0.62, 0.15, 1], False),
    ("HeadShot", 2.8, 0.5, [1, 0.25, 0.2, 1], True),
    ("SkillNormal", 2.2, 0.6, [0.75, 0.45, 1, 1], False),
    ("SkillCrit", 2.6, 0.7, [0.95, 0.4, 1, 1], False),
    ("SkillHeadShot", 2.8, 0.5, [0.8, 0.3, 1, 1], True),
    ("Heal", 1.5, 0.3, [0.35, 1, 0.4, 1], False),
    ("HeadShotCrit", 3.2, 0.5, [1, 0.1, 0.1, 1], True),
]


def make_number_templates():
    skull = sprite("Textures/UI/HudGlyphs", skull_cell()[0], skull_cell()[1], 9 * CELL_PX + 2 * PAD,
                   9 * CELL_PX + 2 * PAD, TEX_H, [0.5, 0.5], 100)
    write_json("Prefab/UI/NumberLost.json", obj("NumberLost", [
        {"type": "NewHPNumberLost", "lifetime": 1.0,
         "scaleCurve": [[0, 0.5], [0.12, 1.25], [0.3, 1.0], [1, 0.85]],
         "alphaCurve": [[0, 1], [0.65, 1], [1, 0]],
         "damageSpriteRenderer": ref("Digits", "BitmapFontSequenceSpriteRenderer"),
         "skull": ref("Skull", "SpriteRenderer")}], [
        obj("Digits", [{"type": "BitmapFontSequenceSpriteRenderer", "sprites": glyph_set(100), "hAlign": "CENTER",
                        "vAlign": "CENTER", "spriteSpacing": -2}], places(7, 10)),
        obj("Skull", [{"type": "SpriteRenderer", "sprite": skull, "enabled": False, "sortingOrder": 10}],
            position=[0, 0.34, 0]),
    ]))
    write_json("Prefab/UI/NumberAdd.json", obj("NumberAdd", [
        {"type": "NewHPNumberAdd", "anim": ref("", "Animation"),
         "damageSpriteRenderer": ref("Digits", "BitmapFontSequenceSpriteRenderer")},
        {"type": "Animation", "clip": "UI/Clips/HealNumber", "playAutomatically": False}], [
        obj("Digits", [{"type": "BitmapFontSequenceSpriteRenderer", "sprites": glyph_set(100), "hAlign": "CENTER",
                        "vAlign": "CENTER", "spriteSpacing": -2}], places(7, 10))]))
    return [{"type": t, "fly": fly, "x": x, "color": c, "showSkull": s, "sprites": glyph_set(100)}
            for t, fly, x, c, s in KINDS]


def make_controller(colour_sprites, kinds):
    types = []
    for name, colour, scale, total, height in (
            ("ZombieNormal", "Red", [1, 1, 1], False, 0.0), ("ZombieBoss", "Purple", [1.6, 1.4, 1], True, 0.3),
            ("Ally", "Green", [1, 1, 1], False, 0.0), ("Enemy", "Red", [1, 1, 1], False, 0.0),
            ("ZombieShield", "Blue", [1, 1, 1], False, 0.1), ("CharacterShield", "Blue", [1, 1, 1], False, 0.1),
            ("Drone", "Yellow", [0.8, 0.8, 1], False, 0.0)):
        types.append({"myType": name, "barColor": colour, "scale": scale, "showNumTotalHP": total,
                      "alphaHeight": height})
    write_json("Prefab/UI/NewHPController.json", obj("NewHPController", [
        {"type": "NewHPController", "listNewHPType": types, "pool": ref("Bars", "MyPoolManager"),
         "newHPBarController": ref("Chunks", "NewHPBarController"),
         "newHPNumberController": ref("Numbers", "NewHPNumberController"),
         "offsetNumberDecreaseDown": [0, -0.1, 0], "alphaScaleNumberDecreaseDown": 0.8,
         "minDistance": 2, "maxDistance": 20, "curve": [[0, 0], [1, 1]],
         "minScale": 0.004, "maxScale": 0.02, "minOffsetY": 0.25, "maxOffsetY": 0.7, "smoothTime": 0.06,
         "minNumberScale": 0.5, "maxNumberScale": 2.6, "minNumberForce": 1.0, "maxNumberForce": 1.8,
         "minNumberHPScaleByVal": 0.4, "maxNumberHPScaleByVal": 0.6,
         "minFOV": 30, "maxFOV": 90, "minValueFOV": 0.7, "maxValueFOV": 1.3}], [
        obj("Bars", [{"type": "MyPoolManager", "prefabPools": [
            {"Prefab": "Prefab/UI/NewHP", "PreloadAmount": 12, "LimitOption": "ForceExtend"}]}]),
        obj("Chunks", [
            {"type": "MyPoolManager", "prefabPools": [
                {"Prefab": "Prefab/UI/NewHPLost", "PreloadAmount": 12, "LimitOption": "ForceExtend"}]},
            {"type": "NewHPBarController", "poolManager": ref("Chunks", "MyPoolManager"),
             "listNewHPBarSprite": colour_sprites}]),
        obj("Numbers", [
            {"type": "MyPoolManager", "prefabPools": [
                {"Prefab": "Prefab/UI/NumberLost", "PreloadAmount": 12, "LimitOption": "ForceExtend"},
                {"Prefab": "Prefab/UI/NumberAdd", "PreloadAmount": 2, "LimitOption": "ForceExtend"}]},
            {"type": "NewHPNumberController", "listNewHPNumberLostStruct": kinds,
             "pool": ref("Numbers", "MyPoolManager"), "accelerationUp": [0, -5.5, 0],
             "accelerationDown": [0, 0.8, 0]}]),
    ]))


# ---- the HUD and the phone-mode GUI ----------------------------------------------------------------------
ATLAS = "Atlases/BattleHud"


def sprite_w(name, w, h, depth=0, color=None, kind=None, extra=None):
    c = {"type": "UISprite", "atlas": ATLAS, "spriteName": name, "width": w, "height": h, "depth": depth}
    if color:
        c["color"] = color
    if kind:
        c["spriteType"] = kind
    if extra:
        c.update(extra)
    return c


def label(text, size, w, h, depth=2, color=None, align="Center", pivot="Center"):
    c = {"type": "UILabel", "text": text, "fontSize": size, "width": w, "height": h, "depth": depth,
         "alignment": align, "overflowMethod": "ShrinkContent", "pivot": pivot}
    if color:
        c["color"] = color
    return c


def make_hud():
    # Laid out for a 960 x 540 view at half a unit in front of the eye with the main camera's 45 degrees (the HUD
    # is drawn at half size off VR).
    write_json("Prefab/UI/HUD.json", obj("HUD", [
        {"type": "HUD", "ingameCash": ref("Panel/Cash", "UILabel"), "timeText": ref("Panel/Clock", "UILabel"),
         "ImgFillHp": ref("Panel/HitPoints/Fill", "UISprite")}], [
        obj("Panel", [{"type": "UIPanel", "sortingOrder": 50}], [
            obj("HitPoints", [sprite_w("HpBack", 300, 34, 0)], [
                obj("Fill", [sprite_w("HpFill", 292, 26, 1, kind="Filled",
                                      extra={"fillDirection": "Horizontal", "fillAmount": 1})]),
                obj("Caption", [label("HP", 24, 50, 30, 2, [1, 1, 1, 0.9])], position=[-178, 0, 0]),
            ], position=[-255, 222, 0]),
            obj("ClockBack", [sprite_w("Frame", 150, 48, 0, kind="Sliced")], position=[0, 222, 0]),
            obj("Clock", [label("", 34, 140, 44, 2, [1, 1, 1, 1])], position=[0, 222, 0]),
            obj("Cash", [label("", 34, 260, 44, 2, [1, 1, 1, 0.25], align="Right", pivot="Right")],
                position=[440, 222, 0]),
        ], scale=[0.00150, 0.00150, 0.00150]),
    ]))


def button(name, caption, pos, w, h, calls, size=26, active=True, colour=None, children=()):
    return obj(name, [sprite_w("Button", w, h, 0, colour, kind="Sliced"),
                      {"type": "UIButton", "onClick": {"calls": calls}}],
               [obj("Caption", [label(caption, size, w - 12, h - 8, 2)])] + list(children), position=pos, active=active)


def call(method, string=None):
    c = {"target": "", "method": method}
    if string is not None:
        c["string"] = string
    return c


def panel_frame(w, h):
    return sprite_w("Frame", w, h, -1, kind="Sliced")


def make_gui():
    skulls = [obj("Slot%d" % i, [sprite_w("Disc", 64, 64, 0, [0.2, 0.2, 0.2, 0.8])], position=[-90 + 90 * i, 0, 0])
              for i in range(3)]
    skulls += [obj("Skull%d" % i, [sprite_w("Skull", 56, 56, 1)], position=[-90 + 90 * i, 0, 0]) for i in range(3)]
    pause = obj("PausePanel", [panel_frame(520, 400)], [
        obj("Title", [label("PAUSED", 40, 400, 50)], position=[0, 160, 0]),
        obj("LevelName", [label("", 28, 460, 36)], position=[0, 115, 0]),
        obj("Time", [label("", 24, 460, 32)], position=[0, 80, 0]),
        obj("Sensitivity", [sprite_w("HpBack", 300, 20, 0)], [
            obj("Fill", [sprite_w("White", 300, 20, 1, [0.4, 0.7, 1, 1], kind="Filled",
                                  extra={"fillDirection": "Horizontal"})])],
            position=[0, 40, 0]),
        obj("SensitivitySlider", [{"type": "UISlider", "foregroundWidget": ref("Root/Panel/PausePanel/Sensitivity/Fill", "UISprite"),
                                   "onChange": {"calls": [call("OnClickSensitivity")]}}]),
        obj("SensitivityText", [label("", 22, 300, 28)], position=[0, 12, 0]),
        button("RightHand", "", [-125, -40, 0], 230, 50, [call("OnClickChangeRightHand")], 20),
        button("AutoFire", "", [125, -40, 0], 230, 50, [call("OnClickChangeAutoFire")], 20),
        button("Resume", "RESUME", [0, -105, 0], 200, 54, [call("ResumeGame", "ActionPhase")]),
        button("Home", "HOME", [-160, -165, 0], 150, 48, [call("ResumeGame", "PhaseToHome")]),
        button("Retry", "RETRY", [160, -165, 0], 150, 48, [call("ResumeGame", "PhaseToRetry")]),
        button("ButtonCheatWin", "WIN", [0, -165, 0], 110, 48, [call("ResumeGame", "CheatWin")], active=False),
    ], active=False)
    lose = obj("LosePanel", [panel_frame(480, 300)], [
        obj("Title", [label("YOU DIED", 44, 400, 54, 2, [1, 0.35, 0.3, 1])], position=[0, 100, 0]),
        obj("LevelName", [label("", 28, 440, 36)], position=[0, 50, 0]),
        button("Home", "HOME", [-110, -90, 0], 180, 56, [call("ResumeGame", "LoseToHome")]),
        button("Retry", "RETRY", [110, -90, 0], 180, 56, [call("ResumeGame", "LoseToRetry")]),
    ], active=False)
    win = obj("WinPanel", [panel_frame(600, 440)], [
        obj("Title", [label("MISSION COMPLETE", 40, 520, 50, 2, [1, 0.85, 0.4, 1])], position=[0, 185, 0]),
        obj("LevelName", [label("", 28, 520, 34)], position=[0, 145, 0]),
        obj("Skulls", [], skulls, position=[0, 85, 0]),
        obj("Results", [], [obj("Result%d" % i, [label(t, 18, 120, 24)], position=[-90 + 90 * i, 0, 0])
                            for i, t in enumerate(("WIN", "NO HIT", "CASH"))], position=[0, 40, 0]),
        obj("CashEarned", [label("", 30, 300, 36)], position=[0, 0, 0]),
        obj("TargetReach", [], [obj("Caption", [label("TARGET", 22, 120, 28)], position=[-70, 0, 0]),
                                 obj("ReachCash", [label("", 22, 140, 28)], position=[60, 0, 0])],
            position=[0, -35, 0]),
        obj("GetMissingSkull", [], [
            button("Buy", "BUY SKULLS", [0, 0, 0], 220, 50, [call("BuyLivesInIGM")], 22),
            obj("Pay", [label("GOLD", 20, 80, 26)], position=[-160, 0, 0]),
            obj("Value", [label("", 20, 100, 26)], position=[160, 0, 0])], position=[0, -85, 0], active=False),
        obj("RewardX2", [], [button("WatchVideo", "", [0, 0, 0], 240, 48, [call("WatchVideoCashX2")], 20)],
            position=[0, -130, 0], active=False),
        button("Home", "HOME", [-130, -185, 0], 180, 52, [call("ResumeGame", "WinToHome")]),
        button("Retry", "RETRY", [130, -185, 0], 180, 52, [call("ResumeGame", "WinToRetry")]),
    ], active=False)
    # The watch-video button's label is the one the GUI knows by name.
    win["children"][7]["children"][0]["children"][0]["name"] = "TextVideo"
    endless = obj("EndlessPanel", [panel_frame(520, 320)], [
        obj("Title", [label("", 36, 460, 46)], position=[0, 110, 0]),
        obj("CashEarned", [label("", 30, 460, 38)], position=[0, 50, 0]),
        obj("Shift", [label("", 24, 460, 32)], position=[0, 5, 0]),
        button("Home", "HOME", [-110, -100, 0], 180, 56, [call("ResumeGame", "EndlessToHome")]),
        button("Retry", "RETRY", [110, -100, 0], 180, 56, [call("ResumeGame", "EndlessToRetry")]),
    ], active=False)
    receive = obj("ReceiveLives", [panel_frame(420, 200)], [
        obj("Text", [label("", 26, 380, 80)], position=[0, 30, 0]),
        button("Ok", "OK", [0, -55, 0], 140, 50, [call("HideDialogueReceiveLives")]),
    ], active=False)
    anchor = lambda side, x, y: {"type": "UIAnchor", "side": side, "pixelOffset": [x, y]}
    flip = obj("Flip", [], [
        obj("Grenade", [anchor("BottomRight", -70, 250)], [
            obj("Button", [sprite_w("Disc", 84, 84, 0, [0.3, 0.5, 0.3, 0.85]), {"type": "UIButton",
                "onClick": {"calls": [call("OnClickGrenade")]}}], [
                obj("Icon", [label("G", 36, 60, 50, 2)])]),
            obj("Count", [], [obj("Text", [label("0", 22, 40, 28, 3)])], position=[34, -34, 0]),
        ]),
        obj("Medkit", [anchor("BottomRight", -170, 250)], [
            obj("Button", [sprite_w("Disc", 84, 84, 0, [0.6, 0.25, 0.25, 0.85]), {"type": "UIButton",
                "onClick": {"calls": [call("OnClickMedkit")]}}], [
                obj("Icon", [label("+", 48, 60, 50, 2)])]),
            obj("Count", [], [obj("Text", [label("0", 22, 40, 28, 3)])], position=[34, -34, 0]),
        ]),
        obj("Reload", [anchor("BottomLeft", 80, 80), sprite_w("Disc", 110, 110, 0, [0.25, 0.45, 0.75, 0.85]),
                       {"type": "UIButton", "onClick": {"calls": [call("OnClickReload")]}}],
            [obj("Caption", [label("RELOAD", 20, 100, 30, 2)])], active=False),
        obj("ReloadAuto", [anchor("BottomLeft", 80, 80), sprite_w("Disc", 110, 110, 0, [0.25, 0.45, 0.75, 0.85]),
                           {"type": "UIButton", "onClick": {"calls": [call("OnClickReload")]}}],
            [obj("Caption", [label("RELOAD", 20, 100, 30, 2)])], active=False),
        obj("FireBig", [anchor("BottomRight", -260, 90), sprite_w("Disc", 140, 140, 0, [0.8, 0.15, 0.1, 0.6]),
                        {"type": "ClickButtonHandle", "onDownHandle": {"calls": [call("FireDown")]},
                         "onUpHandle": {"calls": [call("FireUp")]}}],
            [obj("Caption", [label("FIRE", 30, 120, 40, 2)])], active=False),
        obj("Fire", [anchor("BottomRight", -90, 220), sprite_w("Disc", 110, 110, 0, [0.8, 0.15, 0.1, 0.6]),
                     {"type": "ClickButtonHandle", "onDownHandle": {"calls": [call("FireDown")]},
                      "onUpHandle": {"calls": [call("FireUp")]}}],
            [obj("Caption", [label("FIRE", 24, 100, 34, 2)])], active=False),
    ])
    gui = obj("IngameGUI", [
        {"type": "IngameGUIController",
         "PanelPauseController": ref("Root/Panel/PausePanel"),
         "TxtLevelNamePauseController": ref("Root/Panel/PausePanel/LevelName", "UILabel"),
         "TxtTimePauseController": ref("Root/Panel/PausePanel/Time", "UILabel"),
         "SliderSensitivity": ref("Root/Panel/PausePanel/SensitivitySlider", "UISlider"),
         "TextSensitivity": ref("Root/Panel/PausePanel/SensitivityText", "UILabel"),
         "TxtRightHandStatus": ref("Root/Panel/PausePanel/RightHand/Caption", "UILabel"),
         "TxtAutoFireStatus": ref("Root/Panel/PausePanel/AutoFire/Caption", "UILabel"),
         "panelLoseGame": ref("Root/Panel/LosePanel"),
         "TxtLevelNameLoseGame": ref("Root/Panel/LosePanel/LevelName", "UILabel"),
         "panelWinGame": ref("Root/Panel/WinPanel"),
         "TxtLevelNameWinGame": ref("Root/Panel/WinPanel/LevelName", "UILabel"),
         "TxtReachCash": ref("Root/Panel/WinPanel/TargetReach/ReachCash", "UILabel"),
         "TxtCashEarnWinGame": ref("Root/Panel/WinPanel/CashEarned", "UILabel"),
         "GroupTargetReach": ref("Root/Panel/WinPanel/TargetReach"),
         "ListTxtResult": [ref("Root/Panel/WinPanel/Results/Result%d" % i, "UILabel") for i in range(3)],
         "panelSkull": ref("Root/Panel/WinPanel/Skulls"),
         "ObjRewardX2": ref("Root/Panel/WinPanel/RewardX2"),
         "ObjRetry": ref("Root/Panel/WinPanel/Retry"),
         "ObjGetMissingSkull": ref("Root/Panel/WinPanel/GetMissingSkull"),
         "TxtPayMissingSkull": ref("Root/Panel/WinPanel/GetMissingSkull/Pay", "UILabel"),
         "TxtValueMissingSkull": ref("Root/Panel/WinPanel/GetMissingSkull/Value", "UILabel"),
         "btWatchVideo": ref("Root/Panel/WinPanel/RewardX2/WatchVideo", "UIButton"),
         "panelEndlessGame": ref("Root/Panel/EndlessPanel"),
         "TxtTitleEndless": ref("Root/Panel/EndlessPanel/Title", "UILabel"),
         "TxtCashEarnEndless": ref("Root/Panel/EndlessPanel/CashEarned", "UILabel"),
         "TxtShiftEndless": ref("Root/Panel/EndlessPanel/Shift", "UILabel"),
         "panelReceiveLives": ref("Root/Panel/ReceiveLives"),
         "textLivesReceive": ref("Root/Panel/ReceiveLives/Text", "UILabel"),
         "btPause": ref("Root/Panel/Pause"),
         "ObjBtnReload": ref("Root/Panel/Flip/Reload"),
         "ObjBtnReloadAuto": ref("Root/Panel/Flip/ReloadAuto"),
         "ObjBtnFireBig": ref("Root/Panel/Flip/FireBig"),
         "ObjBtnFire": ref("Root/Panel/Flip/Fire"),
         "ObjTxtTapReloadGun": ref("Root/Panel/TapToReload"),
         "BtnGrenade": ref("Root/Panel/Flip/Grenade/Button", "UIButton"),
         "ImgGrenade": ref("Root/Panel/Flip/Grenade/Button", "UISprite"),
         "TotalGrenade": ref("Root/Panel/Flip/Grenade/Count/Text", "UILabel"),
         "BtnMedkit": ref("Root/Panel/Flip/Medkit/Button", "UIButton"),
         "ImgMedkit": ref("Root/Panel/Flip/Medkit/Button", "UISprite"),
         "TotalMedkit": ref("Root/Panel/Flip/Medkit/Count/Text", "UILabel"),
         "RectFlipUIInGame": ref("Root/Panel/Flip", "Transform"),
         "RectTextGrenade": ref("Root/Panel/Flip/Grenade/Count", "Transform"),
         "RectTextMedkit": ref("Root/Panel/Flip/Medkit/Count", "Transform"),
         "textFPS": ref("Root/Panel/Fps", "UILabel"),
         "objCheatLanguage": ref("Root/Panel/CheatLanguage"),
         "LanguageCheat": ref("Root/Panel/CheatLanguage/Name", "UILabel")}], [
        obj("Root", [{"type": "UIRoot"}], [
            # The pause, reload, fire, grenade and aid-kit buttons step aside for the world's pause and result screens.
            obj("Panel", [{"type": "UIPanel", "depth": 10},
                          {"type": "BattleScreenControls", "controls": [ref("Root/Panel/Pause"), ref("Root/Panel/Flip"),
                                                                        ref("Root/Panel/TapToReload")]}], [
                obj("Pause", [anchor("TopLeft", 60, -110), sprite_w("Button", 84, 56, 0, kind="Sliced"),
                              {"type": "UIButton", "onClick": {"calls": [call("OnClickPause")]}}],
                    [obj("Caption", [label("II", 30, 60, 40, 2)])]),
                flip,
                obj("TapToReload", [anchor("Bottom", 0, 150), label("TAP TO RELOAD", 30, 400, 40, 2, [1, 0.9, 0.4, 1])],
                    active=False),
                obj("Fps", [anchor("TopRight", -40, -110), label("", 18, 60, 24, 2)]),
                obj("CheatLanguage", [anchor("TopRight", -120, -140)], [
                    obj("Name", [label("", 18, 100, 24, 2)])], active=False),
                pause, lose, win, endless, receive,
            ]),
        ]),
    ])
    write_json("Prefab/UI/IngameGUI.json", gui)


# ---- the world-space battle screens ---------------------------------------------------------------------
SCREENS_TEX = "Textures/UI/BattleScreens"
SCREENS = 128  # texture size
CELLS = {"White": (0, 0), "Arrow": (32, 0), "Ring": (64, 0), "Disc": (96, 0), "Skull": (0, 32), "Scratch": (64, 32)}


def make_screens_texture():
    """32 x 32 cells: a white square, an up arrow, a ring, a disc, a skull and a claw scratch, white with dark
    outlines so that a tint gives their colour."""
    px = [[(0, 0, 0, 0)] * SCREENS for _ in range(SCREENS)]

    def put(x, y, c):
        if 0 <= x < SCREENS and 0 <= y < SCREENS:
            px[y][x] = c

    def cell(name, shape, outline=True):
        x0, y0 = CELLS[name]
        lit = {(x, y) for y in range(32) for x in range(32) if shape(x + 0.5 - 16, y + 0.5 - 16)}
        if outline:
            for (x, y) in lit:
                for dy in (-1, 0, 1):
                    for dx in (-1, 0, 1):
                        if (x + dx, y + dy) not in lit and 0 <= x + dx < 32 and 0 <= y + dy < 32:
                            put(x0 + x + dx, y0 + y + dy, (15, 15, 15, 220))
        for (x, y) in lit:
            put(x0 + x, y0 + y, (255, 255, 255, 255))
    cell("White", lambda x, y: True, outline=False)
    # Up arrow: a triangle head over a stem (y grows downwards in the picture).
    cell("Arrow", lambda x, y: (y < 2 and abs(x) < (y + 13) * 0.75) or (2 <= y < 12 and abs(x) < 4))
    cell("Ring", lambda x, y: 10.5 <= (x * x + y * y) ** 0.5 <= 14)
    cell("Disc", lambda x, y: (x * x + y * y) ** 0.5 <= 14)
    sx, sy = CELLS["Skull"]
    for j, row in enumerate(SKULL):
        for i, ch in enumerate(row):
            if ch == "#":
                for dy in range(3):
                    for dx in range(3):
                        put(sx + 2 + i * 3 + dx, sy + 2 + j * 3 + dy, (255, 255, 255, 255))
    cell("Scratch", lambda x, y: any(abs((x - k) - (y * 0.45)) < 1.6 and abs(y) < 13 for k in (-7, 0, 7)))
    write_png(os.path.join(ROOT, SCREENS_TEX + ".png"), SCREENS, SCREENS, px)


def screen_sprite(name, ppu=100, size=32):
    x, y = CELLS[name]
    return sprite(SCREENS_TEX, x, y, size, size, SCREENS, [0.5, 0.5], ppu)


def text3d(name, text, size, pos, colour=None, active=True, anchor="MiddleCenter"):
    c = {"type": "TextMesh", "text": text, "anchor": anchor, "alignment": "Center", "characterSize": size}
    if colour:
        c["color"] = colour
    return obj(name, [c], position=pos, active=active)


def quad(name, pos, scale, colour, shader="Unlit/Transparent", active=True):
    return obj(name, [{"type": "MeshFilter", "mesh": "Quad"},
                      {"type": "MeshRenderer", "material": {"shader": shader, "color": colour}}],
               position=pos, scale=scale, active=active)


def vr_sprite(name, spr, w, h, pos, colour=(1, 1, 1, 1), order=0, draw="Sprite", fill=360, active=True):
    return obj(name, [{"type": "MeshFilter"}, {"type": "MeshRenderer", "material": {"shader": "Unlit/Transparent"}},
                      {"type": "VRSprite", "sprite": spr, "size": [w, h], "color": list(colour),
                       "sortingOrder": order, "drawType": draw, "fill": fill}], position=pos, active=active)


def vr_button(name, caption, pos, w=0.9, h=0.32, colour="#2F5D8A", active=True):
    """A pointer button: a collider on the UI layer, a plate and its caption (the first text under it)."""
    return {"name": name, "layer": 8, "active": active, "transform": {"position": pos},
            "components": [{"type": "BoxCollider", "size": [w, h, 0.1]}, {"type": "VRButton"}],
            "children": [quad("Plate", [0, 0, 0.02], [w, h, 1], colour, "Unlit/Color"),
                         text3d("Caption", caption, 0.13, [0, 0, -0.03])]}


EYE = (0, 1.65, 0)   # the player's eye in a battle scene
NEAR = 0.7           # metres: nearer than a zombie at the player's throat, so that none stands in front


def near_the_eye(depth):
    """Shrinks a screen laid out `depth` metres ahead towards the eye, so that it floats NEAR metres ahead and
    looks the same."""
    k = NEAR / depth
    return {"position": [EYE[0] * (1 - k), round(EYE[1] * (1 - k), 4), EYE[2] * (1 - k)], "scale": [round(k, 4)] * 3}


def make_pause_menu():
    # Three metres in front of the player's place, at eye height; the buttons are pointed at.
    view = obj("View", [], [
        quad("BG", [0, 1.55, 3.05], [2.9, 1.9, 1], "#101418", "Unlit/Color"),
        text3d("Title", "PAUSED", 0.26, [0, 2.25, 3]),
        text3d("LevelName", "", 0.14, [0, 2.0, 3], [1, 0.85, 0.4, 1]),
        text3d("time", "", 0.1, [0, 1.8, 3]),
        vr_sprite("Hold", screen_sprite("Disc"), 0.28, 0.28, [1.05, 2.2, 2.99], (1, 0.5, 0.3, 0.9), 2, "Circle", 0),
        vr_button("Pause_Resume", "Resume", [0, 1.5, 3], 1.2, 0.34),
        vr_button("Pause_Home", "Home", [-0.65, 1.05, 3], 1.0, 0.32),
        vr_button("Pause_Retry", "Retry", [0.65, 1.05, 3], 1.0, 0.32),
        vr_button("Pause_Win", "Win", [1.0, 1.62, 3], 0.7, 0.4, "#7A5A1A", active=False),
        text3d("Hint", "tap: resume   hold: retry", 0.07, [0, 0.72, 3], [1, 1, 1, 0.7]),
    ], active=False)
    write_json("Prefab/UI/PauseMenu.json", obj("PauseMenu", [
        {"type": "IngamePauseController", "pauseView": ref("View"), "timeDisplay": ref("View/time", "TextMesh"),
         "levelName": ref("View/LevelName", "TextMesh"), "holdTime": ref("View/Hold", "VRSprite")}], [view],
        **near_the_eye(3.0)))


def skull_material(colour):
    """A material showing the skull cell of the battle-screen texture."""
    return cell_material("Skull", colour)


def cell_material(name, colour):
    """A material showing one cell of the battle-screen texture over the whole of a mesh's 0..1 coordinates."""
    x, y = CELLS[name]
    return {"shader": "Unlit/Transparent", "color": colour, "mainTexture": SCREENS_TEX,
            "mainTextureScale": [32 / SCREENS, 32 / SCREENS], "mainTextureOffset": [x / SCREENS, (SCREENS - y - 32) / SCREENS]}


def star(i):
    # Three materials, as the screen tints them: the skull (albedo and glow), a spare, and the rim.
    mats = [skull_material("#F0EEDC"), skull_material("#00000000"), skull_material("#FFD06080")]
    return obj("Star%d" % i, [{"type": "MeshFilter", "mesh": "Quad"},
                              {"type": "MeshRenderer", "materials": mats}],
               position=[-0.6 + 0.6 * i, 1.95, 3.98], scale=[0.3, 0.3, 0.3])


def make_end_game():
    def view(name, title, colour, extra, buttons):
        content = obj("Content", [], [quad("BG", [0, 1.55, 4.05], [3.2, 2.0, 1], "#101418", "Unlit/Color"),
                                       text3d("Title", title, 0.24, [0, 2.35, 4], colour)] + extra + buttons)
        return obj(name, [], [obj("Follow", [{"type": "RotateFollow"}], [content])], active=False)
    win_extra = [star(i) for i in range(3)] + [
        text3d("Caption%d" % i, t, 0.07, [-0.6 + 0.6 * i, 1.68, 3.98]) for i, t in enumerate(("WIN", "NO HIT", ""))] + [
        text3d("CashEarned", "", 0.12, [0, 1.42, 3.98], [1, 0.9, 0.4, 1]),
        text3d("BestCash", "", 0.08, [0, 1.24, 3.98], [0.8, 0.9, 1, 1])]
    buttons = lambda: [vr_button("Ingame_Home", "Home", [-0.7, 0.85, 3.98], 1.0, 0.32),
                       vr_button("Ingame_Retry", "Retry", [0.7, 0.85, 3.98], 1.0, 0.32)]
    win = view("ViewWin", "MISSION COMPLETE", [1, 0.85, 0.4, 1], win_extra, buttons())
    endless = view("ViewWinEndless", "SHIFT OVER", [0.6, 0.9, 1, 1],
                   [text3d("CashEarned", "", 0.1, [0, 1.7, 3.98], [1, 0.9, 0.4, 1])], buttons())
    lose = view("ViewLoose", "YOU DIED", [1, 0.5, 0.42, 1],
                [text3d("Hint", "tap to try again", 0.11, [0, 1.5, 3.98], [1, 1, 1, 0.85])], buttons())
    content = "ViewWin/Follow/Content/"
    write_json("Prefab/UI/EndGame.json", obj("EndGame", [
        {"type": "EndGameController", "viewWin": ref("ViewWin"), "viewWinEndless": ref("ViewWinEndless"),
         "viewLoose": ref("ViewLoose"),
         "moneyEarned": ref(content + "CashEarned", "TextMesh"),
         "moneyEarnedEndless": ref("ViewWinEndless/Follow/Content/CashEarned", "TextMesh"),
         "bestCash": ref(content + "BestCash", "TextMesh"),
         "stars": [ref(content + "Star%d" % i, "MeshRenderer") for i in range(3)],
         "texts": [ref(content + "Caption%d" % i, "TextMesh") for i in range(3)],
         "retryText": [ref(v + "/Follow/Content/Ingame_Retry/Caption", "TextMesh")
                       for v in ("ViewWin", "ViewWinEndless", "ViewLoose")]}], [
        text3d("LevelName", "", 0.13, [0, 2.12, 3.98], [1, 1, 1, 1], active=False), win, endless, lose],
        **near_the_eye(4.0)))


def make_markers():
    write_json("Prefab/UI/RadaMarker.json", obj("RadaMarker", [
        {"type": "RadaObjectController", "image": ref("Image", "SpriteRenderer"), "rectImg": ref("Image", "Transform"),
         "minDistance": 0, "maxDistance": 45}], [
        obj("Image", [{"type": "SpriteRenderer", "sprite": screen_sprite("Arrow", 3200),
                       "color": [1, 0.3, 0.25, 1], "sortingOrder": 40}])]))
    write_json("Prefab/UI/Rada.json", obj("Rada", [
        {"type": "RadaController", "Pool": ref("Pool", "MyPoolManager"), "Center": ref("Panel", "Transform"),
         "LeftBottomObject": ref("Panel/LeftBottom"), "RightTopObject": ref("Panel/RightTop")}], [
        obj("Pool", [{"type": "MyPoolManager", "prefabPools": [
            {"Prefab": "Prefab/UI/RadaMarker", "PreloadAmount": 8, "LimitOption": "ForceExtend"}]}]),
        obj("Panel", [], [obj("LeftBottom"), obj("RightTop", position=[1.78, 1, 0])])]))


def make_reticle():
    write_json("Prefab/UI/GunNumber.json", obj("GunNumber", [
        {"type": "GunNumberController", "clip": ref("Clip", "MeshRenderer"), "reticle": ref("Reticle", "MeshRenderer"),
         "lookSpite": ref("Look", "VRSprite")}], [
        obj("Reticle", [{"type": "MeshFilter"}, {"type": "MeshRenderer", "material": {"shader": "Unlit/Transparent"},
                                                  "sortingOrder": 30},
                        {"type": "VRSprite", "sprite": screen_sprite("Ring"), "size": [1, 1], "sortingOrder": 30}]),
        # The clip's bullets are slices of a disc; the ring cell keeps only their outer band, so the arc never
        # covers the zombie under the pointer.
        obj("Clip", [{"type": "MeshFilter"}, {"type": "MeshRenderer", "sortingOrder": 31,
                                               "material": cell_material("Ring", "#FFFFFFA0")}],
            scale=[0.95, 0.95, 1]),
        vr_sprite("Look", screen_sprite("Disc"), 0.6, 0.6, [0, 0, -0.01], (0.4, 0.8, 1, 0.6), 32, "Circle", 0),
    ]))
    write_json("Prefab/UI/GunNumCanvas.json", obj("GunNumCanvas", [
        {"type": "GunNumCounter", "clip": ref("Bullets", "MeshRenderer"), "bg": ref("Frame", "MeshRenderer"),
         "bulletColor": [1, 0.85, 0.3, 0.8], "firstTime": True}], [
        obj("Bullets", [{"type": "MeshFilter"}, {"type": "MeshRenderer",
                                                  "material": {"shader": "Unlit/Transparent", "color": "#FFD84DCC"}}]),
        obj("Frame", [{"type": "MeshFilter"}, {"type": "MeshRenderer",
                                                "material": {"shader": "Unlit/Transparent", "color": "#101418C0"}}]),
    ], scale=[0.08, 0.08, 0.08]))


def make_views_of_the_player():
    # Claw scratches: the common one, two green-tinted ones for the poison kinds, the dog's smaller bite.
    tints = [("Scratch", (0.85, 0.1, 0.1, 1), 0.35), ("ScratchPoison", (0.3, 0.8, 0.25, 1), 0.35),
             ("ScratchAcid", (0.6, 0.9, 0.2, 1), 0.35), ("ScratchDog", (0.85, 0.15, 0.1, 1), 0.25)]
    for name, tint, size in tints:
        write_json("Prefab/UI/%s.json" % name, obj(name, [], [
            vr_sprite("Mark", screen_sprite("Scratch"), size, size, [0, 0, 0], tint, 45)]))
    write_json("Prefab/UI/Scratches.json", obj("Scratches", [
        {"type": "ScratchController", "pool": ref("Pool", "MyPoolManager"), "bloodFade": ref("Blood", "MeshRenderer"),
         "dist": 0.6, "fadeTime": 1.2, "angleMin": -40, "angleMax": 40}], [
        obj("Pool", [{"type": "MyPoolManager", "prefabPools": [
            {"Prefab": "Prefab/UI/%s" % n, "PreloadAmount": 3, "LimitOption": "ForceExtend"} for n, _, _ in tints]}]),
        quad("Blood", [0, 0, 0.35], [1.2, 0.7, 1], "#A00000FF", active=False),
    ]))
    write_json("Prefab/UI/CompassSkull.json", obj("CompassSkull", [], [
        # Small enough that a crowd ahead leaves the floor in view: the skulls ring the player 2-3 m out, just
        # below the middle of the view.
        obj("Skull", [{"type": "MeshFilter", "mesh": "Quad"}, {"type": "MeshRenderer", "material": skull_material("#F0E6D2")}],
            scale=[0.14, 0.14, 0.14])]))
    write_json("Prefab/UI/Compass.json", obj("Compass", [
        {"type": "CompassController", "ring": ref("Ring", "Transform"), "pool": ref("Pool", "MyPoolManager")}], [
        obj("Pool", [{"type": "MyPoolManager", "prefabPools": [
            {"Prefab": "Prefab/UI/CompassSkull", "PreloadAmount": 8, "LimitOption": "ForceExtend"}]}]),
        obj("Ring", [{"type": "MeshFilter", "mesh": "Plane"},
                     {"type": "MeshRenderer", "material": {"shader": "Unlit/Transparent", "color": "#60C06030"}}],
            position=[0, 0.02, 0], scale=[0.4, 1, 0.4]),
    ]))
    write_json("Prefab/UI/HpBar.json", obj("HpBar", [
        {"type": "HpBarView", "barValue": ref("Pivot/Value", "MeshRenderer"), "pivot": ref("Pivot", "Transform")}], [
        obj("Pivot", [], [
            quad("Back", [0, 0, 0.005], [0.62, 0.07, 1], "#181818E0"),
            # Turned a quarter so that its local z runs along the bar: z scale is the fraction left.
            obj("Value", [{"type": "MeshFilter", "mesh": "Cube"},
                          {"type": "MeshRenderer", "material": {"shader": "Unlit/Color", "color": "#E0302A"}}],
                position=[0, 0, 0], rotation=[0, 90, 0], scale=[0.01, 0.05, 0.6]),
        ])]))
    write_json("Prefab/UI/HpBars.json", obj("HpBars", [
        {"type": "HpBarController", "pool": ref("Pool", "MyPoolManager"), "pivotY": 0.5}], [
        obj("Pool", [{"type": "MyPoolManager", "prefabPools": [
            {"Prefab": "Prefab/UI/HpBar", "PreloadAmount": 4, "LimitOption": "ForceExtend"}]}])]))
    write_json("Prefab/UI/HeadHint.json", obj("HeadHint", [], [
        text3d("Text", "SHOOT THE HEAD", 0.06, [0, 0.12, 0], [1, 0.9, 0.3, 1]),
        obj("Arrow", [{"type": "SpriteRenderer", "sprite": screen_sprite("Arrow", 200), "color": [1, 0.9, 0.3, 1],
                       "flipY": True, "sortingOrder": 20}], position=[0, -0.05, 0])]))


def main():
    make_glyph_texture()
    rows = make_bar_texture()
    make_font()
    make_atlas()
    make_clips()
    colour_sprites = make_bar_templates(rows)
    kinds = make_number_templates()
    make_controller(colour_sprites, kinds)
    make_hud()
    make_gui()
    make_screens_texture()
    make_pause_menu()
    make_end_game()
    make_markers()
    make_reticle()
    make_views_of_the_player()


if __name__ == "__main__":
    main()
