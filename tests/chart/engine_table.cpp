// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the calculator's moisture contents and enthalpies, as its
// procedures give them, for dry bulbs and displayed relative humidities
// named on the command line:
//   engine_table PRESSURE_TEXT RH_CAPTION DRY_POSITION...
// one line "position moisture enthalpy caption" each: the stored moisture
// content and the enthalpy with all their digits, then the moisture
// content's caption, for the chart test to compare with the drawn
// lines. Only the engine is used here, nothing of the chart.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/val_text.h"
#include "psychro/bars.h"
#include "psychro/psychrometrics.h"
#include "support/shown_results.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: engine_table PRESSURE_TEXT RH_CAPTION DRY_POSITION...\n");
    return 2;
  }
  using namespace aerimon;
  for (int i = 3; i < argc; ++i) {
    const auto position = static_cast<std::int16_t>(std::atoi(argv[i]));
    const auto texts = aerimon::test::MoistureShown(position, argv[1], argv[2]);
    const auto moisture =
        psychro::MoistureOfAir(psychro::BarValue(position), ValText(argv[1]), ValText(argv[2]));
    const auto enthalpy = psychro::Enthalpy(psychro::BarValue(position), ValText(argv[2]));
    std::printf("%d %.9g %.17g %s\n", position,
                moisture.content ? static_cast<double>(*moisture.content) : -1.0,
                enthalpy ? *enthalpy : -1e9, texts.moistureContent.caption.str().c_str());
  }
  return 0;
}
