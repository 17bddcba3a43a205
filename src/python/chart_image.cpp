// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/chart_image.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "batch/chart_states_sink.h"
#include "chart/chart_font.h"
#include "common/number_to_text.h"

namespace aerimon::python {

std::string DrawChart(const StateColumns& states, chart::ChartSettings settings, bool pressureGiven,
                      chart::Format format) {
  if (pressureGiven) {
    if (const auto why = chart::SettingsProblem(settings)) throw ChartProblem(std::string(*why));
  }
  // The sink is made at the first state, once the chart's pressure is known,
  // so that a pressure that gives no chart is told with the module's own
  // wording rather than the tool's option.
  std::optional<cli::ChartStateSink> sink;
  auto open = [&] {
    if (const auto why = chart::SettingsProblem(settings)) throw ChartProblem(std::string(*why));
    sink.emplace(settings, true);
  };
  ForEachState(
      states, 0, states.count,
      [&](std::size_t, const display::StateInputs& inputs, const display::StateTexts& texts) {
        // Summarise reads only the state, whatever the settings.
        const cli::StateSink::Point point =
            sink ? sink->Summarise(inputs, texts)
                 : cli::ChartStateSink(settings, true).Summarise(inputs, texts);
        if (!sink) {
          if (!pressureGiven) {
            settings.pressure = point.pressure;
            if (const auto why = chart::SettingsProblem(settings)) {
              throw ChartProblem("no chart for the first state's pressure, " +
                                 NumberToText(point.pressure) + " kPa: " + std::string(*why) +
                                 "; give the chart a pressure of its own (pressure=)");
            }
          }
          open();
        }
        sink->Add(point);
      },
      [](std::size_t, std::string&&) {});
  if (!sink) open();
  sink->Complete();

  // The chart font's own metrics, as aerimon-calc lays its chart out: the
  // same states give the same bytes.
  const chart::ChartFontMetrics metrics;
  std::string problem;
  const std::optional<chart::Scene> scene = sink->LayOut(metrics, &problem);
  if (!scene) throw ChartProblem(problem);
  std::string image;
  std::string error;
  const bool drawn = chart::RenderChart(
      *scene, format,
      [&image](const unsigned char* data, std::size_t size) {
        image.append(reinterpret_cast<const char*>(data), size);
        return true;
      },
      &error);
  if (!drawn) throw std::runtime_error(error);
  return image;
}

}  // namespace aerimon::python
