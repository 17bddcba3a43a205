#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Differential test: aerimon-calc over the whole grid of states against an
independent model of the calculations written in Python (reference_model.py).

Both use the same C library for log and pow, so every caption must agree to
the last character; a difference points at a store of the wrong precision, an
operation in the wrong order or a rounding slip in the number formatting.
Usage: grid_test.py AERIMON_CALC PRESSURE VELOCITY
"""
import subprocess
import sys

import reference_model as ref


def window_text_to_field(text):
    """The batch tool writes the window's text without the pattern's blank."""
    if text == ref.NO_VALUE:
        return "*******"
    if text.startswith("- "):
        return "-" + text[2:]
    return text[1:] if text.startswith(" ") else text


def expected_row(dry, wet, pressure, velocity):
    hum = ref.relative_humidity(wet, dry, pressure)
    moisture_kg, absolute, dew = ref.moisture(dry, pressure, hum)
    vel, vel_press = ref.velocity_pressure(velocity, dry, pressure)
    texts = [*ref.change_display(dry), *ref.change_display(wet), hum,
             ref.enthalpy(dry, hum), absolute, moisture_kg, dew, pressure,
             vel, vel_press]
    return [window_text_to_field(t) for t in texts]


def main():
    tool, pressure, velocity_text = sys.argv[1:4]
    velocity = round(float(velocity_text) * 10)
    states = [(d, w) for d in range(0, 601) for w in range(0, d + 1)]
    rows = "".join(f"{d / 10:.1f},{w / 10:.1f},{pressure},{velocity_text}\n"
                   for d, w in states)
    run = subprocess.run([tool, "--csv"], input=rows.encode(), capture_output=True)
    if run.returncode != 0:
        sys.exit(f"aerimon-calc failed ({run.returncode}): {run.stderr.decode()[:500]}")
    lines = run.stdout.decode().splitlines()[1:]
    if len(lines) != len(states):
        sys.exit(f"{len(lines)} rows for {len(states)} states")
    mismatches = 0
    for (dry, wet), line in zip(states, lines):
        want = expected_row(dry, wet, pressure, velocity)
        got = line.split(",")
        if got != want:
            mismatches += 1
            if mismatches <= 10:
                print(f"dry {dry} wet {wet}:\n  got  {got}\n  want {want}")
    print(f"{len(states)} states at {pressure} kPa, {velocity_text} m/s: "
          f"{mismatches} mismatches")
    sys.exit(1 if mismatches else 0)


if __name__ == "__main__":
    main()
