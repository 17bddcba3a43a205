// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

namespace aerimon {

// The number at the start of a text, as the calculator reads every text box
// and every result caption it reads back.
//
// Blanks, tabs and line feeds anywhere in the text are skipped; then an
// optional sign, digits with at most one '.', and an optional exponent
// ('E' or 'e', an optional sign, digits) are read, and reading stops at the
// first other character. A text without a leading number gives 0, so
// " 51.02" gives 51.02, "98.5 kPa" gives 98.5, "< 0" and "" give 0.
// A magnitude beyond the double range gives the largest finite double of
// that sign, so the result is always finite.
double ValText(std::string_view text);

namespace detail {
// ValText's reader, also used by TextToNumber: sets *overflowed when the
// magnitude was beyond the double range (the result is then +-DBL_MAX).
double ReadLeadingNumber(std::string_view text, bool* overflowed);
}  // namespace detail

}  // namespace aerimon
