// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

class QWidget;

namespace aerimon::output {

// Puts a block on the system clipboard as plain text in one set-text
// operation. If the clipboard does not take it, tells the user in a message
// box over `parent` and returns false.
bool CopyToClipboard(const std::string& block, QWidget* parent);

}  // namespace aerimon::output
