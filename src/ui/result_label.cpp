// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/result_label.h"

#include <QLabel>

#include "ui/colour_states.h"

namespace aerimon::ui {

std::string Utf8Of(const QString& text) { return text.toUtf8().toStdString(); }

void ShowCaption(QLabel* label, std::string_view caption) {
  const QString text = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
  label->setText(text);
  label->setAccessibleName(label->accessibleDescription() + QLatin1Char(' ') + text.trimmed());
}

void ShowLabelText(QLabel* label, const psychro::LabelText& text) {
  ApplyColourState(label, text.state);
  ShowCaption(label, text.caption);
}

}  // namespace aerimon::ui
