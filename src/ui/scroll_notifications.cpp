// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/scroll_notifications.h"

#include <QScrollBar>
#include <memory>

namespace aerimon::ui {

// Maps three Qt signals of the bar onto two callbacks; the handlers share one heap flag, kept
// alive by their copies after this function returns.
void ConnectScrollNotifications(QScrollBar* bar, std::function<void()> change,
                                std::function<void()> scroll) {
  bar->setTracking(true);
  auto movedInDrag = std::make_shared<bool>(false);
  QObject::connect(bar, &QScrollBar::sliderPressed, bar, [movedInDrag] { *movedInDrag = false; });
  QObject::connect(bar, &QScrollBar::valueChanged, bar, [bar, movedInDrag, change, scroll](int) {
    // Dragging from 5 through 6 to 7 runs scroll twice here, then change once on release.
    if (bar->isSliderDown()) {
      *movedInDrag = true;
      scroll();
    } else {
      change();
    }
  });
  QObject::connect(bar, &QScrollBar::sliderReleased, bar, [movedInDrag, change] {
    if (*movedInDrag) {
      *movedInDrag = false;
      change();
    }
  });
}

}  // namespace aerimon::ui
