// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/clipboard_copy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>

namespace aerimon::output {

QString WriteSystemClipboard(const QString& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr)
    return QStringLiteral("This desktop offers no clipboard.");
  clipboard->setText(text, QClipboard::Clipboard);
  // Another program may hold the clipboard or take it over at once; then
  // what the clipboard gives back is not what was set.
  if (clipboard->text(QClipboard::Clipboard) != text) {
    return QStringLiteral(
        "The clipboard did not take the text; another program may be "
        "holding it. Try again in a moment.");
  }
  return {};
}

bool CopyToClipboard(const std::string& block, QWidget* parent) {
  return CopyToClipboard(block, parent, WriteSystemClipboard);
}

bool CopyToClipboard(const std::string& block, QWidget* parent,
                     const ClipboardWriter& write) {
  const QString why = write(QString::fromUtf8(block));
  if (why.isEmpty()) return true;
  QMessageBox::warning(parent, QStringLiteral("Aerimon: nothing was copied"),
                       QStringLiteral("The results were not copied.\n\n%1").arg(why));
  return false;
}

}  // namespace aerimon::output
