// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbers a state's displays read, as the batch tool's reference columns
// read them: each display less its pattern's blank, wholly one number; NaN
// for a marker ("< 0", " *******").
#include <array>
#include <cstdint>
#include <string_view>

#include "fields/displayed_texts.h"
#include "psychro/psychrometrics.h"

namespace aerimon::python {

// The number of one display; NaN where it reads none.
double ShownNumber(std::string_view display);

// The 14 numbers of a state, each what ShownNumber reads from its display,
// without writing the displays: a result shown through a pattern reads as
// its shown integer (ShownScaledInteger) over the pattern's power of ten,
// one correctly rounded division of exact numbers, which is the very double
// its text reads; only a value no such integer holds (beyond 2^53, not
// finite) has its text written and read. The temperatures' and the
// velocity's numbers follow from their bar positions and are worked out
// once per position; the pressure's is the one its box text reads, given.
void ShownNumbersOf(std::int16_t dryPosition, std::int16_t wetPosition,
                    std::int16_t velocityPosition, double shownPressure,
                    const psychro::StateResults& results,
                    std::array<double, output::kFieldCount>& numbers);

}  // namespace aerimon::python
