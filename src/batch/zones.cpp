// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/zones.h"

#include <cmath>
#include <utility>

#include "ashrae/ashrae2017.h"
#include "common/format_num.h"
#include "common/text_to_number.h"

namespace aerimon::cli {
namespace {

// Turns the --zone texts into boxes of limits, decides for each row which boxes hold it, and
// counts and prints the results. ParseZones checks the texts one by one and yields the list a
// ZoneDecider is built from. Decide then wraps a row's inputs in a RowHumidity, so that all zones
// share one conversion of its humidity, and writes one decision per zone. AppendZoneFields prints
// these decisions and ZoneTally counts them for ZoneSummary and ZoneShareText. Only the position
// in the vector ties a decision or count to its zone, so the order of the zones must stay the same
// throughout a run.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The Thermal Guidelines' classes: the recommended envelope, and the
// allowable envelopes A1 to A4, whose lower humidity limit is both a dew
// point of -12 deg C and 8 % relative humidity, and whose upper one is both
// a dew point and a relative humidity.
const Zone kBuiltIn[] = {
    {"recommended", Limits{18, 27}, Limits{-kInfinity, 60}, Limits{-9, 15}},
    {"A1", Limits{15, 32}, Limits{8, 80}, Limits{-12, 17}},
    {"A2", Limits{10, 35}, Limits{8, 80}, Limits{-12, 21}},
    {"A3", Limits{5, 40}, Limits{8, 85}, Limits{-12, 24}},
    {"A4", Limits{5, 45}, Limits{8, 90}, Limits{-12, 24}},
};

// The message in ParseZone spells this length out, so the two change together.
constexpr std::size_t kMaxNameLength = 40;

// Plain ASCII ranges, whatever the locale. Names go unquoted into the CSV header and the summary,
// so a comma or quote must not get in.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

// "LO..HI", either end may be left out.
std::optional<Limits> ParseLimits(std::string_view text, std::string_view key,
                                  std::string* problem) {
  const std::size_t dots = text.find("..");
  if (dots == std::string_view::npos) {
    *problem = std::string(key) + " needs LO..HI";
    return std::nullopt;
  }
  Limits limits;
  for (const auto& [end, bound] : {std::pair{text.substr(0, dots), &limits.low},
                                   std::pair{text.substr(dots + 2), &limits.high}}) {
    // An end left out keeps its infinity from the Limits defaults: "..60" becomes minus infinity
    // to 60.
    if (end.empty()) continue;
    const std::optional<double> value = TextToNumber(end);
    // A NaN has to stop here: it would pass the low > high test below, and Hold would then be
    // false for every value.
    if (!value || !std::isfinite(*value)) {
      *problem = std::string(key) + " limit '" + std::string(end) + "' is not a number";
      return std::nullopt;
    }
    *bound = *value;
  }
  // Equal ends pass, giving a box that holds just one value.
  if (limits.low > limits.high) {
    *problem = std::string(key) + " limits " + std::string(text) + " are the wrong way round";
    return std::nullopt;
  }
  return limits;
}

// The dew point of a vapour pressure by the handbook's saturation pressure:
// none of its range's crossings for no vapour (minus infinity) or more than
// it holds (plus infinity).
double DewPointOfVapourPressure(double vapourPressure) {
  // Infinities rather than none, so that the zone is still decided: air without vapour fails a
  // limit of -9..15 but meets ..15, whose open end is minus infinity too.
  if (!(vapourPressure > 0)) return -kInfinity;
  if (const std::optional<double> dew = ashrae2017::DewPoint(vapourPressure)) return *dew;
  // No figure means the pressure is off one end of the relation's range; 1 kPa serves to tell the
  // low end from the high one.
  return vapourPressure < 1 ? -kInfinity : kInfinity;
}

// The relative humidity and dew point of a row, each worked out once and
// only when a zone asks for it.
class RowHumidity {
 public:
  explicit RowHumidity(const ZoneInputs& inputs) : in_(inputs) {}

  std::optional<double> RelativeHumidity() {
    // A conversion that gave none still fills the outer optional, so it is not tried again for the
    // next zone.
    if (!rh_) rh_ = ComputeRelativeHumidity();
    return *rh_;
  }
  std::optional<double> DewPoint() {
    if (!dew_) dew_ = ComputeDewPoint();
    return *dew_;
  }

 private:
  // The vapour pressure of a wet-bulb row, kPa.
  std::optional<double> WetBulbVapourPressure() const {
    // The humidity itself is not tested here: both callers return early when it is missing.
    if (!in_.dry || !in_.pressure) return std::nullopt;
    const std::optional<double> w =
        ashrae2017::HumidityRatioFromWetBulb(*in_.dry, *in_.humidity, *in_.pressure);
    if (!w) return std::nullopt;
    return ashrae2017::VapourPressure(*w, *in_.pressure);
  }

  std::optional<double> ComputeRelativeHumidity() const {
    if (!in_.humidity) return std::nullopt;
    switch (in_.humidityKind) {
      case HumidityKind::kRelativeHumidity:
        return *in_.humidity;
      case HumidityKind::kDewPoint:
        if (!in_.dry) return std::nullopt;
        // The vapour pressure is the saturation pressure at the dew point, so no total pressure is
        // needed. A dew point equal to the dry bulb gives 100; one above it gives more than 100,
        // which is not clamped.
        return 100 * ashrae2017::SatPressure(*in_.humidity) / ashrae2017::SatPressure(*in_.dry);
      case HumidityKind::kWetBulb:
        if (const std::optional<double> pw = WetBulbVapourPressure()) {
          // The dry bulb is known to be present here, since WetBulbVapourPressure gives none
          // without it.
          return 100 * *pw / ashrae2017::SatPressure(*in_.dry);
        }
        return std::nullopt;
    }
    return std::nullopt;
  }

  std::optional<double> ComputeDewPoint() const {
    if (!in_.humidity) return std::nullopt;
    switch (in_.humidityKind) {
      case HumidityKind::kDewPoint:
        return *in_.humidity;
      case HumidityKind::kRelativeHumidity:
        if (!in_.dry) return std::nullopt;
        // At 50 % the vapour pressure is half the saturation pressure at the dry bulb, and the dew
        // point is where that half would saturate.
        return DewPointOfVapourPressure(*in_.humidity / 100 * ashrae2017::SatPressure(*in_.dry));
      case HumidityKind::kWetBulb:
        if (const std::optional<double> pw = WetBulbVapourPressure()) {
          return DewPointOfVapourPressure(*pw);
        }
        return std::nullopt;
    }
    return std::nullopt;
  }

  // A reference, not a copy: the inputs must outlive this object, as they do within one call of
  // Decide.
  const ZoneInputs& in_;
  // The outer optional says whether the figure has been worked out, the inner one whether the row
  // has it.
  std::optional<std::optional<double>> rh_, dew_;
};

// Empty text, not 0.00, where there is nothing to take a share of; this also avoids dividing by
// zero.
std::string Percent(std::uint64_t part, std::uint64_t whole) {
  if (whole == 0) return {};
  return FormatNum(100.0 * static_cast<double>(part) / static_cast<double>(whole), "0.00");
}

}  // namespace

std::span<const Zone> BuiltInZones() { return kBuiltIn; }

std::optional<Zone> ParseZone(std::string_view text, std::string* problem) {
  const std::size_t colon = text.find(':');
  // Without a colon the name is the whole text. Built-in names are matched first and by case, so
  // "A1:dry=.." is refused while "a1:dry=.." defines a zone of its own.
  const std::string_view name = text.substr(0, colon);
  for (const Zone& zone : kBuiltIn) {
    if (name != zone.name) continue;
    if (colon == std::string_view::npos) return zone;
    *problem = "--zone " + std::string(name) + " is a built-in zone and takes no limits";
    return std::nullopt;
  }
  if (colon == std::string_view::npos) {
    *problem = "--zone names recommended, A1, A2, A3, A4 or NAME:dry=LO..HI,rh=LO..HI,dew=LO..HI";
    return std::nullopt;
  }
  if (name.empty() || name.size() > kMaxNameLength) {
    *problem = "--zone needs a name of 1 to 40 letters, digits, '_' or '-' before ':'";
    return std::nullopt;
  }
  for (char c : name) {
    if (!IsNameChar(c)) {
      *problem = "--zone names are letters, digits, '_' and '-'";
      return std::nullopt;
    }
  }
  Zone zone{std::string(name), {}, {}, {}};
  std::string_view rest = text.substr(colon + 1);
  // One limit per turn: "lab:dry=18..27,rh=..60" fills dry, then relativeHumidity, and leaves
  // dewPoint unset. At least one item is always read, so "lab:" and a trailing comma give an empty
  // key and are refused.
  while (true) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    const std::size_t equals = item.find('=');
    const std::string_view key = item.substr(0, equals);
    std::optional<Limits>* slot = key == "dry"   ? &zone.dry
                                  : key == "rh"  ? &zone.relativeHumidity
                                  : key == "dew" ? &zone.dewPoint
                                                 : nullptr;
    // An item without '=' has its whole text as the key, so a bare "dry" finds its slot and must
    // be caught here, before equals + 1 wraps round to 0.
    if (!slot || equals == std::string_view::npos) {
      *problem = "--zone " + std::string(name) + ": limits are dry=LO..HI, rh=LO..HI and dew=LO..HI";
      return std::nullopt;
    }
    // A filled slot means the key came earlier in the text.
    if (*slot) {
      *problem = "--zone " + std::string(name) + ": " + std::string(key) + " is given twice";
      return std::nullopt;
    }
    std::string why;
    *slot = ParseLimits(item.substr(equals + 1), key, &why);
    if (!*slot) {
      *problem = "--zone " + std::string(name) + ": " + why;
      return std::nullopt;
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return zone;
}

std::optional<std::vector<Zone>> ParseZones(std::span<const std::string_view> texts,
                                            std::string* problem) {
  std::vector<Zone> zones;
  for (std::string_view text : texts) {
    std::optional<Zone> zone = ParseZone(text, problem);
    // ParseZone has already put the reason in *problem.
    if (!zone) return std::nullopt;
    // Names must differ because each one becomes a column heading; a built-in zone named twice is
    // caught here as well.
    for (const Zone& earlier : zones) {
      if (earlier.name == zone->name) {
        *problem = "--zone " + zone->name + " is given twice";
        return std::nullopt;
      }
    }
    zones.push_back(std::move(*zone));
  }
  return zones;
}

ZoneDecider::ZoneDecider(std::vector<Zone> zones) : zones_(std::move(zones)) {}

void ZoneDecider::Decide(const ZoneInputs& inputs,
                         std::vector<std::optional<bool>>& inside) const {
  inside.resize(zones_.size());
  RowHumidity humidity(inputs);
  for (std::size_t i = 0; i < zones_.size(); ++i) {
    const Zone& zone = zones_[i];
    std::optional<bool>& decision = inside[i];
    // The caller may reuse the vector from row to row. Without the reset, a zone skipped by a
    // continue below would keep the previous row's decision.
    decision.reset();
    bool in = true;
    if (zone.dry) {
      // A missing input leaves the zone undecided even if another limit has already failed: at 40
      // deg C with no humidity, "recommended" gives none, not outside.
      if (!inputs.dry) continue;
      in = zone.dry->Hold(*inputs.dry);
    }
    if (zone.relativeHumidity) {
      const std::optional<double> rh = humidity.RelativeHumidity();
      if (!rh) continue;
      in = zone.relativeHumidity->Hold(*rh) && in;
    }
    if (zone.dewPoint) {
      const std::optional<double> dew = humidity.DewPoint();
      if (!dew) continue;
      in = zone.dewPoint->Hold(*dew) && in;
    }
    decision = in;
  }
}

std::string ZoneDecider::HeaderColumns() const {
  std::string columns;
  for (const Zone& zone : zones_) columns.append(",in_").append(zone.name);
  return columns;
}

void AppendZoneFields(std::string& out, const std::vector<std::optional<bool>>& inside) {
  for (const std::optional<bool>& decision : inside) {
    out += ',';
    // An undecided zone still gets its comma, which keeps the fields under HeaderColumns'
    // headings.
    if (decision) out += *decision ? '1' : '0';
  }
}

// Decisions of inside, outside and none for one zone over three rows give 3 records, 2 decided and
// 1 inside: 33.33 % of the records, 50.00 % of those with data.
void ZoneTally::Count(const std::vector<std::optional<bool>>& decisions) {
  ++records;
  inside.resize(decisions.size());
  decided.resize(decisions.size());
  for (std::size_t i = 0; i < decisions.size(); ++i) {
    if (!decisions[i]) continue;
    ++decided[i];
    if (*decisions[i]) ++inside[i];
  }
}

void ZoneTally::Add(const ZoneTally& other) {
  records += other.records;
  // Either tally may have counted nothing yet and be empty, so this one grows to the longer of the
  // two. The inside and decided vectors keep equal lengths, which the loop relies on.
  inside.resize(std::max(inside.size(), other.inside.size()));
  decided.resize(inside.size());
  for (std::size_t i = 0; i < other.inside.size(); ++i) {
    inside[i] += other.inside[i];
    decided[i] += other.decided[i];
  }
}

std::string ZoneSummary(const ZoneDecider& zones, const ZoneTally& tally) {
  std::string table = "zone,inside,percent_of_records,percent_of_records_with_data\n";
  for (std::size_t i = 0; i < zones.zones().size(); ++i) {
    // A tally that never counted a row has empty vectors; its zones are then listed with 0 inside.
    const std::uint64_t inside = i < tally.inside.size() ? tally.inside[i] : 0;
    const std::uint64_t decided = i < tally.decided.size() ? tally.decided[i] : 0;
    table.append(zones.zones()[i].name).append(",").append(std::to_string(inside));
    table.append(",").append(Percent(inside, tally.records));
    table.append(",").append(Percent(inside, decided)) += '\n';
  }
  return table;
}

std::string ZoneShareText(const ZoneTally& tally, std::size_t zone) {
  // Tested first, since Percent would return empty text and leave a lone " %".
  if (tally.records == 0) return "0 records";
  return Percent(zone < tally.inside.size() ? tally.inside[zone] : 0, tally.records) + " %";
}

}  // namespace aerimon::cli
