// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/centring.h"

#include "common/single_store.h"

namespace aerimon::app {
namespace {

// One single-precision store of a difference halved. The operands are
// window and screen sizes, so the store is always in range; the fallback
// only keeps the conversion defined.
float HalfDifference(float whole, float part) {
  return StoreSingle((static_cast<double>(whole) - part) / 2.0).value_or(0.0f);
}

}  // namespace

TwipsPlace CentreOnScreen(float screenWidth, float screenHeight, float outerWidth,
                          float outerHeight) {
  TwipsPlace place{};
  place.top = HalfDifference(screenHeight, outerHeight);  // the top is set first
  place.left = HalfDifference(screenWidth, outerWidth);
  return place;
}

TwipsPlace CentreOverWindow(float ownerLeft, float ownerTop, float ownerOuterWidth,
                            float ownerOuterHeight, float outerWidth, float outerHeight) {
  TwipsPlace place{};
  place.left = StoreSingle((static_cast<double>(ownerOuterWidth) - outerWidth) / 2.0 + ownerLeft)
                   .value_or(0.0f);
  place.top = StoreSingle((static_cast<double>(ownerOuterHeight) - outerHeight) / 2.0 + ownerTop)
                  .value_or(0.0f);
  return place;
}

}  // namespace aerimon::app
