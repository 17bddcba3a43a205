// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Change and Scroll notifications of a scroll bar.
//
// Change runs whenever the value changes outside a thumb drag: an arrow, a
// click in the trough, a key, the wheel, or code setting a different value
// (Qt's valueChanged is delivered at once, inside setValue, and not at all
// for the value the bar already holds). During a thumb drag the bar keeps
// tracking, so value() is already the dragged position when Scroll runs at
// each step; Change then runs once when the thumb is released, if the drag
// moved the value at all (also when it was brought back to where it began,
// so the results are computed again for the final value).
#include <functional>

class QScrollBar;

namespace aerimon::ui {

void ConnectScrollNotifications(QScrollBar* bar, std::function<void()> change,
                                std::function<void()> scroll);

}  // namespace aerimon::ui
