// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Print jobs run one at a time on a thread of their own, so that the window
// never waits for the print service. A job shares only its control block
// with the window's thread: no widget and no other Qt object of the
// window's thread is touched by the job, and the window's thread learns the
// outcome by asking the control block.
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace aerimon::output {

struct PrintOutcome {
  bool printed = false;
  QString why;  // why nothing was printed; empty when printed
};

// What the window's thread and the job share.
class PrintJobControl {
 public:
  // The job's side. Each returns false once the job has been given up: the
  // job must then stop at once and hand nothing more to the print service.
  //   enterUnbounded: the job is about to call something whose waits it
  //     cannot bound (the toolkit's print support); while it is in there
  //     the window may give the job up.
  //   leaveUnbounded: back in calls whose waits are bounded and cancellable.
  bool enterUnbounded();
  bool leaveUnbounded();
  void finish(PrintOutcome outcome);
  // Set when the job has been given up; bounded waits watch it.
  const std::atomic<bool>& cancelled() const { return cancelled_; }

  // The window's side.
  std::optional<PrintOutcome> outcome() const;  // once the job has finished
  // Gives the job up if it has not started or is in an unbounded call, so
  // that it can no longer print. A job in bounded calls is left to finish
  // (it does so within its limit) and false is returned, as for a finished one.
  bool giveUpIfUnbounded();
  // Gives the job up whatever it is doing (the program is ending): bounded
  // waits end at their next tick.
  void giveUp();

 private:
  friend class PrintQueue;
  enum class Phase { Queued, Bounded, Unbounded, Finished, GivenUp };
  bool start();  // the worker takes the job; false if given up before

  mutable std::mutex mutex_;
  Phase phase_ = Phase::Queued;
  PrintOutcome outcome_;
  std::atomic<bool> cancelled_{false};
};

using PrintWork = std::function<PrintOutcome(PrintJobControl&)>;

// Runs jobs in the order they were submitted, on one thread at a time. The
// thread is started when a job arrives and none runs, and ends when no job
// is left, so no thread is left waiting between Print commands.
class PrintQueue {
 public:
  PrintQueue();
  ~PrintQueue();  // gives up every job and waits at most a moment (shutdown)
  PrintQueue(const PrintQueue&) = delete;
  PrintQueue& operator=(const PrintQueue&) = delete;

  std::shared_ptr<PrintJobControl> submit(PrintWork work);

  // Gives up every job and waits up to `wait` for the thread to end. A job
  // stuck in an unbounded call is left behind on its thread, which then
  // touches nothing but what it owns. Returns whether the thread ended.
  bool shutdown(std::chrono::milliseconds wait);

  // The queue the program's Print command uses; shut down when the
  // application object goes.
  static PrintQueue& ForPrinting();

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<std::pair<std::shared_ptr<PrintJobControl>, PrintWork>> jobs;
    std::shared_ptr<PrintJobControl> running;
    bool threadRunning = false;
    bool shutDown = false;
  };
  static void Work(const std::shared_ptr<State>& state);

  // Shared with the thread, so that a thread left behind at shutdown never
  // outlives what it uses.
  std::shared_ptr<State> state_;
};

}  // namespace aerimon::output
