// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/chart_states_sink.h"

#include "chart/engine_adapter.h"
#include "chart/layout.h"
#include "common/number_to_text.h"
#include "display/pressure_reading.h"

namespace aerimon::cli {

// Turns computed states into chart points, gathers them and lays out the chart when the run is
// over. Summarise works out a point without changing the sink, Add takes the points in and starts
// the collection at the first computed one, and LayOut builds the scene, which it refuses until
// Complete has been called. What ties them together is settings_.pressure: unless it was given,
// the first computed point fixes it, or the weather station does when no point was computed, and
// Add compares the points' pressures with it.
StateSink::Point ChartStateSink::Summarise(const display::StateInputs& inputs,
                                          const display::StateTexts& texts) const {
  const double pressure = display::ReadPressureText(inputs.pressureText).leading;
  const double placedAt = HourPressure().value_or(pressure);
  Point point{inputs.dryPosition, placedAt, std::nullopt, std::nullopt};
  // Moisture and enthalpy are set together or not at all; a point left without them is only
  // counted by Add.
  if (texts.moisture.moistureContent.state == display::ColourState::Valid) {
    point.moisture = chart::StateMoistureContent(inputs.dryPosition, placedAt,
                                                 texts.relativeHumidity.caption);
    point.enthalpy = chart::StateEnthalpy(inputs.dryPosition, texts.relativeHumidity.caption);
  }
  return point;
}

void ChartStateSink::Add(const Point& point) {
  // A weather file's record without figures has no state to draw, nor a
  // pressure to draw the chart for.
  if (point.kind != RecordKind::kComputed) {
    // The kind's value is the index, as it is where LayOut reads the counts back.
    ++notComputed_[static_cast<std::size_t>(point.kind)];
    return;
  }
  if (!states_) {
    // Without a pressure given the chart is drawn for the first state's
    // pressure.
    if (!pressureGiven_) {
      settings_.pressure = point.pressure;
      // Add has no way to report a failure, so the reason is kept for LayOut to return. states_ is
      // still made below, so this check runs once and later points do not replace the message.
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
  // dryPosition counts tenths of a degree: 235 is 23.5 °C. Exact equality works because
  // settings_.pressure is a copy of the first point's value when none was given.
  states_->Add(point.dryPosition / 10.0, *point.moisture, *point.enthalpy,
               point.pressure == settings_.pressure);
}

std::optional<double> ChartStateSink::HourPressure() const {
  if (!weather_) return std::nullopt;
  // A given pressure does not change during the run, and only then is it
  // read here: the first state's is set on the writing thread.
  if (pressureGiven_) return settings_.pressure;
  return weather_->location().pressure;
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
  if (!states_) {
    // No state was computed: a weather file's chart is still drawn for its
    // station.
    if (const std::optional<double> pressure = HourPressure()) settings_.pressure = *pressure;
    states_.emplace(chart::MoistureTop(settings_));
  }
  // The subject, notes and zones go into a copy, so settings_ keeps only what the run itself set.
  chart::ChartSettings settings = settings_;
  if (weather_) {
    settings.subject = weather_->location().name;
    const std::uint64_t outside = notComputed_[static_cast<std::size_t>(RecordKind::kOutsideRange)];
    const std::uint64_t missing = notComputed_[static_cast<std::size_t>(RecordKind::kMissing)];
    // With 3 outside and 1 missing the note begins "4 hours have no figures and are not drawn: 3
    // outside"; a single hour gives "1 hour has" and "is".
    if (outside + missing > 0) {
      settings.notes.push_back(
          NumberToText(static_cast<double>(outside + missing)) +
          (outside + missing == 1 ? " hour has" : " hours have") +
          " no figures and " + (outside + missing == 1 ? "is" : "are") + " not drawn: " +
          NumberToText(static_cast<double>(outside)) + " outside the calculator's range (a dry bulb "
          "outside 0 to 60 °C, or a humidity no wet bulb reaches), " +
          NumberToText(static_cast<double>(missing)) + " missing a value.");
    }
    settings.notes.push_back("Each hour is placed at the chart's pressure by its dry bulb and its "
                             "relative humidity; its figures are at the station's own pressure.");
  }
  for (std::size_t i = 0; i < zones_.size(); ++i) {
    // The index i also picks the zone's share from zoneTally_, so both must keep the same order.
    const Zone& zone = zones_[i];
    chart::ZoneLimits limits;
    limits.name = zone.name;
    limits.label = zone.name + ": " + ZoneShareText(zoneTally_, i);
    if (zone.dry) limits.dryLow = zone.dry->low, limits.dryHigh = zone.dry->high;
    if (zone.relativeHumidity) {
      limits.rhLow = zone.relativeHumidity->low;
      limits.rhHigh = zone.relativeHumidity->high;
    }
    if (zone.dewPoint) limits.dewLow = zone.dewPoint->low, limits.dewHigh = zone.dewPoint->high;
    settings.zones.push_back(std::move(limits));
  }
  return chart::LayOutChart(settings, *states_, metrics);
}

}  // namespace aerimon::cli
