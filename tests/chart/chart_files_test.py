#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The charts aerimon-calc draws, read back as files.

    chart_files_test.py AERIMON_CALC ENGINE_TABLE

- The SVG is parsed with xml.etree: the saturation curve and the 50 % line
  must pass through the moisture contents (and on the h-x diagram the
  enthalpies) the calculator's own procedures give (ENGINE_TABLE prints
  them) at a table of dry bulbs, within 0.02 px, in both styles and at
  several pressures; the h-x diagram's temperature scale at x = 0 marks
  the enthalpy of dry air at each degree.
- A state of a CSV run is drawn at its dry bulb and moisture content (on
  the h-x diagram at its moisture content and enthalpy).
- States at another pressure than the chart's are left out of a density and
  counted in its footnote.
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

# The SVG writes coordinates to a hundredth of a pixel; the engine table
# gives the figures with all their digits, and the curves have a vertex at
# every tenth of a degree, where the table's dry bulbs lie.
DRAWING_TOLERANCE_PX = 0.02
MOLLIER_SKEW = 2501  # kJ/kg: the h-x diagram's ordinate is h - 2501 x

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def run(args, stdin=None, cwd=None):
    return subprocess.run([CALC] + args, input=stdin, capture_output=True, cwd=cwd)


# --- reading the SVG --------------------------------------------------------

class Chart:
    """The drawn lines, markers and texts of one of the tool's SVG charts."""

    def __init__(self, path):
        self.root = ET.parse(path).getroot()
        self.lines = []  # (class, value, [(x, y), ...])
        self.markers = []  # (class, cx, cy, filled)
        self.texts = []
        for element in self.root.iter():
            tag = element.tag.replace(SVG, "")
            if tag == "polyline":
                points = [tuple(float(v) for v in pair.split(","))
                          for pair in element.get("points").split()]
                value = element.get("data-value")
                self.lines.append((element.get("class"), None if value is None else float(value),
                                   points))
            elif tag == "circle":
                self.markers.append((element.get("class"), float(element.get("cx")),
                                     float(element.get("cy")), element.get("fill") != "#ffffff"))
            elif tag == "text":
                self.texts.append(element.text or "")

    def frame(self):
        (points,) = [p for kind, _, p in self.lines if kind == "frame"]
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        return min(xs), min(ys), max(xs), max(ys)

    def of(self, kind, value=None):
        return [p for k, v, p in self.lines if k == kind and (value is None or v == value)]


def engine_figures(pressure, caption, positions):
    """{position: (moisture caption, moisture, enthalpy)} from the engine."""
    out = subprocess.run([TABLE, pressure, caption] + [str(p) for p in positions],
                         capture_output=True, text=True, check=True).stdout
    values = {}
    for line in out.splitlines():
        position, moisture, enthalpy, text = line.split(None, 3)
        values[int(position)] = (text, float(moisture), float(enthalpy))
    return values


class Axes:
    """Data to pixels, from the plot's frame and the axes' ranges: the dry
    bulb 0 to 60 deg C and the moisture content 0 to the top; on the h-x
    diagram the moisture content across and h - 2501 x up, its scale read
    from the temperature ticks at x = 0, which must sit at the engine's
    enthalpy of dry air."""

    def __init__(self, chart, style, top, pressure):
        self.left, self.top_px, self.right, self.bottom = chart.frame()
        self.style, self.top = style, top
        if style == "psychrometric":
            return
        # The scale's ticks point left from x = 0.
        values = {v: p[0][1] for k, v, p in chart.lines
                  if k == "tick" and p[0][1] == p[1][1] and p[1][0] < p[0][0]}
        dry = engine_figures(pressure, " 0.00", [int(t * 10) for t in sorted(values)])
        ordinate = {t: dry[int(t * 10)][2] for t in values}  # x = 0: the enthalpy
        low, high = min(values), max(values)
        self.per_kj = (values[low] - values[high]) / (ordinate[high] - ordinate[low])
        self.origin = values[low] + ordinate[low] * self.per_kj  # pixel y of ordinate 0
        self.scale_checked = len(values) >= 10
        for t, y in values.items():
            check(abs(self.y_of(ordinate[t]) - y) <= DRAWING_TOLERANCE_PX,
                  f"mollier {pressure} kPa: the {t} deg C tick at y {y}, not at dry air's "
                  f"enthalpy {ordinate[t]} kJ/kg ({self.y_of(ordinate[t]):.3f})")

    def y_of(self, ordinate):
        return self.origin - ordinate * self.per_kj

    def map(self, dry, moisture, enthalpy=None):
        w, h = self.right - self.left, self.bottom - self.top_px
        if self.style == "psychrometric":
            return self.left + dry / 60 * w, self.bottom - moisture / self.top * h
        return (self.left + moisture / self.top * w,
                self.y_of(enthalpy - MOLLIER_SKEW * moisture))


def distance_to_polyline(point, piece):
    """How far the polyline passes above or below the point, at its x (an
    end written to the hundredth may stop half of that short of it)."""
    px, py = point
    best = None
    for (x0, y0), (x1, y1) in zip(piece, piece[1:]):
        if min(x0, x1) - 0.006 <= px <= max(x0, x1) + 0.006 and x0 != x1:
            gap = abs(y0 + (px - x0) / (x1 - x0) * (y1 - y0) - py)
            best = gap if best is None else min(best, gap)
    return best


DRY_POSITIONS = [0, 25, 71, 120, 184, 200, 249, 293, 310, 366, 400, 432, 480, 555, 600]


def check_curves(work, style, pressure, max_moisture):
    svg = os.path.join(work, f"curves-{style}-{pressure}.svg")
    args = ["20", "14", "--pressure", pressure, "--chart", svg, "--chart-style", style]
    if max_moisture:
        args += ["--chart-max-moisture", max_moisture]
    result = run(args)
    if not check(result.returncode == 0, f"{args}: status {result.returncode} {result.stderr}"):
        return
    chart = Chart(svg)
    top = float(max_moisture or "0.030")
    axes = Axes(chart, style, top, pressure)
    if style == "mollier":
        check(axes.scale_checked, f"mollier {pressure} kPa: too few temperature ticks")
    for caption, kind in ((" 100.00", "saturation"), (" 50.00", "relative-humidity")):
        figures = engine_figures(pressure, caption, DRY_POSITIONS)
        points = [axes.map(p / 10, g, h) for p, (_, g, h) in figures.items() if 0 < g < top * 0.999]
        check(len(points) >= 4, f"{style} {pressure} kPa: too few points of the {kind} in range")
        # One drawn line must pass through every point of the table.
        lines = chart.of(kind, 100 if kind == "saturation" else 50)
        best = None
        for piece in lines:
            gaps = [distance_to_polyline(point, piece) for point in points]
            if None in gaps:
                continue
            best = max(gaps) if best is None else min(best, max(gaps))
        if best is None:  # a curve cut into pieces by the frame: each point on one of them
            best = max(min((g for g in (distance_to_polyline(point, piece) for piece in lines)
                            if g is not None), default=float("inf")) for point in points)
        check(best <= DRAWING_TOLERANCE_PX,
              f"{style} {pressure} kPa: no drawn {kind} line passes through the engine's figures "
              f"within {DRAWING_TOLERANCE_PX} px (closest: {best} px)")


# --- markers -------------------------------------------------------------

def check_csv_points(work):
    rows = "dry,wet,pressure\n20,14,101.325\n31.5,22.2,101.325\n8.8,8.8,101.325\n20,6,101.325\n"
    for style in ("psychrometric", "mollier"):
        svg = os.path.join(work, f"points-{style}.svg")
        result = run(["--csv", "--chart", svg, "--chart-style", style], stdin=rows.encode())
        if not check(result.returncode == 0, f"csv chart: status {result.returncode}"):
            return
        lines = result.stdout.decode().splitlines()
        header = lines[0].split(",")
        expected = []
        for line in lines[1:]:
            fields = dict(zip(header, line.split(",")))
            if re.fullmatch(r"\d+\.\d+", fields["moisture"]):
                expected.append((fields["dry_c"], fields["rh"]))
        check(len(expected) == 3, f"csv chart: expected three rows with a moisture, got {expected}")
        chart = Chart(svg)
        axes = Axes(chart, style, 0.030, "101.325")
        drawn = [(x, y) for kind, x, y, _ in chart.markers if kind == "state"]
        check(len(drawn) == len(expected),
              f"csv chart: {len(drawn)} markers for {len(expected)} states with a moisture result")
        for dry, rh in expected:
            position = round(float(dry) * 10)
            _, g, h = engine_figures("101.325", rh, [position])[position]
            x, y = axes.map(float(dry), g, h)
            check(any(abs(mx - x) <= DRAWING_TOLERANCE_PX and abs(my - y) <= DRAWING_TOLERANCE_PX
                      for mx, my in drawn),
                  f"{style} csv chart: no marker at {dry} deg C, {g} kg/kg, {h} kJ/kg "
                  f"({x:.3f}, {y:.3f}); markers at {drawn}")


def check_density_at_other_pressures(work):
    """A year's rows at 80 to 110 kPa drawn at 109.9 kPa: only the rows at
    109.9 kPa are shaded; the others are counted in the footnote."""
    rows = ["dry,wet,pressure"]
    at_chart = 0
    for i in range(6000):
        pressure = "109.9" if i % 3 else f"{80 + (i % 300) / 10:g}"
        at_chart += pressure == "109.9"
        rows.append(f"{15 + i % 100 / 10:.1f},{12 + i % 30 / 10:.1f},{pressure}")
    svg = os.path.join(work, "mixed.svg")
    result = run(["--csv", "--chart", svg, "--chart-pressure", "109.9"],
                 stdin=("\n".join(rows) + "\n").encode())
    if not check(result.returncode == 0, f"mixed pressures: status {result.returncode}"):
        return
    texts = "\n".join(Chart(svg).texts)
    check(f"{at_chart} states drawn as a density" in texts,
          f"mixed pressures: no count of {at_chart} shaded states in\n{texts}")
    check(f"{6000 - at_chart} states were computed at another pressure than the chart's and are "
          "not shaded: draw them on a chart of their pressure (--chart-pressure KPA)." in texts,
          f"mixed pressures: the footnote does not count the {6000 - at_chart} others:\n{texts}")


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

    chart = Chart(files["svg"])
    frame = chart.frame()
    axes = Axes(chart, "psychrometric", 0.030, "101.325")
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

    # A run whose rows' reader goes away early still draws its chart, quietly
    # and with status 1 (the rows were not all written); tests/cli has more.
    rows = b"20,14\n" * 200000
    reader = subprocess.Popen(["head", "-c", "100"], stdin=subprocess.PIPE,
                              stdout=subprocess.DEVNULL)
    cut = subprocess.run([CALC, "--csv", "--chart", "cut.svg"], input=rows, stdout=reader.stdin,
                         stderr=subprocess.PIPE, cwd=folder)
    reader.stdin.close()
    reader.wait()
    check(cut.returncode == 1 and cut.stderr == b"" and
          os.path.exists(os.path.join(folder, "cut.svg")),
          f"a run whose reader left: status {cut.returncode}, {cut.stderr!r}, chart "
          f"{'made' if os.path.exists(os.path.join(folder, 'cut.svg')) else 'absent'}")
    check(not [f for f in os.listdir(folder) if f.startswith(".aerimon-chart")],
          "a temporary chart file was left behind by a run whose reader left")

    # A chart replaces an older file whole, with its permissions (here the usual ones).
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
        check_density_at_other_pressures(work)
        check_renderings(work)
        check_bad_options(work)
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
