// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the running instance does for a second start: find its window by the
// exact title and bring it back, as a restore command would.
#include <QString>

class QWidget;

namespace aerimon::app {

// Back to the normal size and position (from minimised or maximised), shown,
// raised and activated. A window at its normal size keeps its geometry.
void RestoreWindow(QWidget& window);

// Restores the top-level window whose title is exactly `title`; when there
// is none, does nothing. Returns whether one was found.
bool RestoreWindowTitled(const QString& title);

}  // namespace aerimon::app
