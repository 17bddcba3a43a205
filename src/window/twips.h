// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's geometry is given in twips, 1440 to the inch.

namespace aerimon::window {

inline constexpr int kTwipsPerPixel = 15;  // at 96 dots per inch

// A length in twips as whole pixels, cut toward zero.
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }

}  // namespace aerimon::window
