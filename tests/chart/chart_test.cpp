// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's geometry: its curves are the calculator's figures, its labels
// never collide, the h-x diagram is one, and its states are drawn where
// their figures say, as markers or as a density.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ashrae/ashrae2017.h"
#include "chart/chart_font.h"
#include "chart/curves.h"
#include "chart/engine_adapter.h"
#include "chart/layout.h"
#include "chart/render.h"
#include "chart/states.h"
#include "common/format_num.h"
#include "common/number_to_text.h"
#include "common/val_text.h"
#include "support/shown_results.h"

namespace aerimon::chart {
namespace {

// The adapter's figures at any temperature are the engine's; on the grid they
// must be exactly what the calculator shows, every state at several
// pressures.
TEST(ChartEngineAdapter, GivesTheProceduresFiguresOnTheWholeGrid) {
  for (const double pressure : {101.325, 95.0, 30.0, 150.5}) {
    const std::string text = NumberToText(pressure);
    int compared = 0;
    for (int dry = 0; dry <= 600; ++dry) {
      const auto d = static_cast<std::int16_t>(dry);
      for (int wet = 0; wet <= dry; wet += 3) {
        const auto w = static_cast<std::int16_t>(wet);
        const display::LabelText rh = test::RelativeHumidityShown(w, d, text);
        const auto ownRh = RelativeHumidity(dry / 10.0, wet / 10.0, pressure);
        ASSERT_TRUE(ownRh);
        if (*ownRh >= 0) {
          ASSERT_EQ(FormatNum(static_cast<float>(*ownRh), " 0.00"), rh.caption)
              << dry << " " << wet << " " << text;
        }
        const auto moisture = test::MoistureShown(d, text, rh.caption);
        const auto g = StateMoistureContent(d, ValText(text), rh.caption);
        ASSERT_EQ(g.has_value(), moisture.moistureContent.state == display::ColourState::Valid)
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
        const std::string shown = test::EnthalpyShown(d, rh.caption).str();
        ASSERT_EQ(FormatNum(*h, " 0.00"), shown) << dry << " " << wet;
        const auto stateH = StateEnthalpy(d, rh.caption);
        ASSERT_TRUE(stateH);
        ASSERT_EQ(FormatNum(*stateH, " 0.00"), shown);
        ASSERT_EQ(GridEnthalpy(d, w, pressure), stateH);
        ++compared;
      }
      const auto saturated = test::MoistureShown(static_cast<std::int16_t>(dry), text, " 100.00");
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

// The chart font's table is DejaVu Sans as cairo measures the installed
// font, so a PNG's or PDF's text fills the boxes the layout gave it.
TEST(ChartFont, MeasuresAsCairoMeasuresTheInstalledFont) {
  const ChartFontMetrics table;
  const CairoTextMetrics cairo;
  const char* texts[] = {"0.000", "Dry-bulb temperature (°C)", "Moisture content (kg/kg dry air)",
                         "110 kJ/kg", "35 °C", "90 %", "8760 states drawn as a density",
                         "\"< 0\" or \"*******\"", "Zürich – Äußere Straße", "h-x diagram (Mollier)"};
  for (const char* text : texts) {
    for (const bool bold : {false, true}) {
      for (const double size : {11.0, 14.0, 18.0}) {
        const TextExtent a = table.Measure(text, size, bold);
        const TextExtent b = cairo.Measure(text, size, bold);
        EXPECT_NEAR(a.width, b.width, 0.01) << text << " " << size << (bold ? " bold" : "");
        EXPECT_NEAR(a.ascent, b.ascent, 0.05) << text;
        EXPECT_NEAR(a.descent, b.descent, 0.05) << text;
      }
    }
  }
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
    const double rh = static_cast<double>(i % 97);
    const auto g = MoistureContent(t, rh, settings.pressure);
    states.Add(t, g.value_or(0), Enthalpy(t, rh).value_or(0), i % 7 != 0);
  }
  return states;
}

// Every label lies on the canvas, clear of every other one by a gap that
// reads as one, and clear of the legend it is not part of: checked over
// the boxes of the scene's labels, which hold each text's ink.
TEST_P(ChartLayout, LabelsDoNotCollide) {
  const ChartFontMetrics metrics;
  const ChartStates states = Spread(GetParam().settings, GetParam().states);
  const Scene scene = LayOutChart(GetParam().settings, states, metrics);
  const Box canvas{0, 0, scene.width, scene.height};
  ASSERT_GT(scene.labels.size(), 40u);
  ASSERT_FALSE(scene.panels.empty());
  const Box& legend = scene.panels.front().box;
  for (std::size_t i = 0; i < scene.labels.size(); ++i) {
    const Label& a = scene.labels[i];
    EXPECT_TRUE(a.box.Inside(canvas)) << a.text;
    const TextExtent e = metrics.Measure(a.text, a.size, a.bold);
    EXPECT_GE(a.box.Width() + a.box.Height(), e.width + e.ascent + e.descent) << a.text;
    if (!a.box.Inside(legend)) {
      EXPECT_FALSE(a.box.Overlaps(legend)) << '"' << a.text << "\" on the legend";
    }
    for (std::size_t j = i + 1; j < scene.labels.size(); ++j) {
      const Label& b = scene.labels[j];
      EXPECT_FALSE(a.box.Overlaps(b.box, 2)) << '"' << a.text << "\" and \"" << b.text << '"';
    }
  }
}

// Every relative-humidity line that shows is named, and the moisture axis
// is labelled from 0 up at every tick.
TEST_P(ChartLayout, NamesTheLinesAndTheMoistureTicks) {
  const ChartFontMetrics metrics;
  const ChartStates states = Spread(GetParam().settings, GetParam().states);
  const Scene scene = LayOutChart(GetParam().settings, states, metrics);
  auto named = [&](const std::string& text) {
    for (const Label& label : scene.labels) {
      if (label.text == text) return true;
    }
    return false;
  };
  for (int rh = 10; rh <= 90; rh += 10) {
    const std::string name = FormatNum(double(rh), "0") + " %";
    bool shown = false;
    for (const Polyline& line : scene.lines) {
      shown |= line.kind == LineKind::RelativeHumidity && line.value == rh;
    }
    EXPECT_EQ(named(name), shown) << name;
  }
  if (GetParam().settings.maxMoisture == 0.030) {
    for (int i = 0; i <= 15; ++i) EXPECT_TRUE(named(FormatNum(i * 0.002, "0.000"))) << i;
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
                    Layout{{Style::Mollier, 60, 0.030}, 10},
                    Layout{{Style::Mollier, 80, 0.05}, 10},
                    Layout{{Style::Mollier, 150, 0.012}, 10},
                    Layout{{Style::Mollier, 101.325, 0.2}, 10},
                    Layout{{Style::Mollier, 20, 0.030}, 10},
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
  const ChartFontMetrics metrics;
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

// --- the h-x diagram -----------------------------------------------------------

// Pixels to the diagram's values, worked out here from the plot and the
// axes' ranges alone: moisture content across, h - 2501 x up.
struct MollierFrame {
  Box plot;
  double top, bottom, ceiling;
  double X(double px) const { return (px - plot.left) / plot.Width() * top; }
  double Y(double py) const { return bottom + (plot.bottom - py) / plot.Height() * (ceiling - bottom); }
  Point At(double x, double h) const {
    return {plot.left + x / top * plot.Width(),
            plot.bottom - (h - 2501 * x - bottom) / (ceiling - bottom) * plot.Height()};
  }
};

MollierFrame FrameOf(const ChartSettings& settings) {
  const ChartAxes axes = ChartAxes::For(settings, PlotArea(Style::Mollier), MoistureTop(settings));
  return {axes.plot(), axes.moistureTop(), axes.ordinateBottom(), axes.ordinateTop()};
}

class MollierDiagram : public testing::TestWithParam<double> {
 protected:
  ChartSettings Settings() const { return {Style::Mollier, GetParam(), 0.030}; }
  Scene Lay(const ChartStates& states) const {
    return LayOutChart(Settings(), states, ChartFontMetrics());
  }
};

// The 0 deg C isotherm of unsaturated air runs level: across its whole
// width the calculator's enthalpy less 2501 kJ/kg times its moisture
// content changes by 1.6 kJ/kg (from -1.16 for dry air, the enthalpy's
// correction, to 9.90 - 9.45 at saturation), where an axis of the enthalpy
// itself would climb 11.1. At 101.325 kPa only: the calculator's enthalpy
// is written for a standard atmosphere and does not follow the pressure
// that its moisture content does.
TEST(MollierDiagramAtStandardPressure, ZeroDegreeIsothermRunsLevel) {
  const ChartSettings settings{Style::Mollier, 101.325, 0.030};
  const Scene scene = LayOutChart(settings, ChartStates(MoistureTop(settings)), ChartFontMetrics());
  const MollierFrame frame = FrameOf(settings);
  int found = 0;
  for (const Polyline& line : scene.lines) {
    if (line.kind != LineKind::Grid || line.value != 0) continue;
    ++found;
    double lowY = 1e9, highY = -1e9, lowX = 1e9, highX = -1e9;
    for (const Point& p : line.points) {
      lowY = std::min(lowY, frame.Y(p.y));
      highY = std::max(highY, frame.Y(p.y));
      lowX = std::min(lowX, frame.X(p.x));
      highX = std::max(highX, frame.X(p.x));
    }
    EXPECT_NEAR(lowX, 0, 1e-9);
    EXPECT_NEAR(highX, *SaturationMoisture(0, 101.325), 1e-6);
    EXPECT_LT(highY - lowY, 2.0);
    EXPECT_LT(highY - lowY, 0.2 * 2501 * (highX - lowX));
    EXPECT_GT(lowY, frame.bottom);  // inside the plot
  }
  EXPECT_EQ(found, 1);
}

// Every isenthalp is straight, and all run parallel with the slope of
// -2501 kJ/kg per kg/kg: each vertex lies at its enthalpy's h - 2501 x.
TEST_P(MollierDiagram, IsenthalpsAreParallelStraightLines) {
  const Scene scene = Lay(ChartStates(MoistureTop(Settings())));
  const MollierFrame frame = FrameOf(Settings());
  const double slope = -2501 * (frame.plot.Height() / (frame.ceiling - frame.bottom)) /
                       (frame.plot.Width() / frame.top) * -1;  // y down
  int lines = 0;
  for (const Polyline& line : scene.lines) {
    if (line.kind != LineKind::Enthalpy) continue;
    ++lines;
    ASSERT_GE(line.points.size(), 2u);
    for (const Point& p : line.points) {
      EXPECT_NEAR(frame.Y(p.y) + 2501 * frame.X(p.x), line.value, 1e-6) << line.value;
    }
    const Point a = line.points.front(), b = line.points.back();
    EXPECT_NEAR((b.y - a.y) / (b.x - a.x), slope, 1e-6 * std::fabs(slope)) << line.value;
  }
  EXPECT_GE(lines, 10);
}

// A state's marker sits at its moisture content and enthalpy, and its
// density cell lies between the isotherms at the cell's edges.
TEST_P(MollierDiagram, StatesSitAtTheirMoistureAndEnthalpy) {
  const MollierFrame frame = FrameOf(Settings());
  ChartStates few(MoistureTop(Settings()));
  const double g = *GridMoistureContent(200, 140, GetParam());
  const double h = *GridEnthalpy(200, 140, GetParam());
  few.Add(20.0, g, h, true);
  const Scene withMarker = Lay(few);
  ASSERT_EQ(withMarker.markers.size(), 1u);
  const Point want = frame.At(g, h);
  EXPECT_NEAR(withMarker.markers[0].centre.x, want.x, 1e-9);
  EXPECT_NEAR(withMarker.markers[0].centre.y, want.y, 1e-9);

  // 6,000 states in the middle of one cell (20 deg C, 0.00775 kg/kg): the
  // pixel at that air is shaded, one at 21 deg C above it is not.
  ChartStates many(MoistureTop(Settings()));
  const double rh = 100 * 0.00775 / *SaturationMoisture(20, GetParam());
  for (int i = 0; i < 6000; ++i) many.Add(20.0, 0.00775, *Enthalpy(20, rh), true);
  const Scene dense = Lay(many);
  ASSERT_TRUE(dense.density);
  const Raster& r = *dense.density;
  auto pixelAt = [&](double dryC) {
    const double rhHere = 100 * 0.00775 / *SaturationMoisture(dryC, GetParam());
    const Point p = frame.At(0.00775, *Enthalpy(dryC, rhHere));
    const int x = static_cast<int>(p.x - r.area.left), y = static_cast<int>(p.y - r.area.top);
    return r.pixels[static_cast<std::size_t>(y) * r.width + x];
  };
  EXPECT_NE(pixelAt(20.0), 0u);
  EXPECT_EQ(pixelAt(21.0), 0u);
  EXPECT_EQ(pixelAt(19.0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Pressures, MollierDiagram, testing::Values(101.325, 80.0, 150.5),
                         [](const testing::TestParamInfo<double>& info) {
                           std::string name = NumberToText(info.param) + "kPa";
                           for (char& c : name) {
                             if (c == '.') c = 'p';
                           }
                           return name;
                         });

// --- the states ----------------------------------------------------------------

TEST(ChartStates, DrawsMarkersUpToTheLimitAndADensityAbove) {
  const ChartSettings settings;
  ChartStates states(MoistureTop(settings));
  for (std::size_t i = 0; i < ChartStates::kMaxMarkers; ++i) states.Add(20, 0.0075, 38, true);
  EXPECT_TRUE(states.useMarkers());
  states.Add(20, 0.0075, 38, true);
  EXPECT_FALSE(states.useMarkers());
  EXPECT_EQ(states.markers().size(), ChartStates::kMaxMarkers);  // no more kept
  EXPECT_EQ(states.Cell(20 * 10 / ChartStates::kDryCellTenths, states.MoistureCell(0.0075)),
            ChartStates::kMaxMarkers + 1);
}

TEST(ChartStates, CountsWhatIsNotDrawn) {
  ChartStates states(0.030);
  states.AddWithoutMoisture();
  states.Add(20, 0.031, 99, true);   // above the top
  states.Add(-0.1, 0.001, 2, true);  // left of 0 deg C
  states.Add(20, 0.0075, 38, false);
  EXPECT_EQ(states.withoutMoisture(), 1u);
  EXPECT_EQ(states.outside(), 2u);
  EXPECT_EQ(states.drawn(), 1u);
  EXPECT_EQ(states.atOtherPressure(), 1u);
  EXPECT_EQ(states.shaded(), 0u);
}

// Above the marker limit, states at another pressure than the chart's are
// left out of the density (shaded by their own moisture they would lie off
// the chart's lines) and counted in the footnote, which says how to draw
// them.
TEST(ChartStates, DensityLeavesOutStatesAtAnotherPressureAndCountsThem) {
  const ChartSettings settings{Style::Psychrometric, 109.9, 0.030};
  ChartStates states(MoistureTop(settings));
  for (int i = 0; i < 6000; ++i) states.Add(20.0, 0.00775, 39.9, true);
  // At 80 kPa the same dry and wet bulb hold more vapour per kg.
  for (int i = 0; i < 250; ++i) states.Add(20.0, 0.02025, 71.7, false);
  const Scene scene = LayOutChart(settings, states, ChartFontMetrics());
  ASSERT_TRUE(scene.density);
  const ChartAxes axes = ChartAxes::For(settings, scene.plot, states.moistureTop());
  const Raster& r = *scene.density;
  auto pixelAt = [&](double moisture) {
    const Point p = axes.Map({20.0, moisture, 0});
    const int x = static_cast<int>(p.x - r.area.left), y = static_cast<int>(p.y - r.area.top);
    return r.pixels[static_cast<std::size_t>(y) * r.width + x];
  };
  EXPECT_NE(pixelAt(0.00775), 0u);
  EXPECT_EQ(pixelAt(0.02025), 0u);
  EXPECT_EQ(states.Cell(40, states.MoistureCell(0.02025)), 0u);
  std::string notes;
  for (const Label& label : scene.labels) notes += label.text + '\n';
  EXPECT_NE(notes.find("6000 states drawn as a density"), std::string::npos) << notes;
  EXPECT_NE(notes.find("250 states were computed at another pressure than the chart's and are "
                       "not shaded: draw them on a chart of their pressure (--chart-pressure KPA)."),
            std::string::npos)
      << notes;
  // The legend's counts are those of the shaded states alone.
  EXPECT_NE(notes.find("6000 states per cell"), std::string::npos) << notes;
}

// A state is drawn where the axes put its dry bulb and moisture content:
// its marker's centre, or its density cell's pixels.
TEST(ChartLayoutStates, MarkersAndDensitySitWhereTheAxesPutTheState) {
  const ChartSettings settings{Style::Psychrometric, 101.325, 0.030};
  const ChartFontMetrics metrics;
  const Box plot = PlotArea(Style::Psychrometric);
  auto at = [&](double dryC, double moisture) {
    return Point{plot.left + dryC / 60 * plot.Width(),
                 plot.bottom - moisture / MoistureTop(settings) * plot.Height()};
  };
  ChartStates few(MoistureTop(settings));
  few.Add(20.0, 0.0074937, 38.6, true);
  few.Add(35.5, 0.012, 66.8, false);
  const Scene withMarkers = LayOutChart(settings, few, metrics);
  for (const StatePoint& s : few.markers()) {
    const Point want = at(s.dryC, s.moisture);
    bool found = false;
    for (const Marker& m : withMarkers.markers) {
      found |= std::fabs(m.centre.x - want.x) < 1e-9 && std::fabs(m.centre.y - want.y) < 1e-9 &&
               m.filled == s.atChartPressure;
    }
    EXPECT_TRUE(found) << s.dryC << " " << s.moisture;
  }
  // States in the middle of their cells (0.5 deg C by 0.0005 kg/kg), so
  // that the pixel at the state lies in the state's cell.
  ChartStates many(MoistureTop(settings));
  for (int i = 0; i < 6000; ++i) many.Add(20.0, 0.00775, 39.8, true);
  many.Add(41.5, 0.02125, 96.5, true);
  const Scene dense = LayOutChart(settings, many, metrics);
  EXPECT_TRUE(dense.markers.empty());
  ASSERT_TRUE(dense.density);
  const Raster& r = *dense.density;
  auto pixelAt = [&](Point p) {
    const int x = static_cast<int>(p.x - r.area.left), y = static_cast<int>(p.y - r.area.top);
    return r.pixels[static_cast<std::size_t>(y) * r.width + x];
  };
  const std::uint32_t busy = pixelAt(at(20.0, 0.00775));
  const std::uint32_t lone = pixelAt(at(41.5, 0.02125));
  EXPECT_NE(busy, 0u);
  EXPECT_NE(lone, 0u);
  EXPECT_NE(busy, lone);  // shaded by count
  EXPECT_EQ(pixelAt(at(30.0, 0.005)), 0u);
}

// With --reference the chart also holds the ASHRAE 2017 handbook's
// saturation and 50 % lines, dashed, where the handbook's equations put them
// at the chart's pressure (on the h-x diagram at the handbook's own
// enthalpy); without it, neither.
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
        const Scene scene = LayOutChart(settings, states, ChartFontMetrics());
        const ChartAxes axes = ChartAxes::For(settings, scene.plot, states.moistureTop());
        int points[2] = {0, 0};
        for (const Polyline& line : scene.lines) {
          const bool saturation = line.kind == LineKind::ReferenceSaturation;
          if (!saturation && line.kind != LineKind::ReferenceHumidity) continue;
          EXPECT_FALSE(line.stroke.dashes.empty());
          const double rh = saturation ? 100 : 50;
          for (const Point& p : line.points) {
            const AxisValues v = axes.Unmap(p);
            double dry = v.across, moisture = v.up;
            if (style == Style::Mollier) {
              moisture = v.across;
              // The dry bulb whose handbook enthalpy gives this ordinate.
              dry = Bisect(-1, 61, [&](double t) {
                return ashrae2017::Enthalpy(t, moisture) - 2501 * moisture - v.up;
              });
            }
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
