# SPDX-License-Identifier: GPL-3.0-or-later
"""Rows the batch tool refuses, and arguments that are not columns of
states."""
import math

import numpy as np
import pandas as pd
import pytest

import aerimon
from conftest import csv_rows, run_calc

# Each row as a CSV row would hold it (text) and as a frame holds it
# (numbers, NaN for a missing value); None: the tool takes the row.
ROWS = [
    # dry, wet, pressure, velocity
    (20.0, 14.0, 101.325, 0.0),
    (20.0, 25.0, 101.325, 0.0),      # wet above dry
    (60.1, 14.0, 101.325, 0.0),      # dry out of range
    (-0.5, -1.0, 101.325, 0.0),      # below the bars
    (30.0, 20.0, 101.325, 40.1),     # velocity out of range
    (math.nan, 14.0, 101.325, 0.0),  # NaN in each input in turn
    (20.0, math.nan, 101.325, 0.0),
    (20.0, 14.0, math.nan, 0.0),
    (20.0, 14.0, 101.325, math.nan),
    (math.inf, 14.0, 101.325, 0.0),
    (25.0, 18.0, 95.0, 12.5),
    (60.0, 60.0, -5.0, 0.0),         # a pressure the calculator shows markers for
]


def frame_of(rows):
    return pd.DataFrame(rows, columns=["dry", "wet", "pressure", "velocity"])


def computed(df):
    return aerimon.frame(df, pressure="pressure", velocity="velocity", prefix="calc_")


def test_refused_rows_get_nan_and_the_tools_reason():
    df = frame_of(ROWS)
    out = computed(df)
    # The tool on the same rows, each number written as its shortest text.
    _, refused, status = run_calc(csv_rows(*zip(*[
        ["nan" if math.isnan(v) else repr(v).removesuffix(".0") for v in row]
        for row in ROWS])))
    assert status == 1
    for i in range(len(ROWS)):
        expected = refused.get(i + 1, "")
        assert out["calc_note"][i] == expected, i
        figures = out.loc[i, ["calc_" + name for name in aerimon.COLUMNS]].to_numpy(np.float64)
        assert np.isnan(figures).all() == bool(expected), i
    # The good rows are what they are alone.
    good = [i for i in range(len(ROWS)) if i + 1 not in refused]
    pd.testing.assert_frame_equal(out.iloc[good], computed(df.iloc[good]), check_exact=True)
    assert out["calc_dry_c"][0] == 20.0 and out["calc_rh"][0] == 51.02
    # A pressure the calculator has no figures for is not refused: it shows
    # its markers, as the window does.
    assert out["calc_note"][11] == "" and out["calc_pressure"][11] == -5.0
    assert out["calc_rh"][11] == 100.0 and np.isnan(out["calc_moisture"][11])


def test_text_columns_are_read_as_the_tool_reads_its_fields():
    texts = [" 20 ", "abc", "", "1e400", "25.0", "20.05", "\x1b[2J\u00b0"]
    df = pd.DataFrame({"dry": texts + [None, "\ud800"], "wet": ["14"] * 9})
    out = aerimon.frame(df)
    _, refused, _ = run_calc(csv_rows(texts + ["", "\ud800".encode("utf-8", "surrogatepass")
                                               .decode("utf-8", "surrogateescape")], ["14"] * 9))
    assert list(out["note"]) == [refused.get(i + 1, "") for i in range(9)]
    assert refused[2] == "dry bulb 'abc' is not a number"
    assert refused[7] == "dry bulb '\\x1b[2J\\xc2\\xb0' is not a number"
    assert list(out["dry_c"][[0, 4, 5]]) == [20.0, 25.0, 20.1]


def test_compute_refuses_states_alike():
    got = aerimon.compute([20, 20, np.nan], [14, 25, 14])
    assert list(got["note"]) == ["", "wet bulb '25' is above dry bulb '20'",
                                 "dry bulb 'nan' is not a number"]
    assert np.isnan(got["rh"][1:]).all() and got["rh"][0] == 51.02
    texts = aerimon.compute_texts([20, 20], [14, 25])
    assert list(texts["rh"]) == ["51.02", ""]


@pytest.mark.parametrize("call, named", [
    (lambda: aerimon.compute(np.zeros(3), np.zeros(4)), "wet"),
    (lambda: aerimon.compute(np.zeros(3), np.zeros(3), pressure=np.zeros(2)), "pressure"),
    (lambda: aerimon.compute(["20"], [14]), "dry"),
    (lambda: aerimon.compute(20, True), "wet"),
    (lambda: aerimon.compute(20, 14, velocity=np.array(["2020-01-01"], dtype="M8[D]")), "velocity"),
    (lambda: aerimon.compute(20, 14, jobs=0), "jobs"),
    (lambda: aerimon.compute(20), "humidity once"),
    (lambda: aerimon.compute(20, 14, rh=50), "wet and rh"),
    (lambda: aerimon.compute(20, rh=np.zeros(2), pressure=np.zeros(3)), "pressure"),
    (lambda: aerimon.frame(pd.DataFrame({"dry": [20], "wet": [14]}), rh="h"), "rh"),
    (lambda: aerimon.compute(20, 14, jobs=1.5), "jobs"),
    (lambda: aerimon.frame(pd.DataFrame({"t": [20]}), "t", "tw"), "wet"),
    (lambda: aerimon.frame(pd.DataFrame({"dry": [20], "wet": [14]}), pressure=True), "pressure"),
    (lambda: aerimon.frame(pd.DataFrame({"dry": [20], "wet": [14], "rh": [50]})), "prefix"),
    (lambda: aerimon.frame(pd.DataFrame({"dry": [20], "wet": [14]}), columns=["rh", "x"]),
     "columns"),
    (lambda: aerimon.frame(pd.DataFrame({"dry": [20], "wet": [pd.Timestamp(0)]})), "wet"),
    (lambda: aerimon.frame({"dry": [20], "wet": [14]}), "df"),
])
def test_bad_arguments_name_themselves(call, named):
    with pytest.raises(ValueError, match=named):
        call()


def test_computed_columns_named_apart_or_chosen():
    df = pd.DataFrame({"dry": [20], "wet": [14], "rh": [50]})
    out = aerimon.frame(df, prefix="calc_")
    assert out["rh"][0] == 50 and out["calc_rh"][0] == 51.02
    # The frame's rh column read as the humidity, computed apart from it.
    out = aerimon.frame(df.assign(rh=[51.02]), rh="rh", prefix="calc_")
    assert out["calc_wet_c"][0] == 14.0 and out["calc_rh"][0] == 51.02
    out = aerimon.frame(df, columns=["enthalpy", "ref_rh"], reference=True)
    assert list(out.columns) == ["dry", "wet", "rh", "enthalpy", "ref_rh", "note"]
    assert out["enthalpy"][0] == 38.6 and out["ref_rh"][0] == 51.5597
