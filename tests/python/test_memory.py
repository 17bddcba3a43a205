# SPDX-License-Identifier: GPL-3.0-or-later
"""Where the memory of results and new frames comes from: every array on
ordinary pages, whose first touch costs a virtual machine's host far less
than a huge page's, and the caller's own numpy allocation left as it was."""
import numpy as np
import pandas as pd
import pytest
from numpy.core.multiarray import get_handler_name

import aerimon

# 4.8 MB a column: numpy asks for huge pages for arrays of 4 MB or more.
ROWS = 600_000


def mapping_flags(address):
    """The kernel's flags (VmFlags in /proc/self/smaps) of the mapping that
    holds `address`."""
    inside = False
    with open("/proc/self/smaps") as smaps:
        for line in smaps:
            first = line.split(maxsplit=1)[0]
            if not first.endswith(":"):  # a mapping's first line: start-end perms ...
                start, end = (int(bound, 16) for bound in first.split("-"))
                inside = start <= address < end
            elif inside and first == "VmFlags:":
                return line.split()[1:]
    raise AssertionError(f"no mapping holds {address:#x}")


def _frame():
    # The copies of the caller's columns (numbers and text) as well as the
    # computed ones and the notes.
    df = pd.DataFrame({"dry": np.full(ROWS, 25.0), "wet": np.full(ROWS, 18.0), "site": "A1"})
    out = aerimon.frame(df)
    assert list(out.columns) == ["dry", "wet", "site", *aerimon.COLUMNS, "note"]
    return {name: out[name].to_numpy() for name in out.columns}


def _compute():
    return aerimon.compute(np.full(ROWS, 25.0), 18.0)


@pytest.mark.parametrize("make", [_frame, _compute], ids=["frame", "compute"])
def test_results_are_on_ordinary_pages(make):
    arrays = make()
    for name, values in arrays.items():
        # A page well inside the array, past any allocator's header.
        assert "nh" in mapping_flags(values.ctypes.data + values.nbytes // 2), name
    assert arrays["rh"][-1] == aerimon.compute(25, 18)["rh"]
    assert get_handler_name() == "default_allocator"
