// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/state_reader.h"

#include <cmath>
#include <cstring>

#include "batch/humidity_row.h"
#include "psychro/bars.h"
#include "python/shown_numbers.h"

namespace aerimon::python {
namespace {

// The values a row holds where another value is read on its own: each one
// the tool takes, and none that could make it refuse the row (a wet bulb of
// 0 lies at or below any dry bulb, a dry bulb of 60 at or above any wet
// bulb).
constexpr std::string_view kAnyDry = "60";
constexpr std::string_view kAnyWet = "0";
constexpr std::string_view kAnyPressure = "101.325";
constexpr std::string_view kAnyVelocity = "0";

std::uint64_t BitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The position of the bar whose value is exactly `value` (value ==
// BarValue(p)), or -1 where there is none. The shortest text of such a
// value is the position's own decimal ("20.1", "35"), which the row rules
// take to that very position; a negative zero is left to them.
int ExactBarPosition(double value, const psychro::BarRange& bar) {
  if (std::signbit(value)) return -1;
  const double tenths = value * 10;
  if (!(tenths >= bar.minimum && tenths <= bar.maximum)) return -1;
  const int position = static_cast<int>(tenths + 0.5);
  return psychro::BarValue(static_cast<std::int16_t>(position)) == value ? position : -1;
}

}  // namespace

template <typename Reading>
StateReader::ValueMemo<Reading>::ValueMemo(std::size_t states) {
  // A power of two of sets, about one per state and at most kMaxSets, so
  // that a call for a few states makes a small table.
  sets_ = 1;
  while (sets_ < states && sets_ < kMaxSets) sets_ *= 2;
}

// Apart from the reading of a row, which then stays short: most numbers of a
// temperature or the velocity need no memo at all.
template <typename Reading>
template <typename ReadValue>
[[gnu::noinline]] const Reading& StateReader::ValueMemo<Reading>::Get(double value,
                                                                      ReadValue&& read) {
  if (slots_.empty()) {
    slots_.resize(2 * sets_);
    older_.resize(sets_);
  }
  const std::uint64_t bits = BitsOf(value);
  // The low bits of a decimal number's double vary little; mix them all.
  const std::uint64_t mixed = (bits ^ (bits >> 29)) * 0x9e3779b97f4a7c15ULL;
  const std::size_t set = (mixed >> 32) & (sets_ - 1);
  for (std::size_t way = 0; way < 2; ++way) {
    Slot& slot = slots_[2 * set + way];
    if (slot.used && slot.bits == bits) {
      older_[set] = static_cast<std::uint8_t>(1 - way);
      return slot.reading;
    }
  }
  const std::size_t way = older_[set];
  Slot& slot = slots_[2 * set + way];
  slot.reading = read(value);
  slot.bits = bits;
  slot.used = true;
  older_[set] = static_cast<std::uint8_t>(1 - way);
  return slot.reading;
}

StateReader::StateReader(const StateColumns& states, std::size_t count)
    : states_(states),
      numbersOnly_(states.humidityKind == cli::HumidityKind::kWetBulb && states.dry.numeric() &&
                   states.humidity.numeric() && states.pressure.numeric() &&
                   states.velocity.numeric()),
      dry_(count),
      wet_(count),
      velocity_(count),
      pressure_(count) {}

namespace {

// The tool's reading of a row in which only one value is the given number.
template <typename Row>
cli::StateReading ReadAlone(double value, Row&& row) {
  std::array<char, 32> scratch;
  const InputColumn column = InputColumn::Numbers(&value, 1);
  return cli::ReadState(row(column.TypedAt(0, scratch)));
}

}  // namespace

[[gnu::always_inline]] inline StateReader::Position StateReader::Dry(double value) {
  if (const int position = ExactBarPosition(value, psychro::kTemperatureBar); position >= 0) {
    return {true, static_cast<std::int16_t>(position)};
  }
  return dry_.Get(value, [](double v) {
    const cli::StateReading reading = ReadAlone(v, [](std::string_view text) {
      return cli::TypedState{text, kAnyWet, kAnyPressure, kAnyVelocity};
    });
    return Position{!reading.error, reading.inputs.dryPosition};
  });
}

[[gnu::always_inline]] inline StateReader::Position StateReader::Wet(double value) {
  if (const int position = ExactBarPosition(value, psychro::kTemperatureBar); position >= 0) {
    return {true, static_cast<std::int16_t>(position)};
  }
  return wet_.Get(value, [](double v) {
    const cli::StateReading reading = ReadAlone(v, [](std::string_view text) {
      return cli::TypedState{kAnyDry, text, kAnyPressure, kAnyVelocity};
    });
    return Position{!reading.error, reading.inputs.wetPosition};
  });
}

const StateReader::PressureValue& StateReader::Pressure(double value) {
  return pressure_.Get(value, [](double v) {
    cli::StateReading reading = ReadAlone(v, [](std::string_view text) {
      return cli::TypedState{kAnyDry, kAnyWet, text, kAnyVelocity};
    });
    if (reading.error) return PressureValue{};
    const display::PressureReading pressure = display::ReadPressureText(reading.inputs.pressureText);
    const double shown = ShownNumber(reading.inputs.pressureText);
    return PressureValue{true, std::move(reading.inputs.pressureText), pressure, shown};
  });
}

[[gnu::always_inline]] inline StateReader::Position StateReader::Velocity(double value) {
  if (const int position = ExactBarPosition(value, psychro::kVelocityBar); position >= 0) {
    return {true, static_cast<std::int16_t>(position)};
  }
  return velocity_.Get(value, [](double v) {
    const cli::StateReading reading = ReadAlone(v, [](std::string_view text) {
      return cli::TypedState{kAnyDry, kAnyWet, kAnyPressure, text};
    });
    return Position{!reading.error, reading.inputs.velocityPosition};
  });
}

const StateValues* StateReader::Read(std::size_t index, std::string* refusal) {
  if (!numbersOnly_) return ReadRow(index, refusal);
  const Position dry = Dry(states_.dry.NumberAt(index));
  const Position wet = Wet(states_.humidity.NumberAt(index));
  const Position velocity = Velocity(states_.velocity.NumberAt(index));
  const PressureValue& pressure = Pressure(states_.pressure.NumberAt(index));
  if (!dry.taken || !wet.taken || !pressure.taken || !velocity.taken ||
      wet.position > dry.position) {
    return ReadRow(index, refusal);
  }
  values_.dryPosition = dry.position;
  values_.wetPosition = wet.position;
  values_.velocityPosition = velocity.position;
  // The memo's slot stays as it is until the next call.
  values_.pressureText = pressure.text;
  values_.pressure = pressure.pressure;
  values_.shownPressure = pressure.shown;
  return &values_;
}

const StateValues* StateReader::ReadRow(std::size_t index, std::string* refusal) {
  std::array<char, 32> dry, humidity, pressure, velocity;
  const cli::TypedState typed{states_.dry.TypedAt(index, dry), {},
                              states_.pressure.TypedAt(index, pressure),
                              states_.velocity.TypedAt(index, velocity)};
  cli::StateReading reading = cli::ReadStateWithHumidity(typed, states_.humidityKind,
                                                         states_.humidity.TypedAt(index, humidity));
  if (reading.error) {
    *refusal = std::move(*reading.error);
    return nullptr;
  }
  values_.dryPosition = reading.inputs.dryPosition;
  values_.wetPosition = reading.inputs.wetPosition;
  values_.velocityPosition = reading.inputs.velocityPosition;
  // A batch's rows mostly share their pressure: its text is read once.
  if (!rowPressureKnown_ || rowPressureText_ != reading.inputs.pressureText) {
    rowPressureText_ = std::move(reading.inputs.pressureText);
    rowPressure_ = display::ReadPressureText(rowPressureText_);
    rowShownPressure_ = ShownNumber(rowPressureText_);
    rowPressureKnown_ = true;
  }
  values_.pressureText = rowPressureText_;
  values_.pressure = rowPressure_;
  values_.shownPressure = rowShownPressure_;
  return &values_;
}

}  // namespace aerimon::python
