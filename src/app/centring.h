// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a window's outer frame goes: centred on the screen at start-up, and
// the About dialog centred over the main window. All in twips, each result a
// single-precision store; nothing is clamped to the screen, so a window
// larger than the screen gets a negative top or left.

namespace aerimon::app {

struct TwipsPlace {
  float top;   // twips
  float left;  // twips
};

// The top, then the left, that centre an outer rectangle on the screen.
TwipsPlace CentreOnScreen(float screenWidth, float screenHeight,  // twips
                          float outerWidth, float outerHeight);   // twips

// The top and left that centre an outer rectangle over another window's
// outer rectangle, wherever that window stands.
TwipsPlace CentreOverWindow(float ownerLeft, float ownerTop,            // twips
                            float ownerOuterWidth, float ownerOuterHeight,  // twips
                            float outerWidth, float outerHeight);       // twips

}  // namespace aerimon::app
