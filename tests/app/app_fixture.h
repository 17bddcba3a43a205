// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real start-up on the offscreen platform: a main window, an instance
// channel in a private temporary folder (never the user's real one), and
// the shell's Form_Load.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "app/instance_channel.h"
#include "app/start_up.h"
#include "support/frm_main_access.h"
#include "ui/frm_main.h"

class frmAbout;

namespace aerimon::app::test {

using ui::frmMain;

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Form_Load as the only instance, then the window shown as main() shows it.
  void StartAndShow();

  // Runs mnuabout_Click; `whileOpen` runs once the dialog is up and must
  // hide or close it. Returns the dialog's outer rectangle as shown.
  QRect RunAbout(const std::function<void(frmAbout&)>& whileOpen);

  // The main window's widgets.
  ui::Widgets& ui() { return frmMain::TestAccess::Controls(*window_); }

  QTemporaryDir dir_;
  std::unique_ptr<frmMain> window_;
  std::unique_ptr<InstanceChannel> channel_;
  std::unique_ptr<StartUp> startUp_;
  std::vector<QString> restored_;  // titles the channel was asked to restore
};

}  // namespace aerimon::app::test
