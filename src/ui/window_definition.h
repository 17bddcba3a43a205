// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's widgets, and the window as data: every frame and control
// of the window's layout (window/window_layout.h) with the widget it is
// built as. frmMain builds itself from these tables; the window tests check
// the built widgets against them.
#include <span>
#include <variant>

#include "window/twips.h"
#include "window/window_layout.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;

namespace aerimon::ui {

class TextBox;

// The widgets of frmMain, by the names of its controls.
struct Widgets {
  // The group frames, children of the client area.
  QGroupBox *Frame1, *Frame2, *Frame3, *Frame4, *Frame5, *Frame6, *Frame7, *Frame8;
  // The inputs.
  QScrollBar *hsbDry, *hsbWet, *hsbVelocity;
  TextBox *txtCelDry, *txtCelWet, *txtBar;
  QPushButton* cmdBarReset;
  // The result labels.
  QLabel *lblKelDry, *lblFarDry, *lblKelWet, *lblFarWet;
  QLabel *lblHum, *lblEnthalpy, *lblMoisture, *lblMoisturekg, *lblDew;
  QLabel *lblVelocity, *lblVelPress;
  // The fixed captions.
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
  QLabel *Label8, *Label9, *Label10, *Label11, *Label12, *Label13, *Label14;
  // The menu.
  QMenu *mnufile, *mnucopy;
  QAction *mnuprint, *mnu001, *mnuexit, *mnupsych, *mnuveloc, *mnuabout;
};

using window::Px;

// The client area below the menu bar, the title and the styles: the
// window's layout, which every view of the window builds from.
using window::kClientHeight;
using window::kClientWidth;
using window::kWindowTitle;
using window::Style;

struct FrameDefinition {
  QGroupBox* Widgets::*member;
  const char* name;
  const char* caption;  // UTF-8
  int left, top, width, height;  // twips, in the client area
  int tabIndex;
};

using ControlMember = std::variant<QScrollBar* Widgets::*, TextBox* Widgets::*,
                                   QLabel* Widgets::*, QPushButton* Widgets::*>;

struct ControlDefinition {
  ControlMember member;
  const char* name;
  QGroupBox* Widgets::*frame;  // nullptr: a child of the client area
  const char* caption;         // UTF-8: caption; a text box's text is the model's
  int left, top, width, height;  // twips, relative to the frame
  int tabIndex;
  Style style;
  const char* unit;  // UTF-8 unit of the value shown, for assistive tools
};

std::span<const FrameDefinition> Frames();
std::span<const ControlDefinition> Controls();

}  // namespace aerimon::ui
