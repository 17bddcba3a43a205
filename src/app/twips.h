// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window places and sizes are reckoned in twips, 1440 to the inch. Qt's
// logical pixels are 1/96 inch, so one pixel is 15 twips whatever the
// screen's real density.

#include "window/twips.h"

namespace aerimon::app {

using window::kTwipsPerPixel;

// A pixel count in twips, as a single-precision store (exact: pixel counts
// of real screens times 15 are far below 2^24).
float PixelsToTwips(int pixels);

// The nearest whole pixel to a place in twips; a half pixel goes away from
// zero. A half twip from a centring division is carried into this rounding
// unchanged.
int TwipsToPixels(float twips);

}  // namespace aerimon::app
