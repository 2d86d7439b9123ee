#!/usr/bin/env python3
"""Checks a screenshot's pixels by colour, with the standard library only.

    tests/png_check.py PICTURE CHECK...

Each CHECK is one of
    at=X,Y:near=R,G,B[:tol=T]                  the pixel at X,Y (from the top left) is within T of the colour
    box=X0,Y0,X1,Y1:near=R,G,B[:tol=T]:min=F   at least a share F of the box's pixels are within T of the colour
    box=X0,Y0,X1,Y1:near=R,G,B[:tol=T]:max=F   at most a share F of them are (a colour that must not be there)
    box=X0,Y0,X1,Y1:colours=N                  the box holds at least N distinct colours (in steps of 16)
Coordinates may be fractions of the picture (0.5) or whole pixels (320). The default tolerance is 40 (the
largest of the three channel differences). Every failed check is named; the exit status is 1 when any failed.
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, width, height, kind = 8, b"", 0, 0, 0
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
            if depth != 8 or kind not in (2, 6):
                sys.exit(f"{path}: only 8-bit RGB or RGBA pictures are read")
        if tag == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 4 if kind == 6 else 3
    raw, stride, rows, prev = zlib.decompress(idat), width * bpp, [], bytearray(width * bpp)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                pred = a
            elif f == 2:
                pred = b
            elif f == 3:
                pred = (a + b) // 2
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            else:
                pred = 0
            line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    return width, height, bpp, rows


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    width, height, bpp, rows = read_png(argv[1])

    def coord(text, size):
        v = float(text)
        return int(v * (size - 1)) if "." in text else int(v)

    def pixel(x, y):
        return tuple(rows[y][x * bpp:x * bpp + 3])

    failed = []
    for check in argv[2:]:
        parts = dict(p.split("=", 1) for p in check.split(":"))
        tol = int(parts.get("tol", "40"))
        near = tuple(int(v) for v in parts["near"].split(",")) if "near" in parts else None
        close = (lambda px: max(abs(px[i] - near[i]) for i in range(3)) <= tol) if near else None
        if "at" in parts:
            xs, ys = parts["at"].split(",")
            x, y = coord(xs, width), coord(ys, height)
            if not close(pixel(x, y)):
                failed.append(f"{check}: the pixel is {pixel(x, y)}")
            continue
        x0, y0, x1, y1 = parts["box"].split(",")
        x0, x1 = sorted((coord(x0, width), coord(x1, width)))
        y0, y1 = sorted((coord(y0, height), coord(y1, height)))
        box = [pixel(x, y) for y in range(y0, y1 + 1, 2) for x in range(x0, x1 + 1, 2)]
        if "colours" in parts:
            distinct = {tuple(v // 16 for v in px) for px in box}
            if len(distinct) < int(parts["colours"]):
                failed.append(f"{check}: only {len(distinct)} colours")
        if near:
            share = sum(1 for px in box if close(px)) / max(1, len(box))
            if "max" in parts:
                if share > float(parts["max"]):
                    failed.append(f"{check}: a share of {share:.3f}")
            elif share < float(parts.get("min", "0.01")):
                failed.append(f"{check}: a share of {share:.3f}")
    for f in failed:
        print(f"{argv[1]}: {f}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
