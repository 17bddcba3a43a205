# SPDX-License-Identifier: GPL-3.0-or-later
"""The package's figures against aerimon-calc's for the same rows: the texts
byte for byte, the numbers bit for bit the numbers those texts read, the
reference columns likewise."""
import io
import subprocess

import numpy as np
import pandas as pd
import pytest

import aerimon
from conftest import CALC, MARKERS, SANITIZED, assert_same_bits, csv_rows, scaled


def grid():
    """Every state of the bars: dry 0.0 to 60.0, wet 0.0 up to dry (180,901)."""
    dry, wet = np.divmod(np.arange(601 * 601), 601)
    keep = wet <= dry
    return dry[keep] / 10, wet[keep] / 10


def random_states(count, seed):
    """States anywhere in the bars' ranges at 50 to 120 kPa, as arbitrary
    doubles (most not on the bars' tenths) and a few written in tenths."""
    rng = np.random.default_rng(seed)
    dry = rng.uniform(0, 60, count)
    wet = dry * rng.uniform(0, 1, count)
    pressure = rng.uniform(50, 120, count)
    velocity = rng.uniform(0, 40, count)
    tenths = rng.random(count) < 0.1
    dry[tenths], wet[tenths] = np.round(dry[tenths], 1), np.floor(wet[tenths] * 10) / 10
    return dry, wet, pressure, velocity


def extreme_pressures():
    """A coarse grid at pressures the window takes but no weather has: its
    markers, and figures too long or too large for a short reading."""
    dry, wet = grid()
    coarse = (dry * 10 % 25 == 0) & (wet * 10 % 25 == 0)
    dry, wet = dry[coarse], wet[coarse]
    pressures = np.array([0, -5, 1e-3, 0.5, 7.5, 1e4, 1e6, 1e15, 1e20, 1e300, -1e300])
    count = len(dry)
    return (np.tile(dry, len(pressures)), np.tile(wet, len(pressures)),
            np.repeat(pressures, count), np.full(count * len(pressures), 40.0))


CASES = {
    "grid": lambda: (*grid(), np.float64(101.325), np.float64(0.0)),
    "random_50_120_kPa": lambda: random_states(scaled(100_000), 20261226),
    "extreme_pressures": extreme_pressures,
}
if SANITIZED:
    del CASES["grid"]  # the whole grid is the normal build's


def read_tool_csv(output):
    """The tool's CSV output as numbers, exactly rounded, NaN for a marker or
    an empty field."""
    return pd.read_csv(io.BytesIO(output), keep_default_na=False, na_values=MARKERS + ("",),
                       float_precision="round_trip", dtype=np.float64)


@pytest.fixture(scope="module", params=sorted(CASES))
def states(request):
    dry, wet, pressure, velocity = CASES[request.param]()
    count = len(dry)
    rows = csv_rows(dry, wet, np.broadcast_to(pressure, count),
                    np.broadcast_to(velocity, count)).encode()
    plain = subprocess.run([CALC, "--csv"], input=rows, capture_output=True, check=True).stdout
    compared = subprocess.run([CALC, "--csv", "--reference"], input=rows, capture_output=True,
                              check=True).stdout
    return (dry, wet, pressure, velocity), plain, compared


def test_texts_are_the_tools_byte_for_byte(states):
    (dry, wet, pressure, velocity), plain, _ = states
    texts = aerimon.compute_texts(dry, wet, pressure=pressure, velocity=velocity)
    assert (texts["note"] == "").all()
    written = pd.DataFrame({name: texts[name] for name in aerimon.COLUMNS})
    assert written.to_csv(index=False, lineterminator="\n").encode() == plain


def test_numbers_are_those_the_texts_read(states):
    (dry, wet, pressure, velocity), plain, _ = states
    numbers = aerimon.compute(dry, wet, pressure=pressure, velocity=velocity)
    tool = read_tool_csv(plain)
    for name in aerimon.COLUMNS:
        assert_same_bits(numbers[name], tool[name].to_numpy(), name)


def test_reference_is_the_tools(states):
    (dry, wet, pressure, velocity), _, compared = states
    figures = aerimon.reference(dry, wet, pressure=pressure, velocity=velocity)
    tool = read_tool_csv(compared)
    for name in aerimon.REFERENCE_COLUMNS:
        assert_same_bits(figures[name], tool[name].to_numpy(), name)


def test_frame_appends_the_same_numbers():
    dry, wet, pressure, velocity = random_states(2_000, 7)
    df = pd.DataFrame({"t": dry, "tw": wet, "p": pressure}, index=np.arange(2_000) * 3)
    out = aerimon.frame(df, "t", "tw", pressure="p", velocity=velocity[0], reference=True)
    numbers = aerimon.compute(dry, wet, pressure=pressure, velocity=velocity[0])
    figures = aerimon.reference(dry, wet, pressure=pressure, velocity=velocity[0])
    assert list(out.columns) == (["t", "tw", "p"] + list(aerimon.COLUMNS) +
                                 list(aerimon.REFERENCE_COLUMNS) + ["note"])
    assert (out.index == df.index).all()
    for name in aerimon.COLUMNS:
        assert_same_bits(out[name].to_numpy(), numbers[name], name)
    for name in aerimon.REFERENCE_COLUMNS:
        assert_same_bits(out[name].to_numpy(), figures[name], name)


def test_frame_of_one_block_of_numbers():
    # A frame made from one 2-D array holds its columns strided, with NaN
    # for a missing value: read as the same numbers.
    dry, wet, _, _ = random_states(500, 11)
    dry[3] = np.nan
    df = pd.DataFrame(np.column_stack([dry, wet]), columns=["t", "tw"])
    out = aerimon.frame(df, "t", "tw")
    numbers = aerimon.compute(dry, wet)
    for name in aerimon.COLUMNS:
        assert_same_bits(out[name].to_numpy(), numbers[name], name)
    assert out["note"][3] != "" and list(out["note"]) == list(numbers["note"])


def _own_columns(columns):
    """Two states with columns of several dtypes beside the temperatures,
    named `columns`, and a repeated index."""
    df = pd.DataFrame({"a": [20.0, 31.5], "b": [14.0, 20.1], "c": ["x", "y"],
                       "d": pd.array([1, None], dtype="Int64")}, index=[5, 5])
    df.columns = columns
    return df


@pytest.mark.parametrize("df", [
    _own_columns(["t", "tw", "site", "count"]),
    _own_columns(["t", "tw", "site", "site"]),  # a name twice
    _own_columns(["t", "tw", 2, 3.5]),  # names that are not text
    _own_columns(pd.CategoricalIndex(["t", "tw", "site", "count"])),
], ids=["names", "repeated_name", "numbered", "categorical_names"])
def test_frame_keeps_the_frames_own_columns(df):
    # df's columns, their dtypes and its index as they were, the computed
    # ones after them, and nothing shared with df.
    t, tw = df.columns[0], df.columns[1]
    out = aerimon.frame(df, t, tw)
    numbers = aerimon.compute(df[t].to_numpy(), df[tw].to_numpy())
    appended = pd.DataFrame({name: numbers[name] for name in list(aerimon.COLUMNS) + ["note"]},
                            index=df.index)
    pd.testing.assert_frame_equal(out, pd.concat([df, appended], axis=1))
    before = df.copy()
    out.iloc[0, 0], out.iloc[0, 2], out.iloc[0, 3] = -1.0, "z", 7
    pd.testing.assert_frame_equal(df, before)


def test_arguments_broadcast():
    # One wet bulb per column, one pressure per row: the same as each state
    # given alone.
    dry = np.array([[20.0, 25.0, 30.0], [20.0, 25.0, 30.0]])
    wet = np.array([10.0, 15.0, 20.0])
    pressure = np.array([[101.325], [90.0]])
    got = aerimon.compute(dry, wet, pressure=pressure)
    assert got["rh"].shape == (2, 3)
    for i in range(2):
        for j in range(3):
            one = aerimon.compute(dry[i, j], wet[j], pressure=pressure[i, 0])
            for name in aerimon.COLUMNS:
                assert_same_bits(got[name][i, j], one[name], name)
    assert isinstance(aerimon.compute(20, 14)["rh"], np.floating)
    assert aerimon.compute_texts(20, 14)["rh"] == "51.02"


@pytest.mark.parametrize("kind, given, header", [
    ("rh", lambda rng, n: rng.uniform(-1, 101, n), "rh"),
    ("dew", lambda rng, n: rng.uniform(-45, 61, n), "dew"),
])
def test_humidity_given_as_the_tools_named_columns(kind, given, header):
    # The tool's named columns dry,rh|dew,pressure: the wet bulb derived as
    # it derives it, or the row refused with its reason.
    rng = np.random.default_rng(13)
    count = scaled(20_000)
    dry, humidity = rng.uniform(0, 60, count), given(rng, count)
    pressure = rng.uniform(50, 120, count)
    rows = f"dry,{header},pressure\n" + csv_rows(dry, humidity, pressure)
    run = subprocess.run([CALC, "--csv"], input=rows.encode(), capture_output=True, check=False)
    texts = aerimon.compute_texts(dry, pressure=pressure, **{kind: humidity})
    # The tool writes the humidity as given (rh_given, dew_given) first.
    lines = run.stdout.decode().splitlines()
    assert lines[0] == f"{header}_given," + ",".join(aerimon.COLUMNS)
    refused = {}
    for line in run.stderr.decode().splitlines():
        number, message = line.removeprefix("aerimon-calc: line ").split(": ", 1)
        refused[int(number) - 2] = message
    assert 0 < len(refused) < count
    assert list(texts["note"]) == [refused.get(i, "") for i in range(count)]
    good = texts["note"] == ""
    written = pd.DataFrame({name: texts[name][good] for name in aerimon.COLUMNS})
    assert written.to_csv(index=False, header=False, lineterminator="\n") == \
        "".join(line.split(",", 1)[1] + "\n" for line in lines[1:])
    numbers = aerimon.compute(dry, pressure=pressure, **{kind: humidity})
    tool = read_tool_csv(run.stdout)
    for name in aerimon.COLUMNS:
        assert_same_bits(numbers[name][good], tool[name].to_numpy(), name)
