// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace aerimon::output {

// Puts a block on the system clipboard as plain text in one set-text
// operation. If the clipboard does not take it, tells the user in a message
// box over `parent` and returns false.
bool CopyToClipboard(const std::string& block, QWidget* parent);

// The set-text step on its own: puts `text` on the clipboard and returns an
// empty string when it took, otherwise the reason it did not.
using ClipboardWriter = std::function<QString(const QString& text)>;

// The system clipboard's writer: one set-text in plain text, then a read-back
// to see that the clipboard holds exactly that text.
QString WriteSystemClipboard(const QString& text);

// CopyToClipboard with the set-text step given, so that a clipboard that
// refuses can be tried.
bool CopyToClipboard(const std::string& block, QWidget* parent,
                     const ClipboardWriter& write);

}  // namespace aerimon::output
