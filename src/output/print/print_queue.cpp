// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/print/print_queue.h"

#include <QCoreApplication>
#include <thread>

namespace aerimon::output {

// Runs submitted jobs one after another on a detached thread and settles, for each job, the race
// between finishing and being given up. Each control block is a small state machine under its own
// mutex: the worker moves it through start, the unbounded and bounded phases and finish, while the
// window's side polls outcome() or gives up. GivenUp is final, so whichever side takes the mutex
// first decides.
bool PrintJobControl::start() {
  std::lock_guard lock(mutex_);
  if (phase_ == Phase::GivenUp) return false;
  phase_ = Phase::Bounded;
  return true;
}

bool PrintJobControl::enterUnbounded() {
  std::lock_guard lock(mutex_);
  if (phase_ == Phase::GivenUp) return false;
  phase_ = Phase::Unbounded;
  return true;
}

bool PrintJobControl::leaveUnbounded() {
  std::lock_guard lock(mutex_);
  if (phase_ == Phase::GivenUp) return false;
  phase_ = Phase::Bounded;
  return true;
}

void PrintJobControl::finish(PrintOutcome outcome) {
  std::lock_guard lock(mutex_);
  // A result arriving after the job was given up is dropped, so outcome() stays empty for it.
  if (phase_ == Phase::GivenUp) return;
  outcome_ = std::move(outcome);
  phase_ = Phase::Finished;
}

std::optional<PrintOutcome> PrintJobControl::outcome() const {
  std::lock_guard lock(mutex_);
  if (phase_ != Phase::Finished) return std::nullopt;
  return outcome_;
}

bool PrintJobControl::giveUpIfUnbounded() {
  std::lock_guard lock(mutex_);
  // A job in the Bounded phase is refused here because it may already be handing its document
  // over; giving it up could report a failure for a page that prints.
  if (phase_ != Phase::Queued && phase_ != Phase::Unbounded) return false;
  phase_ = Phase::GivenUp;
  cancelled_.store(true, std::memory_order_release);
  return true;
}

void PrintJobControl::giveUp() {
  std::lock_guard lock(mutex_);
  cancelled_.store(true, std::memory_order_release);
  if (phase_ != Phase::Finished) phase_ = Phase::GivenUp;
}

PrintQueue::PrintQueue() : state_(std::make_shared<State>()) {}

PrintQueue::~PrintQueue() { shutdown(std::chrono::milliseconds(500)); }

std::shared_ptr<PrintJobControl> PrintQueue::submit(PrintWork work) {
  auto control = std::make_shared<PrintJobControl>();
  std::lock_guard lock(state_->mutex);
  if (state_->shutDown) {
    control->giveUp();
    return control;
  }
  state_->jobs.emplace_back(control, std::move(work));
  // Tested under the same mutex as the worker's empty check, so a new job is either seen by the
  // running thread or starts another.
  if (!state_->threadRunning) {
    state_->threadRunning = true;
    std::thread(&PrintQueue::Work, state_).detach();
  }
  return control;
}

void PrintQueue::Work(const std::shared_ptr<State>& state) {
  for (;;) {
    std::shared_ptr<PrintJobControl> control;
    PrintWork work;
    {
      std::lock_guard lock(state->mutex);
      if (state->jobs.empty()) {
        // Clearing `running` and `threadRunning` in the same locked step as the empty check leaves
        // no gap in which a job could be queued without a thread.
        state->running.reset();
        state->threadRunning = false;
        state->idle.notify_all();
        return;
      }
      control = std::move(state->jobs.front().first);
      work = std::move(state->jobs.front().second);
      state->jobs.pop_front();
      state->running = control;
    }
    // Runs with the queue's mutex released, so submit() and shutdown() are not held up by a slow
    // job. A job given up since it was taken off the queue is skipped.
    if (control->start()) {
      PrintOutcome outcome = work(*control);
      control->finish(std::move(outcome));
    }
  }
}

bool PrintQueue::shutdown(std::chrono::milliseconds wait) {
  std::unique_lock lock(state_->mutex);
  // Waited for once already: a thread still running is stuck, and is left.
  if (state_->shutDown) wait = std::chrono::milliseconds(0);
  state_->shutDown = true;
  for (auto& job : state_->jobs) job.first->giveUp();
  state_->jobs.clear();
  if (state_->running) state_->running->giveUp();
  // The wait releases the mutex, which the worker needs to reach its exit branch.
  return state_->idle.wait_for(lock, wait, [this] { return !state_->threadRunning; });
}

PrintQueue& PrintQueue::ForPrinting() {
  // Made on the first Print, in the window's thread, and never destroyed (a
  // thread left behind may still be inside it). It is shut down as soon as
  // the event loop ends, before the program takes anything down, or, where
  // no event loop ran, when the application object goes.
  static PrintQueue* queue = [] {
    auto* made = new PrintQueue;
    const auto shutDown = [] { PrintQueue::ForPrinting().shutdown(std::chrono::milliseconds(500)); };
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, shutDown);
    qAddPostRoutine(shutDown);
    return made;
  }();
  return *queue;
}

}  // namespace aerimon::output
