#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the window icon, aerimon.xpm: 32 x 32 pixels, 16 colours, every pixel
# opaque. A grey pocket calculator seen from the front: a display at the top
# that reads OVRA in blue capitals, and two rows of three square keys.
# Run it from this folder to write the file again.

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

with open("aerimon.xpm", "w") as f:
    f.write("/* XPM */\n/* SPDX-License-Identifier: GPL-3.0-or-later */\n")
    f.write("static const char *aerimon[] = {\n")
    f.write(f'"{W} {H} {len(COLOURS)} 1",\n')
    for key, value in COLOURS.items():
        f.write(f'"{key} c {value}",\n')
    f.write(",\n".join(f'"{"".join(row)}"' for row in px))
    f.write("\n};\n")
