// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window as data: every frame and control with its caption,
// position and size in twips, and its tab index. frmMain builds itself from
// these tables; the window tests check the built widgets against them.
#include <span>
#include <variant>

#include "ui/frm_main.h"

namespace aerimon::ui {

inline constexpr int kTwipsPerPixel = 15;  // at 96 dots per inch
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }

// The client area below the menu bar.
inline constexpr int kClientWidth = 6150;   // twips
inline constexpr int kClientHeight = 5310;  // twips

struct FrameDefinition {
  QGroupBox* frmMain::*member;
  const char* name;
  const char* caption;  // UTF-8
  int left, top, width, height;  // twips, in the client area
  int tabIndex;
};

// How a label or text box is coloured and aligned.
enum class Style {
  None,            // scroll bars and the button: platform defaults
  CaptionLabel,    // blue on light grey, left-aligned, fixed caption
  CaptionCentred,  // as CaptionLabel, centred
  CaptionPlain,    // blue on the platform's label background
  ResultLabel,     // colour states, single-line border, left-aligned
  TextBox,         // blue on white, single line
};

using ControlMember =
    std::variant<QScrollBar* frmMain::*, QLineEdit* frmMain::*, QLabel* frmMain::*,
                 QPushButton* frmMain::*>;

struct ControlDefinition {
  ControlMember member;
  const char* name;
  QGroupBox* frmMain::*frame;  // nullptr: a child of the client area
  const char* caption;         // UTF-8: caption or initial text
  int left, top, width, height;  // twips, relative to the frame
  int tabIndex;
  Style style;
  const char* unit;  // UTF-8 unit of the value shown, for assistive tools
};

struct ScrollRange {
  QScrollBar* frmMain::*member;
  int minimum, maximum, initial;  // tenths of the unit
};

// The stored step of each bar is 10 and the other step 1: the arrows move
// by a tenth and a click in the trough by a whole unit.
inline constexpr int kArrowStep = 1;
inline constexpr int kPageStep = 10;

std::span<const FrameDefinition> Frames();
std::span<const ControlDefinition> Controls();
std::span<const ScrollRange> ScrollRanges();

inline constexpr const char* kWindowTitle = "Aerimon - 免费软件";

}  // namespace aerimon::ui
