// SPDX-License-Identifier: GPL-3.0-or-later
// The chart of a weather file's run: the station in its title, every hour
// placed at the chart's one pressure, the hours without figures counted in
// the footnote, and the zones outlined and labelled with their shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "batch/chart_states_sink.h"
#include "batch/csv_stream.h"
#include "batch/epw.h"
#include "batch/zones.h"
#include "chart/chart_font.h"

namespace aerimon::cli {
namespace {

std::string ReadFixture(const char* name) {
  std::ifstream file(std::string(AERIMON_TEST_DATA) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool HasLabel(const chart::Scene& scene, const std::string& text) {
  for (const chart::Label& label : scene.labels) {
    if (label.text == text) return true;
  }
  return false;
}

struct WeatherChart {
  chart::Scene scene;
  CsvTotals totals;
};

WeatherChart ChartOfThreeDays(std::optional<double> chartPressure, unsigned jobs) {
  std::string problem;
  const ZoneDecider zones(*ParseZones(std::vector<std::string_view>{"A1", "cold:dry=..5"}, &problem));
  EpwForm form;
  chart::ChartSettings settings;
  if (chartPressure) settings.pressure = *chartPressure;
  ChartStateSink sink(settings, chartPressure.has_value());
  sink.PlaceHoursOf(form);
  CsvOptions options;
  options.jobs = jobs;
  options.form = &form;
  options.zones = &zones;
  options.sink = &sink;
  std::istringstream in(ReadFixture("three_days.epw"));
  std::ostringstream out, errors;
  WeatherChart chart;
  EXPECT_EQ(RunCsv(in, out, errors, options, &chart.totals), 0) << errors.str();
  sink.SetZones(zones.zones(), chart.totals.zones);
  std::optional<chart::Scene> scene = sink.LayOut(chart::ChartFontMetrics(), &problem);
  EXPECT_TRUE(scene) << problem;
  if (scene) chart.scene = std::move(*scene);
  return chart;
}

TEST(WeatherChart, EveryHourAtTheStationsPressureWithTheZonesAndWhatIsNotDrawn) {
  for (const unsigned jobs : {1u, 3u}) {
    SCOPED_TRACE(std::to_string(jobs) + " jobs");
    const WeatherChart chart = ChartOfThreeDays(std::nullopt, jobs);
    const chart::Scene& scene = chart.scene;
    // The station's standard pressure at 350 m, although each hour's is its
    // own: no state is at another pressure, so every one is drawn filled.
    EXPECT_EQ(scene.title,
              "Harbour Test Station, Test Region, XYZ: Psychrometric chart at 97.19 kPa");
    const std::uint64_t computed = chart.totals.records[0];
    EXPECT_EQ(scene.markers.size(), computed);
    for (const chart::Marker& marker : scene.markers) EXPECT_TRUE(marker.filled);
    EXPECT_TRUE(HasLabel(scene, std::to_string(computed) + " states drawn."));
    EXPECT_TRUE(HasLabel(scene,
                         "14 hours have no figures and are not drawn: 12 outside the calculator's "
                         "range (a dry bulb outside 0 to 60 °C, or a humidity no wet bulb "
                         "reaches), 2 missing a value."));
    // Each zone an area with its name, and a label with its share of all
    // 72 records.
    ASSERT_EQ(scene.areas.size(), 2u);
    EXPECT_EQ(scene.areas[0].name, "A1");
    EXPECT_EQ(scene.areas[1].name, "cold");
    EXPECT_GE(scene.areas[0].outline.size(), 3u);
    EXPECT_EQ(std::count_if(scene.labels.begin(), scene.labels.end(),
                            [](const chart::Label& l) { return l.text == "cold: 36.11 %"; }),
              2);  // beside the area and in the legend
    EXPECT_TRUE(HasLabel(scene, "A1: 0.00 %"));
  }
}

TEST(WeatherChart, AGivenChartPressureTakesTheHoursToIt) {
  const WeatherChart chart = ChartOfThreeDays(90.0, 1);
  EXPECT_EQ(chart.scene.title,
            "Harbour Test Station, Test Region, XYZ: Psychrometric chart at 90 kPa");
  for (const chart::Marker& marker : chart.scene.markers) EXPECT_TRUE(marker.filled);
}

}  // namespace
}  // namespace aerimon::cli
