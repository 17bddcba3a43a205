// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_definition.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include "ui/text_box.h"

namespace aerimon::ui {
namespace {

using window::Control;
using window::Frame;
using window::MenuItem;
using window::RowOf;

// Rows hold pointers to members, not widgets, so one static table serves whichever Widgets object
// it is applied to.
#define AERIMON_QT_FRAME(name, ...) FrameDefinition{&Widgets::name, RowOf(Frame::name)},
const FrameDefinition kFrames[] = {AERIMON_FRAMES(AERIMON_QT_FRAME)};
#undef AERIMON_QT_FRAME

// The frame's member for a control's frame; the client area has none.
#define AERIMON_QT_FRAME_OF(name, ...) {Frame::name, &Widgets::name},
struct FrameMember {
  Frame frame;
  QGroupBox* Widgets::*member;
};
const FrameMember kFrameMembers[] = {AERIMON_FRAMES(AERIMON_QT_FRAME_OF)};
#undef AERIMON_QT_FRAME_OF

// A search rather than a plain &Widgets::frame, because Widgets has no member for Frame::Client;
// that frame matches no row and gives nullptr.
QGroupBox* Widgets::*MemberOf(Frame frame) {
  for (const FrameMember& f : kFrameMembers) {
    if (f.frame == frame) return f.member;
  }
  return nullptr;
}

#define AERIMON_QT_CONTROL(name, kind, frame, ...) \
  ControlDefinition{&Widgets::name, MemberOf(Frame::frame), RowOf(Control::name)},
// Filled through MemberOf, so kFrameMembers has to stay defined above it.
const ControlDefinition kControls[] = {AERIMON_CONTROLS(AERIMON_QT_CONTROL)};
#undef AERIMON_QT_CONTROL

// The member's type picks the variant's alternative: a Menu is a QMenu*, while an Item or a
// Separator is a QAction*.
#define AERIMON_QT_MENU(name, ...) \
  MenuDefinition{&Widgets::name, window::kMenuRows[static_cast<std::size_t>(MenuItem::name)]},
const MenuDefinition kMenus[] = {AERIMON_MENU(AERIMON_QT_MENU)};
#undef AERIMON_QT_MENU

}  // namespace

std::span<const FrameDefinition> Frames() { return kFrames; }
std::span<const ControlDefinition> Controls() { return kControls; }
std::span<const MenuDefinition> Menus() { return kMenus; }

// The control's index picks its row, so kControls must keep the order window::Index counts in. The
// result is null while that member is unset.
QWidget* WidgetOf(const Widgets& widgets, Control control) {
  return std::visit([&widgets](auto member) -> QWidget* { return widgets.*member; },
                    kControls[window::Index(control)].member);
}

}  // namespace aerimon::ui
