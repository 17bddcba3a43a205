// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The captions and colour states of the result labels, each formatted once
// from the engine's number (psychro/), and the relative-humidity caption
// read back as the number it shows.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "common/format_num.h"

#include "display/label_text.h"
#include "psychro/moisture.h"

namespace aerimon::display {

// The relative-humidity label: " 0.00" of the stored value in the valid
// state; below 0, "< 0" in the error state; no value, kNoValue in the error
// state.
LabelText RelativeHumidityText(const std::optional<float>& relativeHumidity);

// The same from the relative humidity and the value it shows, as
// psychro::ShownRelativeHumidity gave it for that humidity (the caption is
// then written from the shown value without rounding it again).
LabelText RelativeHumidityText(const std::optional<float>& relativeHumidity,
                               const std::optional<double>& shown);

// The relative humidity (%) a caption of the relative-humidity label shows,
// as the later calculations read it back: kNoValue has none, any other
// caption is the number it starts with (0 for "< 0").
std::optional<double> ReadHumidityCaption(std::string_view caption);

// The enthalpy label (" 0.00", kJ/kg; it has no colour states): kNoValue
// where there is no value.
WideCaption EnthalpyText(const std::optional<double>& enthalpy);

// The moisture-content (kg/kg, " 0.00000"), absolute-humidity (g/m3,
// " 0.00") and dew-point (deg C, " 0.00") labels.
struct MoistureTexts {
  LabelText moistureContent;
  LabelText absoluteHumidity;
  LabelText dewPoint;
  friend bool operator==(const MoistureTexts&, const MoistureTexts&) = default;
};

// Both moisture labels follow the one test on the absolute humidity: above
// 0 both are valid, otherwise both show "< 0" in the error state. A dew point
// is shown in the neutral state. Where a result has no value, its labels
// show kNoValue in the error state.
MoistureTexts MoistureTextsOf(const psychro::Moisture& moisture,
                              const std::optional<double>& dewPoint);
// All three kNoValue in the error state: no relative humidity to go on.
MoistureTexts NoMoistureTexts();

// The velocity (" 0.0", m/s) and velocity-pressure (" 0.00", Pa) labels;
// neither has colour states.
struct VelocityTexts {
  Caption velocity;
  WideCaption velocityPressure;  // kNoValue where there is no value
  friend bool operator==(const VelocityTexts&, const VelocityTexts&) = default;
};

// From the velocity bar's position (tenths of m/s) and the velocity pressure.
VelocityTexts VelocityTextsOf(std::int16_t velocityPosition,
                              const std::optional<double>& velocityPressure);

// The same captions written straight into a buffer, as the labels show them
// or as the batch tool's CSV fields: without the blank their patterns put in
// front (" 20.0" -> "20.0", "- 35.23" -> "-35.23", " *******" -> "*******";
// "< 0" stays as it is). `out` has room for kCaptionRoom characters, or
// kWideCaptionRoom for the enthalpy and the velocity pressure; each gives the
// number written and, where the label has colour states, its state.
enum class Form { Label, Field };
inline constexpr std::size_t kCaptionRoom = Caption::kCapacity;
inline constexpr std::size_t kWideCaptionRoom = WideCaption::kCapacity;

struct Written {
  std::size_t length;
  ColourState state;
};

template <Form F>
std::size_t WriteVelocity(char* out, std::int16_t velocityPosition);

namespace detail {
// Each caption's pattern, as the label shows it and as a field (without
// the leading blank).
struct Patterns {
  NumberPattern label;
  NumberPattern field;
  template <Form F>
  constexpr const NumberPattern& Of() const {
    return F == Form::Label ? label : field;
  }
};

constexpr Patterns kHumidity{NumberPattern(" 0.00"), NumberPattern("0.00")};
constexpr Patterns kEnthalpy{NumberPattern(" 0.00"), NumberPattern("0.00")};
constexpr Patterns kContent{NumberPattern(" 0.00000"), NumberPattern("0.00000")};
constexpr Patterns kAbsolute{NumberPattern(" 0.00"), NumberPattern("0.00")};
constexpr Patterns kDewPoint{NumberPattern(" 0.00"), NumberPattern("0.00")};
constexpr Patterns kVelocityPressure{NumberPattern(" 0.00"), NumberPattern("0.00")};

template <Form F>
[[gnu::always_inline]] inline std::size_t WriteMarker(char* out, std::string_view marker) {
  // Only the no-value marker has the patterns' blank in front.
  if (F == Form::Field && marker.starts_with(' ')) marker.remove_prefix(1);
  std::memcpy(out, marker.data(), marker.size());
  return marker.size();
}

template <Form F>
inline Written NoValue(char* out) {
  return {WriteMarker<F>(out, kNoValue), ColourState::Error};
}

}  // namespace detail

template <Form F>
[[gnu::always_inline]] inline Written WriteRelativeHumidity(char* out, const std::optional<float>& relativeHumidity,
                              const std::optional<double>& shown) {
  if (!relativeHumidity) return detail::NoValue<F>(out);
  if (!(*relativeHumidity >= 0)) return {detail::WriteMarker<F>(out, kBelowZero), ColourState::Error};
  // A shown value below 2^40 hundredths is within a quarter of a hundredth
  // of them when multiplied back, so adding a half and cutting gives the
  // very integer the caption was rounded to.
  if (shown && *shown < 1e10) {
    const auto hundredths = static_cast<unsigned long long>(*shown * 100 + 0.5);
    return {format_detail::RenderSimple(out, hundredths, std::signbit(*relativeHumidity),
                                        detail::kHumidity.Of<F>()),
            ColourState::Valid};
  }
  return {FormatNumInRoom<kCaptionRoom>(out, *relativeHumidity, detail::kHumidity.Of<F>()),
          ColourState::Valid};
}

template <Form F>
[[gnu::always_inline]] inline std::size_t WriteEnthalpy(char* out, const std::optional<double>& enthalpy) {
  if (!enthalpy) return detail::WriteMarker<F>(out, kNoValue);
  return FormatNumInRoom<kWideCaptionRoom>(out, *enthalpy, detail::kEnthalpy.Of<F>());
}

template <Form F>
[[gnu::always_inline]] inline Written WriteMoistureContent(char* out, const psychro::Moisture& moisture) {
  // Both moisture labels follow the one test on the absolute humidity.
  if (!moisture.absolute) return detail::NoValue<F>(out);
  if (!(*moisture.absolute > 0)) return {detail::WriteMarker<F>(out, kBelowZero), ColourState::Error};
  return {FormatNumInRoom<kCaptionRoom>(out, *moisture.content, detail::kContent.Of<F>()),
          ColourState::Valid};
}

template <Form F>
[[gnu::always_inline]] inline Written WriteAbsoluteHumidity(char* out, const psychro::Moisture& moisture) {
  if (!moisture.absolute) return detail::NoValue<F>(out);
  if (!(*moisture.absolute > 0)) return {detail::WriteMarker<F>(out, kBelowZero), ColourState::Error};
  return {FormatNumInRoom<kCaptionRoom>(out, *moisture.absolute, detail::kAbsolute.Of<F>()),
          ColourState::Valid};
}

template <Form F>
[[gnu::always_inline]] inline Written WriteDewPoint(char* out, const std::optional<double>& dewPoint) {
  if (!dewPoint) return detail::NoValue<F>(out);
  // The search keeps a dew point within 50,000 degrees of 0: it fits.
  return {FormatNumInRoom<kCaptionRoom>(out, *dewPoint, detail::kDewPoint.Of<F>()), ColourState::Neutral};
}

template <Form F>
[[gnu::always_inline]] inline std::size_t WriteVelocityPressure(char* out, const std::optional<double>& velocityPressure) {
  if (!velocityPressure) return detail::WriteMarker<F>(out, kNoValue);
  return FormatNumInRoom<kWideCaptionRoom>(out, *velocityPressure, detail::kVelocityPressure.Of<F>());
}

}  // namespace aerimon::display
