// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the Qt window's widgets back in the engine's terms.
#include <cstdint>
#include <optional>
#include <string>

#include "display/label_text.h"

class QLabel;
class QLineEdit;
class QScrollBar;

namespace aerimon::ui::test {

std::string Text(const QLabel* label);
std::string Text(const QLineEdit* box);
std::int16_t Position(const QScrollBar* bar);

// The colour state a label shows, read back from its palette; nullopt when
// its colours are none of the three states.
std::optional<display::ColourState> ShownState(const QLabel* label);

}  // namespace aerimon::ui::test
