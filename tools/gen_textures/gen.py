"""The surfaces of the battle rooms and the map, drawn in code: tiling pictures (floor tiles, concrete, plaster,
brick, wood, metal, asphalt, grass, the ward's curtain and bed sheet), the blood and grime decals laid over
them, and the places' painted signs with their words. Every picture is 128 x 128, small enough for a software renderer to sample, and tiles without a seam: the
noise wraps at the picture's edge. The bytes are the same on every run (the noise is a hash of the lattice
point, not a random generator). The back ends build the mip chain at upload.

    python3 tools/gen_textures/gen.py [asset root]      (default: assets/ beside tools/)
writes <asset root>/Textures/Surfaces/<Name>.png."""
import importlib.util
import math
import os
import sys

# The effect pictures' pixel hash and the interface generator's PNG writer, shared by every generated picture.
_spec = importlib.util.spec_from_file_location(
    "gen_effects_textures", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen_effects", "textures.py"))
_fx = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_fx)
write_png = _fx.write_png
hash01 = _fx.hash01
# The interface's 5 x 7 pixel font, for the signs.
_uispec = importlib.util.spec_from_file_location(
    "gen_ui_font", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen_ui", "gen.py"))
_ui = importlib.util.module_from_spec(_uispec)
_uispec.loader.exec_module(_ui)
# Letters the signs need beyond the interface's set.
SIGN_FONT = dict(_ui.FONT)
SIGN_FONT.update({
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
})

SIZE = 128


def noise(u, v, cells, seed):
    """Smooth noise in [0, 1]; u, v in 0..1 across the picture, wrapping at the edges so the picture tiles."""
    x, y = u * cells, v * cells
    x0, y0 = int(math.floor(x)), int(math.floor(y))
    fx, fy = x - x0, y - y0
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    xa, xb, ya, yb = x0 % cells, (x0 + 1) % cells, y0 % cells, (y0 + 1) % cells
    a, b = hash01(xa, ya, seed), hash01(xb, ya, seed)
    c, d = hash01(xa, yb, seed), hash01(xb, yb, seed)
    top = a + (b - a) * sx
    return top + ((c + (d - c) * sx) - top) * sy


def fbm(u, v, seed, base=4):
    return noise(u, v, base, seed) * 0.5 + noise(u, v, base * 2, seed + 1) * 0.3 + noise(u, v, base * 4, seed + 2) * 0.2


def grain(i, j, seed):
    return hash01(i % SIZE, j % SIZE, seed) - 0.5


def clamp01(x):
    return 0.0 if x < 0 else 1.0 if x > 1 else x


def byte(v):
    return max(0, min(255, int(round(v * 255))))


def picture(shade):
    """shade(u, v, i, j) -> (r, g, b) or (r, g, b, a) in 0..1; u, v in 0..1 (v down the picture)."""
    rows = []
    for j in range(SIZE):
        row = []
        for i in range(SIZE):
            c = shade((i + 0.5) / SIZE, (j + 0.5) / SIZE, i, j)
            a = c[3] if len(c) > 3 else 1.0
            row.append((byte(c[0]), byte(c[1]), byte(c[2]), byte(a)))
        rows.append(row)
    return rows


def scaled(colour, k):
    return tuple(clamp01(c * k) for c in colour[:3])


def floor_tiles(u, v, i, j):
    # Four worn vinyl tiles across, two shades in a checker, dark grout between them.
    cell = SIZE // 4
    ci, cj = i // cell, j // cell
    gi, gj = i % cell, j % cell
    base = (0.78, 0.80, 0.76) if (ci + cj) % 2 == 0 else (0.62, 0.68, 0.66)
    k = 0.88 + 0.18 * fbm(u, v, 11) + 0.06 * grain(i, j, 12)
    k *= 1.0 - 0.25 * max(0.0, fbm(u, v, 13, 2) - 0.55)  # scuffed patches
    if gi < 2 or gj < 2:
        return scaled((0.30, 0.31, 0.30), 0.9 + 0.2 * fbm(u, v, 14))
    return scaled(base, k)


def concrete(u, v, i, j):
    k = 0.75 + 0.3 * fbm(u, v, 21) + 0.12 * grain(i, j, 22)
    if hash01(i, j, 23) > 0.985:
        k *= 0.6  # pores
    return scaled((0.62, 0.62, 0.60), k)


def plaster(u, v, i, j):
    # Painted hospital plaster: pale green-grey with soft stains, a darker skirting band at the bottom.
    k = 0.9 + 0.12 * fbm(u, v, 31) + 0.04 * grain(i, j, 32)
    stain = max(0.0, fbm(u, v, 33, 2) - 0.6) * 0.6
    c = scaled((0.78, 0.84, 0.80), k - stain)
    if v > 0.88:
        c = scaled((0.36, 0.44, 0.42), 0.9 + 0.15 * fbm(u, v, 34))
    elif v > 0.86:
        c = scaled(c, 0.7)
    return c


def brick(u, v, i, j):
    rows, cols = 8, 4
    h = SIZE // rows
    w = SIZE // cols
    r = j // h
    off = (w // 2) if r % 2 else 0
    bi = ((i + off) % SIZE) // w
    gi, gj = (i + off) % w, j % h
    if gi < 2 or gj < 2:
        return scaled((0.55, 0.53, 0.50), 0.9 + 0.2 * fbm(u, v, 41))
    tone = 0.75 + 0.35 * hash01(bi, r, 42)
    k = tone * (0.9 + 0.15 * fbm(u, v, 43, 8) + 0.08 * grain(i, j, 44))
    return scaled((0.62, 0.28, 0.20), k)


def wood(u, v, i, j):
    # Planks along u with rings bent by noise.
    plank = j // (SIZE // 4)
    ring = math.sin((v * 4 * 6.0 + fbm(u, v, 51 + plank, 2) * 3.0 + u * 1.5) * math.pi * 2)
    k = 0.8 + 0.12 * ring + 0.1 * fbm(u * 4, v, 52) * 0 + 0.08 * grain(i // 3, j, 53)
    k *= 0.85 + 0.3 * hash01(plank, 0, 54)
    if j % (SIZE // 4) < 1:
        k *= 0.45
    return scaled((0.55, 0.36, 0.22), k)


def metal(u, v, i, j):
    # Painted steel, brushed across and chipped, with rust coming through the chips.
    k = 0.85 + 0.1 * noise(u, v * 0.0 + (j / SIZE), 64, 61) + 0.1 * fbm(u, v, 62) + 0.05 * grain(i, j, 63)
    chip = fbm(u, v, 64, 8)
    if chip > 0.72:
        return scaled((0.45, 0.26, 0.14), 0.8 + 0.4 * fbm(u, v, 65, 16))
    return scaled((0.36, 0.45, 0.50), k)


def asphalt(u, v, i, j):
    k = 0.75 + 0.2 * fbm(u, v, 71) + 0.25 * grain(i, j, 72)
    if hash01(i, j, 73) > 0.97:
        k *= 1.5  # light stones
    return scaled((0.22, 0.22, 0.23), k)


def grass(u, v, i, j):
    k = 0.7 + 0.3 * fbm(u, v, 81) + 0.3 * grain(i, j, 82)
    dry = fbm(u, v, 83, 2)
    g = (0.26 + 0.18 * dry, 0.45, 0.16)
    return scaled(g, k)


def curtain(u, v, i, j):
    # Folds along u (light and shade), a hem at the bottom.
    fold = 0.5 + 0.5 * math.sin(u * math.pi * 2 * 6)
    k = 0.72 + 0.28 * fold + 0.04 * grain(i, j, 91)
    c = scaled((0.55, 0.72, 0.74), k)
    if v > 0.92:
        c = scaled(c, 0.8)
    return c


def sheet(u, v, i, j):
    # A white bed sheet with creases and a blue stripe near one edge.
    crease = max(0.0, 1 - abs(fbm(u, v, 101, 2) - 0.5) * 14) * 0.12
    k = 0.92 + 0.06 * fbm(u, v, 102) - crease + 0.03 * grain(i, j, 103)
    if 0.12 < v < 0.18:
        return scaled((0.45, 0.58, 0.78), k)
    return scaled((0.93, 0.94, 0.95), k)


def blood_decal(u, v, i, j):
    # A splat: a ragged blob with drops around it, clear outside. Dark red, drying to brown at the rim.
    x, y = u * 2 - 1, v * 2 - 1
    r = math.hypot(x, y)
    ang = math.atan2(y, x)
    edge = 0.55 + 0.18 * (noise((ang / (2 * math.pi)) % 1.0, 0.0, 12, 111) - 0.5) * 2
    inside = clamp01((edge - r) * 18)
    drops = 0.0
    for d in range(9):
        da = hash01(d, 0, 112) * math.pi * 2
        dr = 0.62 + 0.3 * hash01(d, 1, 112)
        ds = 0.04 + 0.05 * hash01(d, 2, 112)
        dist = math.hypot(x - math.cos(da) * dr, y - math.sin(da) * dr)
        drops = max(drops, clamp01((ds - dist) * 40))
    a = max(inside, drops)
    k = 0.75 + 0.35 * fbm(u, v, 113) - 0.3 * clamp01((r - 0.3) * 2) * inside
    return (*scaled((0.42, 0.03, 0.03), k), a * 0.92)


def grime_decal(u, v, i, j):
    # A soft dark stain fading out to nothing at the picture's edge.
    x, y = u * 2 - 1, v * 2 - 1
    fall = clamp01(1 - math.hypot(x, y))
    a = clamp01((fbm(u, v, 121) - 0.35) * 2.2) * fall * fall
    return (*scaled((0.16, 0.14, 0.10), 0.8 + 0.3 * fbm(u, v, 122, 8)), a * 0.8)


def sign(text, background, letters, aspect, border=None, worn=0.0, seed=0):
    """A sign of the given width-to-height aspect with one line of text, centred, in the 5 x 7 font. The picture
    is square, so the sign is drawn in its own proportions across it and reads right on a quad of that aspect;
    `worn` scuffs the paint with noise."""
    glyph_w, gap = 5, 1
    width = len(text) * (glyph_w + gap) - gap
    # Font pixels to sign units: the text takes 80 % of the width or 60 % of the height, whichever is less.
    cell = min(0.8 * aspect / width, 0.6 / 7)
    x0 = (aspect - width * cell) / 2
    y0 = (1 - 7 * cell) / 2

    def lit(x, y):
        gx, gy = int((x - x0) / cell), int((y - y0) / cell)
        if gx < 0 or gy < 0 or gy >= 7 or gx >= width:
            return False
        k, col = divmod(gx, glyph_w + gap)
        if col >= glyph_w:
            return False
        return SIGN_FONT.get(text[k], SIGN_FONT[" "])[gy][col] == "#"

    def shade(u, v, i, j):
        x, y = u * aspect, v
        edge = min(x, aspect - x, y, 1 - y)
        c = letters if lit(x, y) else background
        if border and edge < 0.07:
            c = border
        if worn:
            n = fbm(u, v, seed + 5, 6)
            c = scaled(c, 1.0 - worn * max(0.0, n - 0.45) * 1.6 + 0.05 * grain(i, j, seed))
        return c
    return shade


SIGNS = {
    "SignExit": sign("EXIT", (0.1, 0.55, 0.25), (0.95, 1.0, 0.95), 2.4, border=(0.85, 0.9, 0.85)),
    "SignWard": sign("WARD 3", (0.85, 0.88, 0.9), (0.15, 0.3, 0.55), 3.0, border=(0.2, 0.35, 0.6), worn=0.3, seed=3),
    "SignMetro": sign("METRO", (0.12, 0.3, 0.6), (0.97, 0.97, 0.97), 3.2, border=(0.9, 0.9, 0.9)),
    "SignBiohazard": sign("BIOHAZARD", (0.95, 0.78, 0.1), (0.08, 0.08, 0.08), 4.0, border=(0.08, 0.08, 0.08)),
    "SignBlock": sign("BLOCK C", (0.25, 0.27, 0.3), (0.92, 0.9, 0.8), 3.2, worn=0.5, seed=7),
    "SignHotel": sign("HOTEL", (0.08, 0.05, 0.06), (1.0, 0.25, 0.3), 3.0, border=(0.6, 0.1, 0.15)),
    "SignDock": sign("DOCK 7", (0.9, 0.9, 0.86), (0.1, 0.12, 0.15), 3.0, border=(0.9, 0.55, 0.1), worn=0.4, seed=9),
    "SignKeepOut": sign("KEEP OUT", (0.55, 0.42, 0.28), (0.7, 0.08, 0.06), 3.6, worn=0.7, seed=11),
}

PICTURES = {
    "FloorTiles": floor_tiles,
    "Concrete": concrete,
    "Plaster": plaster,
    "Brick": brick,
    "Wood": wood,
    "Metal": metal,
    "Asphalt": asphalt,
    "Grass": grass,
    "Curtain": curtain,
    "Sheet": sheet,
    "BloodDecal": blood_decal,
    "GrimeDecal": grime_decal,
    **SIGNS,
}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    for name, shade in PICTURES.items():
        write_png(os.path.join(root, "Textures", "Surfaces", name + ".png"), SIZE, SIZE, picture(shade))


if __name__ == "__main__":
    main()
