// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a result into a result label: its caption, its colour state where
// it has one, and its accessible name (quantity, unit and the value shown),
// so that assistive tools announce each new value.
#include <QString>
#include <string_view>

#include "psychro/label_text.h"

class QLabel;

namespace aerimon::ui {

void ShowCaption(QLabel* label, std::string_view caption /* UTF-8 */);
void ShowLabelText(QLabel* label, const psychro::LabelText& text);

// The UTF-8 bytes of a control's text, as the engine reads them.
std::string Utf8Of(const QString& text);

}  // namespace aerimon::ui
