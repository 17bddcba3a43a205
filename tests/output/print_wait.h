// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a Print command, which returns at once, and keeps the event loop
// going until it has ended: its done callback has run and, when nothing was
// printed, its message box has been seen (and closed, as a user would).
// Notes the longest time the event loop did not get to run meanwhile, the
// call itself included: what a user would see as a frozen window.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "message_box_watch.h"

namespace aerimon::test {

struct PrintEnd {
  std::optional<bool> printed;          // what done said; none if it never came
  std::optional<ShownMessage> message;  // the message box, if one was shown
  qint64 longestStallMs = 0;
  qint64 tookMs = 0;  // until done
};

inline PrintEnd AwaitPrint(const std::function<void(std::function<void(bool)> done)>& print,
                           std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
  PrintEnd end;
  MessageBoxWatch watch;
  QEventLoop loop;
  QElapsedTimer sinceTick;
  QTimer tick;
  // What done reports is kept apart, so that a done that comes after the
  // wait has given up writes to nothing that is gone.
  auto reported = std::make_shared<std::optional<std::pair<bool, qint64>>>();
  auto clock = std::make_shared<QElapsedTimer>();
  const auto take = [&] {
    if (*reported) {
      end.printed = (*reported)->first;
      end.tookMs = (*reported)->second;
    }
    end.message = watch.shown();
  };
  QObject::connect(&tick, &QTimer::timeout, [&] {
    end.longestStallMs = std::max(end.longestStallMs, sinceTick.restart());
    take();
    if (end.printed && (*end.printed || end.message)) loop.quit();
  });
  QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
  clock->start();
  sinceTick.start();
  print([reported, clock](bool printed) { *reported = std::pair(printed, clock->elapsed()); });
  end.longestStallMs = sinceTick.restart();
  tick.start(5);
  loop.exec();
  take();
  return end;
}

}  // namespace aerimon::test
