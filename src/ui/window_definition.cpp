// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_definition.h"

#include <cstdlib>
#include <string_view>
#include <vector>

namespace aerimon::ui {
namespace {

using F = Widgets;

// The widget each frame and control of the layout is built as, by name.
struct FrameMember {
  const char* name;
  QGroupBox* Widgets::*member;
};
constexpr FrameMember kFrameMembers[] = {
    {"Frame1", &F::Frame1},
    {"Frame2", &F::Frame2},
    {"Frame3", &F::Frame3},
    {"Frame4", &F::Frame4},
    {"Frame5", &F::Frame5},
    {"Frame6", &F::Frame6},
    {"Frame7", &F::Frame7},
    {"Frame8", &F::Frame8},
};

struct ControlMemberNamed {
  const char* name;
  ControlMember member;
};
const ControlMemberNamed kControlMembers[] = {
    {"cmdBarReset", &F::cmdBarReset},
    {"hsbDry", &F::hsbDry},
    {"Label1", &F::Label1},
    {"Label2", &F::Label2},
    {"Label3", &F::Label3},
    {"txtCelDry", &F::txtCelDry},
    {"lblKelDry", &F::lblKelDry},
    {"lblFarDry", &F::lblFarDry},
    {"hsbWet", &F::hsbWet},
    {"Label6", &F::Label6},
    {"Label5", &F::Label5},
    {"Label4", &F::Label4},
    {"txtCelWet", &F::txtCelWet},
    {"lblKelWet", &F::lblKelWet},
    {"lblFarWet", &F::lblFarWet},
    {"hsbVelocity", &F::hsbVelocity},
    {"lblVelPress", &F::lblVelPress},
    {"Label10", &F::Label10},
    {"lblVelocity", &F::lblVelocity},
    {"Label11", &F::Label11},
    {"lblHum", &F::lblHum},
    {"Label7", &F::Label7},
    {"lblEnthalpy", &F::lblEnthalpy},
    {"Label8", &F::Label8},
    {"lblMoisture", &F::lblMoisture},
    {"Label12", &F::Label12},
    {"lblMoisturekg", &F::lblMoisturekg},
    {"Label13", &F::Label13},
    {"lblDew", &F::lblDew},
    {"Label14", &F::Label14},
    {"txtBar", &F::txtBar},
    {"Label9", &F::Label9},
};

template <typename Entry, std::size_t N>
auto MemberNamed(const Entry (&table)[N], std::string_view name) {
  for (const Entry& entry : table) {
    if (name == entry.name) return entry.member;
  }
  std::abort();  // the layout names a control that has no widget here
}

const std::vector<FrameDefinition>& FrameTable() {
  static const std::vector<FrameDefinition> table = [] {
    std::vector<FrameDefinition> t;
    for (const window::FrameLayout& f : window::FrameLayouts()) {
      t.push_back({MemberNamed(kFrameMembers, f.name), f.name, f.caption, f.left, f.top, f.width,
                   f.height, f.tabIndex});
    }
    return t;
  }();
  return table;
}

const std::vector<ControlDefinition>& ControlTable() {
  static const std::vector<ControlDefinition> table = [] {
    std::vector<ControlDefinition> t;
    for (const window::ControlLayout& c : window::ControlLayouts()) {
      t.push_back({MemberNamed(kControlMembers, c.name), c.name,
                   c.frame != nullptr ? MemberNamed(kFrameMembers, c.frame) : nullptr, c.caption,
                   c.left, c.top, c.width, c.height, c.tabIndex, c.style, c.accessibleName});
    }
    return t;
  }();
  return table;
}

}  // namespace

std::span<const FrameDefinition> Frames() { return FrameTable(); }
std::span<const ControlDefinition> Controls() { return ControlTable(); }

}  // namespace aerimon::ui
