// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/zones.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "batch/csv_stream.h"
#include "batch/epw.h"

namespace aerimon::cli {
namespace {

constexpr HumidityKind kRh = HumidityKind::kRelativeHumidity;
constexpr HumidityKind kDew = HumidityKind::kDewPoint;

const Zone& BuiltIn(std::string_view name) {
  for (const Zone& zone : BuiltInZones()) {
    if (zone.name == name) return zone;
  }
  throw std::logic_error("no zone " + std::string(name));
}

std::optional<bool> Inside(const Zone& zone, const ZoneInputs& inputs) {
  const ZoneDecider decider({zone});
  std::vector<std::optional<bool>> inside;
  decider.Decide(inputs, inside);
  return inside.at(0);
}

// Each limit of each built-in envelope: a row on the bound is inside, one
// a hundredth past it outside. The other inputs of each row lie well inside
// the envelope's other limits (the relative humidity of a dew point and
// the dew point of a relative humidity by the ASHRAE 2017 relations).
TEST(Zones, TheBuiltInEnvelopesHoldTheirBoundsAndNothingPast) {
  const struct {
    const char* zone;
    const char* limit;
    double dry;
    HumidityKind kind;
    double onBound, pastBound;
  } cases[] = {
      {"recommended", "dry low", 18, kDew, 5, 5},
      {"recommended", "dry high", 27, kDew, 5, 5},
      {"recommended", "dew low", 20, kDew, -9, -9.01},
      {"recommended", "dew high", 27, kDew, 15, 15.01},
      {"recommended", "rh high", 20, kRh, 60, 60.01},
      {"A1", "dry low", 15, kDew, 5, 5},
      {"A1", "dry high", 32, kDew, 5, 5},
      {"A1", "rh low", 30, kRh, 8, 7.99},
      {"A1", "rh high", 20, kRh, 80, 80.01},
      {"A1", "dew low", 15, kDew, -12, -12.01},
      {"A1", "dew high", 25, kDew, 17, 17.01},
      {"A2", "dry low", 10, kDew, 5, 5},
      {"A2", "dry high", 35, kDew, 5, 5},
      {"A2", "rh low", 30, kRh, 8, 7.99},
      {"A2", "rh high", 20, kRh, 80, 80.01},
      {"A2", "dew low", 10, kDew, -12, -12.01},
      {"A2", "dew high", 30, kDew, 21, 21.01},
      {"A3", "dry low", 5, kDew, 0, 0},
      {"A3", "dry high", 40, kDew, 5, 5},
      {"A3", "rh low", 30, kRh, 8, 7.99},
      {"A3", "rh high", 20, kRh, 85, 85.01},
      {"A3", "dew low", 10, kDew, -12, -12.01},
      {"A3", "dew high", 35, kDew, 24, 24.01},
      {"A4", "dry low", 5, kDew, 0, 0},
      {"A4", "dry high", 45, kDew, 10, 10},
      {"A4", "rh low", 30, kRh, 8, 7.99},
      {"A4", "rh high", 20, kRh, 90, 90.01},
      {"A4", "dew low", 10, kDew, -12, -12.01},
      {"A4", "dew high", 35, kDew, 24, 24.01},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.limit);
    const Zone& zone = BuiltIn(c.zone);
    EXPECT_EQ(Inside(zone, {c.dry, c.kind, c.onBound, 101.325}), true);
    // Past a dry-bulb bound by the dry bulb, past any other by the humidity.
    const bool dryLimit = std::string_view(c.limit).starts_with("dry");
    const double pastDry = c.dry + (std::string_view(c.limit).ends_with("low") ? -0.01 : 0.01);
    EXPECT_EQ(Inside(zone, {dryLimit ? pastDry : c.dry, c.kind, c.pastBound, 101.325}), false);
  }
}

TEST(Zones, WetBulbRowsAreDecidedAtTheirPressure) {
  // 20 C with a wet bulb of 14 C: 51.6 % and a dew point of 9.7 C at sea
  // level; at 50 kPa the same bulbs give far more vapour (dew point 13.3).
  const Zone box{"box", std::nullopt, std::nullopt, Limits{-100, 12}};
  EXPECT_EQ(Inside(box, {20, HumidityKind::kWetBulb, 14, 101.325}), true);
  EXPECT_EQ(Inside(box, {20, HumidityKind::kWetBulb, 14, 50}), false);
  EXPECT_EQ(Inside(BuiltIn("recommended"), {20, HumidityKind::kWetBulb, 14, 101.325}), true);
  // A wet bulb the air cannot be saturated at, at that pressure: no decision.
  EXPECT_EQ(Inside(box, {20, HumidityKind::kWetBulb, 14, 1}), std::nullopt);
}

TEST(Zones, AMissingInputLeavesOnlyTheZonesThatNeedIt) {
  const Zone dryOnly{"warm", Limits{20, 30}, std::nullopt, std::nullopt};
  EXPECT_EQ(Inside(dryOnly, {25.0, kRh, std::nullopt, 101.325}), true);
  EXPECT_EQ(Inside(BuiltIn("A1"), {25.0, kRh, std::nullopt, 101.325}), std::nullopt);
  EXPECT_EQ(Inside(BuiltIn("A1"), {std::nullopt, kDew, 5.0, 101.325}), std::nullopt);
  // A dry bulb beyond any the calculator computes is decided all the same.
  EXPECT_EQ(Inside(BuiltIn("A1"), {-5.0, kDew, -10.0, 101.325}), false);
  // No vapour at all: no dew point, below every lower limit.
  EXPECT_EQ(Inside(BuiltIn("A1"), {20.0, kRh, 0.0, 101.325}), false);
  std::string problem;
  EXPECT_EQ(Inside(*ParseZone("arid:dew=..0", &problem), {20.0, kRh, 0.0, 101.325}), true);
}

TEST(ParseZone, BuiltInNamesAndBoxesOfTheUsersOwn) {
  std::string problem;
  const std::optional<Zone> office = ParseZone("office:dry=20..26,rh=30..60", &problem);
  ASSERT_TRUE(office) << problem;
  EXPECT_EQ(office->name, "office");
  EXPECT_EQ(office->dry->low, 20);
  EXPECT_EQ(office->dry->high, 26);
  EXPECT_EQ(office->relativeHumidity->high, 60);
  EXPECT_FALSE(office->dewPoint);
  EXPECT_EQ(Inside(*office, {26.0, kRh, 30.0, 101.325}), true);
  EXPECT_EQ(Inside(*office, {26.01, kRh, 30.0, 101.325}), false);

  const std::optional<Zone> open = ParseZone("no-frost_1:dew=0..,dry=..10", &problem);
  ASSERT_TRUE(open) << problem;
  EXPECT_EQ(open->dewPoint->low, 0);
  EXPECT_EQ(open->dewPoint->high, std::numeric_limits<double>::infinity());
  EXPECT_EQ(open->dry->low, -std::numeric_limits<double>::infinity());

  ASSERT_TRUE(ParseZone("A3", &problem));
  const struct {
    const char* text;
    const char* problem;
  } bad[] = {
      {"A5", "--zone names recommended, A1, A2, A3, A4 or NAME:dry=LO..HI,rh=LO..HI,dew=LO..HI"},
      {"A1:dry=0..10", "--zone A1 is a built-in zone and takes no limits"},
      {":dry=0..10", "--zone needs a name of 1 to 40 letters, digits, '_' or '-' before ':'"},
      {"my zone:dry=0..10", "--zone names are letters, digits, '_' and '-'"},
      {"box:", "--zone box: limits are dry=LO..HI, rh=LO..HI and dew=LO..HI"},
      {"box:wet=1..2", "--zone box: limits are dry=LO..HI, rh=LO..HI and dew=LO..HI"},
      {"box:dry=10", "--zone box: dry needs LO..HI"},
      {"box:dry=10..x", "--zone box: dry limit 'x' is not a number"},
      {"box:rh=60..30", "--zone box: rh limits 60..30 are the wrong way round"},
      {"box:dry=1..2,dry=3..4", "--zone box: dry is given twice"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(ParseZone(c.text, &problem));
    EXPECT_EQ(problem, c.problem);
  }
}

// The zones' columns of a run and the summary of their counts.
TEST(Zones, ColumnsAndTheSummaryOfARun) {
  std::string problem;
  const ZoneDecider zones({*ParseZone("recommended", &problem), *ParseZone("A1", &problem),
                           *ParseZone("cool:dry=..16", &problem)});
  CsvOptions options;
  options.zones = &zones;
  // Inside both; inside A1 only (too damp for the recommended envelope);
  // outside both but in the cool box; refused (above saturation: not
  // counted).
  std::istringstream in("time,dry,rh\n1,20,50\n2,20,70\n3,14,20\n4,20,101\n");
  std::ostringstream out, errors;
  CsvTotals totals;
  EXPECT_EQ(RunCsv(in, out, errors, options, &totals), 1);
  std::istringstream lines(out.str());
  std::string line;
  std::getline(lines, line);
  EXPECT_TRUE(line.ends_with(",velocity_pressure,in_recommended,in_A1,in_cool")) << line;
  for (const char* expected : {",1,1,0", ",0,1,0", ",0,0,1"}) {
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_TRUE(line.ends_with(expected)) << line;
  }
  EXPECT_FALSE(std::getline(lines, line));
  EXPECT_EQ(ZoneSummary(zones, totals.zones),
            "zone,inside,percent_of_records,percent_of_records_with_data\n"
            "recommended,1,33.33,33.33\n"
            "A1,2,66.67,66.67\n"
            "cool,1,33.33,33.33\n");
  EXPECT_EQ(ZoneShareText(totals.zones, 1), "66.67 %");
}

// A weather file's records all count, also those the calculator does not
// compute; those without a humidity count as records without data.
TEST(Zones, EveryRecordOfAWeatherFileCounts) {
  std::string problem;
  const ZoneDecider zones({*ParseZone("A1", &problem), *ParseZone("mild:dry=5..", &problem)});
  EpwForm form;
  CsvOptions options;
  options.form = &form;
  options.zones = &zones;
  std::string input =
      "LOCATION,Here,,,,1,0,0,0,0\nDESIGN CONDITIONS\nTYPICAL/EXTREME PERIODS\n"
      "GROUND TEMPERATURES\nHOLIDAYS/DAYLIGHT SAVINGS\nCOMMENTS 1\nCOMMENTS 2\nDATA PERIODS\n";
  for (const char* fields : {"20.0,10.0,53", "-5.0,-10.0,68", "99.9,10.0,50", "25.0,99.9,999",
                             "30.0,25.0,75"}) {
    input += "2024,1,1,1,60,x," + std::string(fields) + ",101325\n";
  }
  std::istringstream in(input);
  std::ostringstream out, errors;
  CsvTotals totals;
  EXPECT_EQ(RunCsv(in, out, errors, options, &totals), 0) << errors.str();
  EXPECT_EQ(totals.zones.records, 5u);
  EXPECT_EQ(ZoneSummary(zones, totals.zones),
            "zone,inside,percent_of_records,percent_of_records_with_data\n"
            "A1,1,20.00,33.33\n"
            "mild,3,60.00,75.00\n");
}

}  // namespace
}  // namespace aerimon::cli
