# SPDX-License-Identifier: GPL-3.0-or-later
"""Aerimon's psychrometric calculator over numpy arrays and pandas frames.

Every figure is the calculator's own, to the last digit: each state is read
by the rules of the batch tool ``aerimon-calc --csv`` (a number is taken as
the shortest text that reads back as that very double, which is what a CSV
row holds) and computed by the same compiled engine, on as many threads as
``jobs=`` says, without holding the interpreter's lock.

- :func:`compute` gives the numbers the calculator's texts read, one numpy
  array per CSV column (``rh`` is the shown two-decimal value); NaN where the
  window shows ``< 0`` or ``*******``.
- :func:`compute_texts` gives the 14 texts exactly as ``aerimon-calc --csv``
  writes them.
- :func:`reference` gives the ASHRAE 2017 figures and the differences, as
  ``aerimon-calc --reference`` writes them.
- :func:`frame` appends the computed columns to a pandas DataFrame, and
  :func:`aerimon.dask.frame` does so over a Dask DataFrame's partitions.
- :func:`chart` draws the states on the tool's psychrometric chart.

Bad input: an argument of the wrong shape or of a dtype that holds no
numbers (strings, booleans, dates) raises ValueError naming it. A state the
tool would refuse (a NaN, a value outside the bars' ranges, a wet bulb above
the dry bulb) is never an error: its figures are NaN (its texts empty) and
``note`` holds the tool's reason, so one bad row never costs the others.
"""
import math
import numbers
import os

import numpy as np

from . import _core

__all__ = ["COLUMNS", "REFERENCE_COLUMNS", "Chart", "chart", "compute", "compute_texts",
           "frame", "reference"]

__version__ = _core.version

#: The columns of ``aerimon-calc --csv``, in its order.
COLUMNS = _core.columns
#: The ten columns ``aerimon-calc --reference`` adds.
REFERENCE_COLUMNS = _core.reference_columns

STANDARD_PRESSURE = 101.325  # kPa
MAX_JOBS = 256


def _jobs(jobs):
    whole = isinstance(jobs, numbers.Integral) and not isinstance(jobs, bool)
    if not whole or not 1 <= jobs <= MAX_JOBS:
        raise ValueError(f"jobs must be a whole number from 1 to {MAX_JOBS}, not {jobs!r}")
    return int(jobs)


def _numbers(name, value):
    array = np.asarray(value)
    if array.dtype.kind not in "iuf":
        raise ValueError(f"{name} must hold numbers, not values of dtype {array.dtype}")
    return array


def _shaped(arguments):
    """The arguments (name -> array) broadcast to one shape: (shape, count,
    name -> 1-D float64 array of one value or of count)."""
    shape = ()
    for name, array in arguments.items():
        try:
            shape = np.broadcast_shapes(shape, array.shape)
        except ValueError:
            raise ValueError(f"{name} has shape {array.shape}, which does not broadcast with "
                             f"the shape {shape} of the arguments before it") from None
    count = math.prod(shape)
    flat = {}
    for name, array in arguments.items():
        if array.size == 1:
            flat[name] = np.ascontiguousarray(array, dtype=np.float64).reshape(1)
        elif array.shape == shape:
            flat[name] = np.ascontiguousarray(array, dtype=np.float64).reshape(-1)
        else:
            flat[name] = np.ascontiguousarray(np.broadcast_to(array, shape),
                                              dtype=np.float64).reshape(-1)
    return shape, count, flat


def _notes(notes, count):
    """The note of every state: the tool's reason for a refused one, ''
    for the others."""
    column = np.empty(count, dtype=object)
    column.fill("")  # a third of the time np.full takes for the same column
    for index, message in notes:
        column[index] = message
    return column


def _humidity(wet, rh, dew):
    """The one humidity given: (its name, its value)."""
    given = [(name, value) for name, value in (("wet", wet), ("rh", rh), ("dew", dew))
             if value is not None]
    if len(given) != 1:
        raise ValueError("give the humidity once: wet, or rh= or dew=, not "
                         + (" and ".join(name for name, _ in given) or "none of them"))
    return given[0]


def _run(compute, dry, wet, rh, dew, pressure, velocity, jobs):
    kind, humidity = _humidity(wet, rh, dew)
    shape, count, flat = _shaped({"dry": _numbers("dry", dry), kind: _numbers(kind, humidity),
                                  "pressure": _numbers("pressure", pressure),
                                  "velocity": _numbers("velocity", velocity)})
    jobs = _jobs(jobs)
    # The results are new memory, made on ordinary pages as a frame is (see
    # frame).
    with _core.ordinary_pages():
        columns, notes = compute(flat["dry"], kind, flat[kind], flat["pressure"], flat["velocity"],
                                 count, jobs)
        columns["note"] = _notes(notes, count)
    # A scalar in, a scalar out, as numpy's own functions do.
    return {name: array.reshape(shape)[()] if shape == () else array.reshape(shape)
            for name, array in columns.items()}


def compute(dry, wet=None, *, rh=None, dew=None, pressure=STANDARD_PRESSURE, velocity=0.0,
            jobs=1):
    """The calculator's figures for states given as arrays or scalars.

    dry: dry-bulb temperature, deg C; the humidity, one of wet: wet-bulb
    temperature, deg C, rh: relative humidity, %, or dew: dew point, deg C
    (the last two give the wet bulb as ``aerimon-calc`` derives it from its
    ``rh`` and ``dew`` columns: the bar position whose shown humidity is
    nearest); pressure: barometric pressure, kPa; velocity: air velocity, m/s.
    The temperatures and the velocity are taken to one decimal as the window
    takes a typed value (0.0 to 60.0 deg C, the wet bulb not above the dry
    bulb; 0.0 to 40.0 m/s). The arguments broadcast against each other.

    Returns a dict of float64 arrays of the broadcast shape, keyed by the
    columns of ``aerimon-calc --csv`` (:data:`COLUMNS`): the numbers the
    window's texts read, NaN where it shows a marker and for a state the tool
    refuses, whose reason is in ``note`` ('' for every other state).
    jobs: threads to compute on; the results are the same for any number.
    """
    return _run(_core.numbers, dry, wet, rh, dew, pressure, velocity, jobs)


def compute_texts(dry, wet=None, *, rh=None, dew=None, pressure=STANDARD_PRESSURE,
                  velocity=0.0, jobs=1):
    """As :func:`compute`, but the 14 texts exactly as ``aerimon-calc --csv``
    writes them, as numpy str arrays ('' for a refused state)."""
    return _run(_core.texts, dry, wet, rh, dew, pressure, velocity, jobs)


def reference(dry, wet=None, *, rh=None, dew=None, pressure=STANDARD_PRESSURE, velocity=0.0,
              jobs=1):
    """The ASHRAE 2017 handbook's figures for the same states, and the
    calculator's figures less them, as ``aerimon-calc --reference`` writes
    them: a dict keyed by :data:`REFERENCE_COLUMNS` (``ref_rh`` ...
    ``d_dew_point``) of the numbers those fields read, NaN where a field is
    empty, and ``note`` as in :func:`compute`."""
    return _run(_core.reference, dry, wet, rh, dew, pressure, velocity, jobs)


# ---------------------------------------------------------------- frames


def _typed(value, missing):
    """An element of a text column as a CSV field would hold it."""
    if isinstance(value, str):
        return value
    if isinstance(value, numbers.Real) and not isinstance(value, bool):
        # The shortest text of the double, as the numbers' own path writes it
        # ("25", not "25.0").
        text = repr(float(value))
        return text[:-2] if text.endswith(".0") else text
    if value is None or value is missing:
        return ""  # a missing value, as an empty field
    if isinstance(value, bytes):
        return value.decode("utf-8", "replace")
    return str(value)


def _texts(values, missing):
    """A column of text as the bytes a CSV field would hold: UTF-8, and a
    lone surrogate (which no UTF-8 text holds) passed through as its bytes,
    so that it is refused with its row like any other bad value."""
    return [_typed(v, missing).encode("utf-8", "surrogatepass") for v in values]


def _pandas():
    import pandas
    return pandas


def _column(name, values):
    """A column of a frame (or of a result) for the compiled half: a 1-D
    float64 array of numbers, or a list of texts for a column of text."""
    pandas = _pandas()
    if isinstance(values, pandas.Series):
        dtype = values.dtype
        if isinstance(dtype, pandas.CategoricalDtype):
            values, dtype = values.astype(object), np.dtype(object)
        if dtype == np.float64:
            # The column's own array where it lies contiguous (a missing
            # value is NaN already); a copy only where it does not.
            return np.ascontiguousarray(values.to_numpy())
        if dtype.kind in "iuf":
            # numpy and pandas' nullable numbers alike; a missing value is NaN.
            return values.to_numpy(dtype=np.float64, na_value=np.nan)
        if dtype.kind in "OSU":
            return _texts(values.to_numpy(dtype=object), pandas.NA)
        raise ValueError(f"{name} must be a column of numbers or of text, not of dtype {dtype}")
    array = np.asarray(values).reshape(-1)
    if array.dtype.kind in "iuf":
        return np.ascontiguousarray(array, dtype=np.float64)
    if array.dtype.kind in "OSU":
        return _texts(array.tolist(), pandas.NA)
    raise ValueError(f"{name} must hold numbers or text, not values of dtype {array.dtype}")


def _frame_input(df, argument, value, default_allowed):
    """A frame's input: a column named by a str, or one number for every row."""
    if isinstance(value, str):
        if value not in df.columns:
            raise ValueError(f"{argument}: the frame has no column {value!r}")
        return _column(f"{argument} (column {value!r})", df[value])
    if not default_allowed or isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise ValueError(f"{argument} must name a column" +
                         (" or be a number" if default_allowed else "") + f", not {value!r}")
    return np.array([value], dtype=np.float64)


def frame(df, dry="dry", wet="wet", *, rh=None, dew=None, pressure=STANDARD_PRESSURE,
          velocity=0.0, reference=False, columns=None, prefix="", jobs=1):
    """A new DataFrame: `df` with the calculator's figures appended.

    dry, wet: the names of df's columns of dry- and wet-bulb temperatures
    (deg C); rh= or dew=: the name of a column of relative humidities (%) or
    dew points (deg C) to take the wet bulb from, as in :func:`compute`, in
    place of wet; pressure (kPa) and velocity (m/s): a column's name, or one
    number for every row. A column may hold numbers or text; text is read
    exactly as the batch tool reads a CSV field.

    Appends the columns of :func:`compute` (:data:`COLUMNS`, or those of
    them that `columns` names), with reference=True also
    :data:`REFERENCE_COLUMNS`, and ``note``; each named with `prefix` in
    front. A name the frame already has is an error (a frame of the tool's
    input columns has ``pressure`` and ``velocity``: give prefix=, or leave
    them out of `columns`). A row the tool would refuse gets NaN figures and
    the tool's reason in ``note``; the other rows' ``note`` is ''.
    """
    pandas = _pandas()
    if not isinstance(df, pandas.DataFrame):
        raise ValueError(f"df must be a pandas DataFrame, not {type(df).__name__}")
    if not isinstance(prefix, str):
        raise ValueError(f"prefix must be a str, not {prefix!r}")
    known = list(COLUMNS) + (list(REFERENCE_COLUMNS) if reference else [])
    if columns is None:
        names = known
    else:
        names = [columns] if isinstance(columns, str) else list(columns)
        unknown = [name for name in names if name not in known]
        if unknown:
            raise ValueError(f"columns: no computed column named {', '.join(map(repr, unknown))}")
    names = names + ["note"]
    taken = [prefix + name for name in names if prefix + name in df.columns]
    if taken:
        raise ValueError(f"the frame already has columns named {', '.join(taken)}; give "
                         "prefix= to name the computed ones apart, or columns= to leave them out")
    if rh is not None or dew is not None:
        wet = None
    kind, humidity = _humidity(wet, rh, dew)
    inputs = (_frame_input(df, "dry", dry, False), kind, _frame_input(df, kind, humidity, False),
              _frame_input(df, "pressure", pressure, True),
              _frame_input(df, "velocity", velocity, True))
    count, jobs = len(df), _jobs(jobs)
    # Everything the new frame holds is memory the process has not touched
    # before (152 MB for a million rows), and its first touch costs far less
    # on ordinary pages than on huge ones where the memory comes back from a
    # virtual machine's host: the frame is made on ordinary pages, the copy
    # of df's columns too (see ordinary_pages.h).
    with _core.ordinary_pages():
        computed, notes = _core.numbers(*inputs, count, jobs)
        if any(name in REFERENCE_COLUMNS for name in names):
            figures, _ = _core.reference(*inputs, count, jobs)
            computed.update(figures)
        computed["note"] = _notes(notes, count)
        appended = {prefix + name: computed[name] for name in names}
        if df.columns.is_unique and df.columns.dtype == object and \
                not isinstance(df.columns, pandas.MultiIndex):
            # The new frame takes the computed arrays as they are, beside a
            # copy of df's own columns (concatenating would copy every column
            # again: for a million rows, 150 MB more to write).
            own = df.copy()
            return pandas.DataFrame({**{name: own[name] for name in own.columns}, **appended},
                                    index=own.index, copy=False)
        return pandas.concat([df, pandas.DataFrame(appended, index=df.index, copy=False)],
                             axis=1)


# ---------------------------------------------------------------- charts

_FORMATS = ("svg", "png", "pdf")


class Chart:
    """A drawn chart: its bytes in `format` ('svg', 'png' or 'pdf').
    Jupyter shows an SVG or PNG chart inline."""

    def __init__(self, data, format):
        self.data = data
        self.format = format

    def _repr_svg_(self):
        return self.data.decode("utf-8") if self.format == "svg" else None

    def _repr_png_(self):
        return self.data if self.format == "png" else None

    def __bytes__(self):
        return self.data

    def __repr__(self):
        return f"<aerimon.Chart {self.format}, {len(self.data):,} bytes>"

    def save(self, path):
        """Writes the chart to `path`, which appears only whole: the file is
        written beside it and renamed into place."""
        _write_whole(os.fspath(path), self.data)


def _write_whole(path, data):
    folder = os.path.dirname(path) or "."
    while True:
        temporary = os.path.join(folder, f".aerimon-chart-{os.urandom(6).hex()}")
        try:
            # Made with the usual permissions less the process's umask.
            fd = os.open(temporary, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_CLOEXEC, 0o666)
            break
        except FileExistsError:
            continue
    try:
        with os.fdopen(fd, "wb") as file:
            file.write(data)
        os.replace(temporary, path)
    except BaseException:
        try:
            os.unlink(temporary)
        except FileNotFoundError:
            pass
        raise


def _optional_number(name, value):
    if value is None:
        return None
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise ValueError(f"{name} must be a number, not {value!r}")
    return float(value)


def chart(result, path=None, *, format=None, pressure=None, max_moisture=None,
          style="psychrometric", reference=False, prefix=""):
    """The states of a result of :func:`compute`, :func:`compute_texts` or
    :func:`frame` on the batch tool's psychrometric chart, drawn as
    ``aerimon-calc --csv --chart`` draws the same rows.

    Refused states are left out. pressure: the chart's pressure in kPa
    (default: the first state's); max_moisture: the top of the moisture
    axis, kg/kg (default 0.030); style: 'psychrometric' or 'mollier' (the h-x
    diagram); reference: also the ASHRAE 2017 saturation and 50 % lines;
    prefix: as given to :func:`frame`.

    Returns a :class:`Chart` (shown inline by Jupyter); with `path` also
    writes it there, in the format its extension names unless `format` says.
    """
    if path is not None:
        path = os.fspath(path)
    if format is None:
        if path is None:
            format = "svg"
        else:
            format = os.path.splitext(path)[1][1:].lower()
            if format not in _FORMATS:
                raise ValueError("the chart's file name must end in .svg, .png or .pdf "
                                 f"(or give format=): {path!r}")
    if not isinstance(format, str) or format.lower() not in _FORMATS:
        raise ValueError(f"format is 'svg', 'png' or 'pdf', not {format!r}")
    if not isinstance(style, str):
        raise ValueError(f"style is 'psychrometric' or 'mollier', not {style!r}")
    inputs = []
    for name in ("dry_c", "wet_c", "pressure", "velocity"):
        key = prefix + name
        try:
            values = result[key]
        except (KeyError, IndexError, TypeError):
            raise ValueError("chart takes what compute, compute_texts or frame gave: "
                             f"it has no {key!r}") from None
        inputs.append(_column(key, values))
    count = len(inputs[0])
    for key, values in zip(("wet_c", "pressure", "velocity"), inputs[1:]):
        if len(values) != count:
            raise ValueError(f"{prefix + key} has {len(values)} values for {count} states")
    dry, wet, state_pressure, velocity = inputs
    data = _core.chart(dry, "wet", wet, state_pressure, velocity, count, style,
                       _optional_number("pressure", pressure),
                       _optional_number("max_moisture", max_moisture), bool(reference),
                       format.lower())
    drawn = Chart(data, format.lower())
    if path is not None:
        drawn.save(path)
    return drawn
