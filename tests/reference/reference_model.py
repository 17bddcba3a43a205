# SPDX-License-Identifier: GPL-3.0-or-later
"""An independent model of the calculator's figures, for differential tests.

Written from the definitions of the calculations, not from the C++ code.
Single-precision stores go through struct packing (round to nearest float);
everything else is Python's double arithmetic, with the C library's log and
pow, as the engine uses them. Covers the states the batch tool accepts (the
bar ranges and plain pressures); the markers for results that cannot be
computed are tested in the C++ tests.
"""
import math
import re
import struct
from decimal import Decimal, ROUND_HALF_UP

NO_VALUE = " *******"
BELOW_ZERO = "< 0"


def single(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def format_num(value, pattern, is_single):
    """15 (double) or 7 (single) significant digits, then halves away from zero."""
    digits = 7 if is_single else 15
    decimal = Decimal("%.*e" % (digits - 1, value))
    negative = decimal < 0
    integer_pattern, point, fraction_pattern = pattern.partition(".")
    places = len(fraction_pattern)
    rounded = abs(decimal).quantize(Decimal(1).scaleb(-places), rounding=ROUND_HALF_UP)
    if rounded == 0:
        negative = False
    whole, _, fraction = format(rounded, "f").partition(".")
    whole = whole.lstrip("0").rjust(integer_pattern.count("0"), "0")
    literals = "".join(c for c in integer_pattern if c not in "0#")
    return ("-" if negative else "") + literals + whole + point + fraction


def val_text(text):
    text = re.sub(r"[ \t\n]", "", text)
    match = re.match(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?", text)
    return float(match.group(0)) if match else 0.0


def log10(x):
    return math.log(x) / math.log(10.0)


def sat_pressure(kelvin):
    e = 30.59051 - log10(kelvin) * 8.2
    e = e + 0.0024804 * kelvin
    e = e - 3142.31 / kelvin
    return math.pow(10.0, e)


def change_display(position):
    t = single(position / 10)
    fahrenheit = single((t * 9) / 5 + 32)
    return (format_num(t, " ##0.0", True), format_num(t + 273.15, " ##0.0", False),
            format_num(fahrenheit, " ##0.0", True))


def relative_humidity(wet, dry, pressure_text):
    tw = single(wet / 10 + 273.15)
    td = single(dry / 10 + 273.15)
    pw = single(sat_pressure(tw))
    p = val_text(pressure_text)
    pv = single(pw - ((td - tw) * p) * 0.000666)
    ps = single(sat_pressure(td))
    rh = single((pv * 100) / ps)
    return format_num(rh, " 0.00", True) if rh >= 0 else BELOW_ZERO


def enthalpy(dry, hum_caption):
    x = 16.5 - 4949 / (dry / 10 + 273.15)
    s = (x + 1) + math.pow(x, 2) / 2
    s = s + math.pow(x, 3) / 6
    s = s + math.pow(x, 4) / 24
    s = s + math.pow(x, 5) / 120
    series = s + math.pow(x, 6) / 720
    pv = ((val_text(hum_caption) * 3800000) * series) * 6.83e-8
    h = (((dry * 0.46) / 10 + 597) * (pv * 2.6)) / (760 - pv) + dry / 10
    if h < 57:
        h = h - single(((57 - h) * 1.2) / 59)
    elif h < 405:
        h = single(((h - 57) / 348) * 55) + h
    else:
        h = h + 55
    return format_num(h, " 0.00", False)


def dew_point(pv):
    td, step = 0.0, 5.0
    while True:
        while True:
            td = step + td
            ps = sat_pressure(td + 273.15)
            if ps > pv:
                break
        step = step / -4
        if 0.99 < ps / pv < 1.01:
            return td
        while True:
            td = step + td
            ps = sat_pressure(td + 273.15)
            if ps < pv:
                break
        step = step / -4
        if 0.99 < ps / pv < 1.01:
            return td


def moisture(dry, pressure_text, hum_caption):
    """(moisture content, absolute humidity, dew point) captions."""
    t = single(dry / 10 + 273.15)
    ps = sat_pressure(t)
    p = val_text(pressure_text)
    gs = single((ps * 0.624) / (p - ps * 0.9))
    rh = val_text(hum_caption)
    g = single((rh * gs) / 100)
    v = single(((g * 0.461 + 0.287) * t) / p)
    a = single(((1 / v) * g) * 1000)
    if rh > 0:
        pv = (float(pressure_text) * g) / (g * 1.004 + 0.624)
        dew = format_num(dew_point(pv), " 0.00", False)
    else:
        dew = NO_VALUE
    if a > 0:
        return format_num(g, " 0.00000", True), format_num(a, " 0.00", True), dew
    return BELOW_ZERO, BELOW_ZERO, dew


def velocity_pressure(velocity, dry, pressure_text):
    v = single(velocity / 10)
    f = val_text(pressure_text) * 0.6
    f = f / 101.325
    f = f * 293
    f = f / (dry / 10 + 273)
    return format_num(v, " 0.0", True), format_num(math.pow(velocity / 10, 2) * f, " 0.00", False)
