// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/end_program.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace aerimon::ui {

void EndProgram() {
  if (QThread::currentThread()->loopLevel() > 0) {
    QCoreApplication::exit(0);
    return;
  }
  // Without a running loop exit() has no effect, so the call is queued as an event that the loop
  // delivers once started.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace aerimon::ui
