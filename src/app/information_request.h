// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `aerimon --help` and `aerimon --version`: answered on standard output
// before the toolkit starts, so they need no display and open no window.
// Every other argument is left alone, as the calculator takes no command
// line of its own (Qt's own options such as -platform still reach Qt).
#include <optional>

namespace aerimon::app {

// The exit status when the arguments ask for the usage or the version
// (which has then been printed), or nothing when the calculator should start.
std::optional<int> AnswerInformationRequest(int argc, const char* const* argv);

}  // namespace aerimon::app
