// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/control_look.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>

namespace aerimon::ui {

ColourPair ColoursOf(window::Colours colours) {
  switch (colours) {
    case window::Colours::Valid:
      return {QColor(128, 255, 128), QColor(0, 0, 0)};
    case window::Colours::Error:
      return {QColor(0, 0, 255), QColor(255, 255, 255)};
    case window::Colours::AsCreated:
      return {QColor(255, 255, 224), QApplication::palette().color(QPalette::WindowText)};
    case window::Colours::Neutral:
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

void ApplyColours(QLabel* label, window::Colours colours) {
  const ColourPair pair = ColoursOf(colours);
  SetBackgroundAndText(label, pair.background, pair.text);
}

void ShowCaption(QLabel* label, const QString& caption) {
  // Most writes repeat what the label shows: the label and its accessible
  // name (whose change notifies assistive technology) are only written when
  // they change.
  if (caption != label->text()) label->setText(caption);
  const QString name = label->accessibleDescription() + QLatin1Char(' ') + caption.trimmed();
  if (name != label->accessibleName()) label->setAccessibleName(name);
}

}  // namespace aerimon::ui
