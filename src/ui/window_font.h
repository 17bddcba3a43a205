// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QFont>

namespace aerimon::ui {

inline constexpr const char* kWindowFontFamily = "MS Sans Serif";
// Stands in where the window font is not installed: it has the simplified
// Chinese glyphs of the captions as well as the Latin ones.
inline constexpr const char* kSubstituteFamily = "WenQuanYi Micro Hei";

// "MS Sans Serif", 9 point, bold; where that family is not installed, the
// substitute in its place, so that every Chinese caption is drawn instead
// of empty boxes.
QFont WindowFont();

}  // namespace aerimon::ui
