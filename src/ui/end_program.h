// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace aerimon::ui {

// Ends the program at once with status 0: every event loop returns, the
// hidden About dialog included, and no further handler runs. Called before
// the main event loop has started (a window closed while loading), it makes
// that loop return as soon as it starts.
void EndProgram();

}  // namespace aerimon::ui
