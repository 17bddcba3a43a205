# SPDX-License-Identifier: GPL-3.0-or-later
"""The states computed on several threads: the same results for any number
of jobs, and the interpreter free for other threads meanwhile."""
import threading
import time

import numpy as np
import pytest

import aerimon
from conftest import assert_same_bits, scaled


@pytest.fixture(scope="module")
def states():
    rng = np.random.default_rng(8)
    count = scaled(200_000) + 3  # not a multiple of the jobs
    dry = rng.uniform(-1, 61, count)  # some outside the bars: refused
    wet = dry * rng.uniform(0, 1.05, count)  # some above the dry bulb: refused
    dry[::997] = np.nan
    return dry, wet, rng.uniform(50, 120, count), rng.uniform(0, 40, count)


@pytest.mark.parametrize("function", [aerimon.compute, aerimon.compute_texts, aerimon.reference])
def test_any_number_of_jobs_gives_the_same_results(states, function):
    dry, wet, pressure, velocity = states
    one = function(dry, wet, pressure=pressure, velocity=velocity, jobs=1)
    eight = function(dry, wet, pressure=pressure, velocity=velocity, jobs=8)
    assert one.keys() == eight.keys()
    assert (one["note"] != "").sum() > 100
    for name, column in one.items():
        if column.dtype == np.float64:
            assert_same_bits(eight[name], column, name)
        else:
            assert column.dtype == eight[name].dtype and (eight[name] == column).all(), name


def test_more_jobs_than_states():
    got = aerimon.compute([20, 25], [14, 18], jobs=64)
    assert list(got["rh"]) == [51.02, 50.21]
    assert aerimon.compute(np.zeros(0), np.zeros(0), jobs=4)["rh"].shape == (0,)


def test_other_threads_run_while_states_are_computed():
    rng = np.random.default_rng(9)
    dry = rng.uniform(0, 60, scaled(1_000_000))
    wet = dry * rng.uniform(0, 1, dry.size)
    stamps = []
    stop = threading.Event()

    def tick():
        # Each sleep gives up the interpreter's lock and must take it back.
        while not stop.is_set():
            stamps.append(time.perf_counter())
            time.sleep(0.001)

    ticker = threading.Thread(target=tick)
    ticker.start()
    try:
        time.sleep(0.02)
        started = time.perf_counter()
        aerimon.compute(dry, wet)
        ended = time.perf_counter()
    finally:
        stop.set()
        ticker.join()
    # Held for the whole call, the lock would let the other thread run only
    # around its start and its end; the middle of the call must see it run.
    margin = (ended - started) / 5
    during = [t for t in stamps if started + margin < t < ended - margin]
    assert len(during) >= 5, (len(during), ended - started)
