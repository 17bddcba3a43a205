// SPDX-License-Identifier: GPL-3.0-or-later
// The calculations on arbitrary inputs: bar positions anywhere in the 16-bit
// range (not only the bars' ranges), any pressure text, any relative-humidity
// caption (arbitrary bytes, a formatted number, or what the relative-humidity
// calculation wrote for the same inputs), and any doubles given to the
// engine's functions of deg C, kPa and m/s. Every caption must be a
// well-formed display of its pattern or one of the markers its label may
// carry, in the colour state that goes with it, and the dew-point search must
// stay within its bound. The numbers the engine remembers or reads in one go
// (the saturation pressures of the bars and of the dew-point lattice, the
// pressure text's two readings, the shown relative humidity) must be the very
// bits of computing them afresh.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "check.h"
#include "common/format_num.h"
#include "common/number_to_text.h"
#include "common/text_to_number.h"
#include "common/val_text.h"
#include "display/entered_text.h"
#include "display/state_texts.h"
#include "psychro/bars.h"
#include "psychro/psychrometrics.h"
#include "support/display_shape.h"
#include "support/shown_results.h"

namespace {

using aerimon::ValText;
using aerimon::fuzz::IsDisplayOf;
using aerimon::fuzz::kBelowZeroMarker;
using aerimon::fuzz::kNoValueMarker;
using aerimon::fuzz::MatchesPattern;
using aerimon::fuzz::Printable;
using namespace aerimon::psychro;
using namespace aerimon::display;
using aerimon::test::EnthalpyShown;
using aerimon::test::MoistureShown;
using aerimon::test::RelativeHumidityShown;
using aerimon::test::VelocityShown;

struct Inputs {
  std::int16_t dry, wet, velocity;
  std::string pressure, hum;
};

std::string Describe(const Inputs& in, std::string_view what, std::string_view got) {
  return "dry " + std::to_string(in.dry) + " wet " + std::to_string(in.wet) + " velocity " +
         std::to_string(in.velocity) + " pressure " + Printable(in.pressure) + " hum " +
         Printable(in.hum) + ": " + std::string(what) + " " + Printable(got);
}

void CheckTemperature(const Inputs& in, std::int16_t position) {
  const TemperatureTexts change = ChangeDisplay(position);
  for (const auto* text : {&change.celsius, &change.kelvin, &change.fahrenheit})
    FUZZ_CHECK(MatchesPattern(*text, " ##0.0"), Describe(in, "change display", *text));
  const TemperatureTexts scroll = ScrollDisplay(position);
  for (const auto* text : {&scroll.celsius, &scroll.kelvin, &scroll.fahrenheit})
    FUZZ_CHECK(MatchesPattern(*text, "###.0"), Describe(in, "scroll display", *text));
  // The texts stand for the position, within the last shown digit.
  const double t = position / 10.0;
  FUZZ_CHECK(std::fabs(ValText(change.celsius) - t) < 0.051, Describe(in, "celsius", change.celsius));
  FUZZ_CHECK(std::fabs(ValText(change.kelvin) - (t + 273.15)) < 0.051,
             Describe(in, "kelvin", change.kelvin));
  FUZZ_CHECK(std::fabs(ValText(scroll.kelvin) - (t + 273)) < 0.051,
             Describe(in, "kelvin", scroll.kelvin));
  FUZZ_CHECK(std::fabs(ValText(change.fahrenheit) - (t * 9 / 5 + 32)) < 0.051,
             Describe(in, "fahrenheit", change.fahrenheit));
}

void CheckRelativeHumidity(const Inputs& in, const LabelText& rh) {
  const bool valid = rh.state == ColourState::Valid;
  FUZZ_CHECK(valid || rh.state == ColourState::Error, Describe(in, "lblHum state", rh.caption));
  if (valid) {
    FUZZ_CHECK(MatchesPattern(rh.caption, " 0.00") && ValText(rh.caption) >= 0,
               Describe(in, "lblHum", rh.caption));
  } else {
    FUZZ_CHECK(rh.caption == kBelowZeroMarker || rh.caption == kNoValueMarker,
               Describe(in, "lblHum", rh.caption));
  }
}

void CheckMoisture(const Inputs& in, const MoistureTexts& m) {
  const auto& kg = m.moistureContent;
  const auto& abs = m.absoluteHumidity;
  FUZZ_CHECK(kg.state == abs.state, Describe(in, "moisture states differ", kg.caption.str() + abs.caption.str()));
  if (kg.state == ColourState::Valid) {
    // Valid means a > 0. A pressure at or below 0.9 ps has no result, so a
    // humidity of 0 or more gives a moisture content of 0 or more; only a
    // negative humidity caption (never one the relative-humidity calculation
    // writes) can make both the moisture content and the specific volume
    // negative.
    FUZZ_CHECK(MatchesPattern(kg.caption, " 0.00000"), Describe(in, "lblMoisturekg", kg.caption));
    if (ValText(in.hum) >= 0)
      FUZZ_CHECK(ValText(kg.caption) >= 0, Describe(in, "lblMoisturekg", kg.caption));
    FUZZ_CHECK(MatchesPattern(abs.caption, " 0.00") && ValText(abs.caption) >= 0,
               Describe(in, "lblMoisture", abs.caption));
  } else {
    FUZZ_CHECK(kg.state == ColourState::Error, Describe(in, "lblMoisturekg state", kg.caption));
    for (const auto* text : {&kg.caption, &abs.caption})
      FUZZ_CHECK(*text == kBelowZeroMarker || *text == kNoValueMarker,
                 Describe(in, "moisture marker", *text));
  }
  const auto& dew = m.dewPoint;
  if (ValText(in.hum) > 0 && dew.state == ColourState::Neutral) {
    FUZZ_CHECK(MatchesPattern(dew.caption, " 0.00"), Describe(in, "lblDew", dew.caption));
  } else {
    FUZZ_CHECK(dew.state == ColourState::Error && dew.caption == kNoValueMarker,
               Describe(in, "lblDew", dew.caption));
  }
}

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
bool SameBits(const std::optional<double>& a, const std::optional<double>& b) {
  return a.has_value() == b.has_value() && (!a || SameBits(*a, *b));
}

// The dew-point search as the calculation states it, every saturation
// pressure computed afresh.
DewPointSearch ReferenceSearch(double pv) {
  DewPointSearch search{false, 0.0, 0};
  if (!std::isfinite(pv) || !(pv > 0)) return search;
  double step = 5, ps = 0;
  auto evaluate = [&]() {
    if (search.evaluations >= kMaxDewPointEvaluations) return false;
    search.td = step + search.td;
    const double kelvin = search.td + 273.15;
    ++search.evaluations;
    if (!(kelvin > 0)) return false;
    ps = SatPressure(kelvin);
    return std::isfinite(ps);
  };
  auto inBand = [](double r) { return r < 1.01 && r > 0.99; };
  while (true) {
    do {
      if (!evaluate()) return search;
    } while (ps <= pv);
    step = step / -4;
    if (inBand(ps / pv)) break;
    do {
      if (!evaluate()) return search;
    } while (ps >= pv);
    step = step / -4;
    if (inBand(ps / pv)) break;
  }
  search.found = true;
  return search;
}

void CheckRemembered(const Inputs& in) {
  const Temperature t = TemperatureAtBar(in.dry);
  const float kelvin = static_cast<float>(BarValue(in.dry) + 273.15);  // any position is in range
  FUZZ_CHECK(t.kelvin == kelvin && SameBits(t.satPressure, SatPressure(kelvin)),
             Describe(in, "remembered saturation pressure of the dry bar", ""));
}

// The functions of deg C, kPa and m/s take any double: no value or a number,
// never undefined behaviour (the sanitizers watch every float store).
void CheckAnyNumbers(double dryC, double wetC, double pressure, double velocity) {
  const StateResults r = ComputeResults(dryC, wetC, velocity, pressure);
  char buf[160];
  std::snprintf(buf, sizeof buf, "dry %a wet %a pressure %a velocity %a", dryC, wetC, pressure,
                velocity);
  FUZZ_CHECK(!r.velocityPressure || std::isfinite(*r.velocityPressure), buf);
  FUZZ_CHECK(!r.enthalpy || std::isfinite(*r.enthalpy), buf);
  FUZZ_CHECK(!r.dewPoint || std::isfinite(*r.dewPoint), buf);
  FUZZ_CHECK(!r.shownRelativeHumidity || *r.shownRelativeHumidity >= 0, buf);
}

void CheckReadings(const Inputs& in, const LabelText& rh) {
  const PressureReading reading = ReadPressureText(in.pressure);
  FUZZ_CHECK(SameBits(reading.leading, ValText(in.pressure)), Describe(in, "pressure read", ""));
  FUZZ_CHECK(SameBits(reading.whole, aerimon::TextToNumber(in.pressure)),
             Describe(in, "pressure read strictly", ""));
  // The shown relative humidity is what reading lblHum back gives.
  const std::optional<double> shown = ShownRelativeHumidity(
      RelativeHumidity(BarValue(in.dry), BarValue(in.wet), ValText(in.pressure)));
  FUZZ_CHECK(SameBits(shown, ReadHumidityCaption(rh.caption)),
             Describe(in, "shown relative humidity of", rh.caption));
}

void CheckDewPointSearch(double pv) {
  const DewPointSearch search = FindDewPoint(pv);
  {
    const DewPointSearch reference = ReferenceSearch(pv);
    char what[96];
    std::snprintf(what, sizeof what, "pv %a: td %a after %d, reference %a after %d", pv, search.td,
                  search.evaluations, reference.td, reference.evaluations);
    FUZZ_CHECK(search.found == reference.found && SameBits(search.td, reference.td) &&
                   search.evaluations == reference.evaluations,
               what);
  }
  char buf[96];
  std::snprintf(buf, sizeof buf, "pv %.17g: found %d td %.17g after %d", pv, search.found,
                search.td, search.evaluations);
  FUZZ_CHECK(search.evaluations >= 0 && search.evaluations <= kMaxDewPointEvaluations, buf);
  if (!(pv > 0 && std::isfinite(pv))) FUZZ_CHECK(!search.found, buf);
  if (search.found) {
    const double r = SatPressure(search.td + 273.15) / pv;
    FUZZ_CHECK(std::isfinite(search.td) && r > 0.99 && r < 1.01, buf);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider fdp(data, size);
  Inputs in;
  in.dry = fdp.ConsumeIntegral<std::int16_t>();
  in.wet = fdp.ConsumeIntegral<std::int16_t>();
  in.velocity = fdp.ConsumeIntegral<std::int16_t>();
  const int humKind = fdp.ConsumeIntegralInRange(0, 2);
  in.pressure = fdp.ConsumeRandomLengthString(64);

  const LabelText rh = RelativeHumidityShown(in.wet, in.dry, in.pressure);
  switch (humKind) {
    case 0: in.hum = rh.caption; break;
    case 1: in.hum = aerimon::FormatNum(fdp.ConsumeFloatingPoint<float>(), " 0.00"); break;
    default: in.hum = fdp.ConsumeRandomLengthString(32); break;
  }
  CheckRelativeHumidity(in, rh);
  CheckTemperature(in, in.dry);
  CheckTemperature(in, in.wet);

  const std::string enthalpy(EnthalpyShown(in.dry, in.hum));
  FUZZ_CHECK(IsDisplayOf(enthalpy, " 0.00", false), Describe(in, "lblEnthalpy", enthalpy));
  CheckMoisture(in, MoistureShown(in.dry, in.pressure, in.hum));

  const VelocityTexts velocity = VelocityShown(in.velocity, in.dry, in.pressure);
  FUZZ_CHECK(MatchesPattern(velocity.velocity, " 0.0"), Describe(in, "lblVelocity", velocity.velocity));
  FUZZ_CHECK(IsDisplayOf(velocity.velocityPressure, " 0.00", false),
             Describe(in, "lblVelPress", velocity.velocityPressure));

  // The whole state is the chain of the single procedures.
  const StateTexts state = ComputeState({in.dry, in.wet, in.velocity, in.pressure});
  FUZZ_CHECK(state.relativeHumidity == rh, Describe(in, "state lblHum", state.relativeHumidity.caption));
  FUZZ_CHECK(state.enthalpy == EnthalpyShown(in.dry, rh.caption), Describe(in, "state enthalpy", state.enthalpy));
  FUZZ_CHECK(state.moisture == MoistureShown(in.dry, in.pressure, rh.caption),
             Describe(in, "state moisture", state.moisture.dewPoint.caption));
  FUZZ_CHECK(state.velocity == velocity, Describe(in, "state velocity", state.velocity.velocityPressure));
  FUZZ_CHECK(state.dry == ChangeDisplay(in.dry) && state.wet == ChangeDisplay(in.wet),
             Describe(in, "state temperatures", state.dry.celsius));

  // What the Enter handlers make of the pressure text as a typed text.
  const std::string typed = in.pressure;
  const std::string normalised = NormaliseTemperatureText(typed);
  FUZZ_CHECK(MatchesPattern(normalised, "##0.0"), Describe(in, "normalised temperature", normalised));
  const auto position = TemperaturePositionFor(normalised, 0, 600);
  FUZZ_CHECK(position >= 0 && position <= 600, Describe(in, "position for", normalised));
  const std::int16_t low = std::min(in.wet, in.velocity), high = std::max(in.wet, in.velocity);
  const auto anywhere = TemperaturePositionFor(normalised, low, high);
  FUZZ_CHECK(anywhere >= low && anywhere <= high, Describe(in, "position for", normalised));
  FUZZ_CHECK(NormalisePressureText(typed) == aerimon::NumberToText(ValText(typed)),
             Describe(in, "normalised pressure", NormalisePressureText(typed)));

  CheckReadings(in, rh);
  CheckDewPointSearch(ValText(in.pressure));
  CheckDewPointSearch(fdp.ConsumeFloatingPoint<double>());
  CheckRemembered(in);
  {
    const double dryC = fdp.ConsumeFloatingPoint<double>();
    const double wetC = fdp.ConsumeFloatingPoint<double>();
    const double pressure = fdp.ConsumeFloatingPoint<double>();
    CheckAnyNumbers(dryC, wetC, pressure, fdp.ConsumeFloatingPoint<double>());
  }
  return 0;
}
