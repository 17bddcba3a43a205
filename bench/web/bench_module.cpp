// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's own loop over the grid of states, compiled for the browser,
// for the benchmark that sets a state computed in the page against the
// native loop (aerimon-bench-grid loop) on the same states.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <vector>

#include "grid/grid_states.h"
#include "display/state_texts.h"

extern "C" {

// ComputeState over every grid state `rounds` times; gives the total length
// of the dew-point captions, so that no result goes unused.
EMSCRIPTEN_KEEPALIVE double aerimon_bench_loop(int rounds) {
  static const std::vector<aerimon::display::StateInputs> states = aerimon::bench::GridStates();
  std::size_t characters = 0;
  for (int round = 0; round < rounds; ++round) {
    for (const auto& state : states) {
      characters += aerimon::display::ComputeState(state).moisture.dewPoint.caption.size();
    }
  }
  return static_cast<double>(characters);
}

EMSCRIPTEN_KEEPALIVE int aerimon_bench_states() {
  return static_cast<int>(aerimon::bench::GridStates().size());
}

}  // extern "C"
