// SPDX-License-Identifier: GPL-3.0-or-later
// The window model run natively on a list of user actions, for the page's
// tests: after the start and after each action it prints one JSON line with
// every control's value, text, caption and colour state, which the page must
// show the same after the same actions. Actions, one a line:
//   set BAR VALUE          a step of the bar to VALUE (arrows, track, keys)
//   drag BAR P1 P2 ...     a thumb drag through the positions, then its end
//   wheel BAR UP LEFT [page]  the wheel turned away from the user by UP and to
//                          the left by LEFT (120 a notch), with Shift: by pages
//   type BOX TEXT          the focus into the box, TEXT typed over the selection, Enter
//   edit BOX TEXT          TEXT typed over the selection, without Enter
//   click BUTTON
//   block psych|veloc      prints the Copy block as a JSON string instead
//   controls               prints the window definition's control names, in
//                          its order, as a JSON array instead
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "output/blocks.h"
#include "window/window_model.h"

namespace {

using aerimon::window::Colours;
using aerimon::window::Control;
using aerimon::window::ControlRow;
using aerimon::window::Event;
using aerimon::window::EventKind;
using aerimon::window::WindowModel;

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

const char* ColoursName(Colours c) {
  switch (c) {
    case Colours::Valid: return "valid";
    case Colours::Error: return "error";
    case Colours::Neutral: return "neutral";
    case Colours::AsCreated: break;
  }
  return "as-created";
}

// The controls that hold a value, as the page's test reads them back.
void PrintState(WindowModel& m) {
  std::string out = "{";
  for (const ControlRow& row : aerimon::window::kControlRows) {
    const Control c = row.control;
    std::string value;
    if (auto* bar = m.BarNamed(c)) value = std::to_string(bar->Value());
    else if (auto* box = m.BoxNamed(c)) value = Quoted(box->Text());
    else if (auto* label = m.LabelNamed(c))
      value = "[" + Quoted(label->Caption()) + "," + Quoted(ColoursName(label->colours())) + "]";
    else continue;
    if (out.size() > 1) out += ',';
    out += Quoted(std::string(row.name)) + ":" + value;
  }
  std::cout << out << "}\n";
}

}  // namespace

int main() {
  WindowModel m;
  m.FillDisplays();
  PrintState(m);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string verb, name;
    words >> verb >> name;
    if (verb == "block") {
      const auto texts = m.displayedTexts();
      std::cout << Quoted(name == "veloc" ? aerimon::output::VelocityBlock(texts)
                                          : aerimon::output::PsychBlock(texts))
                << "\n";
      continue;
    }
    if (verb == "controls") {
      std::string out = "[";
      for (const ControlRow& row : aerimon::window::kControlRows) {
        out += (out.size() > 1 ? "," : "") + Quoted(std::string(row.name));
      }
      std::cout << out << "]\n";
      continue;
    }
    const std::optional<Control> control = aerimon::window::ControlNamed(name);
    if (!control) {
      std::cerr << "model_replay: no control '" << name << "'\n";
      return 2;
    }
    const auto handle = [&m, c = *control](EventKind kind, int value = 0, std::string_view text = {}) {
      m.Handle(Event{c, kind, value, text});
    };
    if (verb == "click") {
      handle(EventKind::Click);
    } else if (verb == "set") {
      int value = 0;
      words >> value;
      handle(EventKind::Change, value);
    } else if (verb == "drag") {
      int last = m.BarNamed(*control)->Value();
      for (int p; words >> p; last = p) handle(EventKind::Scroll, p);
      handle(EventKind::Change, last);
    } else if (verb == "wheel") {
      int up = 0, left = 0;
      std::string page;
      words >> up >> left >> page;
      m.Handle(Event{*control, EventKind::Wheel, up, {}, left, page == "page"});
    } else if (verb == "type" || verb == "edit") {
      std::string text;
      std::getline(words, text);
      if (!text.empty() && text[0] == ' ') text.erase(0, 1);
      if (verb == "type") handle(EventKind::GotFocus);
      handle(EventKind::Change, 0, text);
      if (verb == "type") handle(EventKind::KeyPress, aerimon::window::kEnterKey);
    } else {
      std::cerr << "model_replay: unknown action '" << verb << "'\n";
      return 2;
    }
    PrintState(m);
  }
  return 0;
}
