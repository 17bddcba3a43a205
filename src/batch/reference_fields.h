// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calculator's figures beside the ASHRAE 2017 handbook's for the same
// state: what `aerimon-calc --reference` adds to its text and CSV output.
//
// The reference is computed at the state's dry bulb, wet bulb and pressure
// as numbers (the bars' positions in tenths, the pressure text as the
// calculator reads it). A difference is the calculator's figure, taken as the
// number its displayed text reads, minus the reference. Where the calculator
// shows a marker (" *******", "< 0") or the reference has no figure, there is
// no comparison, and the CSV field is left empty.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "display/state_texts.h"

namespace aerimon::cli {

// The quantities both compute, in the order of their columns.
enum class Compared : std::size_t {
  RelativeHumidity,  // %
  Enthalpy,          // kJ/kg of dry air
  AbsoluteHumidity,  // g/m3
  MoistureContent,   // kg/kg of dry air
  DewPoint,          // deg C
};
inline constexpr std::size_t kComparedCount = 5;

struct ComparedDefinition {
  Compared quantity;
  std::string_view column;  // the CSV column's name after "ref_" and "d_"
  int shownDecimals;        // decimals of the calculator's display
};

inline constexpr std::array<ComparedDefinition, kComparedCount> kCompared{{
    {Compared::RelativeHumidity, "rh", 2},
    {Compared::Enthalpy, "enthalpy", 2},
    {Compared::AbsoluteHumidity, "abs_humidity", 2},
    {Compared::MoistureContent, "moisture", 5},
    {Compared::DewPoint, "dew_point", 2},
}};

// The reference and the difference are written with two decimals more than
// the calculator's display of the same quantity.
inline constexpr int kExtraDecimals = 2;

// One quantity of one state, both ways.
struct Comparison {
  std::optional<double> shown;      // the number the calculator's display reads
  std::optional<double> reference;  // the handbook's figure
};

using Comparisons = std::array<Comparison, kComparedCount>;

// Every compared quantity of a computed state.
Comparisons Compare(const display::StateInputs& inputs, const display::StateTexts& texts);

// A reference figure or a difference as written: FormatNum's rule with
// shownDecimals + kExtraDecimals decimals, no leading blank, no sign on a
// value that rounds to zero; empty for none. A value that would need more
// than the 15 significant digits FormatNum gives a double at those decimals
// (from 1e11, 1e8 for the moisture content; near the saturation pressure the
// handbook's figures reach 1e18) is written in exponent form with the
// fewest digits that read back as the same double, at most 17:
// 9.51400306206002e+17.
std::string FormatCompared(Compared quantity, std::optional<double> value);

// The reference figure and the difference as written. The difference is
// the calculator's shown figure less the reference as written, so that the
// two texts a reader sees give it.
struct ComparedTexts {
  std::string reference, difference;  // empty for none
};
ComparedTexts WriteComparison(Compared quantity, const Comparison& comparison);

// ",ref_rh,...,ref_dew_point,d_rh,...,d_dew_point": appended to the header.
std::string ReferenceHeaderColumns();

// The ten fields of a state, each after a comma, in the header's order.
void AppendReferenceFields(std::string& out, const display::StateInputs& inputs,
                           const display::StateTexts& texts);

// The one-state text (ReportText) with, beside each compared figure, the
// handbook's figure and the difference.
std::string ReportTextWithReference(const display::StateInputs& inputs,
                                    const display::StateTexts& texts);

}  // namespace aerimon::cli
