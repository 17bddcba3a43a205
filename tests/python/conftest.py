# SPDX-License-Identifier: GPL-3.0-or-later
"""What the aerimon package's tests share: the batch tool they are held
against (AERIMON_CALC, set by CTest) and the reading of its output."""
import os
import subprocess

import numpy as np
import pytest

CALC = os.environ.get("AERIMON_CALC", "aerimon-calc")
# In the sanitizer build each state costs some ten times as much, and what
# the sanitizers look for (the module's buffers and threads) shows on fewer
# states: the large cases run a fifth of their states there.
SANITIZED = os.environ.get("AERIMON_SANITIZED") == "1"


def scaled(count):
    return count // 5 if SANITIZED else count
MARKERS = ("*******", "< 0")


def run_calc(rows, *options):
    """aerimon-calc --csv OPTIONS on CSV rows (text): (output lines without
    the header, {line number: message}, exit status)."""
    # Bytes that are no UTF-8 stand in the text as surrogate escapes.
    run = subprocess.run([CALC, "--csv", *options], input=rows.encode("utf-8", "surrogateescape"),
                         capture_output=True, check=False)
    lines = run.stdout.decode().splitlines()
    refused = {}
    for line in run.stderr.decode().splitlines():
        prefix, _, message = line.partition(": ")
        assert prefix == "aerimon-calc", line
        number, _, message = message.partition(": ")
        refused[int(number.removeprefix("line "))] = message
    return lines[1:], refused, run.returncode


def assert_same_bits(got, want, name):
    """Bit for bit: equal values of equal sign, NaN where NaN is expected."""
    got, want = np.asarray(got, dtype=np.float64), np.asarray(want, dtype=np.float64)
    assert got.shape == want.shape, name
    nan_got, nan_want = np.isnan(got), np.isnan(want)
    wrong = (nan_got != nan_want) | (~nan_want & (got.view(np.uint64) != want.view(np.uint64)))
    if wrong.any():
        i = np.flatnonzero(wrong)[:5]
        pytest.fail(f"{name}: {wrong.sum()} values differ, first at {i.tolist()}: "
                    f"{got[i].tolist()} against {want[i].tolist()}")


def csv_rows(*columns):
    """CSV rows from columns of numbers (each written as Python's shortest
    text of the double) or of texts."""
    def text(v):
        return v if isinstance(v, str) else repr(float(v))
    return "".join(",".join(text(v) for v in row) + "\n" for row in zip(*columns))
