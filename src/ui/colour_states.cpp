// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/colour_states.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>

namespace aerimon::ui {

ColourPair ColoursOf(psychro::ColourState state) {
  switch (state) {
    case psychro::ColourState::Valid:
      return {QColor(128, 255, 128), QColor(0, 0, 0)};
    case psychro::ColourState::Error:
      return {QColor(0, 0, 255), QColor(255, 255, 255)};
    case psychro::ColourState::Neutral:
      break;
  }
  return {QColor(255, 255, 224), QColor(0, 0, 0)};
}

void SetBackgroundAndText(QWidget* widget, const QColor& background, const QColor& text) {
  // Most runs leave a label in the state it was in; a new palette would
  // make Qt propagate it and repaint the label for nothing.
  QPalette palette = widget->palette();
  if (widget->testAttribute(Qt::WA_SetPalette) && palette.color(QPalette::Window) == background &&
      palette.color(QPalette::WindowText) == text) {
    return;
  }
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, text);
  widget->setPalette(palette);
}

void ApplyColourState(QLabel* label, psychro::ColourState state) {
  const ColourPair colours = ColoursOf(state);
  SetBackgroundAndText(label, colours.background, colours.text);
}

void ApplyCreationColours(QLabel* label) {
  SetBackgroundAndText(label, ColoursOf(psychro::ColourState::Neutral).background,
                       QApplication::palette().color(QPalette::WindowText));
}

}  // namespace aerimon::ui
