// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/window_reading.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>

namespace aerimon::ui::test {

// Reads widgets back as plain values that a test can compare: UTF-8 text, a bar position narrowed
// to 16 bits, and a colour state.
std::string Text(const QLabel* label) { return label->text().toStdString(); }
std::string Text(const QLineEdit* box) { return box->text().toStdString(); }
std::int16_t Position(const QScrollBar* bar) { return static_cast<std::int16_t>(bar->value()); }

std::optional<display::ColourState> ShownState(const QLabel* label) {
  // Without autofill the label does not paint its palette's background, so those colours prove
  // nothing.
  if (!label->autoFillBackground()) return std::nullopt;
  const QColor background = label->palette().color(QPalette::Window);
  const QColor text = label->palette().color(QPalette::WindowText);
  // Both colours must match exactly; a known background with another text colour ends at nullopt.
  if (background == QColor(255, 255, 224) && text == QColor(0, 0, 0))
    return display::ColourState::Neutral;
  if (background == QColor(128, 255, 128) && text == QColor(0, 0, 0))
    return display::ColourState::Valid;
  if (background == QColor(0, 0, 255) && text == QColor(255, 255, 255))
    return display::ColourState::Error;
  return std::nullopt;
}

}  // namespace aerimon::ui::test
