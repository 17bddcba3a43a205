# SPDX-License-Identifier: GPL-3.0-or-later
"""aerimon.dask.frame on a distributed cluster of worker processes against
aerimon.frame on the same rows."""
import numpy as np
import pandas as pd
import pytest

import aerimon
import aerimon.dask

dd = pytest.importorskip("dask.dataframe")
distributed = pytest.importorskip("distributed")


def rows(count):
    rng = np.random.default_rng(11)
    dry = np.round(rng.uniform(-2, 62, count), 1)  # a few outside the bars
    wet = np.round(dry * rng.uniform(0, 1.01, count), 1)
    pressure = np.round(rng.uniform(90, 105, count), 3)
    return pd.DataFrame({"t": dry, "tw": wet, "p": pressure})


def test_a_cluster_of_four_processes_gives_aerimon_frame():
    df = rows(1_000_000)
    want = aerimon.frame(df, "t", "tw", pressure="p", velocity=2.5)
    # Processes, not threads: each worker imports the package afresh.
    with distributed.LocalCluster(n_workers=4, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        ddf = dd.from_pandas(df, npartitions=16)
        result = aerimon.dask.frame(ddf, "t", "tw", pressure="p", velocity=2.5)
        # The description Dask plans with is what the partitions give.
        assert list(result.columns) == list(want.columns)
        assert (result.dtypes == want.dtypes).all()
        got = client.compute(result).result()
    pd.testing.assert_frame_equal(got, want, check_exact=True)
    assert (want["note"] != "").any()


def test_bad_arguments_are_told_before_anything_runs():
    ddf = dd.from_pandas(rows(10), npartitions=2)
    with pytest.raises(ValueError, match="dry"):
        aerimon.dask.frame(ddf, "dry", "tw")
