// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/result_texts.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "common/format_num.h"
#include "common/memo.h"
#include "common/val_text.h"
#include "psychro/bars.h"
#include "psychro/velocity_pressure.h"

namespace aerimon::display {
namespace {

// Turns the results' numbers into label captions and, where a label has them, colour states. The
// label functions let the Write templates fill a caption's own buffer and then set its length from
// what the writer returned. Velocity captions go through a memo indexed by position minus the
// bar's minimum, so a position outside the bar is formatted afresh on each call.
constexpr NumberPattern kVelocityLabel(" 0.0");

Caption VelocityCaption(std::int16_t velocityPosition) {
  Caption caption;
  // Every 16-bit position divided by 10 is in float range.
  FormatNumInto(caption, *psychro::StoredVelocity(psychro::BarValue(velocityPosition)),
                kVelocityLabel);
  return caption;
}

// The captions of the velocity bar's range, each formatted once.
Memo<Caption, psychro::kVelocityBar.Positions()> velocityCaptions;

// What a writer wrote into the label's caption.
void Keep(LabelText& text, Written written) {
  // The writer has already put the characters in the buffer; only the length and state remain to
  // be set.
  text.caption.resize(written.length);
  text.state = written.state;
}

}  // namespace

template <Form F>
std::size_t WriteVelocity(char* out, std::int16_t velocityPosition) {
  // Holds the caption of a position outside the bar: the assignment below yields this variable, so
  // the reference stays valid until the copy.
  Caption computed;
  const Caption& caption =
      psychro::kVelocityBar.Holds(velocityPosition)
          ? velocityCaptions.Get(
                static_cast<std::size_t>(velocityPosition - psychro::kVelocityBar.minimum),
                [velocityPosition] { return VelocityCaption(velocityPosition); })
          : (computed = VelocityCaption(velocityPosition));
  // Every position's caption has at most 8 characters ("- 3276.8"): copied
  // as one block of 16, of which the caption's are kept.
  static_assert(kCaptionRoom >= 16);
  if constexpr (F == Form::Label) {
    std::memcpy(out, caption.data(), 16);
    return caption.size();
  } else {
    // " 0.5" and "- 0.5": the sign, then what follows the blank.
    const std::size_t sign = caption.starts_with('-') ? 1 : 0;
    // Written even without a sign: for " 0.5" sign is 0, so the copy starts at out[0] and
    // overwrites the minus, leaving "0.5". For "- 0.5" the copy starts at out[1] and the minus
    // stays.
    out[0] = '-';
    std::memcpy(out + sign, caption.data() + sign + 1, 15);
    return caption.size() - 1;
  }
}

// The header only declares this template, so both forms are instantiated here for other source
// files to link against.
template std::size_t WriteVelocity<Form::Label>(char*, std::int16_t);
template std::size_t WriteVelocity<Form::Field>(char*, std::int16_t);

LabelText RelativeHumidityText(const std::optional<float>& relativeHumidity) {
  return RelativeHumidityText(relativeHumidity, std::nullopt);
}

LabelText RelativeHumidityText(const std::optional<float>& relativeHumidity,
                               const std::optional<double>& shown) {
  LabelText text;
  Keep(text, WriteRelativeHumidity<Form::Label>(text.caption.buffer(), relativeHumidity, shown));
  return text;
}

std::optional<double> ReadHumidityCaption(std::string_view caption) {
  // Read as a number the marker would pass for dry air.
  if (caption == kNoValue) return std::nullopt;
  // The number has the caption's two decimals: a humidity of 45.678 shown as " 45.68" comes back
  // as 45.68.
  return ValText(caption);
}

WideCaption EnthalpyText(const std::optional<double>& enthalpy) {
  WideCaption text;
  text.resize(WriteEnthalpy<Form::Label>(text.buffer(), enthalpy));
  return text;
}

// An empty Moisture has no absolute humidity, so both moisture writers take their no-value branch,
// as the dew point's does for nullopt.
MoistureTexts NoMoistureTexts() { return MoistureTextsOf({}, std::nullopt); }

// The content is dereferenced unchecked once the absolute humidity is above 0, so a caller must
// supply both together.
MoistureTexts MoistureTextsOf(const psychro::Moisture& moisture,
                              const std::optional<double>& dewPoint) {
  MoistureTexts texts;
  Keep(texts.moistureContent,
       WriteMoistureContent<Form::Label>(texts.moistureContent.caption.buffer(), moisture));
  Keep(texts.absoluteHumidity,
       WriteAbsoluteHumidity<Form::Label>(texts.absoluteHumidity.caption.buffer(), moisture));
  Keep(texts.dewPoint, WriteDewPoint<Form::Label>(texts.dewPoint.caption.buffer(), dewPoint));
  return texts;
}

VelocityTexts VelocityTextsOf(std::int16_t velocityPosition,
                              const std::optional<double>& velocityPressure) {
  VelocityTexts texts;
  texts.velocity.resize(WriteVelocity<Form::Label>(texts.velocity.buffer(), velocityPosition));
  texts.velocityPressure.resize(
      WriteVelocityPressure<Form::Label>(texts.velocityPressure.buffer(), velocityPressure));
  return texts;
}

}  // namespace aerimon::display
