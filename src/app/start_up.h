// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form_Load: what happens between creating the main window and showing it.
// A second start hands over to the running instance and never shows its
// window; the only instance centres its window, creates the About dialog
// hidden and fills every display (frmMain::FillDisplays).
#include <QString>

#include "app/about_box.h"

namespace aerimon::ui { class frmMain; }

namespace aerimon::app {

class InstanceChannel;

class StartUp {
 public:
  enum class Outcome {
    Running,     // the only instance: show the window and run
    HandedOver,  // a second start: the own window is closed, end now
    // A second start whose request the running instance did not take (it
    // holds the lock but does not answer): the own window is closed and
    // standard error says why; end now, with a failure status.
    NotHandedOver,
  };

  StartUp(ui::frmMain& window, InstanceChannel& channel);

  Outcome Form_Load();

  AboutBox& about() { return about_; }

 private:
  bool HandOver(const QString& savedTitle);
  void CentreWindow();

  ui::frmMain& window_;
  InstanceChannel& channel_;
  AboutBox about_;
};

}  // namespace aerimon::app
