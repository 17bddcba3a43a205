// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window as it is created, as data and without a toolkit: every
// group frame and control with its name, caption, position and size in
// twips, its tab index and its style. Any view builds its widgets from
// these tables.
#include <span>

namespace aerimon::window {

inline constexpr const char* kWindowTitle = "Aerimon - 免费软件";

// The client area below the menu bar.
inline constexpr int kClientWidth = 6150;   // twips
inline constexpr int kClientHeight = 5310;  // twips

struct FrameLayout {
  const char* name;
  const char* caption;           // UTF-8
  int left, top, width, height;  // twips, in the client area
  int tabIndex;
};

enum class ControlKind { ScrollBar, TextBox, Label, Button };

// How a label or text box is coloured and aligned.
enum class Style {
  None,            // scroll bars and the button: platform defaults
  CaptionLabel,    // blue on light grey, left-aligned, fixed caption
  CaptionCentred,  // as CaptionLabel, centred
  CaptionPlain,    // blue on the platform's label background
  ResultLabel,     // colour states, single-line border, left-aligned
  TextBox,         // blue on white, single line
};

struct ControlLayout {
  const char* name;
  ControlKind kind;
  const char* frame;             // nullptr: a child of the client area
  const char* caption;           // UTF-8: caption; a text box's text is the model's
  int left, top, width, height;  // twips, relative to the frame
  int tabIndex;
  Style style;
  const char* accessibleName;    // UTF-8: the unit of the value shown, for assistive tools
};

std::span<const FrameLayout> FrameLayouts();
std::span<const ControlLayout> ControlLayouts();

}  // namespace aerimon::window
