// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/shown_numbers.h"

#include <cmath>
#include <limits>

#include "batch/state_fields.h"
#include "common/format_num.h"
#include "common/inline_text.h"
#include "common/memo.h"
#include "common/text_to_number.h"
#include "display/result_texts.h"
#include "display/temperature_display.h"
#include "psychro/bars.h"

namespace aerimon::python {
namespace {

using display::Form;
using output::Field;
using output::Index;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

static_assert(Index(Field::DryBulbKelvin) == Index(Field::DryBulbCelsius) + 1 &&
                  Index(Field::DryBulbFahrenheit) == Index(Field::DryBulbCelsius) + 2 &&
                  Index(Field::WetBulbKelvin) == Index(Field::WetBulbCelsius) + 1 &&
                  Index(Field::WetBulbFahrenheit) == Index(Field::WetBulbCelsius) + 2,
              "a temperature's three displays stand together, deg C first");

// 10^0 .. 10^22: each exact in a double.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Digits with at most one point, up to 15 digits (below 2^53): their
// digits as an integer divided by an exact power of ten is one correctly
// rounded division, the very double TextToNumber gives for the same text.
bool ReadDecimal(std::string_view text, double& value) {
  if (text.empty() || text.size() > 16) return false;
  std::uint64_t digits = 0;
  const char* point = nullptr;
  for (const char& c : text) {
    const unsigned digit = static_cast<unsigned char>(c) - '0';
    if (digit < 10) {
      digits = digits * 10 + digit;
    } else if (c == '.' && point == nullptr) {
      point = &c;
    } else {
      return false;
    }
  }
  const std::size_t count = text.size() - (point != nullptr);
  if (count == 0 || count > 15) return false;
  value = static_cast<double>(digits);
  if (point != nullptr) value /= kPowersOfTen[text.data() + text.size() - point - 1];
  return true;
}

// The number a value's display reads where its shown integer is exact in a
// double: written, the display is that integer's digits with the pattern's
// decimals, and a minus sign where the value is negative and the integer
// not 0. False where the text has to be written and read.
template <typename Number>
[[gnu::always_inline]] inline bool ShownThroughPattern(Number value, const NumberPattern& pattern,
                                                   double& number) {
  unsigned long long shown;
  if (!ShownScaledInteger(value, pattern.decimals(), shown)) return false;
  if (shown == 0) {
    number = 0;
    return true;
  }
  const double magnitude = static_cast<double>(shown) / kPowersOfTen[pattern.decimals()];
  number = std::signbit(value) ? -magnitude : magnitude;
  return true;
}

// The number of a display written by `write` into room for `Room` characters.
template <std::size_t Room, typename Write>
double WrittenNumber(Write&& write) {
  char text[Room];
  return ShownNumber(std::string_view(text, write(text)));
}

double RelativeHumidityNumber(const psychro::StateResults& r) {
  if (!r.relativeHumidity || !(*r.relativeHumidity >= 0)) return kNaN;
  // The caption is written from the shown value wherever it lies below
  // 10^10, and reads back as that value.
  if (r.shownRelativeHumidity && *r.shownRelativeHumidity < 1e10) return *r.shownRelativeHumidity;
  return WrittenNumber<display::kCaptionRoom>([&](char* out) {
    return display::WriteRelativeHumidity<Form::Field>(out, r.relativeHumidity,
                                                       r.shownRelativeHumidity)
        .length;
  });
}

double EnthalpyNumber(const std::optional<double>& enthalpy) {
  if (!enthalpy) return kNaN;
  double number;
  if (ShownThroughPattern(*enthalpy, display::detail::kEnthalpy.field, number)) return number;
  return WrittenNumber<display::kWideCaptionRoom>(
      [&](char* out) { return display::WriteEnthalpy<Form::Field>(out, enthalpy); });
}

// Both moisture displays show "< 0" unless the absolute humidity is above 0.
double MoistureContentNumber(const psychro::Moisture& moisture) {
  if (!moisture.absolute || !(*moisture.absolute > 0)) return kNaN;
  double number;
  if (ShownThroughPattern(*moisture.content, display::detail::kContent.field, number)) {
    return number;
  }
  return WrittenNumber<display::kCaptionRoom>([&](char* out) {
    return display::WriteMoistureContent<Form::Field>(out, moisture).length;
  });
}

double AbsoluteHumidityNumber(const psychro::Moisture& moisture) {
  if (!moisture.absolute || !(*moisture.absolute > 0)) return kNaN;
  double number;
  if (ShownThroughPattern(*moisture.absolute, display::detail::kAbsolute.field, number)) {
    return number;
  }
  return WrittenNumber<display::kCaptionRoom>([&](char* out) {
    return display::WriteAbsoluteHumidity<Form::Field>(out, moisture).length;
  });
}

double DewPointNumber(const std::optional<double>& dewPoint) {
  if (!dewPoint) return kNaN;
  double number;
  if (ShownThroughPattern(*dewPoint, display::detail::kDewPoint.field, number)) return number;
  return WrittenNumber<display::kCaptionRoom>(
      [&](char* out) { return display::WriteDewPoint<Form::Field>(out, dewPoint).length; });
}

double VelocityPressureNumber(const std::optional<double>& velocityPressure) {
  if (!velocityPressure) return kNaN;
  double number;
  if (ShownThroughPattern(*velocityPressure, display::detail::kVelocityPressure.field, number)) {
    return number;
  }
  return WrittenNumber<display::kWideCaptionRoom>([&](char* out) {
    return display::WriteVelocityPressure<Form::Field>(out, velocityPressure);
  });
}

// The numbers of a temperature's three displays (deg C, K, deg F) and of
// the velocity's, at a bar position.
struct TemperatureNumbers {
  std::array<double, 3> values;
};
struct VelocityNumber {
  double value;
};

TemperatureNumbers TemperatureNumbersAt(std::int16_t position) {
  const display::TemperatureTexts texts = display::ChangeDisplay(position);
  return {{ShownNumber(texts.celsius), ShownNumber(texts.kelvin), ShownNumber(texts.fahrenheit)}};
}

VelocityNumber VelocityNumberAt(std::int16_t position) {
  return {WrittenNumber<display::kCaptionRoom>(
      [&](char* out) { return display::WriteVelocity<Form::Field>(out, position); })};
}

Memo<TemperatureNumbers, psychro::kTemperatureBar.Positions()> temperatureNumbers;
Memo<VelocityNumber, psychro::kVelocityBar.Positions()> velocityNumbers;

std::array<double, 3> TemperatureNumbersOf(std::int16_t position) {
  if (!psychro::kTemperatureBar.Holds(position)) return TemperatureNumbersAt(position).values;
  return temperatureNumbers
      .Get(static_cast<std::size_t>(position - psychro::kTemperatureBar.minimum),
           [position] { return TemperatureNumbersAt(position); })
      .values;
}

double VelocityNumberOf(std::int16_t position) {
  if (!psychro::kVelocityBar.Holds(position)) return VelocityNumberAt(position).value;
  return velocityNumbers
      .Get(static_cast<std::size_t>(position - psychro::kVelocityBar.minimum),
           [position] { return VelocityNumberAt(position); })
      .value;
}

}  // namespace

// Most displays are digits with one point, read here straight; any other
// goes to TextToNumber.
double ShownNumber(std::string_view display) {
  const cli::PatternBlankSplit split = cli::SplitAtPatternBlank(display);
  double value;
  if (ReadDecimal(split.rest, value)) {
    return split.sign.empty() ? value : -value;
  }
  if (split.sign.empty()) return TextToNumber(split.rest).value_or(kNaN);
  InlineText<display::WideCaption::kCapacity + 1> joined;
  char* to = joined.buffer();
  for (char c : split.sign) *to++ = c;
  for (char c : split.rest) *to++ = c;
  joined.resize(split.sign.size() + split.rest.size());
  return TextToNumber(joined).value_or(kNaN);
}

void ShownNumbersOf(std::int16_t dryPosition, std::int16_t wetPosition,
                    std::int16_t velocityPosition, double shownPressure,
                    const psychro::StateResults& results,
                    std::array<double, output::kFieldCount>& numbers) {
  auto temperature = [&numbers](std::int16_t position, Field first) {
    const std::array<double, 3> values = TemperatureNumbersOf(position);
    for (std::size_t k = 0; k < 3; ++k) numbers[Index(first) + k] = values[k];
  };
  temperature(dryPosition, Field::DryBulbCelsius);
  temperature(wetPosition, Field::WetBulbCelsius);
  numbers[Index(Field::RelativeHumidity)] = RelativeHumidityNumber(results);
  numbers[Index(Field::Enthalpy)] = EnthalpyNumber(results.enthalpy);
  numbers[Index(Field::AbsoluteHumidity)] = AbsoluteHumidityNumber(results.moisture);
  numbers[Index(Field::MoistureContent)] = MoistureContentNumber(results.moisture);
  numbers[Index(Field::DewPoint)] = DewPointNumber(results.dewPoint);
  numbers[Index(Field::BarometricPressure)] = shownPressure;
  numbers[Index(Field::Velocity)] = VelocityNumberOf(velocityPosition);
  numbers[Index(Field::VelocityPressure)] = VelocityPressureNumber(results.velocityPressure);
}

}  // namespace aerimon::python
