#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the program's icon, the one source of every size of it:
#   aerimon.xpm  the window's own icon, 32 x 32 pixels, 16 colours, every
#                pixel opaque, compiled into the program;
#   aerimon.svg  the same pixels as squares of a 32 x 32 drawing, the scalable
#                icon of the desktop's icon theme;
#   icons/NxN.png  the theme's fixed sizes, opaque RGB: 32 is the window's
#                pixels, the multiples of 32 repeat each pixel, the other
#                sizes give each of their pixels the mean colour of the area
#                of the drawing it covers.
# A grey pocket calculator seen from the front: a display at the top that
# reads OVRA in blue capitals, and two rows of three square keys.
# Run it from this folder to write both files again, or give it the folder
# to write them into: draw_icon.py [FOLDER]
import os
import struct
import sys
import zlib

W = H = 32
COLOURS = {  # the 16 colours of the classic palette; the icon uses a few
    ".": "#FFFFFF", "k": "#000000", "g": "#808080", "s": "#C0C0C0",
    "b": "#0000FF", "n": "#000080", "c": "#00FFFF", "t": "#008080",
    "r": "#FF0000", "m": "#800000", "p": "#FF00FF", "u": "#800080",
    "y": "#FFFF00", "o": "#808000", "l": "#00FF00", "d": "#008000",
}

GLYPHS = {  # 5 x 7 capitals
    "O": [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "V": ["#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "],
    "R": ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    "A": [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
}

px = [["." for _ in range(W)] for _ in range(H)]


def rect(x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            px[y][x] = c


def frame(x0, y0, x1, y1, light, dark):
    for x in range(x0, x1 + 1):
        px[y0][x] = light
        px[y1][x] = dark
    for y in range(y0, y1 + 1):
        px[y][x0] = light
        px[y][x1] = dark


# body: black outline, light grey face with a raised edge
rect(1, 0, 30, 31, "k")
rect(2, 1, 29, 30, "s")
frame(2, 1, 29, 30, ".", "g")
# display: sunken, white, with the word in blue
rect(3, 3, 28, 13, "g")
rect(4, 4, 27, 12, ".")
frame(3, 3, 28, 13, "g", ".")
x = 5
for letter in "OVRA":
    for row, line in enumerate(GLYPHS[letter]):
        for col, ch in enumerate(line):
            if ch == "#":
                px[5 + row][x + col] = "b"
    x += 6
# keys: two rows of three raised squares
for ky in (16, 24):
    for kx in (4, 13, 22):
        rect(kx, ky, kx + 5, ky + 5, "s")
        frame(kx, ky, kx + 5, ky + 5, ".", "k")
        rect(kx + 1, ky + 1, kx + 4, ky + 4, "s")
        for i in range(kx + 1, kx + 5):
            px[ky + 4][i] = "g"
        for j in range(ky + 1, ky + 5):
            px[j][kx + 4] = "g"

folder = sys.argv[1] if len(sys.argv) > 1 else "."

with open(os.path.join(folder, "aerimon.xpm"), "w") as f:
    f.write("/* XPM */\n/* SPDX-License-Identifier: GPL-3.0-or-later */\n")
    f.write("static const char *aerimon[] = {\n")
    f.write(f'"{W} {H} {len(COLOURS)} 1",\n')
    for key, value in COLOURS.items():
        f.write(f'"{key} c {value}",\n')
    f.write(",\n".join(f'"{"".join(row)}"' for row in px))
    f.write("\n};\n")


def rectangles():
    """The picture as few rectangles: runs of one colour along each row,
    joined with the same run on the rows below."""
    done = [[False] * W for _ in range(H)]
    for y in range(H):
        x = 0
        while x < W:
            if done[y][x]:
                x += 1
                continue
            c = px[y][x]
            x1 = x
            while x1 + 1 < W and px[y][x1 + 1] == c and not done[y][x1 + 1]:
                x1 += 1
            y1 = y
            while y1 + 1 < H and all(px[y1 + 1][i] == c and not done[y1 + 1][i]
                                     for i in range(x, x1 + 1)):
                y1 += 1
            for j in range(y, y1 + 1):
                for i in range(x, x1 + 1):
                    done[j][i] = True
            yield x, y, x1 - x + 1, y1 - y + 1, c
            x = x1 + 1


with open(os.path.join(folder, "aerimon.svg"), "w") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
    f.write("<!-- SPDX-License-Identifier: GPL-3.0-or-later -->\n")
    f.write("<!-- Written by draw_icon.py from the same pixels as aerimon.xpm. -->\n")
    f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" '
            f'viewBox="0 0 {W} {H}">\n')
    f.write("  <title>Aerimon</title>\n")
    for x, y, w, h, c in rectangles():
        f.write(f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" '
                f'fill="{COLOURS[c].lower()}"/>\n')
    f.write("</svg>\n")


SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def rgb(c):
    v = COLOURS[c]
    return tuple(int(v[i:i + 2], 16) for i in (1, 3, 5))


def scaled(n):
    """The picture at n x n pixels: each pixel the mean colour of the part of
    the 32 x 32 picture it covers, rounded half up (exact for multiples).
    Lengths are counted in units of 1/n of a source pixel, so that both
    grids fall on whole units: source pixel s spans [s n, (s + 1) n), output
    pixel o spans [o W, (o + 1) W)."""
    colour = [[rgb(c) for c in row] for row in px]
    rows = []
    for oy in range(n):
        y0, y1 = oy * H, (oy + 1) * H
        row = []
        for ox in range(n):
            x0, x1 = ox * W, (ox + 1) * W
            total = [0, 0, 0]
            for sy in range(y0 // n, (y1 - 1) // n + 1):
                hy = min(y1, (sy + 1) * n) - max(y0, sy * n)
                for sx in range(x0 // n, (x1 - 1) // n + 1):
                    area = hy * (min(x1, (sx + 1) * n) - max(x0, sx * n))
                    for k, value in enumerate(colour[sy][sx]):
                        total[k] += value * area
            row.append(tuple((t * 2 + W * H) // (2 * W * H) for t in total))
        rows.append(row)
    return rows


def write_png(path, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    n = len(rows)
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


os.makedirs(os.path.join(folder, "icons"), exist_ok=True)
for size in SIZES:
    write_png(os.path.join(folder, "icons", f"{size}x{size}.png"), scaled(size))
