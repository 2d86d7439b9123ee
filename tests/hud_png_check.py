#!/usr/bin/env python3
"""Counts the pixels of a PNG box near a colour and fails below a share or a count.
    hud_png_check.py PICTURE NAME X0 Y0 X1 Y1 R G B TOLERANCE MIN_COUNT [MIN_SHARE]
Boxes are in pixels from the top-left corner, X1 and Y1 excluded."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    pos, idat = 8, b""
    while pos < len(data):
        n = struct.unpack(">I", data[pos:pos + 4])[0]
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                sys.exit("%s: only 8-bit RGB or RGBA pictures are read" % path)
        elif kind == b"IDAT":
            idat += body
    raw, bpp = zlib.decompress(idat), (4 if colour == 6 else 3)
    stride, rows, prev, i = width * bpp, [], bytearray(width * bpp), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b, c = prev[x], (prev[x - bpp] if x >= bpp else 0)
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, bpp, rows


def main():
    path, name = sys.argv[1], sys.argv[2]
    x0, y0, x1, y1, r, g, b, tol, min_count = map(int, sys.argv[3:12])
    min_share = float(sys.argv[12]) if len(sys.argv) > 12 else 0.0
    width, height, bpp, rows = read_png(path)
    count = total = 0
    for y in range(max(0, y0), min(height, y1)):
        for x in range(max(0, x0), min(width, x1)):
            k = x * bpp
            px = rows[y][k:k + 3]
            total += 1
            if abs(px[0] - r) <= tol and abs(px[1] - g) <= tol and abs(px[2] - b) <= tol:
                count += 1
    share = count / total if total else 0.0
    ok = count >= min_count and share >= min_share
    print("%s: %d pixels (%.0f%%) near #%02X%02X%02X in %d,%d-%d,%d: %s" %
          (name, count, 100 * share, r, g, b, x0, y0, x1, y1, "ok" if ok else "TOO FEW"))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
