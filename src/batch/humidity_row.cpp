// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/humidity_row.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "batch/wet_bulb_from_humidity.h"
#include "common/format_num.h"
#include "common/memo.h"
#include "common/text_chars.h"
#include "common/text_to_number.h"
#include "display/pressure_reading.h"
#include "psychro/sat_pressure.h"

namespace aerimon::cli {
namespace {

// A humidity in hundredths of a percent as shown: "0.35 %".
std::string HundredthsText(std::int64_t hundredths) {
  const std::int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
  std::string text = hundredths < 0 ? "-" : "";
  text += std::to_string(magnitude / 100);
  text += '.';
  text += static_cast<char>('0' + magnitude % 100 / 10);
  text += static_cast<char>('0' + magnitude % 10);
  return text + " %";
}

std::string DryBulbText(std::int16_t dryPosition) {
  return FormatNum(dryPosition / 10.0, "0.0") + " C";
}

std::string NotReached(HumidityKind kind, std::string_view text, const WetBulbChoice& choice,
                       std::int16_t dryPosition, double derivedHumidity) {
  std::string message = std::string(HumidityName(kind)) + " " + QuoteForMessage(text) +
                        " is not reached: ";
  if (kind == HumidityKind::kDewPoint) {
    message += "it gives a relative humidity of " + FormatNum(derivedHumidity, "0.00") + " %, and ";
  }
  if (choice.outcome == WetBulbChoice::Outcome::kAbove) {
    message += "the highest relative humidity a wet bulb gives at dry bulb " +
               DryBulbText(dryPosition) + " is " + HundredthsText(choice.highestHundredths);
  } else {
    message += "the lowest relative humidity a wet bulb from 0.0 C gives at dry bulb " +
               DryBulbText(dryPosition) + " is " + HundredthsText(choice.lowestHundredths);
  }
  return message;
}

// A dew point's text as the derivation takes it: whether it is a number
// and, where it is, the saturation pressure at it. A column of dew points
// holds few distinct texts (a weather file's are in tenths), each worked out
// once.
struct DewText {
  bool number = false;
  double saturation = 0;  // kPa, SatPressure(dew + 273.15)
};

DewText WorkOutDewText(std::string_view text) {
  const std::optional<double> dew = TextToNumber(text);
  if (!dew || !std::isfinite(*dew)) return {};
  return {true, psychro::SatPressure(*dew + 273.15)};
}

TextMemo<DewText, 4096, 22> dewTexts;

// A given relative humidity or dew point, read: the relative humidity to
// derive the wet bulb from, exactly, or none where the text is not a number
// or (a dew point) gives none; a dew point's relative humidity as a number,
// for the message of one not reached.
struct GivenReading {
  std::optional<GivenHumidity> exact;
  bool number = false;
  double percent = 0;
};

GivenReading ReadGiven(HumidityKind kind, std::string_view text, std::int16_t dryPosition) {
  GivenReading given;
  if (kind == HumidityKind::kRelativeHumidity) {
    // As written, however large: one beyond the double range is simply
    // above any humidity a wet bulb gives.
    given.exact = GivenHumidity::FromText(text);
    given.number = given.exact.has_value();
    return given;
  }
  const DewText dew = dewTexts.Get(text, WorkOutDewText);
  if (!dew.number) return given;
  given.number = true;
  given.percent = RelativeHumidityOfDewSaturation(dryPosition, dew.saturation);
  given.exact = GivenHumidity::FromValue(given.percent);
  return given;
}

}  // namespace

std::string_view HumidityName(HumidityKind kind) {
  switch (kind) {
    case HumidityKind::kWetBulb: return "wet bulb";
    case HumidityKind::kRelativeHumidity: return "rh";
    case HumidityKind::kDewPoint: return "dew point";
  }
  return "humidity";
}

std::optional<GivenHumidity> GivenForDerivation(HumidityKind kind, std::string_view humidity,
                                                std::int16_t dryPosition) {
  // A plain decimal relative humidity, as nearly every one is, read at
  // once; any other humidity as the row's general reading reads it.
  if (kind == HumidityKind::kRelativeHumidity) {
    if (const auto plain = GivenHumidity::FromPlainDecimal(humidity)) return plain;
  }
  return ReadGiven(kind, humidity, dryPosition).exact;
}

std::optional<std::int16_t> DerivedWetBulb(HumidityKind kind, std::string_view humidity,
                                           std::int16_t dryPosition, double pressure) {
  const std::optional<GivenHumidity> given = GivenForDerivation(kind, humidity, dryPosition);
  if (!given) return std::nullopt;
  const WetBulbChoice choice = WetBulbForRelativeHumidity(dryPosition, pressure, *given);
  if (choice.outcome != WetBulbChoice::Outcome::kFound) return std::nullopt;
  return choice.wetPosition;
}

StateReading ReadStateWithHumidity(const TypedState& typed, HumidityKind kind,
                                   std::string_view humidity) {
  TypedState given = typed;
  if (kind == HumidityKind::kWetBulb) {
    given.wet = humidity;
    return ReadState(given);
  }
  // Every other value is read as for a dry,wet row; a wet bulb of 0 is
  // always one, and is replaced below.
  given.wet = "0";
  StateReading reading = ReadState(given);
  if (reading.error) return reading;
  const std::string_view text = TrimBlanks(humidity);
  const std::int16_t dry = reading.inputs.dryPosition;
  const GivenReading read = ReadGiven(kind, text, dry);
  if (!read.exact) {
    reading.error = std::string(HumidityName(kind)) + " " + QuoteForMessage(text) +
                    (read.number ? " gives no relative humidity" : " is not a number");
    return reading;
  }
  const double pressure = display::ReadPressureText(reading.inputs.pressureText).leading;
  const WetBulbChoice choice = WetBulbForRelativeHumidity(dry, pressure, *read.exact);
  switch (choice.outcome) {
    case WetBulbChoice::Outcome::kFound:
      reading.inputs.wetPosition = choice.wetPosition;
      break;
    case WetBulbChoice::Outcome::kNone:
      reading.error = "no wet bulb shows a relative humidity at pressure " +
                      QuoteForMessage(reading.inputs.pressureText);
      break;
    case WetBulbChoice::Outcome::kAbove:
    case WetBulbChoice::Outcome::kBelow:
      reading.error = NotReached(kind, text, choice, dry, read.percent);
      break;
  }
  return reading;
}

}  // namespace aerimon::cli
