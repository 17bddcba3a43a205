// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Places and sizes are reckoned in twips, 1440 to the inch. A view's
// logical pixel is 1/96 inch, so one pixel is 15 twips whatever the
// screen's real density.
//
// One rule turns twips into pixels: the nearest whole pixel, a half pixel
// away from zero. Every place the window definition stores is a whole
// number of pixels (its tables check that), so the rule only ever rounds a
// computed place: the centring divides by two in twips, and the half twip
// it may give is carried into this rounding unchanged.
#include <cmath>

namespace aerimon::window {

inline constexpr int kTwipsPerPixel = 15;  // at 96 dots per inch

// Whether a length in twips is a whole number of pixels.
constexpr bool WholePixels(int twips) { return twips % kTwipsPerPixel == 0; }

// The nearest whole pixel to a place in twips; a half pixel goes away from zero.
inline int TwipsToPixels(double twips) {
  return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

// A pixel count in twips, as a single-precision store (exact: pixel counts
// of real screens times 15 are far below 2^24).
constexpr float PixelsToTwips(int pixels) {
  return static_cast<float>(pixels) * static_cast<float>(kTwipsPerPixel);
}

}  // namespace aerimon::window
