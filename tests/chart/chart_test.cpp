// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's geometry: its curves are the calculator's figures, its labels
// never overlap, and its states are drawn where their figures say, as
// markers or as a density.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ashrae/ashrae2017.h"
#include "chart/engine_adapter.h"
#include "chart/layout.h"
#include "chart/render.h"
#include "chart/states.h"
#include "common/format_num.h"
#include "common/number_to_text.h"
#include "common/val_text.h"
#include "psychro/enthalpy.h"
#include "psychro/moisture.h"
#include "psychro/relative_humidity.h"

namespace aerimon::chart {
namespace {

// The adapter follows the procedures' steps at any temperature; on the grid
// it must give exactly their figures, every state at several pressures.
TEST(ChartEngineAdapter, GivesTheProceduresFiguresOnTheWholeGrid) {
  for (const double pressure : {101.325, 95.0, 30.0, 150.5}) {
    const std::string text = NumberToText(pressure);
    int compared = 0;
    for (int dry = 0; dry <= 600; ++dry) {
      const auto d = static_cast<std::int16_t>(dry);
      for (int wet = 0; wet <= dry; wet += 3) {
        const auto w = static_cast<std::int16_t>(wet);
        const psychro::LabelText rh = psychro::CalcRH(w, d, text);
        const auto ownRh = RelativeHumidity(dry / 10.0, wet / 10.0, pressure);
        ASSERT_TRUE(ownRh);
        if (*ownRh >= 0) {
          ASSERT_EQ(FormatNum(static_cast<float>(*ownRh), " 0.00"), rh.caption)
              << dry << " " << wet << " " << text;
        }
        const auto moisture = psychro::CalcMoisture(d, text, rh.caption);
        const auto g = StateMoistureContent(d, ValText(text), rh.caption);
        ASSERT_EQ(g.has_value(), moisture.moistureContent.state == psychro::ColourState::Valid)
            << dry << " " << wet << " " << text;
        ASSERT_EQ(GridMoistureContent(d, w, pressure), g);
        if (g) {
          ASSERT_EQ(FormatNum(static_cast<float>(*g), " 0.00000"),
                    moisture.moistureContent.caption);
          const auto fromRh = MoistureContent(dry / 10.0, ValText(rh.caption), pressure);
          ASSERT_TRUE(fromRh);
          ASSERT_EQ(*fromRh, *g);
        }
        const auto h = Enthalpy(dry / 10.0, ValText(rh.caption));
        ASSERT_TRUE(h);
        ASSERT_EQ(FormatNum(*h, " 0.00"), psychro::CalcEnthalpy(d, rh.caption))
            << dry << " " << wet;
        ++compared;
      }
      const auto saturated = psychro::CalcMoisture(static_cast<std::int16_t>(dry), text, " 100.00");
      const auto gs = SaturationMoisture(dry / 10.0, pressure);
      ASSERT_TRUE(gs);
      EXPECT_EQ(FormatNum(static_cast<float>(*gs), " 0.00000"),
                saturated.moistureContent.caption);
    }
    EXPECT_GT(compared, 60000);
  }
}

TEST(ChartEngineAdapter, HasNoSaturationWhereThePressureCannotHoldIt) {
  EXPECT_FALSE(SaturationMoisture(20, 0));
  EXPECT_FALSE(SaturationMoisture(20, -10));
  EXPECT_FALSE(SaturationMoisture(60, 17.9));  // 0.9 x 19.91 kPa
  EXPECT_TRUE(SaturationMoisture(60, 18.0));
}

struct Layout {
  ChartSettings settings;
  std::uint64_t states;  // spread over the chart
};

class ChartLayout : public testing::TestWithParam<Layout> {};

ChartStates Spread(const ChartSettings& settings, std::uint64_t count) {
  ChartStates states(MoistureTop(settings));
  for (std::uint64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i % 601) / 10;
    const auto g = MoistureContent(t, static_cast<double>(i % 97), settings.pressure);
    states.Add(t, g.value_or(0), i % 7 != 0);
  }
  return states;
}

// Every label lies on the canvas, clear of every other one.
TEST_P(ChartLayout, LabelsDoNotOverlap) {
  const CairoTextMetrics metrics;
  const ChartStates states = Spread(GetParam().settings, GetParam().states);
  const Scene scene = LayOutChart(GetParam().settings, states, metrics);
  const Box canvas{0, 0, scene.width, scene.height};
  ASSERT_GT(scene.labels.size(), 40u);
  for (std::size_t i = 0; i < scene.labels.size(); ++i) {
    const Label& a = scene.labels[i];
    EXPECT_TRUE(a.box.Inside(canvas)) << a.text;
    for (std::size_t j = i + 1; j < scene.labels.size(); ++j) {
      const Label& b = scene.labels[j];
      EXPECT_FALSE(a.box.Overlaps(b.box)) << '"' << a.text << "\" and \"" << b.text << '"';
    }
  }
}

// Every relative-humidity line and every wet-bulb line that shows is named.
TEST_P(ChartLayout, NamesTheLinesOfRelativeHumidity) {
  const CairoTextMetrics metrics;
  const ChartStates states = Spread(GetParam().settings, GetParam().states);
  const Scene scene = LayOutChart(GetParam().settings, states, metrics);
  for (int rh = 10; rh <= 90; rh += 10) {
    const std::string name = FormatNum(double(rh), "0") + " %";
    bool shown = false, named = false;
    for (const Polyline& line : scene.lines) {
      shown |= line.kind == LineKind::RelativeHumidity && line.value == rh;
    }
    for (const Label& label : scene.labels) named |= label.text == name;
    EXPECT_EQ(named, shown) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    StylesPressuresAndScales, ChartLayout,
    testing::Values(Layout{{Style::Psychrometric, 101.325, 0.030}, 1},
                    Layout{{Style::Psychrometric, 101.325, 0.030}, 3000},
                    Layout{{Style::Psychrometric, 101.325, 0.030}, 9000},
                    Layout{{Style::Psychrometric, 60, 0.030}, 10},
                    Layout{{Style::Psychrometric, 150, 0.012}, 10},
                    Layout{{Style::Psychrometric, 101.325, 0.2}, 10},
                    Layout{{Style::Psychrometric, 20, 0.030}, 10},
                    Layout{{Style::Mollier, 101.325, 0.030}, 1},
                    Layout{{Style::Mollier, 101.325, 0.030}, 9000},
                    Layout{{Style::Mollier, 80, 0.05}, 10},
                    Layout{{Style::Mollier, 101.325, 0.008}, 10}),
    [](const testing::TestParamInfo<Layout>& info) {
      const Layout& l = info.param;
      std::string name = (l.settings.style == Style::Psychrometric ? "Psychrometric_" : "Mollier_") +
                         NumberToText(l.settings.pressure) + "kPa_top" +
                         NumberToText(l.settings.maxMoisture) + "_" + std::to_string(l.states) +
                         "states";
      for (char& c : name) {
        if (c == '.') c = 'p';
      }
      return name;
    });

// A chart's pressure is refused where its saturation curve would leave the
// chart empty: too low, and its start at 0 deg C lies above the moisture
// axis; too high, and the curve's single-precision contents have lost their
// digits. The message gives the range, whose written ends are accepted.
TEST(ChartPressureLimits, RefusesPressuresWhoseSaturationCurveLeavesTheChartEmpty) {
  struct Case {
    double pressure, maxMoisture;
    const char* problem;  // a part of the message; none when accepted
  };
  const char* defaultRange = "must be from 13.25 to 3.239E+37 kPa";
  const Case cases[] = {
      {0.3, 0.030, defaultRange},     // no saturation at all
      {0.55, 0.030, defaultRange},    // saturated at 0 deg C far above the top
      {13.2, 0.030, defaultRange},
      {13.25, 0.030, nullptr},
      {101.325, 0.030, nullptr},
      {1e6, 0.030, nullptr},
      {3.239e37, 0.030, nullptr},
      {3.24e37, 0.030, defaultRange},
      {1e308, 0.030, defaultRange},   // every content 0
      {100, 0.001, "must be from 381.4 to 3.239E+37 kPa"},
      {500, 1e-40, "at any pressure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pressure << " kPa, top " << c.maxMoisture);
    const auto problem = SettingsProblem({Style::Psychrometric, c.pressure, c.maxMoisture});
    if (!c.problem) {
      EXPECT_FALSE(problem) << *problem;
      continue;
    }
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
  }
  // The range's ends are where the curve leaves the chart, to the double.
  const auto range = ChartPressureRange(0.030);
  ASSERT_TRUE(range);
  for (const double p : {range->lowest, range->highest}) {
    EXPECT_FALSE(SettingsProblem({Style::Psychrometric, p, 0.030})) << p;
  }
  EXPECT_TRUE(SettingsProblem({Style::Psychrometric, std::nextafter(range->lowest, 0.0), 0.030}));
  EXPECT_TRUE(SettingsProblem({Style::Psychrometric, std::nextafter(range->highest, 1e308), 0.030}));
}

// At any accepted pressure the saturation curve is drawn and the moisture
// axis has ticks, every one labelled with its own value.
TEST(ChartPressureLimits, LabelsTheMoistureAxisAtAnyAcceptedPressure) {
  const CairoTextMetrics metrics;
  for (const Style style : {Style::Psychrometric, Style::Mollier}) {
    for (const double pressure : {13.25, 101.325, 1e4, 1e5, 1e6, 1e20, 3.239e37}) {
      SCOPED_TRACE(testing::Message() << (style == Style::Mollier ? "mollier " : "psychrometric ")
                                      << pressure << " kPa");
      const ChartSettings settings{style, pressure, 0.030};
      ASSERT_FALSE(SettingsProblem(settings));
      const ChartStates states(MoistureTop(settings));
      const Scene scene = LayOutChart(settings, states, metrics);
      std::size_t saturation = 0;
      for (const Polyline& line : scene.lines) {
        if (line.kind == LineKind::Saturation) saturation += line.points.size();
      }
      EXPECT_GE(saturation, 2u);
      // The moisture ticks are the ticks at the moisture axis's end of the
      // plot: the right side (Psychrometric) or the bottom (Mollier).
      std::vector<double> ticks;
      for (const Polyline& line : scene.lines) {
        if (line.kind != LineKind::Tick) continue;
        const Point p = line.points.front();
        if (style == Style::Psychrometric ? p.x == scene.plot.right : p.y == scene.plot.bottom &&
                                                                         p.x != scene.plot.left) {
          ticks.push_back(line.value);
        }
      }
      EXPECT_GE(ticks.size(), 5u);
      for (const double tick : ticks) {
        bool labelled = false;
        for (const Label& label : scene.labels) {
          char* end = nullptr;
          const double value = std::strtod(label.text.c_str(), &end);
          labelled |= *end == '\0' && std::fabs(value - tick) <= 1e-9 * states.moistureTop();
        }
        EXPECT_TRUE(labelled) << tick;
      }
    }
  }
}

TEST(ChartStates, DrawsMarkersUpToTheLimitAndADensityAbove) {
  const ChartSettings settings;
  ChartStates states(MoistureTop(settings));
  for (std::size_t i = 0; i < ChartStates::kMaxMarkers; ++i) states.Add(20, 0.0075, true);
  EXPECT_TRUE(states.useMarkers());
  states.Add(20, 0.0075, true);
  EXPECT_FALSE(states.useMarkers());
  EXPECT_EQ(states.markers().size(), ChartStates::kMaxMarkers);  // no more kept
  EXPECT_EQ(states.Cell(20 * 10 / ChartStates::kDryCellTenths, states.MoistureCell(0.0075)),
            ChartStates::kMaxMarkers + 1);
}

TEST(ChartStates, CountsWhatIsNotDrawn) {
  ChartStates states(0.030);
  states.AddWithoutMoisture();
  states.Add(20, 0.031, true);   // above the top
  states.Add(-0.1, 0.001, true);  // left of 0 deg C
  states.Add(20, 0.0075, false);
  EXPECT_EQ(states.withoutMoisture(), 1u);
  EXPECT_EQ(states.outside(), 2u);
  EXPECT_EQ(states.drawn(), 1u);
  EXPECT_EQ(states.atOtherPressure(), 1u);
}

// A state is drawn where the axes put its dry bulb and moisture content:
// its marker's centre, or its density cell's pixels.
TEST(ChartLayoutStates, MarkersAndDensitySitWhereTheAxesPutTheState) {
  const CairoTextMetrics metrics;
  for (const Style style : {Style::Psychrometric, Style::Mollier}) {
    const ChartSettings settings{style, 101.325, 0.030};
    const ChartAxes axes(style, PlotArea(style), MoistureTop(settings));
    ChartStates few(MoistureTop(settings));
    few.Add(20.0, 0.0074937, true);
    few.Add(35.5, 0.012, false);
    const Scene withMarkers = LayOutChart(settings, few, metrics);
    for (const StatePoint& s : few.markers()) {
      const Point at = axes.Map(s.dryC, s.moisture);
      bool found = false;
      for (const Marker& m : withMarkers.markers) {
        found |= m.centre.x == at.x && m.centre.y == at.y && m.filled == s.atChartPressure;
      }
      EXPECT_TRUE(found) << s.dryC << " " << s.moisture;
    }
    // States in the middle of their cells (0.5 deg C by 0.0005 kg/kg), so
    // that the pixel at the state lies in the state's cell.
    ChartStates many(MoistureTop(settings));
    for (int i = 0; i < 6000; ++i) many.Add(20.0, 0.00775, true);
    many.Add(41.5, 0.02125, true);
    const Scene dense = LayOutChart(settings, many, metrics);
    EXPECT_TRUE(dense.markers.empty());
    ASSERT_TRUE(dense.density);
    const Raster& r = *dense.density;
    auto pixelAt = [&](Point p) {
      const int x = static_cast<int>(p.x - r.area.left), y = static_cast<int>(p.y - r.area.top);
      return r.pixels[static_cast<std::size_t>(y) * r.width + x];
    };
    const std::uint32_t busy = pixelAt(axes.Map(20.0, 0.00775));
    const std::uint32_t lone = pixelAt(axes.Map(41.5, 0.02125));
    EXPECT_NE(busy, 0u);
    EXPECT_NE(lone, 0u);
    EXPECT_NE(busy, lone);  // shaded by count
    EXPECT_EQ(pixelAt(axes.Map(30.0, 0.005)), 0u);
  }
}

// With --reference the chart also holds the ASHRAE 2017 handbook's
// saturation and 50 % lines, dashed, where the handbook's equations put them
// at the chart's pressure; without it, neither.
TEST(ChartReference, HandbooksSaturationAndHalfLinesDashedWhereItsEquationsPutThem) {
  for (const Style style : {Style::Psychrometric, Style::Mollier}) {
    for (const double pressure : {101.325, 80.0}) {
      for (const bool reference : {true, false}) {
        SCOPED_TRACE(testing::Message() << (style == Style::Mollier ? "mollier " : "psychrometric ")
                                        << pressure << (reference ? " with" : " without"));
        ChartSettings settings;
        settings.style = style;
        settings.pressure = pressure;
        settings.reference = reference;
        const ChartStates states(MoistureTop(settings));
        const CairoTextMetrics metrics;
        const Scene scene = LayOutChart(settings, states, metrics);
        const ChartAxes axes(style, scene.plot, states.moistureTop());
        int points[2] = {0, 0};
        for (const Polyline& line : scene.lines) {
          const bool saturation = line.kind == LineKind::ReferenceSaturation;
          if (!saturation && line.kind != LineKind::ReferenceHumidity) continue;
          EXPECT_FALSE(line.stroke.dashes.empty());
          const double rh = saturation ? 100 : 50;
          for (const Point& p : line.points) {
            double dry = 0, moisture = 0;
            axes.Unmap(p, &dry, &moisture);
            const double pw = pressure * moisture / (ashrae2017::kMolarMassRatio + moisture);
            // Vertices lie on the curve; where it meets the frame, a point
            // between two vertices a tenth of a degree apart.
            EXPECT_NEAR(100 * pw / ashrae2017::SatPressure(dry), rh, 0.002 * rh)
                << dry << " " << moisture;
            ++points[saturation ? 0 : 1];
          }
        }
        if (reference) {
          EXPECT_GT(points[0], 100);
          EXPECT_GT(points[1], 100);
        } else {
          EXPECT_EQ(points[0] + points[1], 0);
        }
        int legend = 0;
        for (const Label& label : scene.labels) {
          legend += label.text.find("ASHRAE") != std::string::npos;
        }
        EXPECT_EQ(legend, reference ? 3 : 0);  // two legend entries and the footnote
      }
    }
  }
}

}  // namespace
}  // namespace aerimon::chart
