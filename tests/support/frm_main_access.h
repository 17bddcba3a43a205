// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tests' way into frmMain: its widgets, its model and its own handlers,
// which the program reaches only through the window's connections.
#include "ui/frm_main.h"
#include "ui/text_box.h"
#include "ui/window_definition.h"

struct aerimon::ui::frmMain::TestAccess {
  static Widgets& Controls(frmMain& w) { return *w.widgets_; }
  static const Widgets& Controls(const frmMain& w) { return *w.widgets_; }
  static aerimon::window::WindowModel& Model(frmMain& w) { return w.model_; }
  static void mnuabout_Click(frmMain& w) { w.mnuabout_Click(); }
};

namespace aerimon::ui::test {
using Access = frmMain::TestAccess;
}  // namespace aerimon::ui::test
