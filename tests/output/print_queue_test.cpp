// SPDX-License-Identifier: GPL-3.0-or-later
// The print thread: jobs run one at a time in the order of the Print
// commands; a job given up while it waits in a call that cannot be bounded
// hands nothing to the print service; shutting down ends promptly, even
// with a job stuck in such a call.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "output/print/print_queue.h"

namespace aerimon::output {
namespace {

using namespace std::chrono_literals;

// Waits until `done` holds, for at most `limit`.
template <class Condition>
bool WaitFor(Condition done, std::chrono::milliseconds limit = 10s) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// A gate a job waits at, as at a scheduler that does not answer, until the
// test opens it (or, for a bounded wait, until the job is cancelled).
class Gate {
 public:
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  void waitOpen() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return open_; });
  }
  // Returns false when cancelled before the gate opened.
  bool waitOpenOrCancelled(const std::atomic<bool>& cancelled) {
    std::unique_lock lock(mutex_);
    while (!open_) {
      if (cancelled.load()) return false;
      changed_.wait_for(lock, 5ms);
    }
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

TEST(PrintQueue, RunsJobsOneAtATimeInOrder) {
  PrintQueue queue;
  std::mutex mutex;
  std::vector<int> order;
  std::atomic<int> running{0};
  std::atomic<int> mostAtOnce{0};
  std::vector<std::shared_ptr<PrintJobControl>> jobs;
  for (int i = 0; i < 20; ++i) {
    jobs.push_back(queue.submit([&, i](PrintJobControl&) {
      const int now = ++running;
      mostAtOnce = std::max(mostAtOnce.load(), now);
      std::this_thread::sleep_for(1ms);
      {
        std::lock_guard lock(mutex);
        order.push_back(i);
      }
      --running;
      return PrintOutcome{i % 2 == 0, i % 2 == 0 ? QString() : QStringLiteral("odd")};
    }));
  }
  ASSERT_TRUE(WaitFor([&] { return jobs.back()->outcome().has_value(); }));
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(jobs[i]->outcome());
    EXPECT_EQ(jobs[i]->outcome()->printed, i % 2 == 0);
  }
  std::lock_guard lock(mutex);
  ASSERT_EQ(order.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
  EXPECT_EQ(mostAtOnce.load(), 1);
}

// Where the job is when the window gives it up, and what must follow.
enum class Where { Queued, Unbounded, Bounded };

TEST(PrintQueue, AJobGivenUpInAnUnboundedCallHandsNothingOn) {
  struct Case {
    const char* name;
    Where where;
    bool givenUp;  // giveUpIfUnbounded takes it
    bool spools;   // the job still reaches its spooling step
  };
  const Case cases[] = {
      {"waiting behind another job", Where::Queued, true, false},
      {"in the toolkit's print support", Where::Unbounded, true, false},
      {"in a bounded call to the scheduler", Where::Bounded, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintQueue queue;
    Gate gate;
    std::atomic<bool> waiting{false};
    std::atomic<bool> spooled{false};
    std::shared_ptr<PrintJobControl> blocker;
    if (c.where == Where::Queued) {
      blocker = queue.submit([&](PrintJobControl&) {
        waiting = true;
        gate.waitOpen();
        return PrintOutcome{true, {}};
      });
    }
    auto job = queue.submit([&](PrintJobControl& control) {
      if (c.where == Where::Bounded) {
        waiting = true;
        gate.waitOpen();  // bounded: it ends within its limit
      } else {
        if (!control.enterUnbounded()) return PrintOutcome{};
        waiting = true;
        gate.waitOpen();
        if (!control.leaveUnbounded()) return PrintOutcome{};
      }
      spooled = true;
      return PrintOutcome{true, {}};
    });
    ASSERT_TRUE(WaitFor([&] { return waiting.load(); }));
    EXPECT_EQ(job->giveUpIfUnbounded(), c.givenUp);
    EXPECT_EQ(job->cancelled().load(), c.givenUp);
    gate.open();
    if (!c.givenUp) {
      ASSERT_TRUE(WaitFor([&] { return job->outcome().has_value(); }));
      EXPECT_TRUE(job->outcome()->printed);
    }
    ASSERT_TRUE(queue.shutdown(10s));  // the thread has ended: nothing more will run
    EXPECT_EQ(spooled.load(), c.spools);
    // A job given up has no outcome to show: the window already told the user.
    EXPECT_EQ(job->outcome().has_value(), !c.givenUp);
  }
}

TEST(PrintQueue, ShutsDownPromptlyWhateverTheJobIsWaitingFor) {
  struct Case {
    const char* name;
    bool bounded;  // the job's wait ends when it is cancelled
  };
  const Case cases[] = {{"a bounded wait", true}, {"a call that cannot be cancelled", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto gate = std::make_shared<Gate>();
    std::atomic<bool> waiting{false};
    auto spooled = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<PrintJobControl> job, behind;
    {
      PrintQueue queue;
      job = queue.submit([&waiting, gate, spooled, bounded = c.bounded](PrintJobControl& control) {
        if (bounded) {
          waiting = true;
          if (!gate->waitOpenOrCancelled(control.cancelled())) return PrintOutcome{};
        } else {
          if (!control.enterUnbounded()) return PrintOutcome{};
          waiting = true;
          gate->waitOpen();
          if (!control.leaveUnbounded()) return PrintOutcome{};
        }
        *spooled = true;
        return PrintOutcome{true, {}};
      });
      behind = queue.submit([spooled](PrintJobControl&) {
        *spooled = true;
        return PrintOutcome{true, {}};
      });
      ASSERT_TRUE(WaitFor([&] { return waiting.load(); }));
      const auto started = std::chrono::steady_clock::now();
      EXPECT_EQ(queue.shutdown(300ms), c.bounded);  // the thread ended
      EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
      EXPECT_TRUE(job->cancelled().load());
      // Submitted after the shutdown: given up at once, never run.
      auto late = queue.submit([spooled](PrintJobControl&) {
        *spooled = true;
        return PrintOutcome{true, {}};
      });
      EXPECT_TRUE(late->cancelled().load());
    }  // the queue goes; a thread left behind keeps what it uses
    gate->open();
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(spooled->load());
    EXPECT_FALSE(job->outcome().has_value());
    EXPECT_FALSE(behind->outcome().has_value());
  }
}

}  // namespace
}  // namespace aerimon::output
