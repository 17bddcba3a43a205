// SPDX-License-Identifier: GPL-3.0-or-later
// aerimon._core: the compiled half of the aerimon package. It takes columns
// the package's Python half has checked and shaped (1-D float64 arrays, or
// lists of texts, each of one value or of `count`), computes them without
// the interpreter's lock, and gives back numpy arrays keyed by the CSV's
// column names, with the notes of the refused states as (index, message).
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "aerimon/version.h"
#include "batch/state_fields.h"
#include "chart/render.h"
#include "python/chart_image.h"
#include "python/ordinary_pages.h"
#include "python/state_columns.h"

namespace py = pybind11;

namespace aerimon::python {
namespace {

using Numbers = py::array_t<double, py::array::c_style>;

// The inputs of one call, with the arrays they point into kept alive.
struct Inputs {
  std::vector<Numbers> held;
  StateColumns states;
};

// Turns one Python argument into a column of one value or of `count`. With count 5, lengths 1 and
// 5 pass, while 3 raises ValueError "dry: 3 values for 5 states"; a value of the wrong kind raises
// TypeError.
InputColumn ToColumn(const py::handle& value, const char* name, std::size_t count,
                     std::vector<Numbers>& held) {
  if (py::isinstance<py::list>(value)) {
    // The cast copies the texts into C++ strings, so the column needs nothing of the Python list
    // once the lock is released.
    auto texts = value.cast<std::vector<std::string>>();
    if (texts.size() != 1 && texts.size() != count) {
      throw py::value_error(std::string(name) + ": " + std::to_string(texts.size()) +
                            " values for " + std::to_string(count) + " states");
    }
    return InputColumn::Texts(std::move(texts));
  }
  // A check, not a conversion: a float32 array or a plain float is turned down here.
  // InputColumn::Numbers gets a pointer and a size but no stride, so the doubles have to lie one
  // after another.
  if (!py::isinstance<Numbers>(value)) {
    throw py::type_error(std::string(name) + ": a 1-D float64 array or a list of str");
  }
  Numbers numbers = py::reinterpret_borrow<Numbers>(value);
  // The size alone would let a 2 by 3 array through as six values, hence the test of ndim first.
  if (numbers.ndim() != 1 ||
      (numbers.size() != 1 && static_cast<std::size_t>(numbers.size()) != count)) {
    throw py::value_error(std::string(name) + ": " + std::to_string(numbers.size()) +
                          " values for " + std::to_string(count) + " states");
  }
  // The column holds only a raw pointer, and `numbers` ends with this call; the reference in
  // `held` keeps the data in place while the states are computed.
  held.push_back(numbers);
  return InputColumn::Numbers(numbers.data(), static_cast<std::size_t>(numbers.size()));
}

cli::HumidityKind HumidityKindNamed(const std::string& name) {
  if (name == "wet") return cli::HumidityKind::kWetBulb;
  if (name == "rh") return cli::HumidityKind::kRelativeHumidity;
  if (name == "dew") return cli::HumidityKind::kDewPoint;
  throw py::value_error("the humidity is 'wet', 'rh' or 'dew', not '" + name + "'");
}

// Reads the arguments in a fixed order, so the first bad one is the one reported. Moving the
// result out is harmless to the columns: their pointers lead into numpy's data, not into `held`.
Inputs ReadInputs(const py::handle& dry, const std::string& kind, const py::handle& humidity,
                  const py::handle& pressure, const py::handle& velocity, std::size_t count) {
  Inputs inputs;
  inputs.held.reserve(4);
  inputs.states.dry = ToColumn(dry, "dry", count, inputs.held);
  inputs.states.humidityKind = HumidityKindNamed(kind);
  // Errors about the humidity carry its kind as the name, as in "rh: 3 values for 5 states"; the
  // kind has already been checked by then.
  inputs.states.humidity = ToColumn(humidity, kind.c_str(), count, inputs.held);
  inputs.states.pressure = ToColumn(pressure, "pressure", count, inputs.held);
  inputs.states.velocity = ToColumn(velocity, "velocity", count, inputs.held);
  inputs.states.count = count;
  return inputs;
}

// Makes Python objects, so it must run with the interpreter's lock held.
py::list NotesToList(const std::vector<Note>& notes) {
  py::list list;
  for (const Note& note : notes) list.append(py::make_tuple(note.index, note.message));
  return list;
}

// Makes one array per name, lets `compute` fill them through raw pointers, and pairs the dict with
// the notes. N is deduced from both the names and the function's output type, so a mismatch in
// their number does not compile.
template <std::size_t N>
py::tuple ComputeInto(const Inputs& inputs, unsigned jobs,
                      const std::array<std::string_view, N>& names,
                      std::vector<Note> (*compute)(const StateColumns&, unsigned,
                                                   const std::array<double*, N>&)) {
  py::dict columns;
  std::array<double*, N> out{};
  for (std::size_t i = 0; i < N; ++i) {
    // The array starts uninitialised, so `compute` has to write each row of each column; for a
    // refused state it writes NaN.
    Numbers column(static_cast<py::ssize_t>(inputs.states.count));
    out[i] = column.mutable_data();
    // The dict's reference keeps the array alive after `column` goes out of scope, and with it the
    // pointer in `out`.
    columns[py::str(std::string(names[i]))] = column;
  }
  std::vector<Note> notes;
  {
    // Nothing in this block may touch a Python object. The destructor takes the lock back at the
    // closing brace, also when `compute` throws, before the notes become Python objects.
    py::gil_scoped_release unlocked;
    notes = compute(inputs.states, jobs, out);
  }
  return py::make_tuple(columns, NotesToList(notes));
}

std::array<std::string_view, kReferenceColumnCount> ReferenceNames() {
  // The views returned point into these strings, which must therefore outlive the call; being
  // static, they are also worked out only once.
  static const std::array<std::string, kReferenceColumnCount> names = ReferenceColumnNames();
  std::array<std::string_view, kReferenceColumnCount> views;
  for (std::size_t i = 0; i < names.size(); ++i) views[i] = names[i];
  return views;
}

py::tuple NumbersOf(py::handle dry, const std::string& kind, py::handle humidity,
                   py::handle pressure, py::handle velocity, std::size_t count, unsigned jobs) {
  const Inputs inputs = ReadInputs(dry, kind, humidity, pressure, velocity, count);
  return ComputeInto(inputs, jobs, cli::kCsvColumns, &ComputeNumbers);
}

py::tuple Reference(py::handle dry, const std::string& kind, py::handle humidity,
                    py::handle pressure, py::handle velocity, std::size_t count, unsigned jobs) {
  const Inputs inputs = ReadInputs(dry, kind, humidity, pressure, velocity, count);
  return ComputeInto(inputs, jobs, ReferenceNames(), &ComputeReference);
}

// numpy's str arrays hold UCS-4 characters, each text padded with zeros to
// the column's width.
py::array ToStrArray(const TextColumn& column, std::size_t count) {
  // `widest` is 0 when all states are refused or there are none; the width is kept at 1 so that
  // the dtype still has a real item size.
  const std::size_t width = std::max<std::size_t>(1, column.widest);
  const std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(count)};
  py::array array(py::dtype("<U" + std::to_string(width)), shape);
  auto* out = static_cast<char32_t*>(array.mutable_data());
  {
    py::gil_scoped_release unlocked;
    // The array's memory is uninitialised, and the loop writes only the characters there are;
    // these zeros are the padding, and the whole of an empty text.
    std::memset(out, 0, count * width * sizeof(char32_t));
    for (std::size_t i = 0; i < count; ++i) {
      // Rows have a fixed width: at width 5, row 2 starts at character 10.
      char32_t* at = out + i * width;
      // Each byte becomes one character. Without the unsigned cast, a byte from 0x80 up could be
      // sign-extended into an invalid code point.
      for (char c : column.At(i)) *at++ = static_cast<unsigned char>(c);
    }
  }
  return array;
}

// Works in two stages: the texts are computed into C++ columns without the lock, then copied into
// numpy arrays one column at a time, since the widths are known only at the end.
py::tuple Texts(py::handle dry, const std::string& kind, py::handle humidity, py::handle pressure,
                py::handle velocity, std::size_t count, unsigned jobs) {
  const Inputs inputs = ReadInputs(dry, kind, humidity, pressure, velocity, count);
  TextColumns texts;
  std::vector<Note> notes;
  {
    py::gil_scoped_release unlocked;
    notes = ComputeTexts(inputs.states, jobs, texts);
  }
  py::dict columns;
  for (std::size_t f = 0; f < texts.size(); ++f) {
    columns[py::str(std::string(cli::kCsvColumns[f]))] = ToStrArray(texts[f], count);
    // The column is finished with, so its offsets need not stay in memory while the next array is
    // built.
    texts[f] = {};
  }
  return py::make_tuple(columns, NotesToList(notes));
}

py::bytes Chart(py::handle dry, const std::string& kind, py::handle humidity, py::handle pressure,
                py::handle velocity, std::size_t count, const std::string& style,
                std::optional<double> chartPressure, std::optional<double> maxMoisture,
                bool reference, const std::string& format) {
  const Inputs inputs = ReadInputs(dry, kind, humidity, pressure, velocity, count);
  chart::ChartSettings settings;
  if (style == "psychrometric") {
    settings.style = chart::Style::Psychrometric;
  } else if (style == "mollier") {
    settings.style = chart::Style::Mollier;
  } else {
    throw py::value_error("style is 'psychrometric' or 'mollier', not '" + style + "'");
  }
  const std::optional<chart::Format> encoding = chart::FormatNamed(format);
  if (!encoding) throw py::value_error("format is 'svg', 'png' or 'pdf', not '" + format + "'");
  // None leaves the default of ChartSettings in place; DrawChart is told separately whether a
  // pressure was given.
  if (chartPressure) settings.pressure = *chartPressure;
  if (maxMoisture) settings.maxMoisture = *maxMoisture;
  settings.reference = reference;
  std::string image;
  std::optional<std::string> problem;
  {
    py::gil_scoped_release unlocked;
    try {
      image = DrawChart(inputs.states, settings, chartPressure.has_value(), *encoding);
    } catch (const ChartProblem& why) {
      // Only the message is carried out of the block, so that the ValueError is thrown once the
      // lock is held again. Other exceptions pass straight through.
      problem = why.what();
    }
  }
  if (problem) throw py::value_error(*problem);
  // Bytes rather than str, because PNG and PDF data is not text.
  return py::bytes(image);
}

}  // namespace
}  // namespace aerimon::python

PYBIND11_MODULE(_core, m) {
  using namespace aerimon::python;
  m.doc() = "The calculator's engine and the batch tool's row rules over columns of states.";
  m.attr("version") = std::string(aerimon::kVersion);
  py::list columns;
  for (std::string_view name : aerimon::cli::kCsvColumns) columns.append(std::string(name));
  // The same names, in the same order, key the dicts of `numbers` and `texts`.
  m.attr("columns") = py::tuple(columns);
  py::list referenceColumns;
  for (const std::string& name : ReferenceColumnNames()) referenceColumns.append(name);
  m.attr("reference_columns") = py::tuple(referenceColumns);
  // Also loads numpy's C API, and throws if that fails, which makes the import of the module fail.
  BindOrdinaryPages(m);

  // No argument has a default, so callers pass `count` and `jobs` each time; 0 jobs computes on
  // one thread, as 1 does.
  m.def("numbers", &NumbersOf, py::arg("dry"), py::arg("kind"), py::arg("humidity"),
        py::arg("pressure"), py::arg("velocity"), py::arg("count"), py::arg("jobs"),
        "The numbers the texts read, NaN for a marker or a refused state.");
  m.def("texts", &Texts, py::arg("dry"), py::arg("kind"), py::arg("humidity"), py::arg("pressure"),
        py::arg("velocity"), py::arg("count"), py::arg("jobs"),
        "The 14 texts of aerimon-calc --csv, empty for a refused state.");
  m.def("reference", &Reference, py::arg("dry"), py::arg("kind"), py::arg("humidity"),
        py::arg("pressure"), py::arg("velocity"), py::arg("count"), py::arg("jobs"),
        "The numbers of aerimon-calc --reference's ten columns, NaN where empty.");
  m.def("chart", &Chart, py::arg("dry"), py::arg("kind"), py::arg("humidity"), py::arg("pressure"),
        py::arg("velocity"), py::arg("count"), py::arg("style"), py::arg("chart_pressure"),
        py::arg("max_moisture"), py::arg("reference"), py::arg("format"),
        "The chart of the states as the bytes of an SVG, PNG or PDF file.");
}
