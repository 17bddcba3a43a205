// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the running instance does for a second start: bring its main window
// back, as a restore command would, when that window bears the asked title.
#include <QString>

class QWidget;

namespace aerimon::app {

// Back to the normal size and position (from minimised or maximised), shown,
// raised and activated. A window at its normal size keeps its geometry.
void RestoreWindow(QWidget& window);

// The title the window system shows for `window`. Under X11 that is read
// from the server (_NET_WM_NAME, else WM_NAME), where another program may
// have changed it; elsewhere, and for a window not yet created, it is the
// title the program set.
QString ShownTitle(const QWidget& window);

// A second start's request: restores `mainWindow` when the title it shows
// is exactly `title`, and then brings a modal dialog that is up (the About
// dialog) to the front with it, where it stands. No other window is ever
// restored or shown, whatever title it bears. Returns whether the main
// window was restored.
bool RestoreMainWindow(QWidget& mainWindow, const QString& title);

}  // namespace aerimon::app
