// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's window for the page: the window model with the page's
// script as its view. The script hands every user action to one of the
// functions below; each answers with the controls the model wrote while
// handling it, in the order it wrote them, as a JSON array of
//   {"name": control, "value" | "text" | "selStart"+"selLength" | "caption" | "colours": ...}
// The texts returned stay valid until the next call.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "output/blocks.h"
#include "output/report_page.h"
#include "web/json_text.h"
#include "window/window_layout.h"
#include "window/window_model.h"

namespace aerimon::web {
namespace {

using window::Aspect;
using window::Colours;
using window::Control;

const char* ColoursName(Colours colours) {
  switch (colours) {
    case Colours::Valid: return "valid";
    case Colours::Error: return "error";
    case Colours::Neutral: return "neutral";
    case Colours::AsCreated: break;
  }
  return "as-created";
}

// The model, and the writes it has reported since the last answer.
struct Page {
  window::WindowModel model;
  JsonText changes;
  std::string answer;

  Page() {
    changes.BeginArray();
    model.SetListener([this](Control control, Aspect aspect) { Record(control, aspect); });
  }

  void Record(Control control, Aspect aspect) {
    changes.BeginObject().Field("name", window::NameOf(control));
    switch (aspect) {
      case Aspect::Value: changes.Field("value", model.BarNamed(control)->Value()); break;
      case Aspect::Text: changes.Field("text", model.BoxNamed(control)->Text()); break;
      case Aspect::Selection: {
        const window::TextBox& box = *model.BoxNamed(control);
        changes.Field("selStart", box.SelStart()).Field("selLength", box.SelLength());
        break;
      }
      case Aspect::Caption: changes.Field("caption", model.LabelNamed(control)->Caption()); break;
      case Aspect::Colours:
        changes.Field("colours", ColoursName(model.LabelNamed(control)->colours()));
        break;
    }
    changes.EndObject();
  }

  // The writes so far, and a fresh list for the next action.
  const char* Answer() {
    changes.EndArray();
    answer = changes.Text();
    changes.Clear();
    changes.BeginArray();
    return answer.c_str();
  }
};

Page& ThePage() {
  static Page page;
  return page;
}

bool Named(std::string_view name, Control& control) {
  for (int i = 0; i <= static_cast<int>(Control::lblVelPress); ++i) {
    if (name == window::NameOf(static_cast<Control>(i))) {
      control = static_cast<Control>(i);
      return true;
    }
  }
  return false;
}

window::ScrollBar* Bar(const char* name) {
  Control c;
  return Named(name, c) ? ThePage().model.BarNamed(c) : nullptr;
}

window::TextBox* Box(const char* name) {
  Control c;
  return Named(name, c) ? ThePage().model.BoxNamed(c) : nullptr;
}

std::int16_t ToPosition(int value) {
  // Far beyond any bar's range either way; the bar clamps it to its own.
  if (value > INT16_MAX) return INT16_MAX;
  if (value < INT16_MIN) return INT16_MIN;
  return static_cast<std::int16_t>(value);
}

const char* StyleName(window::Style style) {
  switch (style) {
    case window::Style::CaptionLabel: return "caption";
    case window::Style::CaptionCentred: return "centred";
    case window::Style::CaptionPlain: return "plain";
    case window::Style::ResultLabel: return "result";
    case window::Style::TextBox: return "textbox";
    case window::Style::None: break;
  }
  return "none";
}

const char* KindName(window::ControlKind kind) {
  switch (kind) {
    case window::ControlKind::ScrollBar: return "bar";
    case window::ControlKind::TextBox: return "box";
    case window::ControlKind::Button: return "button";
    case window::ControlKind::Label: break;
  }
  return "label";
}

std::string g_text;

}  // namespace
}  // namespace aerimon::web

using namespace aerimon;
using window::Control;

extern "C" {

// The window as it is created: frames, controls (with their kinds, styles,
// tab indexes and units) and the bars' ranges, steps and values.
EMSCRIPTEN_KEEPALIVE const char* aerimon_definition() {
  web::JsonText j;
  j.BeginObject()
      .Field("title", window::kWindowTitle)
      .Field("clientWidth", window::kClientWidth)
      .Field("clientHeight", window::kClientHeight);
  j.Key("frames").BeginArray();
  for (const window::FrameLayout& f : window::FrameLayouts()) {
    j.BeginObject().Field("name", f.name).Field("caption", f.caption).Field("left", f.left)
        .Field("top", f.top).Field("width", f.width).Field("height", f.height)
        .Field("tabIndex", f.tabIndex).EndObject();
  }
  j.EndArray();
  j.Key("controls").BeginArray();
  for (const window::ControlLayout& c : window::ControlLayouts()) {
    j.BeginObject().Field("name", c.name).Field("kind", web::KindName(c.kind));
    j.Key("frame");
    if (c.frame != nullptr) j.String(c.frame); else j.Null();
    j.Field("caption", c.caption).Field("left", c.left).Field("top", c.top)
        .Field("width", c.width).Field("height", c.height).Field("tabIndex", c.tabIndex)
        .Field("style", web::StyleName(c.style)).Field("accessibleName", c.accessibleName);
    // A box's text as created is the model's.
    window::Control control;
    if (c.kind == window::ControlKind::TextBox && web::Named(c.name, control)) {
      j.Field("text", web::ThePage().model.BoxNamed(control)->Text());
    }
    j.EndObject();
  }
  j.EndArray();
  j.Key("bars").BeginArray();
  window::WindowModel& m = web::ThePage().model;
  for (const window::ScrollBar* bar : {&m.hsbDry, &m.hsbWet, &m.hsbVelocity}) {
    const Control control = bar == &m.hsbDry ? Control::hsbDry
                            : bar == &m.hsbWet ? Control::hsbWet : Control::hsbVelocity;
    j.BeginObject().Field("name", window::NameOf(control)).Field("min", bar->Min())
        .Field("max", bar->Max()).Field("value", bar->Value())
        .Field("small", bar->SmallChange()).Field("large", bar->LargeChange()).EndObject();
  }
  j.EndArray().EndObject();
  web::g_text = j.Text();
  return web::g_text.c_str();
}

// Fills every display, as the program does before it first shows its window.
EMSCRIPTEN_KEEPALIVE const char* aerimon_start() {
  web::ThePage().model.FillDisplays();
  return web::ThePage().Answer();
}

// A user's step (an arrow, a press in the track, a key): the new value, kept
// in the bar's range.
EMSCRIPTEN_KEEPALIVE const char* aerimon_bar_set(const char* name, int value) {
  if (window::ScrollBar* bar = web::Bar(name)) bar->SetValue(web::ToPosition(value));
  return web::ThePage().Answer();
}

// A thumb drag: phase 0 begins it, 1 moves to `position`, 2 ends it.
EMSCRIPTEN_KEEPALIVE const char* aerimon_bar_drag(const char* name, int phase, int position) {
  if (window::ScrollBar* bar = web::Bar(name)) {
    if (phase == 0) bar->BeginDrag();
    else if (phase == 1) bar->DragTo(web::ToPosition(position));
    else bar->EndDrag();
  }
  return web::ThePage().Answer();
}

// The user's edit of a box, which the page already shows.
EMSCRIPTEN_KEEPALIVE const char* aerimon_box_edit(const char* name, const char* text) {
  if (window::TextBox* box = web::Box(name)) box->Edit(text);
  return web::ThePage().Answer();
}

EMSCRIPTEN_KEEPALIVE const char* aerimon_box_focus(const char* name) {
  window::WindowModel& m = web::ThePage().model;
  const std::string_view n = name;
  if (n == "txtCelDry") m.txtCelDry_GotFocus();
  else if (n == "txtCelWet") m.txtCelWet_GotFocus();
  else if (n == "txtBar") m.txtBar_GotFocus();
  return web::ThePage().Answer();
}

// The box's selection as the model holds it, for a page that lost it to a
// click after the focus came.
EMSCRIPTEN_KEEPALIVE const char* aerimon_box_selection(const char* name) {
  web::Page& page = web::ThePage();
  window::Control c;
  if (web::Named(name, c) && page.model.BoxNamed(c) != nullptr) page.Record(c, window::Aspect::Selection);
  return page.Answer();
}

// A key typed in a box: {"key": the code after the handler (0: swallowed), "changes": [...]}.
EMSCRIPTEN_KEEPALIVE const char* aerimon_box_key(const char* name, int code) {
  window::WindowModel& m = web::ThePage().model;
  std::int16_t key = web::ToPosition(code);
  const std::string_view n = name;
  if (n == "txtCelDry") m.txtCelDry_KeyPress(key);
  else if (n == "txtCelWet") m.txtCelWet_KeyPress(key);
  else if (n == "txtBar") m.txtBar_KeyPress(key);
  const std::string changes = web::ThePage().Answer();
  web::g_text = "{\"key\":" + std::to_string(key) + ",\"changes\":" + changes + "}";
  return web::g_text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* aerimon_click(const char* name) {
  if (std::string_view(name) == "cmdBarReset") web::ThePage().model.cmdBarReset_Click();
  return web::ThePage().Answer();
}

// The Copy menu's blocks, "psych" or "veloc", as the window puts them on the
// clipboard (lines ended by CR LF).
EMSCRIPTEN_KEEPALIVE const char* aerimon_block(const char* which) {
  const output::DisplayedTexts texts = web::ThePage().model.displayedTexts();
  web::g_text = std::string_view(which) == "veloc" ? output::VelocityBlock(texts)
                                                   : output::PsychBlock(texts);
  return web::g_text.c_str();
}

// The printed report's lines: {"title": ..., "lines": [{"label", "column", "text"}]}.
EMSCRIPTEN_KEEPALIVE const char* aerimon_report() {
  const output::ReportPage page =
      output::BuildReportPage(window::kWindowTitle, web::ThePage().model.displayedTexts());
  web::JsonText j;
  j.BeginObject();
  std::string title;
  j.Key("lines").BeginArray();
  for (const output::ReportLine& line : page.lines) {
    if (line.centredTitle) {
      for (const auto& item : line.items) title += item.text;
      continue;
    }
    if (line.items.empty()) continue;  // the blank line after the title
    std::string label, text;
    int column = 0;
    for (const auto& item : line.items) {
      if (item.kind == output::ReportItem::Kind::Tab) column = item.column;
      else (column == 0 ? label : text) += item.text;
    }
    j.BeginObject().Field("label", label).Field("column", column).Field("text", text).EndObject();
  }
  j.EndArray().Field("title", title).EndObject();
  web::g_text = j.Text();
  return web::g_text.c_str();
}

}  // extern "C"
