// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's widgets, one member for each frame, control and menu
// item of the window definition (window/definition.h) by its name, of the
// Qt type that goes with its kind; and the definition's rows with the
// widget each is built as. frmMain builds itself from these tables; the
// window tests check the built widgets against them.
#include <span>
#include <variant>

#include "window/definition.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QWidget;

namespace aerimon::ui {

class TextBox;

#define AERIMON_QT_TYPE_ScrollBar QScrollBar
#define AERIMON_QT_TYPE_TextBox TextBox
#define AERIMON_QT_TYPE_ResultLabel QLabel
#define AERIMON_QT_TYPE_Caption QLabel
#define AERIMON_QT_TYPE_CentredCaption QLabel
#define AERIMON_QT_TYPE_PlainCaption QLabel
#define AERIMON_QT_TYPE_Button QPushButton
#define AERIMON_QT_TYPE_Menu QMenu
#define AERIMON_QT_TYPE_Item QAction
#define AERIMON_QT_TYPE_Separator QAction

// The widgets of frmMain, by the names of its frames, controls and menu items.
struct Widgets {
#define AERIMON_QT_FRAME_MEMBER(name, ...) QGroupBox* name = nullptr;
#define AERIMON_QT_MEMBER(name, kind, ...) AERIMON_QT_TYPE_##kind* name = nullptr;
  AERIMON_FRAMES(AERIMON_QT_FRAME_MEMBER)
  AERIMON_CONTROLS(AERIMON_QT_MEMBER)
  AERIMON_MENU(AERIMON_QT_MEMBER)
#undef AERIMON_QT_MEMBER
#undef AERIMON_QT_FRAME_MEMBER
};

struct FrameDefinition {
  QGroupBox* Widgets::*member;
  const window::FrameRow& row;
};

using ControlMember = std::variant<QScrollBar* Widgets::*, TextBox* Widgets::*,
                                   QLabel* Widgets::*, QPushButton* Widgets::*>;

struct ControlDefinition {
  ControlMember member;
  QGroupBox* Widgets::*frame;  // nullptr: a child of the client area
  const window::ControlRow& row;
};

using MenuMember = std::variant<QMenu* Widgets::*, QAction* Widgets::*>;

struct MenuDefinition {
  MenuMember member;
  const window::MenuRow& row;
};

// In the definition's order.
std::span<const FrameDefinition> Frames();
std::span<const ControlDefinition> Controls();
std::span<const MenuDefinition> Menus();

// The widget of a control.
QWidget* WidgetOf(const Widgets& widgets, window::Control control);

}  // namespace aerimon::ui
