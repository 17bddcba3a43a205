# SPDX-License-Identifier: GPL-3.0-or-later
"""aerimon.frame over a Dask DataFrame: each partition is computed by
:func:`aerimon.frame` as Dask's scheduler (threads, processes or a
``distributed`` cluster) hands it out; nothing here schedules anything.

    import aerimon.dask
    result = aerimon.dask.frame(ddf, "dry", "wet", pressure="pressure")
    result.compute()
"""
import aerimon

__all__ = ["frame"]


def frame(ddf, dry="dry", wet="wet", **options):
    """A Dask DataFrame: `ddf` with the columns of :func:`aerimon.frame`
    appended, partition by partition. The options are aerimon.frame's."""
    from dask.dataframe.utils import make_meta

    # The columns and dtypes of the result, from aerimon.frame itself on the
    # empty frame Dask keeps as ddf's description; a bad argument (a missing
    # column, a name already taken) is told here, before anything runs.
    meta = aerimon.frame(make_meta(ddf), dry, wet, **options)
    return ddf.map_partitions(aerimon.frame, dry, wet, meta=meta, **options)
