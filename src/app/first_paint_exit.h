// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up timing hook: with AERIMON_EXIT_AFTER_FIRST_PAINT=1 in the
// environment the program ends as soon as its main window has painted its
// first frame, so that a benchmark can time "process start to first frame"
// from outside as the whole run of the process. Without the variable this
// does nothing at all. Header-only, so that the calculator and the bare
// reference program of the start-up benchmark use the very same hook.
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace aerimon::app {

namespace detail {

// Watches every widget's paint events (an application-wide filter), because
// the frame is painted child by child and the top-level widget itself may be
// fully covered by its children. The first paint of any widget in the
// watched window marks the frame; the exit is queued behind it, so the rest
// of that frame (all the widgets painted in the same pass, and its flush to
// the screen) completes before the event loop is left.
class FirstPaintExit final : public QObject {
 public:
  explicit FirstPaintExit(QWidget& window) : QObject(&window), window_(&window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!done_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_) {
      done_ = true;
      qApp->removeEventFilter(this);
      QTimer::singleShot(0, qApp, [] {
        // The benchmark checks for this line: a run that ended any other
        // way (a hand-over to a running instance, say) painted nothing.
        std::fputs("first frame painted\n", stderr);
        QCoreApplication::exit(0);
      });
    }
    return false;  // the paint itself goes on unchanged
  }

 private:
  QWidget* window_;
  bool done_ = false;
};

}  // namespace detail

// True when the environment asks for the exit after the first frame.
inline bool FirstPaintExitRequested() {
  const char* value = std::getenv("AERIMON_EXIT_AFTER_FIRST_PAINT");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

// Call once, after the QApplication exists and before the window is shown.
inline void InstallFirstPaintExit(QWidget& window) {
  if (!FirstPaintExitRequested()) return;
  qApp->installEventFilter(new detail::FirstPaintExit(window));
}

}  // namespace aerimon::app
