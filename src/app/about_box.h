// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About command: the dialog is created hidden at start-up and kept
// between showings; each request centres it over the main window's outer
// frame where that window stands now, shows it modally, and then brings the
// main window back to the front.
#include <memory>

class QWidget;
class frmAbout;

namespace aerimon::app {

class AboutBox {
 public:
  AboutBox();
  ~AboutBox();
  AboutBox(const AboutBox&) = delete;
  AboutBox& operator=(const AboutBox&) = delete;

  // Creates the dialog, hidden, unless it exists.
  void Load();

  // mnuabout_Click: returns when the dialog has been hidden or closed. While
  // the dialog is up, a further request only brings it to the front.
  void Show(QWidget& mainWindow);

  // True while Show waits for the dialog.
  bool isShowing() const;

  // Raises and activates the dialog while it is up; otherwise does nothing.
  void BringToFront();

  // The dialog while it exists; null after its close box destroyed it.
  frmAbout* dialog() const { return dialog_.get(); }

 private:
  std::unique_ptr<frmAbout> dialog_;
  bool showing_ = false;
};

}  // namespace aerimon::app
