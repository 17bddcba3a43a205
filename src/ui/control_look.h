// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the main window's controls look: its fixed colours, the three colour
// states of its result labels, and a caption written into a result label.
// Labels paint their background from QPalette::Window (autoFillBackground)
// and their text from QPalette::WindowText; text boxes use QPalette::Base
// and QPalette::Text.
#include <QColor>
#include <QString>

#include "window/engine.h"

class QLabel;
class QObject;
class QStyle;
class QWidget;

namespace aerimon::ui {

// The window background stands for the classic system colour of inactive
// title-bar text, light grey: the same grey as the caption labels.
inline const QColor kLightGrey{192, 192, 192};
inline const QColor kWindowBackground = kLightGrey;
inline const QColor kCaptionBackground = kLightGrey;
inline const QColor kCaptionText{0, 0, 255};
inline const QColor kTextBoxText{0, 0, 255};
inline const QColor kTextBoxBackground{255, 255, 255};

struct ColourPair {
  QColor background;
  QColor text;
};

// A colour state's colours; AsCreated has the system window-text colour.
ColourPair ColoursOf(window::Colours colours);

// Puts a result label into a colour state.
void ApplyColours(QLabel* label, window::Colours colours);

void SetBackgroundAndText(QWidget* widget, const QColor& background, const QColor& text);

// A style for the group frames: the application style, with a frame's
// outline but without the shade that some styles (Fusion: 1 % black) lay
// over its interior, so that the window, its frames and their caption
// labels are one surface of light grey. Owned by `owner`, which must
// outlive the frames that use it.
QStyle* MakeOutlineOnlyFrameStyle(QObject* owner);

// Writes a result label's caption (UTF-8) and its accessible name: quantity,
// unit and the value shown, so that assistive tools announce each new value.
void ShowCaption(QLabel* label, const QString& caption);

}  // namespace aerimon::ui
