// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/result_texts.h"

#include <cmath>
#include <cstddef>

#include "common/format_num.h"
#include "common/memo.h"
#include "common/val_text.h"
#include "psychro/bars.h"
#include "psychro/velocity_pressure.h"

namespace aerimon::display {
namespace {

constexpr NumberPattern kHumidityPattern(" 0.00");
constexpr NumberPattern kEnthalpyPattern(" 0.00");
constexpr NumberPattern kContentPattern(" 0.00000");
constexpr NumberPattern kAbsolutePattern(" 0.00");
constexpr NumberPattern kDewPointPattern(" 0.00");
constexpr NumberPattern kVelocityPattern(" 0.0");
constexpr NumberPattern kVelocityPressurePattern(" 0.00");

LabelText NoValue() { return {kNoValue, ColourState::Error}; }

Caption VelocityCaption(std::int16_t velocityPosition) {
  Caption caption;
  // Every 16-bit position divided by 10 is in float range.
  FormatNumInto(caption, *psychro::StoredVelocity(psychro::BarValue(velocityPosition)),
                kVelocityPattern);
  return caption;
}

// The captions of the velocity bar's range, each formatted once.
Memo<Caption, psychro::kVelocityBar.Positions()> velocityCaptions;

}  // namespace

LabelText RelativeHumidityText(const std::optional<float>& relativeHumidity) {
  LabelText text{{}, ColourState::Error};
  if (!relativeHumidity) {
    text.caption = kNoValue;
  } else if (*relativeHumidity >= 0) {
    text.state = ColourState::Valid;
    FormatNumInto(text.caption, *relativeHumidity, kHumidityPattern);
  } else {
    text.caption = kBelowZero;
  }
  return text;
}

LabelText RelativeHumidityText(const std::optional<float>& relativeHumidity,
                               const std::optional<double>& shown) {
  // A shown value below 2^40 hundredths is within a quarter of a hundredth
  // of them when multiplied back, so adding a half and cutting gives the
  // very integer the caption was rounded to.
  if (relativeHumidity && *relativeHumidity >= 0 && shown && *shown < 1e10) {
    LabelText text{{}, ColourState::Valid};
    const auto hundredths = static_cast<unsigned long long>(*shown * 100 + 0.5);
    FormatShownInto(text.caption, hundredths, std::signbit(*relativeHumidity), kHumidityPattern);
    return text;
  }
  return RelativeHumidityText(relativeHumidity);
}

std::optional<double> ReadHumidityCaption(std::string_view caption) {
  // Read as a number the marker would pass for dry air.
  if (caption == kNoValue) return std::nullopt;
  return ValText(caption);
}

WideCaption EnthalpyText(const std::optional<double>& enthalpy) {
  WideCaption text;
  if (!enthalpy) {
    text = kNoValue;
  } else {
    FormatNumInto(text, *enthalpy, kEnthalpyPattern);
  }
  return text;
}

MoistureTexts NoMoistureTexts() { return {NoValue(), NoValue(), NoValue()}; }

MoistureTexts MoistureTextsOf(const psychro::Moisture& moisture,
                              const std::optional<double>& dewPoint) {
  MoistureTexts texts;
  if (dewPoint) {
    texts.dewPoint.state = ColourState::Neutral;
    FormatNumInto(texts.dewPoint.caption, *dewPoint, kDewPointPattern);
  } else {
    texts.dewPoint = NoValue();
  }
  if (!moisture.absolute) {
    texts.moistureContent = NoValue();
    texts.absoluteHumidity = NoValue();
  } else if (*moisture.absolute > 0) {
    texts.absoluteHumidity.state = ColourState::Valid;
    FormatNumInto(texts.absoluteHumidity.caption, *moisture.absolute, kAbsolutePattern);
    texts.moistureContent.state = ColourState::Valid;
    FormatNumInto(texts.moistureContent.caption, *moisture.content, kContentPattern);
  } else {
    texts.absoluteHumidity = {kBelowZero, ColourState::Error};
    texts.moistureContent = {kBelowZero, ColourState::Error};
  }
  return texts;
}

VelocityTexts VelocityTextsOf(std::int16_t velocityPosition,
                              const std::optional<double>& velocityPressure) {
  VelocityTexts texts;
  texts.velocity =
      psychro::kVelocityBar.Holds(velocityPosition)
          ? velocityCaptions.Get(
                static_cast<std::size_t>(velocityPosition - psychro::kVelocityBar.minimum),
                [velocityPosition] { return VelocityCaption(velocityPosition); })
          : VelocityCaption(velocityPosition);
  if (velocityPressure) {
    FormatNumInto(texts.velocityPressure, *velocityPressure, kVelocityPressurePattern);
  } else {
    texts.velocityPressure = kNoValue;
  }
  return texts;
}

}  // namespace aerimon::display
