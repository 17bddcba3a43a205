// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/result_label.h"

#include <QLabel>

#include "ui/colour_states.h"

namespace aerimon::ui {

std::string Utf8Of(const QString& text) { return text.toUtf8().toStdString(); }

void ShowCaption(QLabel* label, std::string_view caption) {
  const QString text = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
  // Most writes repeat what the label shows: the label and its accessible
  // name (whose change notifies assistive technology) are only written when
  // they change.
  if (text != label->text()) label->setText(text);
  const QString name = label->accessibleDescription() + QLatin1Char(' ') + text.trimmed();
  if (name != label->accessibleName()) label->setAccessibleName(name);
}

void ShowLabelText(QLabel* label, const psychro::LabelText& text) {
  ApplyColourState(label, text.state);
  ShowCaption(label, text.caption);
}

}  // namespace aerimon::ui
