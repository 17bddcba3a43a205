#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The charts aerimon-calc draws, read back as files.

    chart_files_test.py AERIMON_CALC ENGINE_TABLE

- The SVG is parsed with xml.etree: the saturation curve and the 50 % line
  must pass through the moisture contents the calculator's own procedures
  give (ENGINE_TABLE prints them) at a table of dry bulbs, within
  half a unit of their last decimal plus 0.02 px, in both styles and at several pressures.
- A state of a CSV run is drawn at its dry bulb and moisture content.
- The PNG, the SVG rendered by rsvg-convert and the PDF rendered by pdftoppm
  show the same pixels at a few places; pdfinfo sees one page of the chart's
  size; pdftotext finds the footnote's count of states without a moisture
  result.
- Bad chart options exit with status 2 and a message, and leave no file;
  neither does a run cut short.
"""
import os
import re
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

CALC, TABLE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
SVG = "{http://www.w3.org/2000/svg}"

# The engine's moisture contents are read from its five-decimal captions,
# which are within 0.000005 kg/kg of the stored value: at the default scale
# that is 0.107 px up (0.030 kg/kg over 644 px) and 0.178 px across in the
# Mollier style (over 1070 px). A drawn line must pass within that rounding
# plus DRAWING_TOLERANCE_PX (cairo writes coordinates to 1/256 px or finer).
CAPTION_ROUNDING = 0.000005
DRAWING_TOLERANCE_PX = 0.02

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def run(args, stdin=None, cwd=None):
    return subprocess.run([CALC] + args, input=stdin, capture_output=True, cwd=cwd)


# --- reading the SVG --------------------------------------------------------

def numbers(text):
    return [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?(?:e-?\d+)?", text)]


def parse_path(d):
    """Polylines (lists of points) of an M/L/C/Z path; curves by end points."""
    pieces, current = [], []
    for command, args in re.findall(r"([MLCZ])([^MLCZ]*)", d):
        values = numbers(args)
        if command == "M":
            if len(current) > 1:
                pieces.append(current)
            current = [(values[0], values[1])]
        elif command in "LC":
            step = 2 if command == "L" else 6
            for i in range(0, len(values), step):
                current.append((values[i + step - 2], values[i + step - 1]))
        elif command == "Z" and current:
            current.append(current[0])
    if len(current) > 1:
        pieces.append(current)
    return pieces


def style_of(element):
    return dict(
        item.split(":", 1) for item in element.get("style", "").split(";") if ":" in item)


def svg_paths(path):
    """(style, polylines) of every drawn path, glyph definitions left out."""
    root = ET.parse(path).getroot()
    found = []

    def walk(element, in_defs):
        for child in element:
            tag = child.tag.replace(SVG, "")
            if tag == "path" and not in_defs:
                check(child.get("transform") is None, "a path has a transform; not handled")
                found.append((style_of(child), parse_path(child.get("d", ""))))
            walk(child, in_defs or tag in ("defs", "clipPath"))

    walk(root, False)
    return root, found


def plot_frame(paths):
    """The plot's frame: the largest stroked closed rectangle."""
    best = None
    for style, pieces in paths:
        if style.get("fill") != "none":
            continue
        for piece in pieces:
            if len(piece) == 5 and piece[0] == piece[-1]:
                xs = [p[0] for p in piece]
                ys = [p[1] for p in piece]
                box = (min(xs), min(ys), max(xs), max(ys))
                area = (box[2] - box[0]) * (box[3] - box[1])
                if best is None or area > best[0]:
                    best = (area, box)
    return best[1]


class Axes:
    def __init__(self, frame, style, top):
        self.left, self.top_px, self.right, self.bottom = frame
        self.style, self.top = style, top

    def map(self, dry, moisture):
        w, h = self.right - self.left, self.bottom - self.top_px
        if self.style == "psychrometric":
            return self.left + dry / 60 * w, self.bottom - moisture / self.top * h
        return self.left + moisture / self.top * w, self.bottom - dry / 60 * h

    def tolerance(self):
        """Pixels of the captions' rounding along the moisture axis, plus the
        drawing's."""
        extent = (self.bottom - self.top_px if self.style == "psychrometric"
                  else self.right - self.left)
        return CAPTION_ROUNDING / self.top * extent + DRAWING_TOLERANCE_PX


def distance_to_polyline(point, piece, along_x):
    """How far the polyline passes from the point, measured across the axis
    the curve is a function of (y at the point's x, or x at its y)."""
    px, py = point
    best = None
    for (x0, y0), (x1, y1) in zip(piece, piece[1:]):
        a0, a1, b0, b1, pa, pb = (x0, x1, y0, y1, px, py) if along_x else (y0, y1, x0, x1, py, px)
        if min(a0, a1) - 1e-9 <= pa <= max(a0, a1) + 1e-9 and a0 != a1:
            b = b0 + (pa - a0) / (a1 - a0) * (b1 - b0)
            gap = abs(b - pb)
            best = gap if best is None else min(best, gap)
    return best


def engine_moisture(pressure, caption, positions):
    out = subprocess.run([TABLE, pressure, caption] + [str(p) for p in positions],
                         capture_output=True, text=True, check=True).stdout
    values = {}
    for line in out.splitlines():
        position, text = line.split(None, 1)
        values[int(position)] = float(text)
    return values


DRY_POSITIONS = [0, 25, 71, 120, 184, 200, 249, 293, 310, 366, 400, 432, 480, 555, 600]


def check_curves(work, style, pressure, max_moisture):
    svg = os.path.join(work, f"curves-{style}-{pressure}.svg")
    args = ["20", "14", "--pressure", pressure, "--chart", svg, "--chart-style", style]
    if max_moisture:
        args += ["--chart-max-moisture", max_moisture]
    result = run(args)
    if not check(result.returncode == 0, f"{args}: status {result.returncode} {result.stderr}"):
        return
    _, paths = svg_paths(svg)
    top = float(max_moisture or "0.030")
    axes = Axes(plot_frame(paths), style, top)
    stroked = [pieces for style_, pieces in paths if style_.get("fill") == "none"]
    for caption, name in ((" 100.00", "saturation curve"), (" 50.00", "50 % line")):
        expected = engine_moisture(pressure, caption, DRY_POSITIONS)
        points = [(p, axes.map(p / 10, g)) for p, g in expected.items() if 0 < g < top * 0.999]
        check(len(points) >= 4, f"{style} {pressure} kPa: too few points of the {name} in range")
        # One drawn line must pass through every point of the table.
        best = None
        for pieces in stroked:
            worst = 0
            for _, point in points:
                gaps = [distance_to_polyline(point, piece, style == "psychrometric")
                        for piece in pieces]
                gaps = [g for g in gaps if g is not None]
                worst = max(worst, min(gaps) if gaps else float("inf"))
            best = worst if best is None else min(best, worst)
        check(best is not None and best <= axes.tolerance(),
              f"{style} {pressure} kPa: no drawn line passes through the engine's {name} "
              f"within {axes.tolerance():.3f} px (closest: {best} px)")


# --- markers -------------------------------------------------------------

def markers(paths):
    """Centres of the filled round markers (paths of curves in the marker red)."""
    centres = []
    for style, pieces in paths:
        if style.get("fill", "").startswith("rgb(75%,10%,10%)"):
            for piece in pieces:
                xs = [p[0] for p in piece]
                ys = [p[1] for p in piece]
                centres.append(((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2))
    return centres


def check_csv_points(work):
    rows = "dry,wet,pressure\n20,14,101.325\n31.5,22.2,101.325\n8.8,8.8,101.325\n20,6,101.325\n"
    svg = os.path.join(work, "points.svg")
    result = run(["--csv", "--chart", svg], stdin=rows.encode())
    if not check(result.returncode == 0, f"csv chart: status {result.returncode}"):
        return
    lines = result.stdout.decode().splitlines()
    header = lines[0].split(",")
    expected = []
    for line in lines[1:]:
        fields = dict(zip(header, line.split(",")))
        if re.fullmatch(r"\d+\.\d+", fields["moisture"]):
            expected.append((float(fields["dry_c"]), float(fields["moisture"])))
    check(len(expected) == 3, f"csv chart: expected three rows with a moisture, got {expected}")
    _, paths = svg_paths(svg)
    axes = Axes(plot_frame(paths), "psychrometric", 0.030)
    drawn = markers(paths)
    check(len(drawn) == len(expected),
          f"csv chart: {len(drawn)} markers for {len(expected)} states with a moisture result")
    # The CSV's moisture is rounded to five decimals.
    for dry, g in expected:
        x, y = axes.map(dry, g)
        check(any(abs(mx - x) < DRAWING_TOLERANCE_PX and abs(my - y) < axes.tolerance()
                  for mx, my in drawn),
              f"csv chart: no marker at {dry} deg C, {g} kg/kg ({x:.2f}, {y:.2f}); "
              f"markers at {drawn}")


# --- PNG, SVG rendered, PDF rendered -------------------------------------------

def read_png(path):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour = header[:4]
    assert depth == 8 and colour in (2, 6), f"PNG type {depth}/{colour}"
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def check_renderings(work):
    if not check(all(shutil.which(t) for t in ("rsvg-convert", "pdftoppm", "pdfinfo", "pdftotext")),
                 "rsvg-convert, pdftoppm, pdfinfo and pdftotext are needed (scripts/setup test)"):
        return
    files = {}
    for ext in ("svg", "png", "pdf"):
        files[ext] = os.path.join(work, f"state.{ext}")
        result = run(["20", "14", "--chart", files[ext]])
        check(result.returncode == 0, f"{ext}: status {result.returncode} {result.stderr}")
    # The same chart through standard output.
    piped = run(["20", "14", "--chart", "-", "--chart-format", "png"])
    check(piped.returncode == 0 and piped.stdout == open(files["png"], "rb").read(),
          "--chart - --chart-format png: not the same PNG as the file")
    check(run(["20", "14", "--chart", "-", "--chart-format", "svg"]).stdout.startswith(b"<?xml"),
          "--chart - --chart-format svg: not an SVG on standard output")

    subprocess.run(["rsvg-convert", "-o", os.path.join(work, "svg.png"), files["svg"]], check=True)
    subprocess.run(["pdftoppm", "-r", "72", "-png", "-singlefile", files["pdf"],
                    os.path.join(work, "pdf")], check=True)
    info = subprocess.run(["pdfinfo", files["pdf"]], capture_output=True, text=True).stdout
    check(re.search(r"^Pages:\s+1$", info, re.M) is not None, f"pdfinfo: not one page:\n{info}")
    check(re.search(r"^Page size:\s+1200 x 820 pts", info, re.M) is not None,
          f"pdfinfo: not 1200 x 820 points:\n{info}")

    _, paths = svg_paths(files["svg"])
    frame = plot_frame(paths)
    axes = Axes(frame, "psychrometric", 0.030)
    marker = axes.map(20.0, 0.00749)
    empty = axes.map(6.5, 0.018)  # above the saturation curve, clear of the legend
    outside = (5, 5)  # the canvas's corner
    for name in ("png", "svg.png", "pdf.png"):
        path = files["png"] if name == "png" else os.path.join(work, name)
        width, height, rows = read_png(path)
        check((width, height) == (1200, 820), f"{name}: size {width} x {height}")

        def pixel(point):
            return rows[int(point[1])][int(point[0])]

        r, g, b = pixel(marker)
        check(r > 150 and g < 80 and b < 80, f"{name}: the marker's pixel is {(r, g, b)}, not red")
        check(pixel(empty) == (255, 255, 255), f"{name}: an empty place is {pixel(empty)}")
        check(pixel(outside) == (255, 255, 255), f"{name}: the corner is {pixel(outside)}")
        # The frame's 1.2 px bottom edge covers two pixel rows in part.
        edge = min(max(pixel((frame[0] + 300, frame[3] + dy))) for dy in (-0.5, 0.5))
        check(edge < 160, f"{name}: the frame's bottom edge is {edge}, not dark")

    # The footnote of a run with states that have no moisture value.
    pdf = os.path.join(work, "notes.pdf")
    result = run(["--csv", "--chart", pdf], stdin=b"20,14\n20,6\n20,5\n")
    text = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True).stdout
    check(result.returncode == 0 and "1 state drawn" in text and
          "2 states have no moisture result" in text,
          f"notes.pdf: footnote not found:\n{text}")


# --- bad options ------------------------------------------------------------

def check_bad_options(work):
    folder = os.path.join(work, "bad")
    os.mkdir(folder)
    open(os.path.join(folder, "file.txt"), "w").close()
    os.mkdir(os.path.join(folder, "folder.svg"))
    cases = [
        (["--chart", "out.gif"], ".svg, .png or .pdf"),
        (["--chart", "out"], ".svg, .png or .pdf"),
        (["--chart", "file.txt/out.svg"], "cannot write the chart"),
        (["--chart", "missing/out.svg"], "cannot write the chart"),
        (["--chart", "folder.svg"], "it is a folder"),
        (["--chart", "out.svg", "--chart-pressure", "0"], "--chart-pressure"),
        (["--chart", "out.svg", "--chart-pressure", "-5"], "--chart-pressure"),
        (["--chart", "out.svg", "--chart-pressure", "abc"], "--chart-pressure"),
        (["--chart", "out.svg", "--chart-pressure", "0.3"], "no saturation curve"),
        (["--chart", "out.svg", "--chart-pressure", "0.55"], "from 13.25 to 3.239E+37 kPa"),
        (["--chart", "out.svg", "--chart-pressure", "1e308"], "from 13.25 to 3.239E+37 kPa"),
        (["--chart", "out.svg", "--chart-max-moisture", "0"], "--chart-max-moisture"),
        (["--chart", "out.svg", "--chart-max-moisture", "-0.01"], "--chart-max-moisture"),
        (["--chart", "out.svg", "--chart-style", "ashrae"], "--chart-style"),
        (["--chart", "out.svg", "--chart-format", "gif"], "--chart-format"),
        (["--chart", "-"], "--chart-format"),
        (["--chart-pressure", "90"], "go with --chart"),
        (["--chart", "out.svg", "--chart", "b.svg"], "given twice"),
        (["--chart"], "needs a value"),
    ]
    for extra, message in cases:
        for mode in (["20", "14"], ["--csv"]):
            before = sorted(os.listdir(folder))
            result = run(mode + extra, stdin=b"20,14\n", cwd=folder)
            stderr = result.stderr.decode()
            check(result.returncode == 2, f"{mode + extra}: status {result.returncode}, not 2")
            check(message in stderr, f"{mode + extra}: message {stderr!r} lacks {message!r}")
            check(sorted(os.listdir(folder)) == before,
                  f"{mode + extra}: left {sorted(set(os.listdir(folder)) - set(before))}")

    # The first row's pressure has no saturation curve: no chart, status 1.
    result = run(["--csv", "--chart", "out.svg"], stdin=b"20,14,0\n", cwd=folder)
    check(result.returncode == 1 and b"--chart-pressure" in result.stderr and
          not os.path.exists(os.path.join(folder, "out.svg")),
          f"pressure 0 in the first row: status {result.returncode} {result.stderr}")
    check(not [f for f in os.listdir(folder) if f.startswith(".aerimon-chart")],
          "a temporary chart file was left behind")

    # A run whose output is closed early draws no chart.
    rows = b"20,14\n" * 200000
    reader = subprocess.Popen(["head", "-c", "100"], stdin=subprocess.PIPE,
                              stdout=subprocess.DEVNULL)
    cut = subprocess.run([CALC, "--csv", "--chart", "cut.svg"], input=rows, stdout=reader.stdin,
                         stderr=subprocess.PIPE, cwd=folder)
    reader.stdin.close()
    reader.wait()
    check(cut.returncode == 1 and not os.path.exists(os.path.join(folder, "cut.svg")),
          f"a run cut short: status {cut.returncode}, chart "
          f"{'left' if os.path.exists(os.path.join(folder, 'cut.svg')) else 'absent'}")
    check(not [f for f in os.listdir(folder) if f.startswith(".aerimon-chart")],
          "a temporary chart file was left behind by a run cut short")

    # A chart replaces an older file whole, with the usual permissions.
    target = os.path.join(folder, "again.png")
    open(target, "w").write("old")
    result = run(["20", "14", "--chart", "again.png"], cwd=folder)
    check(result.returncode == 0 and open(target, "rb").read(8) == b"\x89PNG\r\n\x1a\n",
          "an existing chart file was not replaced")
    mode = stat.S_IMODE(os.stat(target).st_mode)
    check(mode & 0o044 == 0o044 or os.umask(0o022) & 0o044,
          f"the chart file's permissions are {oct(mode)}")


def main():
    with tempfile.TemporaryDirectory(prefix="aerimon-chart-test.") as work:
        for style in ("psychrometric", "mollier"):
            for pressure in ("101.325", "80", "150.5"):
                check_curves(work, style, pressure, None)
        check_curves(work, "psychrometric", "101.325", "0.05")
        check_csv_points(work)
        check_renderings(work)
        check_bad_options(work)
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
