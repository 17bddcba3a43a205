// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch tool's chart of a column of states, as the bytes of an SVG, PNG
// or PDF file: the same states, lines and layout as `aerimon-calc --csv
// --chart`, drawn by the same code.
#include <stdexcept>
#include <string>

#include "chart/render.h"
#include "chart/states.h"
#include "python/state_columns.h"

namespace aerimon::python {

// Where no chart can be drawn for the settings or the states; the message
// says why.
class ChartProblem : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The chart of every state the row rules take (refused ones are left out,
// as the tool leaves them out), its lines drawn for settings.pressure when
// pressureGiven and otherwise for the first such state's pressure. Throws
// ChartProblem when the settings or that pressure give no chart, and
// std::runtime_error when cairo fails.
std::string DrawChart(const StateColumns& states, chart::ChartSettings settings, bool pressureGiven,
                      chart::Format format);

}  // namespace aerimon::python
