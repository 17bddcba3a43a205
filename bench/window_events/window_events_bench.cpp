// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one user action on the real window, on the offscreen platform:
// a dry-bulb change (its displays and three calculations, and the wet bulb's
// whole chain when the dry bulb passes below it), one step of a thumb drag,
// and Enter in the pressure box. Each action is timed on its own; the window
// is repainted between actions, untimed, as the event loop would do after
// each user action. The actions sweep the whole input range, so the slowest
// states (the longest dew-point searches among them) are part of every run.
//
// Reported per benchmark: the mean (Google Benchmark's time column) and, as
// counters in microseconds, the median, the 99th percentile and the slowest
// single action (max_us), and the slowest state (slowest_state_us): every
// run goes through the same list of actions, each action keeps the fastest
// of its times so far, and the slowest of those is the cost of the slowest
// state without the pauses that the operating system adds to a timing now
// and then. Its figure at the last run (the "min" row) is the one to read.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

#include "support/frm_main_access.h"
#include "ui/frm_main.h"

namespace {

using aerimon::ui::frmMain;

aerimon::ui::Widgets* ui = nullptr;  // the window's widgets

// Brings the window to rest: pending repaints done, nothing queued.
void Settle() { QCoreApplication::processEvents(); }

struct Action {
  std::function<void()> setUp;  // untimed: puts the window into the state to start from
  std::function<void()> act;    // timed: the user's action
  bool startsSequence = false;  // the later actions rely on its set-up
};

// The timed part of every iteration, kept out of line so that a profiler
// can count exactly this (bench/window_events/run: callgrind's
// --toggle-collect on this function's name).
[[gnu::noinline]] void TimedUserAction(const Action& action) { action.act(); }

// With AERIMON_WINDOW_EVENTS_STRIDE=N only every Nth action of each list is
// run: a short pass over the whole range, for a run under a profiler.
std::size_t Stride() {
  const char* value = std::getenv("AERIMON_WINDOW_EVENTS_STRIDE");
  const long stride = value != nullptr ? std::atol(value) : 1;
  return stride > 1 ? static_cast<std::size_t>(stride) : 1;
}

std::vector<Action> EveryStrideth(std::vector<Action> actions) {
  const std::size_t stride = Stride();
  if (stride == 1) return actions;
  std::vector<Action> kept;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (i % stride == 0 || actions[i].startsSequence) kept.push_back(actions[i]);
  }
  return kept;
}

// Runs one action per iteration, cycling through the list, and reports the
// distribution of the single actions' times. fastest[i] keeps the fastest
// time of action i over the runs so far.
void RunActions(benchmark::State& state, const std::vector<Action>& actions,
                std::vector<double>& fastest) {
  fastest.resize(actions.size(), 1e300);
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  std::size_t next = 0;
  for (auto _ : state) {
    const std::size_t index = next;
    const Action& action = actions[index];
    next = (next + 1) % actions.size();
    action.setUp();
    Settle();
    const auto start = std::chrono::steady_clock::now();
    TimedUserAction(action);
    const auto stop = std::chrono::steady_clock::now();
    const std::chrono::duration<double> elapsed = stop - start;
    state.SetIterationTime(elapsed.count());
    micros.push_back(elapsed.count() * 1e6);
    fastest[index] = std::min(fastest[index], micros.back());
  }
  std::sort(micros.begin(), micros.end());
  auto at = [&](double fraction) {
    return micros[static_cast<std::size_t>(fraction * static_cast<double>(micros.size() - 1))];
  };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
  state.counters["slowest_state_us"] = *std::max_element(fastest.begin(), fastest.end());
}

// Dry-bulb changes over the grid of dry and wet bulbs in steps of 0.5 degC:
// from a dry bulb at the top of the range and a given wet bulb, the dry-bulb
// bar is set to each value at or above the wet bulb (its change notification
// runs its chain), and below it once per sweep, so that the wet bar follows.
std::vector<Action> DryBulbChanges() {
  std::vector<Action> actions;
  for (int wet = 0; wet < 600; wet += 5) {
    for (int dry = std::max(wet - 5, 0); dry < 600; dry += 5) {
      actions.push_back({[wet] {
                           ui->hsbDry->setValue(600);
                           ui->hsbWet->setValue(wet);
                         },
                         [dry] { ui->hsbDry->setValue(dry); }});
    }
  }
  return actions;
}

// Thumb drags of the dry bulb from the top of the range to 0, in steps of
// 0.1 degC, for wet bulbs every 5 degC; below the wet bulb each step also
// drags the wet bar, whose change handler runs its three calculations.
std::vector<Action> DragSteps() {
  std::vector<Action> actions;
  for (int wet = 0; wet <= 600; wet += 50) {
    for (int position = 599; position >= 0; --position) {
      std::function<void()> setUp = [] {};
      if (position == 599) {
        setUp = [wet] {
          ui->hsbDry->setSliderDown(false);  // ends the previous drag
          ui->hsbDry->setValue(600);
          ui->hsbWet->setValue(wet);
          ui->hsbDry->setSliderDown(true);
        };
      }
      // What QScrollBar does for each mouse move while the thumb is held.
      actions.push_back({setUp, [position] { ui->hsbDry->setSliderPosition(position); },
                         position == 599});
    }
  }
  return actions;
}

// Enter in the pressure box (its chain runs all four calculations) over a
// grid of temperatures and a set of pressure texts, including ones the
// engine must turn into markers rather than numbers.
std::vector<Action> PressureEnters() {
  static const char* const kPressures[] = {"101.325", "84.5", "110", "70", "101.325 kPa", "0"};
  std::vector<Action> actions;
  for (int wet = 0; wet <= 600; wet += 25) {
    for (int dry = wet; dry <= 600; dry += 25) {
      for (const char* pressure : kPressures) {
        actions.push_back({[wet, dry, pressure] {
                             ui->hsbDry->setValue(600);
                             ui->hsbWet->setValue(wet);
                             ui->hsbDry->setValue(dry);
                             ui->txtBar->setText(QString::fromLatin1(pressure));
                           },
                           [] { QTest::keyClick(ui->txtBar, Qt::Key_Return); }});
      }
    }
  }
  return actions;
}

void BM_DryBulbChange(benchmark::State& state) {
  static const std::vector<Action> actions = EveryStrideth(DryBulbChanges());
  static std::vector<double> fastest;
  RunActions(state, actions, fastest);
}

void BM_DragStep(benchmark::State& state) {
  static const std::vector<Action> actions = EveryStrideth(DragSteps());
  static std::vector<double> fastest;
  RunActions(state, actions, fastest);
  ui->hsbDry->setSliderDown(false);
}

void BM_PressureEnter(benchmark::State& state) {
  static const std::vector<Action> actions = EveryStrideth(PressureEnters());
  static std::vector<double> fastest;
  RunActions(state, actions, fastest);
}

double Largest(const std::vector<double>& values) {
  return *std::max_element(values.begin(), values.end());
}
double Smallest(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

// Each run goes once through its whole list of actions; three runs, and
// besides the mean and median over the runs their largest ("max") and
// smallest ("min") figures.
void Configure(benchmark::internal::Benchmark* benchmark, std::size_t actions) {
  benchmark->UseManualTime()
      ->Unit(benchmark::kMicrosecond)
      ->Iterations(static_cast<benchmark::IterationCount>(actions))
      ->Repetitions(3)
      ->ComputeStatistics("max", Largest)
      ->ComputeStatistics("min", Smallest);
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  frmMain main;
  ui = &frmMain::TestAccess::Controls(main);
  // The displays as start-up leaves them.
  main.FillDisplays();
  main.show();
  Settle();

  Configure(benchmark::RegisterBenchmark("BM_DryBulbChange", BM_DryBulbChange),
            EveryStrideth(DryBulbChanges()).size());
  Configure(benchmark::RegisterBenchmark("BM_DragStep", BM_DragStep),
            EveryStrideth(DragSteps()).size());
  Configure(benchmark::RegisterBenchmark("BM_PressureEnter", BM_PressureEnter),
            EveryStrideth(PressureEnters()).size());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
