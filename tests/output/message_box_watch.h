// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Catches the message box a command shows, notes what it says and closes it,
// as a user would, so that the command can return and the test go on.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <optional>

namespace aerimon::test {

struct ShownMessage {
  QString title;
  QString text;
};

class MessageBoxWatch {
 public:
  MessageBoxWatch() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      shown_ = ShownMessage{box->windowTitle(), box->text()};
      box->done(QMessageBox::Ok);
    });
    timer_.start(10);
  }
  // What the last message box said, if one was shown.
  const std::optional<ShownMessage>& shown() const { return shown_; }

 private:
  QTimer timer_;
  std::optional<ShownMessage> shown_;
};

}  // namespace aerimon::test
