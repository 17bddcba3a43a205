// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/outer_frame.h"

#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace aerimon::app {
namespace {

// How long the second step waits for the window manager's frame: it comes
// with the first mapping, well within this on any desktop; without a window
// manager it never comes and the window keeps its first place.
constexpr int kFramePollMs = 20;
constexpr int kFramePolls = 50;

bool IsOnScreen(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  return handle != nullptr && window.isVisible() && handle->isExposed();
}

QSize OuterSize(const QWidget& window, QMargins frame) {
  return window.size().grownBy(frame);
}

// The second step: polls until the window is exposed with a frame, then
// places it once more if it does not stand where the rule puts it.
class FrameCorrection final : public QObject {
 public:
  FrameCorrection(QWidget& window, PlaceRule rule)
      : QObject(&window), window_(window), rule_(std::move(rule)) {
    timer_.setInterval(kFramePollMs);
    connect(&timer_, &QTimer::timeout, this, &FrameCorrection::Poll);
    timer_.start();
  }

 private:
  void Poll() {
    ++polls_;
    const bool lastPoll = polls_ >= kFramePolls;
    if (!IsOnScreen(window_)) {
      if (lastPoll) deleteLater();
      return;
    }
    const QMargins frame = KnownFrame(window_);
    if (frame.isNull() && !lastPoll) return;  // not framed yet
    timer_.stop();
    // The frame may differ from the estimate, and the platform may have put
    // the window elsewhere than asked on its first showing; either way the
    // outer frame goes where the rule says, once.
    const QPoint wanted = rule_(OuterSize(window_, frame));
    if (OuterRect(window_).topLeft() != wanted) window_.move(wanted);
    deleteLater();
  }

  QWidget& window_;
  PlaceRule rule_;
  QTimer timer_;
  int polls_ = 0;
};

}  // namespace

QMargins KnownFrame(const QWidget& window) {
  if (!IsOnScreen(window)) return {};
  return window.windowHandle()->frameMargins();
}

QRect OuterRect(const QWidget& window) {
  return window.geometry().marginsAdded(KnownFrame(window));
}

void PlaceByOuterFrame(QWidget& window, QMargins estimate, PlaceRule rule) {
  // A window not shown yet gets the size its first showing would give it.
  window.ensurePolished();
  if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();

  if (IsOnScreen(window)) {
    window.move(rule(OuterSize(window, KnownFrame(window))));
    return;
  }
  window.move(rule(OuterSize(window, estimate)));
  new FrameCorrection(window, std::move(rule));
}

}  // namespace aerimon::app
