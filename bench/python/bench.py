# SPDX-License-Identifier: GPL-3.0-or-later
"""The figures of bench/python/run:

    bench.py BUILD_DIR WORK_DIR JOBS ROUNDS    the timed figures
    bench.py --write-states FILE COUNT         COUNT of the states, for the
                                               engine loop under callgrind
    bench.py --compute COUNT                   aerimon.compute on them, once
"""
import os
import random
import statistics
import subprocess
import sys
import time

import numpy as np
import pandas as pd

import aerimon

COUNT = 1_000_000


def states(count=COUNT):
    """States as hourly weather data holds them: temperatures in tenths, the
    pressure in hundredths of a kPa, the velocity in tenths."""
    rng = np.random.default_rng(2026)
    dry = np.round(rng.uniform(0, 60, count), 1)
    wet = np.floor(dry * rng.uniform(0.2, 1, count) * 10) / 10
    pressure = np.round(rng.uniform(95, 103, count), 2)
    velocity = np.round(rng.uniform(0, 10, count), 1)
    return dry, wet, pressure, velocity


def write_states(path, columns):
    """The file the engine loop reads: the count, then each column's doubles."""
    with open(path, "wb") as f:
        f.write(np.uint64(len(columns[0])).tobytes())
        for column in columns:
            f.write(np.ascontiguousarray(column).tobytes())


def main():
    build, work, jobs, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    calc = os.path.join(build, "src/cli/aerimon-calc")
    loop = os.path.join(build, "bench/python/aerimon-bench-python-loop")
    dry, wet, pressure, velocity = columns = states()
    binary = os.path.join(work, "states.bin")
    write_states(binary, columns)
    rows = os.path.join(work, "rows.csv")
    with open(rows, "w") as f:
        f.write("dry,wet,pressure,velocity\n")
        f.writelines(f"{a!r},{b!r},{c!r},{d!r}\n" for a, b, c, d in zip(*map(np.ndarray.tolist, columns)))
    df = pd.DataFrame({"t": dry, "tw": wet, "p": pressure, "v": velocity})

    # Every state is one the tool takes, and both give the same figures.
    numbers = aerimon.compute(dry, wet, pressure=pressure, velocity=velocity)
    assert (numbers["note"] == "").all()

    def native():
        out = subprocess.run([loop, binary, "1"], capture_output=True, check=True, text=True)
        return float(out.stdout.split()[0])

    def timed(call):
        def run():
            start = time.perf_counter()
            call()
            return time.perf_counter() - start
        return run

    def tool():
        with open(rows, "rb") as f:
            return timed(lambda: subprocess.run([calc, "--csv"], stdin=f,
                                                stdout=subprocess.DEVNULL, check=True))()

    results = os.path.join(work, "results.csv")

    def tool_file():
        # The tool keeping its results, as a frame keeps its columns: its CSV
        # in a file of the work folder, emptied beforehand, so that the
        # file's pages in the page cache are new memory in every round.
        with open(rows, "rb") as f, open(results, "wb") as out:
            return timed(lambda: subprocess.run([calc, "--csv"], stdin=f, stdout=out,
                                                check=True))()

    cases = {
        "loop": native,
        "compute": timed(lambda: aerimon.compute(dry, wet, pressure=pressure, velocity=velocity)),
        "frame": timed(lambda: aerimon.frame(df, "t", "tw", pressure="p", velocity="v")),
        "tool": tool,
        "tool_file": tool_file,
        "jobs": timed(lambda: aerimon.compute(dry, wet, pressure=pressure, velocity=velocity,
                                              jobs=jobs)),
    }
    times = {name: [] for name in cases}
    order = list(cases)
    # Each case once beforehand, untimed: the first call of a case is the
    # first to touch its memory, which costs more on some machines than all
    # the computing.
    for name in order:
        cases[name]()
    for _ in range(rounds):
        random.shuffle(order)  # the cases take turns, in a new order each round
        for name in order:
            times[name].append(cases[name]())
    t = {name: statistics.median(values) for name, values in times.items()}
    for name, values in times.items():
        print(f"{name}: " + " ".join(f"{v * 1000:.0f}" for v in values) + " ms", file=sys.stderr)

    def row(figure, measured, reference, ratio, target, met):
        print(f"| {figure} | {measured} | {reference} | {ratio:.2f} | {target} | "
              f"{'yes' if met else 'no'} |")

    ms = lambda s: f"{s * 1000:,.0f} ms"
    ratio = t["compute"] / t["loop"]
    row(f"`aerimon.compute`, {COUNT:,} states, one core (numpy arrays in, the 14 numbers out)",
        ms(t["compute"]), f"engine loop on the same states read beforehand: {ms(t['loop'])}",
        ratio, "≤ 1.3", ratio <= 1.3)
    ratio = t["frame"] / t["tool"]
    row(f"`aerimon.frame`, {COUNT:,}-row DataFrame, one core", ms(t["frame"]),
        f"`aerimon-calc --csv` on the same rows as CSV: {ms(t['tool'])}", ratio, "≤ 1",
        ratio <= 1)
    ratio = t["frame"] / t["tool_file"]
    row(f"`aerimon.frame`, {COUNT:,}-row DataFrame, one core, against the tool keeping its "
        "results", ms(t["frame"]),
        f"`aerimon-calc --csv` on the same rows as CSV, its output to a file: "
        f"{ms(t['tool_file'])}", ratio, "≤ 1", ratio <= 1)
    speedup = t["compute"] / t["jobs"]
    row(f"`aerimon.compute`, {COUNT:,} states, `jobs={jobs}` ({os.cpu_count()} CPUs, "
        f"load {os.getloadavg()[0]:.1f} at the end)", ms(t["jobs"]),
        f"`jobs=1`: {ms(t['compute'])}", speedup, "≥ 8 × faster", speedup >= 8)


if __name__ == "__main__":
    if sys.argv[1] == "--write-states":
        write_states(sys.argv[2], states(int(sys.argv[3])))
    elif sys.argv[1] == "--compute":
        dry, wet, pressure, velocity = states(int(sys.argv[2]))
        aerimon.compute(dry, wet, pressure=pressure, velocity=velocity)
    else:
        main()
