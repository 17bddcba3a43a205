// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/twips.h"

#include <cmath>

namespace aerimon::app {

// Converts whole pixels to twips and back: 100 pixels give 1500 twips, and 1507.5 twips round to
// 101 pixels.
float PixelsToTwips(int pixels) {
  return static_cast<float>(pixels) * static_cast<float>(kTwipsPerPixel);
}

int TwipsToPixels(float twips) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

}  // namespace aerimon::app
