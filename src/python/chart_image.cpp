// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/chart_image.h"

#include <charconv>
#include <mutex>
#include <optional>
#include <string_view>

#include "batch/chart_states_sink.h"
#include "common/number_to_text.h"

namespace aerimon::python {
namespace {

// cairo numbers every surface a process makes, and an SVG names its own
// surface (<g id="surfaceN">) and each embedded image (<image
// id="imageN">, used as href="#imageN") by those numbers. aerimon-calc
// draws one chart per run and its numbers start at kFirstSurfaceId; here a
// process draws any number of charts, so each chart's numbers are moved back
// to where the tool's start, and the same states always give the same bytes.
constexpr long kFirstSurfaceId = 2;

// Charts are drawn one at a time, so that no other chart's surfaces are
// numbered between this one's.
std::mutex drawing;

void RenumberSurfaceIds(std::string& svg) {
  constexpr std::string_view kOwnGroup = "<g id=\"surface";
  const std::size_t own = svg.find(kOwnGroup);
  if (own == std::string::npos) return;
  long first = 0;
  const char* digits = svg.data() + own + kOwnGroup.size();
  std::from_chars(digits, svg.data() + svg.size(), first);
  const long shift = first - kFirstSurfaceId;
  if (shift == 0) return;

  std::string out;
  out.reserve(svg.size());
  std::size_t at = 0;
  while (at < svg.size()) {
    // The next id or reference: id="surfaceN", id="imageN", href="#imageN".
    std::size_t next = std::string::npos;
    std::size_t nameEnd = 0;
    for (std::string_view name :
         {"id=\"surface", "id=\"image", "href=\"#surface", "href=\"#image"}) {
      const std::size_t found = svg.find(name, at);
      if (found < next) {
        next = found;
        nameEnd = found + name.size();
      }
    }
    if (next == std::string::npos) break;
    long number = 0;
    const auto [end, error] =
        std::from_chars(svg.data() + nameEnd, svg.data() + svg.size(), number);
    out.append(svg, at, nameEnd - at);
    at = nameEnd;
    if (error == std::errc() && end < svg.data() + svg.size() && *end == '"') {
      out += std::to_string(number - shift);
      at = static_cast<std::size_t>(end - svg.data());
    }
  }
  out.append(svg, at);
  svg = std::move(out);
}

}  // namespace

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
      [&](std::size_t, const psychro::StateInputs& inputs, const psychro::StateTexts& texts) {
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

  const std::lock_guard lock(drawing);
  const chart::CairoTextMetrics metrics;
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
  if (format == chart::Format::Svg) RenumberSurfaceIds(image);
  return image;
}

}  // namespace aerimon::python
