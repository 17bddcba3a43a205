// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's window for the page: the window model with the page's
// script as its view. The script builds the window from the definition
// (aerimon_definition) and hands every user action to aerimon_event; each
// call answers with the controls the model wrote while handling it, in the
// order it wrote them, as a JSON array of
//   {"name": control, "value" | "text" | "selStart"+"selLength" | "caption" | "colours": ...}
// The texts returned stay valid until the next call.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "output/blocks.h"
#include "output/report_page.h"
#include "web/json_text.h"
#include "window/definition.h"
#include "window/twips.h"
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

// A place in the page's pixels, by the window's own rule.
JsonText& Place(JsonText& j, const window::TwipsRect& r) {
  using window::TwipsToPixels;
  return j.Field("left", TwipsToPixels(r.left)).Field("top", TwipsToPixels(r.top))
      .Field("width", TwipsToPixels(r.width)).Field("height", TwipsToPixels(r.height));
}

void Frames(JsonText& j) {
  j.Key("frames").BeginArray();
  for (const window::FrameRow& f : window::kFrameRows) {
    j.BeginObject().Field("name", f.name).Field("caption", f.caption);
    Place(j, f.place).Field("tabIndex", f.tabIndex).EndObject();
  }
  j.EndArray();
}

void Controls(JsonText& j, const window::WindowModel& m) {
  j.Key("controls").BeginArray();
  for (const window::ControlRow& c : window::kControlRows) {
    j.BeginObject().Field("name", c.name).Field("kind", window::NameOf(c.kind));
    j.Key("frame");
    if (c.frame != window::Frame::Client) j.String(window::RowOf(c.frame).name); else j.Null();
    j.Field("caption", c.text);
    Place(j, c.place).Field("tabIndex", c.tabIndex).Field("accessibleName", c.unit);
    if (const window::ScrollBar* bar = m.BarNamed(c.control)) {
      j.Key("bar").BeginObject().Field("min", bar->Min()).Field("max", bar->Max())
          .Field("value", bar->Value()).Field("small", bar->SmallChange())
          .Field("large", bar->LargeChange()).EndObject();
    }
    // A box's text as created is the model's.
    if (const window::TextBox* box = m.BoxNamed(c.control)) j.Field("text", box->Text());
    j.EndObject();
  }
  j.EndArray();
}

void Menus(JsonText& j) {
  j.Key("menus").BeginArray();
  for (const window::MenuRow& item : window::kMenuRows) {
    j.BeginObject().Field("name", item.name).Field("kind", window::NameOf(item.kind));
    j.Key("parent");
    if (item.parent != window::MenuItem::Bar) {
      j.String(window::kMenuRows[static_cast<std::size_t>(item.parent)].name);
    } else {
      j.Null();
    }
    j.Field("caption", item.caption).Field("command", window::NameOf(item.command)).EndObject();
  }
  j.EndArray();
}

// The About box's texts (the page draws the dialog itself).
void AboutBox(JsonText& j) {
  const window::AboutBoxDefinition& a = window::kAboutBox;
  const auto text = [&j](const window::AboutText& t) {
    j.BeginObject().Field("name", t.name).Field("text", t.text).EndObject();
  };
  j.Key("about").BeginObject().Field("title", a.title);
  j.Key("ok");
  text(a.ok);
  j.Key("version");
  text(a.version);
  j.Key("authors").BeginArray();
  for (const window::AboutText& author : a.authors) text(author);
  j.EndArray().EndObject();
}

std::string g_text;

}  // namespace
}  // namespace aerimon::web

using namespace aerimon;

extern "C" {

// The window as it is created: its title, frames, controls (with their
// kinds, places in pixels, tab indexes, units, the bars' ranges, steps and
// values and the boxes' texts), its menus and the About box's texts.
EMSCRIPTEN_KEEPALIVE const char* aerimon_definition() {
  web::JsonText j;
  j.BeginObject()
      .Field("title", window::kWindowTitle)
      .Field("clientWidth", window::TwipsToPixels(window::kClientWidth))
      .Field("clientHeight", window::TwipsToPixels(window::kClientHeight));
  web::Frames(j);
  web::Controls(j, web::ThePage().model);
  web::Menus(j);
  web::AboutBox(j);
  j.EndObject();
  web::g_text = j.Text();
  return web::g_text.c_str();
}

// Fills every display, as the program does before it first shows its window.
EMSCRIPTEN_KEEPALIVE const char* aerimon_start() {
  web::ThePage().model.FillDisplays();
  return web::ThePage().Answer();
}

// A user's action on a control: `kind` is the event's name (Change,
// Scroll, KeyPress, GotFocus, Click, Wheel), `value`, `text`, `across` and
// `byPage` as the window model's Event takes them. Answers
// {"result": the key code as a KeyPress handler left it (0: swallowed), 0
// for other events, "changes": [...]}. An unknown control or event does nothing.
EMSCRIPTEN_KEEPALIVE const char* aerimon_event(const char* name, const char* kind, int value,
                                               const char* text, int across, int byPage) {
  web::Page& page = web::ThePage();
  const std::optional<window::Control> control = window::ControlNamed(name);
  const std::optional<window::EventKind> event = window::EventKindNamed(kind);
  int result = 0;
  if (control && event) {
    result = page.model.Handle({*control, *event, value, text, across, byPage != 0});
  }
  const std::string changes = page.Answer();
  web::g_text = "{\"result\":" + std::to_string(result) + ",\"changes\":" + changes + "}";
  return web::g_text.c_str();
}

// The box's selection as the model holds it, for a page that lost it to a
// click after the focus came.
EMSCRIPTEN_KEEPALIVE const char* aerimon_box_selection(const char* name) {
  web::Page& page = web::ThePage();
  const std::optional<window::Control> control = window::ControlNamed(name);
  if (control && page.model.BoxNamed(*control) != nullptr) page.Record(*control, window::Aspect::Selection);
  return page.Answer();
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
