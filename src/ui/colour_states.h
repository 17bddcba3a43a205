// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixed colours of the main window and the three colour states of its
// result labels. Labels paint their background from QPalette::Window
// (autoFillBackground) and their text from QPalette::WindowText; text boxes
// use QPalette::Base and QPalette::Text.
#include <QColor>

#include "psychro/label_text.h"

class QLabel;
class QWidget;

namespace aerimon::ui {

// The window background stands for the classic system colour of inactive
// title-bar text, light grey, the same grey as the caption labels.
inline const QColor kWindowBackground{192, 192, 192};
inline const QColor kCaptionText{0, 0, 255};
inline const QColor kCaptionBackground{192, 192, 192};
inline const QColor kTextBoxText{0, 0, 255};
inline const QColor kTextBoxBackground{255, 255, 255};

struct ColourPair {
  QColor background;
  QColor text;
};

ColourPair ColoursOf(psychro::ColourState state);

// Puts a result label into a colour state.
void ApplyColourState(QLabel* label, psychro::ColourState state);

// The neutral state as the window is created: the system window-text colour
// rather than black.
void ApplyCreationColours(QLabel* label);

void SetBackgroundAndText(QWidget* widget, const QColor& background, const QColor& text);

}  // namespace aerimon::ui
