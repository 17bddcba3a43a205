// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Envelopes of air states (--zone): the data-centre classes of the ASHRAE
// TC 9.9 Thermal Guidelines for Data Processing Environments, fourth edition
// (2015), and boxes of the user's own, each a set of inclusive limits on the
// dry bulb, the relative humidity and the dew point.
//
// Whether a row lies inside is decided from the inputs the row gives (its
// dry bulb, its wet bulb, relative humidity or dew point, its pressure), not
// from the calculator's figures: what the row does not give is converted by
// the ASHRAE 2017 handbook's relations (src/ashrae), so that a state the
// calculator cannot compute (a dry bulb below 0 deg C in a weather file) is
// decided all the same.
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace aerimon::cli {

// Inclusive limits; an open end is an infinity.
struct Limits {
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
  bool Hold(double value) const { return value >= low && value <= high; }
};

struct Zone {
  std::string name;
  std::optional<Limits> dry;               // deg C
  std::optional<Limits> relativeHumidity;  // %
  std::optional<Limits> dewPoint;          // deg C
};

// recommended, A1, A2, A3, A4, in that order.
std::span<const Zone> BuiltInZones();

// A zone as --zone names it: a built-in zone's name, or
// NAME:dry=LO..HI,rh=LO..HI,dew=LO..HI with any of the three limits, each
// end optional ("rh=..60"). NAME is letters, digits, '_' and '-', and not a
// built-in zone's name. None, with the reason in *problem, for anything
// else.
std::optional<Zone> ParseZone(std::string_view text, std::string* problem);

// The zones as --zone names them, in order, each at most once; none, with
// the reason in *problem, where one is not a zone or is named twice.
std::optional<std::vector<Zone>> ParseZones(std::span<const std::string_view> texts,
                                            std::string* problem);

// The humidity a row gives.
enum class HumidityKind : std::uint8_t { kWetBulb, kRelativeHumidity, kDewPoint };

// What a row gives, as the zones read it; none where the row does not have
// it (a missing field of a weather file).
struct ZoneInputs {
  std::optional<double> dry;  // deg C
  HumidityKind humidityKind = HumidityKind::kWetBulb;
  std::optional<double> humidity;  // deg C for a wet bulb or dew point, % for a relative humidity
  std::optional<double> pressure;  // kPa
};

// A row's place in each of a run's zones.
class ZoneDecider {
 public:
  explicit ZoneDecider(std::vector<Zone> zones);

  const std::vector<Zone>& zones() const { return zones_; }
  bool empty() const { return zones_.empty(); }

  // For each zone, in order: 1 inside, 0 outside, none where an input its
  // limits need is missing or has no conversion (a wet bulb at which the
  // air could not be saturated at that pressure).
  void Decide(const ZoneInputs& inputs, std::vector<std::optional<bool>>& inside) const;

  // The zones' columns: ",in_NAME" for each.
  std::string HeaderColumns() const;

 private:
  std::vector<Zone> zones_;
};

// Appends ",1", ",0" or "," for each decision.
void AppendZoneFields(std::string& out, const std::vector<std::optional<bool>>& inside);

// Records inside each zone, and records with the inputs to decide it.
struct ZoneTally {
  std::uint64_t records = 0;
  std::vector<std::uint64_t> inside, decided;
  void Count(const std::vector<std::optional<bool>>& decisions);
  void Add(const ZoneTally& other);
};

// The table --zone-summary writes, as CSV: a header, then one line per zone
// with the records inside, their share of all records and their share of
// the records with the inputs to decide (percent, two decimals; empty where
// there are none to share).
std::string ZoneSummary(const ZoneDecider& zones, const ZoneTally& tally);

// A zone's share of all records (percent, two decimals), as the chart
// labels it: "62.30 %"; "0 records" where there are none.
std::string ZoneShareText(const ZoneTally& tally, std::size_t zone);

}  // namespace aerimon::cli
