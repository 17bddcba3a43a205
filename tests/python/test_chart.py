# SPDX-License-Identifier: GPL-3.0-or-later
"""aerimon.chart against aerimon-calc --csv --chart on the same rows."""
import os
import subprocess

import numpy as np
import pandas as pd
import pytest

import aerimon
from conftest import CALC, csv_rows


def tool_chart(rows, tmp_path, *options, name="tool.svg"):
    path = tmp_path / name
    subprocess.run([CALC, "--csv", "--chart", str(path), *options], input=rows.encode(),
                   capture_output=True, check=False)
    return path.read_bytes()


def few():
    """Markers: a dozen states, two refused, one at another pressure."""
    df = pd.DataFrame({"dry": [20, 25, 30, 35, 12, 5, 40, 45, 70, 20, 28, 33],
                       "wet": [14, 18, 20, 22, 10, 2, 25, 44, 20, 25, 19, 21],
                       "pressure": [101.325] * 11 + [95.0]})
    return df


def many():
    """More states than markers: drawn as shaded cells."""
    rng = np.random.default_rng(12)
    dry = rng.uniform(0, 60, 20_000)
    return pd.DataFrame({"dry": dry, "wet": dry * rng.uniform(0.3, 1, dry.size),
                         "pressure": 101.325})


@pytest.mark.parametrize("states, options, tool_options", [
    (few, {}, []),
    (few, {"style": "mollier", "reference": True}, ["--chart-style", "mollier", "--reference"]),
    (few, {"pressure": 95, "max_moisture": 0.02},
     ["--chart-pressure", "95", "--chart-max-moisture", "0.02"]),
    (many, {}, []),
])
def test_svg_is_the_tools(tmp_path, states, options, tool_options):
    df = states()
    rows = csv_rows(df["dry"], df["wet"], df["pressure"])
    want = tool_chart(rows, tmp_path, *tool_options)
    result = aerimon.frame(df, pressure="pressure", prefix="calc_")
    # Drawn twice in one process, from a frame and from compute's result.
    assert aerimon.chart(result, prefix="calc_", **options).data == want
    again = aerimon.compute(df["dry"].to_numpy(), df["wet"].to_numpy(),
                            pressure=df["pressure"].to_numpy())
    drawn = aerimon.chart(again, **options)
    assert drawn.data == want
    assert drawn._repr_svg_() == want.decode()


def test_files_by_extension(tmp_path):
    df = few()
    result = aerimon.compute(df["dry"], df["wet"], pressure=df["pressure"])
    rows = csv_rows(df["dry"], df["wet"], df["pressure"])
    png = aerimon.chart(result, tmp_path / "chart.png")
    assert (tmp_path / "chart.png").read_bytes() == png.data == tool_chart(rows, tmp_path,
                                                                        name="tool.png")
    assert png._repr_png_() == png.data and png._repr_svg_() is None
    aerimon.chart(result, tmp_path / "chart.data", format="svg")
    assert (tmp_path / "chart.data").read_bytes() == tool_chart(rows, tmp_path)
    # Nothing else is left beside the files.
    assert sorted(os.listdir(tmp_path)) == ["chart.data", "chart.png", "tool.png", "tool.svg"]


@pytest.mark.parametrize("options, message", [
    ({"path": "chart.txt"}, "must end in .svg"),
    ({"format": "gif"}, "format"),
    ({"style": "skew"}, "style"),
    ({"pressure": 0}, "pressure must be a number above 0"),
    ({"pressure": "95"}, "pressure must be a number"),
    ({"max_moisture": -1}, "maximum moisture content"),
])
def test_bad_options(tmp_path, options, message):
    result = aerimon.compute([20], [14])
    if "path" in options:
        options["path"] = tmp_path / options["path"]
    with pytest.raises(ValueError, match=message):
        aerimon.chart(result, **options)
    assert os.listdir(tmp_path) == []


def test_first_states_pressure_without_a_chart():
    with pytest.raises(ValueError, match="first state's pressure, 0.3 kPa"):
        aerimon.chart(aerimon.compute(20, 14, pressure=0.3))
    with pytest.raises(ValueError, match="no 'dry_c'"):
        aerimon.chart(pd.DataFrame({"dry": [20], "wet": [14]}))
