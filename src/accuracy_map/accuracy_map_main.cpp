// SPDX-License-Identifier: GPL-3.0-or-later
// aerimon-accuracy-map: draws one difference column of
// `aerimon-calc --csv --reference` over the dry-bulb/wet-bulb plane.
//   aerimon-accuracy-map QUANTITY STEP FILE < compared.csv
// QUANTITY is rh, dew_point or enthalpy (the column d_QUANTITY is drawn),
// STEP the grid's step in tenths of a degree, FILE a .png, .svg or .pdf.
// A developer's tool of scripts/accuracy; not installed.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accuracy_map/difference_map.h"
#include "chart/render.h"
#include "common/format_num.h"
#include "common/text_to_number.h"
#include "psychro/bars.h"

namespace {

using aerimon::chart::DifferenceMapSettings;

// One row of the table that main searches: name is what the user types and, after "d_", the input
// column. The levels have to ascend, since the map finds a value's band in them by binary search,
// and there has to be at least one, since the legend names the first and the last.
struct Quantity {
  std::string_view name;
  std::string_view title;
  std::string_view unit;
  std::vector<double> levels;
};

// Built on the first call and never changed after it, so the pointer main keeps to one entry stays
// valid for the whole run.
const std::vector<Quantity>& Quantities() {
  static const std::vector<Quantity> quantities{
      {"rh", "Relative humidity: the calculator's less ASHRAE 2017's", "%-points",
       {-1.5, -1, -0.5, -0.25, -0.05, 0.05}},
      {"dew_point", "Dew point: the calculator's less ASHRAE 2017's", "K",
       {-20, -10, -5, -2, -1, -0.5, 0.5, 1, 2}},
      {"enthalpy", "Enthalpy: the calculator's less ASHRAE 2017's", "kJ/kg",
       {-2, -1, -0.5, -0.1, 0.1, 0.5, 1, 2, 4, 6, 8}},
  };
  return quantities;
}

// The fields are views into the caller's line and last only as long as that text is unchanged.
// Empty fields are kept: "a,,b" gives three, and an empty line gives one. Quotes have no meaning
// here.
std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> fields;
  while (true) {
    const std::size_t comma = line.find(',');
    fields.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

// Returns the exit status, so that main can report and leave in one statement.
int Fail(const std::string& message) {
  std::cerr << "aerimon-accuracy-map: " << message << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    return Fail("usage: aerimon-accuracy-map rh|dew_point|enthalpy STEP FILE < compared.csv");
  }
  const std::string_view name = argv[1];
  const Quantity* quantity = nullptr;
  for (const Quantity& q : Quantities()) {
    if (q.name == name) quantity = &q;
  }
  if (!quantity) return Fail("unknown quantity " + std::string(name));
  const std::optional<double> stepNumber = aerimon::TextToNumber(argv[2]);
  // The range is tested before the cast, so the number fits an int by then; the last test refuses
  // fractions such as 2.5.
  if (!stepNumber || *stepNumber < 1 || *stepNumber > aerimon::psychro::kTemperatureBar.maximum ||
      *stepNumber != static_cast<int>(*stepNumber)) {
    return Fail("STEP is a whole number of tenths, 1 to 600");
  }
  const int step = static_cast<int>(*stepNumber);
  const std::string path = argv[3];
  const auto format = aerimon::chart::FormatOfPath(path);
  if (!format) return Fail("FILE ends in .png, .svg or .pdf");

  std::string line;
  if (!std::getline(std::cin, line)) return Fail("no input");
  // These views point into line, which the reading loop overwrites. After this block only the
  // positions found and header.size() may be used.
  const std::vector<std::string_view> header = Split(line);
  const std::string column = "d_" + std::string(name);
  std::optional<std::size_t> dryAt, wetAt, valueAt, pressureAt;
  // Columns are found by name, so their order in the input is free.
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i] == "dry_c") dryAt = i;
    if (header[i] == "wet_c") wetAt = i;
    if (header[i] == "pressure") pressureAt = i;
    if (header[i] == column) valueAt = i;
  }
  if (!dryAt || !wetAt || !valueAt || !pressureAt) {
    return Fail("the input is not the output of aerimon-calc --csv --reference");
  }
  aerimon::chart::PlaneGrid grid(step);
  std::string pressure;
  std::size_t rows = 0;
  while (std::getline(std::cin, line)) {
    const std::vector<std::string_view> f = Split(line);
    // This check is what keeps the four column positions within f.
    if (f.size() != header.size()) return Fail("a row with the wrong number of fields");
    const auto dry = aerimon::TextToNumber(f[*dryAt]);
    const auto wet = aerimon::TextToNumber(f[*wetAt]);
    if (!dry || !wet) return Fail("a row without its temperatures");
    // A field that is no number is not an error: the state is stored without a value and drawn in
    // the "no figure" grey.
    const std::optional<double> value = aerimon::TextToNumber(f[*valueAt]);
    // The product with 10 may fall just beside a whole number, so it is rounded; a plain cast
    // could drop a tenth. Set refuses a state between grid points, outside the plane or with the
    // wet bulb above the dry.
    if (!grid.Set(static_cast<int>(std::lround(*dry * 10)), static_cast<int>(std::lround(*wet * 10)),
                  value)) {
      return Fail("a state off the grid: " + line);
    }
    if (pressure.empty()) pressure = std::string(f[*pressureAt]);
    // Pressures are compared as text, so 100 and 100.0 count as different.
    if (pressure != f[*pressureAt]) return Fail("states at more than one pressure");
    ++rows;
  }
  if (rows == 0) return Fail("no states");

  DifferenceMapSettings settings;
  settings.title = quantity->title;
  settings.subtitle = "Every state on a " + aerimon::FormatNum(step / 10.0, "0.0") +
                      " \u00b0C grid of dry and wet bulb at " + pressure +
                      " kPa; contours at the band edges";
  settings.unit = quantity->unit;
  settings.levels = quantity->levels;
  const aerimon::chart::CairoTextMetrics metrics;
  const aerimon::chart::Scene scene = aerimon::chart::LayOutDifferenceMap(grid, settings, metrics);

  // Opened only once the input is accepted and the map laid out, because "wb" empties an existing
  // file: refused input leaves the old picture alone.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return Fail("cannot write " + path);
  std::string error;
  const bool drawn = aerimon::chart::RenderChart(
      scene, *format,
      [file](const unsigned char* data, std::size_t size) {
        return std::fwrite(data, 1, size, file) == size;
      },
      &error);
  // Buffered bytes may reach the disk only at the close, so its result counts as a write error
  // too. It has its own statement so that the file is closed after a failed drawing as well.
  const bool closed = std::fclose(file) == 0;
  if (!drawn || !closed) return Fail("cannot write " + path + (error.empty() ? "" : ": " + error));
  return 0;
}
