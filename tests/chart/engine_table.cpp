// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the calculator's moisture contents, as its procedures give them, for
// dry bulbs and displayed relative humidities named on the command line:
//   engine_table PRESSURE_TEXT RH_CAPTION DRY_POSITION...
// one line "position caption" each, for the chart test to compare with the
// drawn lines. Only the engine is used here, nothing of the chart.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "psychro/moisture.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: engine_table PRESSURE_TEXT RH_CAPTION DRY_POSITION...\n");
    return 2;
  }
  for (int i = 3; i < argc; ++i) {
    const auto position = static_cast<std::int16_t>(std::atoi(argv[i]));
    const auto texts = aerimon::psychro::CalcMoisture(position, argv[1], argv[2]);
    std::printf("%d %s\n", position, texts.moistureContent.caption.str().c_str());
  }
  return 0;
}
