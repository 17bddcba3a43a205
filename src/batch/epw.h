// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// EnergyPlus weather files (EPW), as building-simulation tools read them:
// eight header lines (LOCATION, DESIGN CONDITIONS, TYPICAL/EXTREME PERIODS,
// GROUND TEMPERATURES, HOLIDAYS/DAYLIGHT SAVINGS, COMMENTS 1, COMMENTS 2,
// DATA PERIODS), then one record per line, its fields separated by commas.
//
// Of a record the tool reads the date (fields 1 to 5: year, month, day,
// hour, minute, carried through as written), the dry bulb (field 7, deg C),
// the dew point (8, deg C), the relative humidity (9, %) and the station
// pressure (10, Pa). A field that is empty, not a number, or at or above its
// missing-value code (99.9 for the temperatures, 999 for the humidity,
// 999999 for the pressure) is missing. The dew point is used where it is
// there, else the relative humidity, to find the wet bulb
// (batch/wet_bulb_from_humidity.h); a missing pressure is that of the
// standard atmosphere at the LOCATION line's elevation (ASHRAE 2017, chapter
// 1, eq 3), to the whole pascal as the file's own field holds it.
//
// Every record gives one row. One the calculator cannot compute (a dry bulb
// outside 0.0 to 60.0 deg C, a humidity no wet bulb reaches, a missing
// field) keeps its date and given fields, has its figures empty and says why
// in the `note` column: such records are data, not errors. A file whose
// header lines are not those, or a record with fewer than the ten fields
// read, is not an EPW: it is refused from that line on.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "batch/row_form.h"

namespace aerimon::cli {

inline constexpr std::size_t kEpwHeaderLines = 8;
inline constexpr std::size_t kEpwFieldsRead = 10;

// The station a file's LOCATION line names.
struct EpwLocation {
  std::string name;          // "city, region, country", the parts the line gives
  double elevation = 0;      // m above sea level
  std::string pressureText;  // kPa: the standard atmosphere's at the elevation
  std::optional<double> pressure;  // the same as a number; none where it has none
};

class EpwForm final : public RowForm {
 public:
  std::size_t HeaderLines() const override { return kEpwHeaderLines; }
  std::optional<std::string> ReadHeaderLine(std::size_t number, std::string_view line) override;
  std::string LeadingColumns() const override;
  std::string TrailingColumns() const override { return ",note"; }
  void Process(std::string_view line, RowBuilder& row) const override;

  // Known once the header has been read.
  const EpwLocation& location() const { return location_; }

 private:
  EpwLocation location_;
};

// A pressure written in pascals as the same decimal in kilopascals, its
// point moved three places ("101325" -> "101.325", "99.5" -> "0.0995"), so
// that no rounding comes between the file and the calculator. The text is
// a plain number (TextToNumber takes it).
std::string PascalsToKilopascalsText(std::string_view pascals);

}  // namespace aerimon::cli
