// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/shown_numbers.h"

#include <limits>

#include "batch/state_fields.h"
#include "common/inline_text.h"
#include "common/text_to_number.h"

namespace aerimon::python {
namespace {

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

void ShownNumbers::Read(const display::StateInputs& inputs, const display::StateTexts& texts,
                        std::array<double, output::kFieldCount>& numbers) {
  const auto displays = cli::StateDisplays(inputs, texts);
  // The three displays of a temperature (deg C, K, deg F) in table order.
  auto temperature = [&](std::int16_t position, Field first) {
    AtPosition& at = temperatures_[static_cast<std::uint16_t>(position) % kPositions];
    if (at.position != position) {
      for (std::size_t k = 0; k < 3; ++k) at.values[k] = ShownNumber(displays[Index(first) + k]);
      at.position = position;
    }
    for (std::size_t k = 0; k < 3; ++k) numbers[Index(first) + k] = at.values[k];
  };
  temperature(inputs.dryPosition, Field::DryBulbCelsius);
  temperature(inputs.wetPosition, Field::WetBulbCelsius);
  AtPosition& velocity =
      velocities_[static_cast<std::uint16_t>(inputs.velocityPosition) % kPositions];
  if (velocity.position != inputs.velocityPosition) {
    velocity.values[0] = ShownNumber(displays[Index(Field::Velocity)]);
    velocity.position = inputs.velocityPosition;
  }
  numbers[Index(Field::Velocity)] = velocity.values[0];
  if (!pressureKnown_ || pressureText_ != inputs.pressureText) {
    pressure_ = ShownNumber(displays[Index(Field::BarometricPressure)]);
    pressureText_ = inputs.pressureText;
    pressureKnown_ = true;
  }
  numbers[Index(Field::BarometricPressure)] = pressure_;
  for (Field field : {Field::RelativeHumidity, Field::Enthalpy, Field::AbsoluteHumidity,
                      Field::MoistureContent, Field::DewPoint, Field::VelocityPressure}) {
    numbers[Index(field)] = ShownNumber(displays[Index(field)]);
  }
}

}  // namespace aerimon::python
