// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The value lines of the clipboard blocks and of the printed report: which
// label, which displayed value and which unit each line carries.
#include <span>
#include <string_view>

#include "output/displayed_texts.h"

namespace aerimon::output {

struct ValueLine {
  std::string_view label;  // ends in " = "
  Field field;
  std::string_view unit;   // begins with a blank
  int tabColumn;           // print column where the value starts (report only)
};

// The psychrometric block: 11 value lines after the header.
std::span<const ValueLine> PsychBlockLines();
// The velocity block: 3 value lines after the header.
std::span<const ValueLine> VelocityBlockLines();
// The printed report: 13 value lines after the title and a blank line.
std::span<const ValueLine> ReportLines();

}  // namespace aerimon::output
