// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/state_reader.h"

#include <cstring>

#include "batch/humidity_row.h"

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

}  // namespace

StateReader::ValueMemo::ValueMemo(std::size_t states) {
  // A power of two of sets, about one per state and at most kMaxSets, so
  // that a call for a few states makes a small table.
  std::size_t sets = 1;
  while (sets < states && sets < kMaxSets) sets *= 2;
  slots_.resize(2 * sets);
  older_.resize(sets);
  mask_ = sets - 1;
}

template <typename ReadValue>
const StateReader::ValueReading& StateReader::ValueMemo::Get(double value, ReadValue&& read) {
  const std::uint64_t bits = BitsOf(value);
  // The low bits of a decimal number's double vary little; mix them all.
  const std::uint64_t mixed = (bits ^ (bits >> 29)) * 0x9e3779b97f4a7c15ULL;
  const std::size_t set = (mixed >> 32) & mask_;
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
      dry_(numbersOnly_ ? count : 0),
      wet_(numbersOnly_ ? count : 0),
      pressure_(numbersOnly_ ? count : 0),
      velocity_(numbersOnly_ ? count : 0) {}

namespace {

// The tool's reading of a row in which only one value is the given number.
template <typename Row>
cli::StateReading ReadAlone(double value, Row&& row) {
  std::array<char, 32> scratch;
  const InputColumn column = InputColumn::Numbers(&value, 1);
  return cli::ReadState(row(column.TypedAt(0, scratch)));
}

}  // namespace

const StateReader::ValueReading& StateReader::Dry(double value) {
  return dry_.Get(value, [](double v) {
    const cli::StateReading reading = ReadAlone(v, [](std::string_view text) {
      return cli::TypedState{text, kAnyWet, kAnyPressure, kAnyVelocity};
    });
    return ValueReading{!reading.error, reading.inputs.dryPosition, {}};
  });
}

const StateReader::ValueReading& StateReader::Wet(double value) {
  return wet_.Get(value, [](double v) {
    const cli::StateReading reading = ReadAlone(v, [](std::string_view text) {
      return cli::TypedState{kAnyDry, text, kAnyPressure, kAnyVelocity};
    });
    return ValueReading{!reading.error, reading.inputs.wetPosition, {}};
  });
}

const StateReader::ValueReading& StateReader::Pressure(double value) {
  return pressure_.Get(value, [](double v) {
    cli::StateReading reading = ReadAlone(v, [](std::string_view text) {
      return cli::TypedState{kAnyDry, kAnyWet, text, kAnyVelocity};
    });
    return ValueReading{!reading.error, 0, std::move(reading.inputs.pressureText)};
  });
}

const StateReader::ValueReading& StateReader::Velocity(double value) {
  return velocity_.Get(value, [](double v) {
    const cli::StateReading reading = ReadAlone(v, [](std::string_view text) {
      return cli::TypedState{kAnyDry, kAnyWet, kAnyPressure, text};
    });
    return ValueReading{!reading.error, reading.inputs.velocityPosition, {}};
  });
}

const display::StateInputs* StateReader::Read(std::size_t index, std::string* refusal) {
  if (!numbersOnly_) return ReadRow(index, refusal);
  const ValueReading& dry = Dry(states_.dry.NumberAt(index));
  const ValueReading& wet = Wet(states_.humidity.NumberAt(index));
  const ValueReading& pressure = Pressure(states_.pressure.NumberAt(index));
  const ValueReading& velocity = Velocity(states_.velocity.NumberAt(index));
  if (!dry.taken || !wet.taken || !pressure.taken || !velocity.taken ||
      wet.position > dry.position) {
    return ReadRow(index, refusal);
  }
  inputs_.dryPosition = dry.position;
  inputs_.wetPosition = wet.position;
  inputs_.velocityPosition = velocity.position;
  if (inputs_.pressureText != pressure.pressureText) inputs_.pressureText = pressure.pressureText;
  return &inputs_;
}

const display::StateInputs* StateReader::ReadRow(std::size_t index, std::string* refusal) {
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
  inputs_ = std::move(reading.inputs);
  return &inputs_;
}

}  // namespace aerimon::python
