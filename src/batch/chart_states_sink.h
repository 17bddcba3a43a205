// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The states of a batch run, collected for a chart as they are computed,
// and the chart's layout once the run is done. Any front end that paints a
// chart of a run (the batch tool's cairo files, the page's SVG) takes the
// states and the layout from here.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "batch/csv_stream.h"
#include "batch/zones.h"
#include "chart/scene.h"
#include "chart/states.h"

namespace aerimon::cli {

class ChartStateSink : public StateSink {
 public:
  // The chart's lines are drawn for settings.pressure when pressureGiven,
  // otherwise for the first state's pressure.
  ChartStateSink(const chart::ChartSettings& settings, bool pressureGiven)
      : settings_(settings), pressureGiven_(pressureGiven) {}

  Point Summarise(const psychro::StateInputs& inputs,
                  const psychro::StateTexts& texts) const override;
  void Add(const Point& point) override;
  void Complete() override { complete_ = true; }

  // The chart of the states added; none, with the reason in *problem, when
  // the run did not complete or its first state's pressure has no chart.
  std::optional<chart::Scene> LayOut(const chart::TextMetrics& metrics, std::string* problem);

  const chart::ChartSettings& settings() const { return settings_; }

  // A weather file's location, for the chart's title.
  void SetTitle(std::string title) { title_ = std::move(title); }
  // The run's zones and how many of its records lie inside each.
  void SetZones(const std::vector<Zone>& zones, const ZoneTally& tally) {
    zones_ = zones;
    zoneTally_ = tally;
  }

 private:
  chart::ChartSettings settings_;
  bool pressureGiven_;
  std::optional<chart::ChartStates> states_;
  std::optional<std::string> pressureProblem_;
  bool complete_ = false;
  RecordCounts notComputed_{};
  std::string title_;
  std::vector<Zone> zones_;
  ZoneTally zoneTally_;
};

}  // namespace aerimon::cli
