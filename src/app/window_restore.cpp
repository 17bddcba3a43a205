// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_restore.h"

#include <QApplication>
#include <QWidget>

namespace aerimon::app {

void RestoreWindow(QWidget& window) {
  window.setWindowState((window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized |
                                                  Qt::WindowFullScreen)) |
                        Qt::WindowActive);
  window.show();
  window.raise();
  // Under X11 this is the window manager's activation request
  // (_NET_ACTIVE_WINDOW), which also brings back a minimised window.
  window.activateWindow();
}

bool RestoreWindowTitled(const QString& title) {
  const auto windows = QApplication::topLevelWidgets();
  for (QWidget* window : windows) {
    if (window->isWindow() && window->windowTitle() == title) {
      RestoreWindow(*window);
      return true;
    }
  }
  return false;
}

}  // namespace aerimon::app
