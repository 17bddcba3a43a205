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
#include "batch/epw.h"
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

  Point Summarise(const display::StateInputs& inputs,
                  const display::StateTexts& texts) const override;
  void Add(const Point& point) override;
  void Complete() override { complete_ = true; }

  // The chart of the states added; none, with the reason in *problem, when
  // the run did not complete or its first state's pressure has no chart.
  std::optional<chart::Scene> LayOut(const chart::TextMetrics& metrics, std::string* problem);

  const chart::ChartSettings& settings() const { return settings_; }

  // The run reads a weather file. Its station's pressure changes by the
  // hour, a little, and a state at another pressure than the chart's lies
  // off its lines (and stays out of a density): so the chart is drawn for
  // one pressure, the given one or else the standard atmosphere's at the
  // station's elevation, and each hour is placed at it by its dry bulb and
  // its relative humidity as the calculator shows it. The station is known
  // once the file's header is read, before its first record.
  void PlaceHoursOf(const EpwForm& weather) { weather_ = &weather; }
  // The run's zones and how many of its records lie inside each, for their
  // outlines and labels.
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
  // The pressure a weather file's hours are placed at; none for other runs.
  std::optional<double> HourPressure() const;

  RecordCounts notComputed_{};
  const EpwForm* weather_ = nullptr;
  std::vector<Zone> zones_;
  ZoneTally zoneTally_;
};

}  // namespace aerimon::cli
