// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmMain, the calculator's one working window, as Qt widgets.
//
// Its behaviour is the window model's (window/window_model.h): the model
// holds the controls' values and runs the handlers; this window shows them.
// A user's action on a widget goes to the model as an event of its control
// (a bar's new value, drag or wheel, an edited text, Enter and the other
// keys, the focus, the reset button), and every value, text, selection, caption and colour state the model
// writes goes to its widget at once, inside the handler that writes it, so
// the widgets always show the model's controls. The menu commands are the
// window's own: the copies, the report, the About box and Exit.
#include <QMainWindow>
#include <functional>
#include <memory>

#include "fields/displayed_texts.h"
#include "window/window_model.h"

namespace aerimon::ui {

struct Widgets;

class frmMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit frmMain(QWidget* parent = nullptr);
  ~frmMain() override;

  // Fills every display from the stored inputs, as start-up does before the
  // window is first shown: the two temperatures' change handlers, wet bulb
  // first, then the velocity calculation.
  void FillDisplays();

  // Every text the copies and the report take, as the controls show it now.
  output::DisplayedTexts displayedTexts() const;

  // The application shell owns the About dialog; mnuabout_Click runs this.
  void setAboutHandler(std::function<void()> handler);

  // Reaches the widgets, the model and the handlers; defined only by the
  // tests.
  struct TestAccess;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The scroll bars' wheel goes to the model.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend struct TestAccess;

  void BuildFrames();
  void BuildControls();
  void BuildMenu();
  void ConnectHandlers();

  // Shows what the model has just written into one of its controls.
  void ShowControl(window::Control control, window::Aspect aspect);

  // Menu commands: an item's Click handler runs its command.
  void Run(window::Command command);
  void mnuprint_Click();
  void mnupsych_Click();
  void mnuveloc_Click();
  void mnuabout_Click();
  void mnuexit_Click();

  // Closing the window ends the program.
  void Form_Unload();

  window::WindowModel model_;
  std::unique_ptr<Widgets> widgets_;
  std::function<void()> aboutHandler_;
};

}  // namespace aerimon::ui
