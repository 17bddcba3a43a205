// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/chart_states_sink.h"

#include "chart/engine_adapter.h"
#include "chart/layout.h"
#include "common/number_to_text.h"
#include "common/val_text.h"

namespace aerimon::cli {

StateSink::Point ChartStateSink::Summarise(const psychro::StateInputs& inputs,
                                          const psychro::StateTexts& texts) const {
  // Rows mostly repeat one pressure text: each thread reads it again only
  // when it changes.
  thread_local std::string lastText;
  thread_local double lastPressure = ValText(lastText);
  if (inputs.pressureText != lastText) {
    lastText = inputs.pressureText;
    lastPressure = ValText(lastText);
  }
  Point point{inputs.dryPosition, lastPressure, std::nullopt, std::nullopt};
  if (texts.moisture.moistureContent.state == psychro::ColourState::Valid) {
    point.moisture = chart::StateMoistureContent(inputs.dryPosition, lastPressure,
                                                 texts.relativeHumidity.caption);
    point.enthalpy = chart::StateEnthalpy(inputs.dryPosition, texts.relativeHumidity.caption);
  }
  return point;
}

void ChartStateSink::Add(const Point& point) {
  // A weather file's record without figures has no state to draw, nor a
  // pressure to draw the chart for.
  if (point.kind != RecordKind::kComputed) {
    ++notComputed_[static_cast<std::size_t>(point.kind)];
    return;
  }
  if (!states_) {
    // Without a pressure given the chart is drawn for the first state's
    // pressure.
    if (!pressureGiven_) {
      settings_.pressure = point.pressure;
      if (const auto why = chart::SettingsProblem(settings_)) {
        pressureProblem_ = "no chart for the first state's pressure, " +
                           NumberToText(point.pressure) + " kPa: " + std::string(*why) +
                           "; give --chart-pressure";
      }
    }
    states_.emplace(chart::MoistureTop(settings_));
  }
  if (!point.moisture || !point.enthalpy) {
    states_->AddWithoutMoisture();
    return;
  }
  states_->Add(point.dryPosition / 10.0, *point.moisture, *point.enthalpy,
               point.pressure == settings_.pressure);
}

std::optional<chart::Scene> ChartStateSink::LayOut(const chart::TextMetrics& metrics,
                                                   std::string* problem) {
  if (!complete_) {
    *problem = "no chart written: the run did not complete";
    return std::nullopt;
  }
  if (pressureProblem_) {
    *problem = *pressureProblem_;
    return std::nullopt;
  }
  if (!states_) states_.emplace(chart::MoistureTop(settings_));
  return chart::LayOutChart(settings_, *states_, metrics);
}

}  // namespace aerimon::cli
