// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/text_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <limits>

#include "window/window_model.h"

namespace aerimon::ui {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {}

int KeyAsciiOf(const QKeyEvent& event) {
  if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) return window::kEnterKey;
  const QString text = event.text();
  if (text.size() != 1) return -1;
  const char16_t code = text.front().unicode();
  if (code > std::numeric_limits<std::int16_t>::max()) return -1;
  return code;
}

void TextBox::keyPressEvent(QKeyEvent* event) {
  const int code = KeyAsciiOf(*event);
  if (code >= 0 && keyPress_) {
    std::int16_t keyAscii = static_cast<std::int16_t>(code);
    keyPress_(keyAscii);
    if (keyAscii == 0) {
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void TextBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  focusedByThisClick_ = event->reason() == Qt::MouseFocusReason;
  // Focus that only comes back to the box, after a menu closed or when the
  // window is activated again, is not a move into it: the user's selection
  // and cursor stay where they were.
  const bool returning = event->reason() == Qt::PopupFocusReason ||
                         event->reason() == Qt::ActiveWindowFocusReason;
  if (gotFocus_ && !returning) gotFocus_();
}

void TextBox::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  if (focusedByThisClick_ && event->button() == Qt::LeftButton) {
    focusedByThisClick_ = false;
    keepSelectionUntilRelease_ = true;
    selectAll();
  }
}

void TextBox::mouseMoveEvent(QMouseEvent* event) {
  if (keepSelectionUntilRelease_) {
    event->accept();
    return;
  }
  QLineEdit::mouseMoveEvent(event);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  keepSelectionUntilRelease_ = false;
}

}  // namespace aerimon::ui
